/*
 * Maps world coordinates to pixels of a scroll page and derives the scale, margins and scroll
 * steps. UpdateScrollSteps sets the scale and offset that the two WorldToPage methods read, so it
 * has to run again when the page or world size changes.
 */
#include "cad/PageMapping.h"

#include <algorithm>
#include <cmath>

namespace {

int TruncateToInt(double v)
{
    // Only NaN differs from itself; it becomes 0.
    if (!(v == v))
        return 0;
    // Converting a double beyond the range of int is undefined, so the value is limited first.
    v = std::clamp(v, -2147483647.0, 2147483647.0);
    return int(v);
}

} // namespace

int CPageMapping::WorldToPageX(double x) const
{
    const double mirrored = mirrorX ? worldWidth - x : x;
    return TruncateToInt(mirrored * scaleX + offsetX + 0.5);
}

int CPageMapping::WorldToPageY(double y) const
{
    return TruncateToInt(y * scaleY + offsetY + 0.5);
}

void CPageMapping::UpdateScrollSteps(int pageWidth, int pageHeight, bool printing)
{
    if (printing) {
        scaleX = scaleY = 10.0;
        offsetX = offsetY = 0.0;
        return;
    }
    const double usableW = pageWidth - 10, usableH = pageHeight - 10;
    const bool hasW = worldWidth > 0 && std::isfinite(worldWidth);
    const bool hasH = worldHeight > 0 && std::isfinite(worldHeight);
    double scale = scaleX;
    // A 410 x 110 page and a 100 x 50 world give 400 / 100 = 4 and 100 / 50 = 2; the scale is 2,
    // so both directions fit.
    if (hasW && hasH)
        scale = std::min(usableW / worldWidth, usableH / worldHeight);
    else if (hasW)
        scale = usableW / worldWidth;
    else if (hasH)
        scale = usableH / worldHeight;
    // A page smaller than its margins still maps the world the right way round.
    if (!(scale > 0) || !std::isfinite(scale))
        scale = scaleX > 0 ? scaleX : 1.0;
    scaleX = scaleY = scale;
    offsetX = offsetY = 5.0;
}

CScrollSizes ComputeScrollSizes(int cx, int cy, int mainClientWidth, int mainClientHeight)
{
    CScrollSizes sizes;
    sizes.totalCx = cx;
    sizes.totalCy = cy;
    sizes.pageCx = int(mainClientWidth * 0.5);
    sizes.pageCy = int(mainClientHeight * 0.5);
    sizes.lineCx = mainClientWidth / 15;
    sizes.lineCy = mainClientHeight / 15;
    return sizes;
}
