#pragma once

#include "ui/CharFilterEdit.h"

#include <QStringList>

#include <string>
#include <vector>

// Edits of numbers. They show every character typed, as typed: a dropped
// '-' or 'e' would turn "1e-9" into 19 or "-6" into 6 without a word. A text
// that is not a number of the edit's kind, or a number outside the values
// its setting takes, is refused when the dialog takes its values
// (CheckNumberFields) with a message that names the field and the reason.
// They step their value with Up/Down (small step) and PageUp/PageDown
// (large step), within their range, and read and write the value through
// the text. Lengths are exchanged in millimetres and speeds in millimetres
// per second; the text shows them in the unit of the program-wide units
// object. Numbers always use '.' as decimal separator.
class CNumberEdit : public CCharFilterEdit
{
    Q_OBJECT

public:
    // The values the field takes, in the units it exchanges (millimetres,
    // millimetres per second, or the number itself). Unset, any finite
    // number of the edit's kind (not below 0 for the positive kinds).
    void SetRange(double lowest, double highest);
    // A value nearer 0 than this, but not 0, is refused: the program would
    // show, store or machine it as 0 (the exchanged unit as above).
    void SetSmallest(double smallest);
    double Lowest() const { return m_lowest; }
    double Highest() const { return m_highest; }
    double Smallest() const { return m_smallest; }
    // The unit the field's text is typed in, for the limits its messages
    // name; lengths and speeds know theirs.
    void SetUnitName(const std::string& unit) { m_unit = unit; }
    // Words the field takes besides numbers, as written (a colour's
    // "ByLayer"); the dialog reads them from the text.
    void SetWords(const QStringList& words) { m_words = words; }
    // The text the field shows a number typed in its unit with: its usual
    // decimals, or up to 6 where the number needs more to show as it is
    // (3.175 in a field of 2). Empty where it keeps the number as typed
    // (whole numbers, a real number it was never given a value to show).
    virtual std::string ShownText(double typed) const;

    // The name the field's messages give it: the one set, else the text of
    // its label (FieldLabelText).
    void SetFieldName(const QString& name) { m_name = name; }
    QString FieldName() const;

    // The typed number in the units the field exchanges, with its sign as
    // typed; 0 for an empty text.
    double TypedValue() const;

    // 0 when the field takes its text; else the id of the message that
    // says why not. An empty text is no number. A number typed finer than
    // the field can show it even with 6 decimals (1e-9) is refused: the
    // field would show, and give back, another number. Only typed text is
    // judged so: what the program wrote shows as it was written.
    int RefusalId() const;
    // The message of a refusal: "<field name>: <reason>"; empty when the
    // field takes its text.
    std::string RefusalText() const;

protected:
    enum class ENumberKind { integer, real, speed };
    CNumberEdit(QWidget* parent, ENumberKind kind, bool nonNegative);
    bool AcceptsChar(char32_t) const override { return true; }
    // The typed number in the exchanged unit and back.
    virtual double ToExchanged(double typed) const { return typed; }
    virtual double ToTyped(double exchanged) const { return exchanged; }
    virtual std::string UnitName() const { return m_unit; }
    // A stepped value kept within the range set (exchanged unit); without
    // one, the kind's own stepping rules stand.
    double Clamp(double exchanged) const;

    const bool m_nonNegative;

private:
    // The ends of the values taken, the smallest value kept counted in: a
    // field from 1 names 1 as its smallest, not a smaller value kept.
    double LowestTaken() const;
    double HighestTaken() const;
    // The trimmed text, with a ',' as the point of a speed.
    std::string NumberText() const;
    std::string FormatLimit(double exchanged) const;

    const ENumberKind m_kind;
    double m_lowest;
    double m_highest;
    double m_smallest = 0;
    bool m_rangeSet = false;
    std::string m_unit;
    QString m_name;
    QStringList m_words;
};

// The first number edit under container that is shown, enabled and
// editable and that refuses its text is refused: an error message names
// the field, the text and the reason, and the edit gets the focus with its
// text selected. False then. The dialog, page and sheet bases call it
// before they take values on OK, Apply and the wizard moves; a button that
// applies values at once calls it first.
bool CheckNumberFields(QWidget* container);
// The same over the fields a button takes, in their order.
bool CheckNumberFieldList(const std::vector<CNumberEdit*>& fields);

// Whole numbers, as typed: "20", "20.0" and "2e1" are 20; steps of 1 and 10.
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
// decimals of the last SetValue, or more where a value needs them (see
// ShownText); until then the text is the number, kept as
// typed, and a stepped value shows 2 decimals.
class CRealEdit : public CNumberEdit
{
    Q_OBJECT

public:
    explicit CRealEdit(QWidget* parent = nullptr) : CRealEdit(parent, false) {}
    double GetValue() const;
    void SetValue(double value, int decimals);
    std::string ShownText(double typed) const override;

protected:
    CRealEdit(QWidget* parent, bool nonNegative) : CNumberEdit(parent, ENumberKind::real, nonNegative) {}
    bool StepValue(int key) override;

    int m_decimals = -1;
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
    // own format when decimals is negative. The range is in the exchanged
    // unit of the last SetValue: the number itself after a raw one.
    void SetValue(double value, int decimals = -1, bool raw = false);
    std::string ShownText(double typed) const override;

protected:
    CLengthEdit(QWidget* parent, bool nonNegative) : CNumberEdit(parent, ENumberKind::real, nonNegative) {}
    bool StepValue(int key) override;
    double ToExchanged(double typed) const override;
    double ToTyped(double exchanged) const override;
    std::string UnitName() const override;

private:
    bool m_raw = false;
    int m_decimals = -1;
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
    std::string ShownText(double typed) const override;

protected:
    bool StepValue(int key) override;
    double ToExchanged(double typed) const override;
    double ToTyped(double exchanged) const override;
    std::string UnitName() const override;

private:
    int m_decimals = -1;
};
