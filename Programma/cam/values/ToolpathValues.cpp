/*
 * Converts toolpath lengths between millimetres and the drawing's unit, and decides whether the
 * toolpath dialogs may close. The checks return message ids and leave the toolpath unchanged.
 */
#include "cam/values/ToolpathValues.h"

#include "cam/records/Toolpath.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kEps = 1e-7;

} // namespace

double ToolpathLengthShown(double mm, bool inches)
{
    return inches ? mm * 0.03937007874015748 : mm;
}

double ToolpathLengthRead(double shown, bool inches)
{
    return inches ? shown * 25.4 : shown;
}

void NormaliseSafeAndHome(CToolpath& toolpath)
{
    // Safe Z must be made positive before Home Z is compared with it: -5 and 3 become 5 and 5.
    toolpath.m_dSafeZ = std::fabs(toolpath.m_dSafeZ);
    toolpath.m_dHomeZ = std::max(toolpath.m_dSafeZ, toolpath.m_dHomeZ);
}

int CheckToolpathOk(const CToolpath& toolpath, double thicknessMm, int zOrigin, bool depthConfirmed)
{
    // With origin 0 heights count from the bottom: Safe Z 20 over 18 of stock leaves 2 of
    // clearance.
    const double safe = zOrigin == 0 ? toolpath.m_dSafeZ - thicknessMm : toolpath.m_dSafeZ;
    if (!(safe >= kEps))
        return 64325;
    if (!depthConfirmed && thicknessMm + kEps < toolpath.m_dFinalDepth)
        return 64324;
    return 0;
}

int CheckPreDrillingOk(const CToolpath& toolpath)
{
    return toolpath.m_dPlungeClearance >= 0 ? 0 : 64985;
}

bool ToolpathOkEnabled(const CToolpath& toolpath, int selectedCurves)
{
    return selectedCurves > 0 && toolpath.m_tool.IsDefined();
}

bool LoadToolpathPreset(CToolpath& toolpath, const std::string& path)
{
    CToolpath preset;
    if (!preset.LoadFromFile(path))
        return false;
    preset.m_nId = toolpath.m_nId;
    preset.m_nKind = toolpath.m_nKind;
    toolpath = preset;
    return true;
}
