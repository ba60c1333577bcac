/*
 * Converts lengths and speeds between the internal millimetres and the chosen display unit, and
 * turns them into text. Every conversion depends on one unit code, read from the settings on
 * construction and written back only by Save. Formatting a length or speed first converts it and
 * then applies the decimals of the unit, while DisplayUnits supplies the object to use.
 */
#include "core/UnitsDialog.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"

CUnitsDialog* g_pUnitsDialog = nullptr;

namespace {

const char* const kSection = "UnitaMisura";
const char* const kKey = "Codice";

const double kInchesPerMillimetre = 0.03937007874015748;
const double kMillimetresPerInch = 25.4;
// Combines the change from millimetres to inches with that from seconds to minutes: 25.4 mm/s is 1
// in/s, or 60 in/min.
const double kInchesPerMinutePerMmPerSecond = 2.3622047244094486; // 60 / 25.4
const double kMmPerSecondPerInchPerMinute = 0.4233333333333333;   // 25.4 / 60

} // namespace

CUnitsDialog::CUnitsDialog()
{
    Load();
}

void CUnitsDialog::Load()
{
    CSettingsFile settings;
    // With no stored value the millimetre code is the default passed along.
    m_unitCode = settings.GetInt(kSection, kKey, unitMillimetres);
}

void CUnitsDialog::Save() const
{
    CSettingsFile settings;
    settings.WriteInt(kSection, kKey, m_unitCode);
}

double CUnitsDialog::ToDisplayLength(double millimetres) const
{
    // The input must be in millimetres; converting a value twice would shrink it again in inch
    // mode.
    return IsInches() ? millimetres * kInchesPerMillimetre : millimetres;
}

double CUnitsDialog::FromDisplayLength(double displayLength) const
{
    return IsInches() ? displayLength * kMillimetresPerInch : displayLength;
}

double CUnitsDialog::ToDisplaySpeed(double millimetresPerSecond) const
{
    return IsInches() ? millimetresPerSecond * kInchesPerMinutePerMmPerSecond : millimetresPerSecond;
}

double CUnitsDialog::FromDisplaySpeed(double displaySpeed) const
{
    return IsInches() ? displaySpeed * kMmPerSecondPerInchPerMinute : displaySpeed;
}

std::string CUnitsDialog::FormatNumber(double displayValue) const
{
    // No conversion happens here, so internal values have to go through FormatLength or
    // FormatSpeed.
    return FormatC("%.*f", NumberDecimals(), displayValue);
}

std::string CUnitsDialog::FormatLength(double millimetres) const
{
    return FormatNumber(ToDisplayLength(millimetres));
}

std::string CUnitsDialog::FormatSpeed(double millimetresPerSecond) const
{
    return FormatNumber(ToDisplaySpeed(millimetresPerSecond));
}

std::string CUnitsDialog::FormatValueWithUnit(double millimetres, int millimetreDecimals,
                                              int inchDecimals) const
{
    int decimals = IsInches() ? inchDecimals : millimetreDecimals;
    // The temporary abbreviation string lives until the call ends, so its c_str stays valid while
    // formatting.
    return FormatC("%.*f %s", decimals, ToDisplayLength(millimetres), GetUnitAbbrev().c_str());
}

std::string CUnitsDialog::GetUnitName() const
{
    return IsInches() ? "inches" : "mm";
}

std::string CUnitsDialog::GetUnitAbbrev() const
{
    return IsInches() ? "in" : "mm";
}

std::string CUnitsDialog::GetSpeedUnit() const
{
    return IsInches() ? "in/min" : "mm/s";
}

const CUnitsDialog& DisplayUnits()
{
    // Checked on each call, so a units object created later takes over from the fallback; a kept
    // reference would not notice the change.
    if (g_pUnitsDialog)
        return *g_pUnitsDialog;
    static const CUnitsDialog millimetres = [] {
        CUnitsDialog units;
        // The constructor has just loaded the user's setting, which could be inches, so the
        // fallback is forced back to millimetres.
        units.SetUnitCode(CUnitsDialog::unitMillimetres);
        return units;
    }();
    return millimetres;
}
