#pragma once

#include "ui/CharFilterEdit.h"

// Edits of numbers. They take only the characters of their kind, step their
// value with Up/Down (small step) and PageUp/PageDown (large step), and read
// and write the value through the text; they show no message and check no
// range. Lengths are exchanged in millimetres and speeds in millimetres per
// second; the text shows them in the unit of the program-wide units object.
// Numbers always use '.' as decimal separator.

// Integers: digits and '-'; steps of 1 and 10.
class CIntEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    explicit CIntEdit(QWidget* parent = nullptr) : CIntEdit(parent, false) {}
    int GetValue() const;
    void SetValue(int value);

protected:
    CIntEdit(QWidget* parent, bool nonNegative) : CCharFilterEdit(parent), m_nonNegative(nonNegative) {}
    bool AcceptsChar(char32_t c) const override;
    bool StepValue(int key) override;

    const bool m_nonNegative;
};

// Integers not below 0: digits only; stepping down stops at 0.
class CUIntEdit : public CIntEdit
{
    Q_OBJECT

public:
    explicit CUIntEdit(QWidget* parent = nullptr) : CIntEdit(parent, true) {}
};

// Real numbers: digits, the separator and '-'. Shown with the decimals of
// the last SetValue (2 until then).
class CRealEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    explicit CRealEdit(QWidget* parent = nullptr) : CRealEdit(parent, false) {}
    double GetValue() const;
    void SetValue(double value, int decimals);

protected:
    CRealEdit(QWidget* parent, bool nonNegative);
    bool AcceptsChar(char32_t c) const override;
    bool StepValue(int key) override;

    const bool m_nonNegative;
    char m_separator;
    int m_decimals = 2;
};

// Real numbers not below 0: no '-'; shows the absolute value; stepping down
// stops at 0. The typed sign is kept: "-3" reads -3.
class CPosRealEdit : public CRealEdit
{
    Q_OBJECT

public:
    explicit CPosRealEdit(QWidget* parent = nullptr) : CRealEdit(parent, true) {}
};

// Lengths in the user's unit: digits, the separator and '-'.
class CLengthEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    explicit CLengthEdit(QWidget* parent = nullptr) : CLengthEdit(parent, false) {}
    // Millimetres, or the number as typed when raw.
    double GetValue(bool raw = false) const;
    // raw: the number as given, with decimals (0 or less counts as 2);
    // otherwise converted to the display unit with decimals, or in the unit's
    // own format when decimals is negative.
    void SetValue(double value, int decimals = -1, bool raw = false);

protected:
    CLengthEdit(QWidget* parent, bool nonNegative);
    bool AcceptsChar(char32_t c) const override;
    bool StepValue(int key) override;

    const bool m_nonNegative;
    char m_separator;
};

// Lengths not below 0: no '-'; reads and shows absolute values.
class CPosLengthEdit : public CLengthEdit
{
    Q_OBJECT

public:
    explicit CPosLengthEdit(QWidget* parent = nullptr) : CLengthEdit(parent, true) {}
};

// Cutting speeds in the user's unit (mm/s or in/min): digits and the
// separator; a typed ',' counts as the separator. Reads and shows absolute values.
class CSpeedEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    explicit CSpeedEdit(QWidget* parent = nullptr);
    double GetValue() const;
    void SetValue(double value, int decimals = -1);

protected:
    bool AcceptsChar(char32_t c) const override;
    bool StepValue(int key) override;

    char m_separator;
};
