/*
 * Hands a drawing's palette, tolerance and unit factor to program-wide state, and takes palette
 * and tolerance back on withdrawal.
 */
#include "cad/gui/ActiveDrawing.h"

#include "core/CrashReport.h"
#include "core/Opzioni.h"
#include "core/ProgramContext.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"

namespace {
constexpr double kDefaultTolerance = 0.02;
}

void PublishActiveDrawing(CCadDrawing& drawing, double tolerance, const std::string& path)
{
    // The address is shared, not a copy, so the drawing must be withdrawn before it is destroyed.
    SetActivePalette(&drawing.m_colors);
    g_Opzioni.TollUnits = tolerance;
    ProgramContext().GeometricTolerance = tolerance;
    drawing.AdaptTolerances();
    CrashLogAddLine("Switch to " + path);
    // A drawing without curves leaves the previous unit factor in force.
    if (drawing.GetCurves())
        ProgramContext().CurrentUnitFactor = drawing.GetCurves()->unitFactor;
}

void WithdrawActiveDrawing(const CCadDrawing& drawing)
{
    if (GetActivePalette() == &drawing.m_colors)
        SetActivePalette(nullptr);
    g_Opzioni.TollUnits = kDefaultTolerance;
    ProgramContext().GeometricTolerance = kDefaultTolerance;
}
