#include "ui/NumericEdit.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"
#include "ui/FieldLabel.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

enum : int {
    IDS_NOT_A_NUMBER = 64800,
    IDS_NOT_WHOLE = 64801,
    IDS_NEGATIVE = 64802,
    IDS_TOO_LARGE = 64803,
    IDS_BELOW_SMALLEST = 64804,
    IDS_BELOW_RANGE = 64805,
    IDS_ABOVE_RANGE = 64806,
    IDS_EMPTY = 64807,
    IDS_FINER = 64808,
};

std::string TextOf(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

void SetTextOf(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
}

std::string FormatDecimals(double value, int decimals)
{
    return FormatC("%.*lf", decimals, value);
}

bool IsUpKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_PageUp;
}

bool IsLargeStepKey(int key)
{
    return key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

// Steps of 1 and 10; an unsigned edit stops at 0.
long StepInteger(long value, int key, bool unsignedValue)
{
    const long step = IsLargeStepKey(key) ? 10 : 1;
    if (IsUpKey(key))
        return value > std::numeric_limits<long>::max() - step ? value : value + step;
    long result = value < std::numeric_limits<long>::min() + step ? value : value - step;
    return unsignedValue && result < 0 ? 0 : result;
}

// Near 0 the value jumps to ±1; otherwise the small step is 1 % of the value
// (at least 0.5) and the large one 10 % (at least 2.5). A positive edit stops
// at 0 going down.
double StepReal(double value, int key, bool positive)
{
    const bool up = IsUpKey(key);
    if (std::fabs(value) < 0.0001)
        return up ? 1.0 : (positive ? 0.0 : -1.0);
    const double step = IsLargeStepKey(key) ? std::max(value * 0.1, 2.5) : std::max(value * 0.01, 0.5);
    double result = up ? value + step : value - step;
    if (positive && !up && result <= 0)
        result = 0;
    return result;
}

// A field shows its usual decimals, and up to this many where a number
// needs them to show as typed: a 1/8 in cutter is 3.175 mm in a field of 2,
// 1/16 in is 0.0625 in one of 3. Every store behind a field keeps at least
// as many (binary doubles, or 8 decimals of millimetres).
constexpr int kMostDecimals = 6;

// A number in the unit it is typed in, with the decimals given (or more,
// up to kMostDecimals, to show it as it is); without them, with the display
// unit's own.
std::string FormatTyped(double typed, int decimals)
{
    const int usual = decimals >= 0 ? decimals : DisplayUnits().NumberDecimals();
    return FormatDecimalsUpTo(typed, usual, std::max(usual, kMostDecimals));
}

// The decimals of a length's text: a raw number has at least one.
int LengthDecimals(int decimals, bool raw)
{
    return raw ? (decimals >= 1 ? decimals : 2) : decimals;
}

double ReadLength(const std::string& text, bool raw, bool absolute)
{
    double value = AtofC(text);
    if (absolute)
        value = std::fabs(value);
    return raw ? value : DisplayUnits().FromDisplayLength(value);
}

// Why a text is not a number of the kind: 0 when it is one (an empty text
// is 0). Only digits, signs, the point and an exponent make a number here;
// strtod alone would also take "inf", "nan" and hexadecimal.
int NumberRefusal(const std::string& text, bool integer, double* value)
{
    *value = 0;
    if (text.empty())
        return 0;
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return IDS_NOT_A_NUMBER;
    errno = 0;
    char* end = nullptr;
    *value = StrToDoubleC(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return IDS_NOT_A_NUMBER;
    if (errno == ERANGE && std::isinf(*value))
        return IDS_TOO_LARGE;
    if (integer) {
        if (*value != std::trunc(*value))
            return IDS_NOT_WHOLE;
        if (*value > std::numeric_limits<int>::max() || *value < std::numeric_limits<int>::min())
            return IDS_TOO_LARGE;
    }
    return 0;
}

// The number a field keeps of a typed one, to the most decimals any field
// keeps, written with no fewer decimals than it shows (shown) and no zeros
// beyond them: 3.1750001 in a field of 2 is 3.175, not the 3.18 those 2 show.
std::string KeptText(double typed, const std::string& shown)
{
    const size_t point = shown.find('.');
    const int usual = point == std::string::npos ? 0 : int(shown.size() - point - 1);
    const std::string text = WithoutZerosBeyond(FormatDecimals(typed, kMostDecimals), usual);
    return text.front() == '-' && AtofC(text) == 0 ? text.substr(1) : text;
}

// A limit as a user reads it: no exponent, up to ten significant digits,
// no trailing zeros.
std::string FormatPlain(double value)
{
    const double magnitude = std::fabs(value);
    int decimals = 0;
    if (magnitude > 0 && magnitude < 1e15)
        decimals = std::clamp(9 - int(std::floor(std::log10(magnitude))), 0, 15);
    std::string text = FormatC("%.*f", decimals, value);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

} // namespace

// CNumberEdit

CNumberEdit::CNumberEdit(QWidget* parent, ENumberKind kind, bool nonNegative)
    : CCharFilterEdit(parent), m_nonNegative(nonNegative), m_kind(kind)
{
    const bool integer = kind == ENumberKind::integer;
    m_highest = integer ? double(std::numeric_limits<int>::max()) : std::numeric_limits<double>::max();
    m_lowest = nonNegative ? 0.0 : integer ? double(std::numeric_limits<int>::min()) : -m_highest;
}

void CNumberEdit::SetRange(double lowest, double highest)
{
    m_lowest = lowest;
    m_highest = highest;
    m_rangeSet = true;
}

void CNumberEdit::SetSmallest(double smallest)
{
    m_smallest = std::fabs(smallest);
}

QString CNumberEdit::FieldName() const
{
    return m_name.isEmpty() ? FieldLabelText(this) : m_name;
}

std::string CNumberEdit::NumberText() const
{
    std::string number = text().trimmed().toStdString();
    if (m_kind == ENumberKind::speed)
        std::replace(number.begin(), number.end(), ',', '.');
    return number;
}

double CNumberEdit::TypedValue() const
{
    double typed = 0;
    return NumberRefusal(NumberText(), m_kind == ENumberKind::integer, &typed) == 0 ? ToExchanged(typed)
                                                                                    : 0.0;
}

int CNumberEdit::RefusalId() const
{
    if (m_words.contains(text().trimmed()))
        return 0;
    const std::string text = NumberText();
    double typed = 0;
    if (const int refusal = NumberRefusal(text, m_kind == ENumberKind::integer, &typed))
        return refusal;
    const double value = ToExchanged(typed);
    if (text.empty())
        return IDS_EMPTY;
    if (m_nonNegative && typed < 0)
        return IDS_NEGATIVE;
    // The range first: where it ends beyond the smallest value kept, its
    // end is the limit that holds.
    if (value < LowestTaken())
        return LowestTaken() == 0 ? IDS_NEGATIVE : IDS_BELOW_RANGE;
    if (value > HighestTaken())
        return IDS_ABOVE_RANGE;
    if (value != 0 && std::fabs(value) < m_smallest)
        return IDS_BELOW_SMALLEST;
    // A text the field shows as the same number with other zeros is that number.
    if (const std::string shown = ShownText(typed); isModified() && !shown.empty() && AtofC(shown) != typed)
        return IDS_FINER;
    return 0;
}

std::string CNumberEdit::ShownText(double) const
{
    return {};
}

std::string CNumberEdit::FormatLimit(double exchanged) const
{
    const std::string unit = UnitName();
    const std::string number = FormatPlain(ToTyped(exchanged));
    return unit.empty() ? number : number + " " + unit;
}

std::string CNumberEdit::RefusalText() const
{
    const int refusal = RefusalId();
    if (refusal == 0)
        return {};
    const std::string typed = text().trimmed().toStdString();
    std::string reason;
    switch (refusal) {
    case IDS_BELOW_SMALLEST:
        reason = FormatC(LoadString(refusal).c_str(), typed.c_str(), FormatLimit(m_smallest).c_str());
        break;
    case IDS_BELOW_RANGE:
        reason = FormatC(LoadString(refusal).c_str(), typed.c_str(), FormatLimit(LowestTaken()).c_str());
        break;
    case IDS_ABOVE_RANGE:
        reason = FormatC(LoadString(refusal).c_str(), typed.c_str(), FormatLimit(HighestTaken()).c_str());
        break;
    case IDS_EMPTY:
        reason = LoadString(refusal);
        break;
    case IDS_FINER: {
        double number = 0;
        NumberRefusal(NumberText(), false, &number);
        reason =
            FormatC(LoadString(refusal).c_str(), typed.c_str(), KeptText(number, ShownText(number)).c_str());
        break;
    }
    default:
        reason = FormatC(LoadString(refusal).c_str(), typed.c_str());
        break;
    }
    const std::string name = FieldName().toStdString();
    return name.empty() ? reason : name + ": " + reason;
}

double CNumberEdit::LowestTaken() const
{
    return m_lowest > 0 ? std::max(m_lowest, m_smallest) : m_lowest;
}

double CNumberEdit::HighestTaken() const
{
    return m_highest < 0 ? std::min(m_highest, -m_smallest) : m_highest;
}

double CNumberEdit::Clamp(double exchanged) const
{
    return m_rangeSet && m_lowest <= m_highest ? std::clamp(exchanged, m_lowest, m_highest) : exchanged;
}

bool CheckNumberFields(QWidget* container)
{
    std::vector<CNumberEdit*> shown;
    for (CNumberEdit* edit : container->findChildren<CNumberEdit*>())
        if (edit->isVisibleTo(container))
            shown.push_back(edit);
    return CheckNumberFieldList(shown);
}

bool CheckNumberFieldList(const std::vector<CNumberEdit*>& fields)
{
    for (CNumberEdit* edit : fields) {
        if (!edit->isEnabled() || edit->isReadOnly() || !edit->isVisibleTo(edit->window()))
            continue;
        const std::string refusal = edit->RefusalText();
        if (refusal.empty())
            continue;
        AfxMessageBox(refusal, MB_OK | MB_ICONERROR);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

// CIntEdit, CUIntEdit

int CIntEdit::GetValue() const
{
    // A text that is no whole number reads as its leading digits.
    const double whole = TypedValue();
    return whole != 0 ? int(whole) : AtoiC(TextOf(this));
}

void CIntEdit::SetValue(int value)
{
    SetTextOf(this, FormatC("%i", value));
}

bool CIntEdit::StepValue(int key)
{
    const long stepped = StepInteger(GetValue(), key, m_nonNegative);
    SetTextOf(this, FormatC("%.0f", Clamp(double(stepped))));
    return true;
}

// CRealEdit, CPosRealEdit

double CRealEdit::GetValue() const
{
    return AtofC(TextOf(this));
}

void CRealEdit::SetValue(double value, int decimals)
{
    m_decimals = decimals;
    SetTextOf(this, ShownText(m_nonNegative ? std::fabs(value) : value));
}

std::string CRealEdit::ShownText(double typed) const
{
    return m_decimals < 0 ? std::string() : FormatTyped(typed, m_decimals);
}

bool CRealEdit::StepValue(int key)
{
    const double stepped = Clamp(StepReal(GetValue(), key, m_nonNegative));
    SetTextOf(this, FormatDecimals(stepped, m_decimals < 0 ? 2 : m_decimals));
    return true;
}

// CLengthEdit, CPosLengthEdit

double CLengthEdit::GetValue(bool raw) const
{
    return ReadLength(TextOf(this), raw, m_nonNegative);
}

void CLengthEdit::SetValue(double value, int decimals, bool raw)
{
    m_raw = raw;
    m_decimals = decimals;
    SetTextOf(this, ShownText(ToTyped(m_nonNegative ? std::fabs(value) : value)));
}

std::string CLengthEdit::ShownText(double typed) const
{
    return FormatTyped(typed, LengthDecimals(m_decimals, m_raw));
}

bool CLengthEdit::StepValue(int key)
{
    SetValue(Clamp(StepReal(GetValue(m_raw), key, false)), m_raw ? m_decimals : -1, m_raw);
    return true;
}

double CLengthEdit::ToExchanged(double typed) const
{
    return m_raw ? typed : DisplayUnits().FromDisplayLength(typed);
}

double CLengthEdit::ToTyped(double exchanged) const
{
    return m_raw ? exchanged : DisplayUnits().ToDisplayLength(exchanged);
}

std::string CLengthEdit::UnitName() const
{
    return m_raw ? CNumberEdit::UnitName() : DisplayUnits().GetUnitAbbrev();
}

// CSpeedEdit

double CSpeedEdit::GetValue() const
{
    std::string text = TextOf(this);
    std::replace(text.begin(), text.end(), ',', '.');
    return DisplayUnits().FromDisplaySpeed(std::fabs(AtofC(text)));
}

void CSpeedEdit::SetValue(double value, int decimals)
{
    m_decimals = decimals;
    SetTextOf(this, ShownText(ToTyped(std::fabs(value))));
}

std::string CSpeedEdit::ShownText(double typed) const
{
    return FormatTyped(typed, m_decimals);
}

bool CSpeedEdit::StepValue(int key)
{
    SetValue(Clamp(StepReal(GetValue(), key, false)), -1);
    return true;
}

double CSpeedEdit::ToExchanged(double typed) const
{
    return DisplayUnits().FromDisplaySpeed(typed);
}

double CSpeedEdit::ToTyped(double exchanged) const
{
    return DisplayUnits().ToDisplaySpeed(exchanged);
}

std::string CSpeedEdit::UnitName() const
{
    return DisplayUnits().GetSpeedUnit();
}
