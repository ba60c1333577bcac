#pragma once

#include "ui/CharFilterEdit.h"

// Edits of numbers. They show every character typed, as typed: a dropped
// '-' or 'e' would turn "1e-9" into 19 or "-6" into 6 without a word. A text
// that is not a number of the edit's kind is refused when the dialog takes
// its values (CheckNumberFields). They step their value with Up/Down (small
// step) and PageUp/PageDown (large step), and read and write the value
// through the text; they check no range. Lengths are exchanged in
// millimetres and speeds in millimetres per second; the text shows them in
// the unit of the program-wide units object. Numbers always use '.' as
// decimal separator.
class CNumberEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    // 0 when the text is a number the edit takes (an empty text reads 0);
    // else the id of the message that says why not, with %s for the text.
    int RefusalId() const;

protected:
    enum class ENumberKind { integer, real, speed };
    CNumberEdit(QWidget* parent, ENumberKind kind, bool nonNegative)
        : CCharFilterEdit(parent), m_nonNegative(nonNegative), m_kind(kind)
    {
    }
    bool AcceptsChar(char32_t) const override { return true; }

    const bool m_nonNegative;

private:
    const ENumberKind m_kind;
};

// The first number edit under container that is shown, enabled and
// editable and whose text it cannot take is refused: an error message
// names the text and the reason, and the edit gets the focus with its text
// selected. False then. The dialog, page and sheet bases call it before
// they take values on OK, Apply and the wizard moves; a button that
// applies values at once calls it first.
bool CheckNumberFields(QWidget* container);

// Integers: an optional sign and digits; steps of 1 and 10.
class CIntEdit : public CNumberEdit
{
    Q_OBJECT

public:
    explicit CIntEdit(QWidget* parent = nullptr) : CIntEdit(parent, false) {}
    int GetValue() const;
    void SetValue(int value);

protected:
    CIntEdit(QWidget* parent, bool nonNegative) : CNumberEdit(parent, ENumberKind::integer, nonNegative) {}
    bool StepValue(int key) override;
};

// Integers not below 0; stepping down stops at 0.
class CUIntEdit : public CIntEdit
{
    Q_OBJECT

public:
    explicit CUIntEdit(QWidget* parent = nullptr) : CIntEdit(parent, true) {}
};

// Real numbers, with a sign and an exponent as typed. Shown with the
// decimals of the last SetValue (2 until then).
class CRealEdit : public CNumberEdit
{
    Q_OBJECT

public:
    explicit CRealEdit(QWidget* parent = nullptr) : CRealEdit(parent, false) {}
    double GetValue() const;
    void SetValue(double value, int decimals);

protected:
    CRealEdit(QWidget* parent, bool nonNegative) : CNumberEdit(parent, ENumberKind::real, nonNegative) {}
    bool StepValue(int key) override;

    int m_decimals = 2;
};

// Real numbers not below 0: a negative text is refused; shows the absolute
// value; stepping down stops at 0. The typed sign is kept: "-3" reads -3.
class CPosRealEdit : public CRealEdit
{
    Q_OBJECT

public:
    explicit CPosRealEdit(QWidget* parent = nullptr) : CRealEdit(parent, true) {}
};

// Lengths in the user's unit.
class CLengthEdit : public CNumberEdit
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
    CLengthEdit(QWidget* parent, bool nonNegative) : CNumberEdit(parent, ENumberKind::real, nonNegative) {}
    bool StepValue(int key) override;
};

// Lengths not below 0: a negative text is refused; reads and shows
// absolute values.
class CPosLengthEdit : public CLengthEdit
{
    Q_OBJECT

public:
    explicit CPosLengthEdit(QWidget* parent = nullptr) : CLengthEdit(parent, true) {}
};

// Cutting speeds in the user's unit (mm/s or in/min), not below 0: a ','
// counts as the separator. Reads and shows absolute values.
class CSpeedEdit : public CNumberEdit
{
    Q_OBJECT

public:
    explicit CSpeedEdit(QWidget* parent = nullptr) : CNumberEdit(parent, ENumberKind::speed, true) {}
    double GetValue() const;
    void SetValue(double value, int decimals = -1);

protected:
    bool StepValue(int key) override;
};
