#pragma once

#include <string>

// The program-wide units object: lengths are millimetres and speeds
// millimetres per second inside; this converts and formats them for display in
// millimetres or inches. The dialog that changes the choice is a window class
// of its own that wraps this object.
class CUnitsDialog
{
public:
    enum { unitMillimetres = 0, unitInches = 1 };

    // Loads the unit code from the settings.
    CUnitsDialog();
    virtual ~CUnitsDialog() = default;

    // Section "UnitaMisura", key "Codice" of the program's settings file.
    void Load();
    void Save() const;

    // Only 1 means inches; any other code behaves as millimetres.
    int GetUnitCode() const { return m_unitCode; }
    void SetUnitCode(int code) { m_unitCode = code; }
    bool IsInches() const { return m_unitCode == unitInches; }

    double ToDisplayLength(double millimetres) const;
    double FromDisplayLength(double displayLength) const;
    // Inches per minute in inch mode.
    double ToDisplaySpeed(double millimetresPerSecond) const;
    double FromDisplaySpeed(double displaySpeed) const;

    // A value already in display units: three decimals in inches, two in millimetres.
    int NumberDecimals() const { return IsInches() ? 3 : 2; }
    std::string FormatNumber(double displayValue) const;
    std::string FormatLength(double millimetres) const;
    std::string FormatSpeed(double millimetresPerSecond) const;
    // The length in display units with the decimals of the current unit, a
    // blank and the unit's abbreviation: "10.00 mm", "0.3937 in".
    std::string FormatValueWithUnit(double millimetres, int millimetreDecimals, int inchDecimals) const;

    std::string GetUnitName() const;   // "inches" or "mm"
    std::string GetUnitAbbrev() const; // "in" or "mm"
    std::string GetSpeedUnit() const;  // "in/min" or "mm/s"

private:
    int m_unitCode = unitMillimetres;
};

// The one units object of the program: the application creates it at start-up
// and deletes it at exit.
extern CUnitsDialog* g_pUnitsDialog;

// The program's units object; millimetres while there is none (a test, a
// tool without the application).
const CUnitsDialog& DisplayUnits();
