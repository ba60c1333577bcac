#include "hotwire/HotwireUnits.h"

#include "core/UnitsDialog.h"

const CUnitsDialog& DisplayUnits()
{
    if (g_pUnitsDialog)
        return *g_pUnitsDialog;
    static const CUnitsDialog millimetres = [] {
        CUnitsDialog units;
        units.SetUnitCode(CUnitsDialog::unitMillimetres);
        return units;
    }();
    return millimetres;
}

bool IsInchMode()
{
    return DisplayUnits().IsInches();
}

double ToDisplayLength(double millimetres)
{
    return DisplayUnits().ToDisplayLength(millimetres);
}
