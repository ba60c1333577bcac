#include "ui/NumericEdit.h"

#include "core/NumberFormat.h"
#include "core/UnitsDialog.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char32_t c)
{
    return c >= '0' && c <= '9';
}

char DecimalSeparator()
{
    return FormatC("%.2f", 0.0)[1];
}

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

bool AcceptsNumberChar(char32_t c, char separator, bool minus)
{
    return IsDigit(c) || c == char32_t(separator) || (minus && c == '-');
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

} // namespace

// CIntEdit, CUIntEdit

int CIntEdit::GetValue() const
{
    return AtoiC(TextOf(this));
}

void CIntEdit::SetValue(int value)
{
    SetTextOf(this, FormatC("%i", value));
}

bool CIntEdit::AcceptsChar(char32_t c) const
{
    return IsDigit(c) || (!m_nonNegative && c == '-');
}

bool CIntEdit::StepValue(int key)
{
    SetTextOf(this, FormatC("%li", StepInteger(ReadLong(TextOf(this)), key, m_nonNegative)));
    return true;
}

// CRealEdit, CPosRealEdit

CRealEdit::CRealEdit(QWidget* parent, bool nonNegative)
    : CCharFilterEdit(parent), m_nonNegative(nonNegative), m_separator(DecimalSeparator())
{
}

double CRealEdit::GetValue() const
{
    return AtofC(TextOf(this));
}

void CRealEdit::SetValue(double value, int decimals)
{
    SetTextOf(this, FormatDecimals(m_nonNegative ? std::fabs(value) : value, decimals));
    m_decimals = decimals;
}

bool CRealEdit::AcceptsChar(char32_t c) const
{
    return AcceptsNumberChar(c, m_separator, !m_nonNegative);
}

bool CRealEdit::StepValue(int key)
{
    SetValue(StepReal(GetValue(), key, m_nonNegative), m_decimals);
    return true;
}

// CLengthEdit, CPosLengthEdit

CLengthEdit::CLengthEdit(QWidget* parent, bool nonNegative)
    : CCharFilterEdit(parent), m_nonNegative(nonNegative), m_separator(DecimalSeparator())
{
}

double CLengthEdit::GetValue(bool raw) const
{
    return ReadLength(TextOf(this), raw, m_nonNegative);
}

void CLengthEdit::SetValue(double value, int decimals, bool raw)
{
    SetTextOf(this, FormatLengthText(m_nonNegative ? std::fabs(value) : value, decimals, raw));
}

bool CLengthEdit::AcceptsChar(char32_t c) const
{
    return AcceptsNumberChar(c, m_separator, !m_nonNegative);
}

bool CLengthEdit::StepValue(int key)
{
    SetValue(StepReal(GetValue(false), key, false), -1, false);
    return true;
}

// CSpeedEdit

CSpeedEdit::CSpeedEdit(QWidget* parent) : CCharFilterEdit(parent), m_separator(DecimalSeparator()) {}

double CSpeedEdit::GetValue() const
{
    std::string text = TextOf(this);
    if (m_separator != ',')
        std::replace(text.begin(), text.end(), ',', m_separator);
    return DisplayUnits().FromDisplaySpeed(std::fabs(AtofC(text)));
}

void CSpeedEdit::SetValue(double value, int decimals)
{
    const double speed = std::fabs(value);
    SetTextOf(this, decimals < 0 ? DisplayUnits().FormatSpeed(speed)
                                 : FormatDecimals(DisplayUnits().ToDisplaySpeed(speed), decimals));
}

bool CSpeedEdit::AcceptsChar(char32_t c) const
{
    return AcceptsNumberChar(c, m_separator, false) || (m_separator == '.' && c == ',');
}

bool CSpeedEdit::StepValue(int key)
{
    SetValue(StepReal(GetValue(), key, false), -1);
    return true;
}
