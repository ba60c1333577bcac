/*
 * Passes unit questions on to DisplayUnits, so callers need not include its header.
 */
#include "hotwire/HotwireUnits.h"

#include "core/UnitsDialog.h"

bool IsInchMode()
{
    return DisplayUnits().IsInches();
}

double ToDisplayLength(double millimetres)
{
    return DisplayUnits().ToDisplayLength(millimetres);
}
