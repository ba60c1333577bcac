#include "ui/NumericEdit.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/UnitsDialog.h"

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

// The leading integer of the text, 0 when there is none.
long ReadLong(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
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

std::string FormatLengthText(double value, int decimals, bool raw)
{
    if (raw)
        return FormatDecimals(value, decimals >= 1 ? decimals : 2);
    if (decimals >= 0)
        return FormatDecimals(DisplayUnits().ToDisplayLength(value), decimals);
    return DisplayUnits().FormatLength(value);
}

double ReadLength(const std::string& text, bool raw, bool absolute)
{
    double value = AtofC(text);
    if (absolute)
        value = std::fabs(value);
    return raw ? value : DisplayUnits().FromDisplayLength(value);
}

// Why a text is not a number of the kind: 0 when it is one. Only digits,
// signs, the point and an exponent make a number here; strtod alone would
// also take "inf", "nan" and hexadecimal.
int NumberRefusal(std::string text, bool integer, bool nonNegative)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return 0;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.find_first_not_of("0123456789+-.eE") != std::string::npos)
        return IDS_NOT_A_NUMBER;
    errno = 0;
    char* end = nullptr;
    const double value = StrToDoubleC(text.c_str(), &end);
    if (end != text.c_str() + text.size())
        return IDS_NOT_A_NUMBER;
    if (errno == ERANGE && std::isinf(value))
        return IDS_TOO_LARGE;
    if (integer) {
        if (text.find_first_of(".eE") != std::string::npos)
            return IDS_NOT_WHOLE;
        if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
            return IDS_TOO_LARGE;
    }
    return nonNegative && value < 0 ? IDS_NEGATIVE : 0;
}

} // namespace

// CNumberEdit

int CNumberEdit::RefusalId() const
{
    std::string text = TextOf(this);
    if (m_kind == ENumberKind::speed)
        std::replace(text.begin(), text.end(), ',', '.');
    return NumberRefusal(text, m_kind == ENumberKind::integer, m_nonNegative);
}

bool CheckNumberFields(QWidget* container)
{
    for (CNumberEdit* edit : container->findChildren<CNumberEdit*>()) {
        if (!edit->isEnabled() || edit->isReadOnly() || !edit->isVisibleTo(container))
            continue;
        const int refusal = edit->RefusalId();
        if (refusal == 0)
            continue;
        const std::string text = edit->text().trimmed().toStdString();
        AfxMessageBox(FormatC(LoadString(refusal).c_str(), text.c_str()), MB_OK | MB_ICONERROR);
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    return true;
}

// CIntEdit, CUIntEdit

int CIntEdit::GetValue() const
{
    return AtoiC(TextOf(this));
}

void CIntEdit::SetValue(int value)
{
    SetTextOf(this, FormatC("%i", value));
}

bool CIntEdit::StepValue(int key)
{
    SetTextOf(this, FormatC("%li", StepInteger(ReadLong(TextOf(this)), key, m_nonNegative)));
    return true;
}

// CRealEdit, CPosRealEdit

double CRealEdit::GetValue() const
{
    return AtofC(TextOf(this));
}

void CRealEdit::SetValue(double value, int decimals)
{
    SetTextOf(this, FormatDecimals(m_nonNegative ? std::fabs(value) : value, decimals));
    m_decimals = decimals;
}

bool CRealEdit::StepValue(int key)
{
    SetValue(StepReal(GetValue(), key, m_nonNegative), m_decimals);
    return true;
}

// CLengthEdit, CPosLengthEdit

double CLengthEdit::GetValue(bool raw) const
{
    return ReadLength(TextOf(this), raw, m_nonNegative);
}

void CLengthEdit::SetValue(double value, int decimals, bool raw)
{
    SetTextOf(this, FormatLengthText(m_nonNegative ? std::fabs(value) : value, decimals, raw));
}

bool CLengthEdit::StepValue(int key)
{
    SetValue(StepReal(GetValue(false), key, false), -1, false);
    return true;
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
    const double speed = std::fabs(value);
    SetTextOf(this, decimals < 0 ? DisplayUnits().FormatSpeed(speed)
                                 : FormatDecimals(DisplayUnits().ToDisplaySpeed(speed), decimals));
}

bool CSpeedEdit::StepValue(int key)
{
    SetValue(StepReal(GetValue(), key, false), -1);
    return true;
}
