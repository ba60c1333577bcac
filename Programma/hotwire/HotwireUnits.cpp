#include "hotwire/HotwireUnits.h"

#include "core/UnitsDialog.h"

bool IsInchMode()
{
    return g_pUnitsDialog != nullptr && g_pUnitsDialog->IsInches();
}

double ToDisplayLength(double millimetres)
{
    return g_pUnitsDialog != nullptr ? g_pUnitsDialog->ToDisplayLength(millimetres) : millimetres;
}
