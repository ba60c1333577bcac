/*
 * Builds the cursor tip from the snap state, picks its side of the cursor and tells which steps
 * hide it. The flags are tested in a fixed order, so that order decides which snap is named when
 * several are set.
 */
#include "cad/CursorTips.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <algorithm>
#include <iterator>

std::string CursorTipText(const SCursorTipState& s)
{
    std::string caption;
    if (s.deferredPerpendicular)
        caption = LoadString(64024);
    else if (s.deferredTangent)
        caption = LoadString(64023);
    // An object snap is joined to a deferred caption; the ortho, polar, smart polar and parallel
    // captions replace it.
    if (s.lastSnapType > 0) {
        if (!caption.empty())
            caption += " - ";
        caption += s.snapTypeName;
    } else if (s.orthoActive) {
        caption = "Ortho Snap";
    } else if (s.polarHit) {
        caption = "Polar Snap";
    } else if (s.smartPolarHit) {
        caption =
            s.trackingCaption.empty() ? "Smart Polar Snap" : "Smart Polar Snap (" + s.trackingCaption + ")";
    } else if (s.parallelShown) {
        caption = "Parallel Object Snap";
    }
    std::string prefix;
    // Radial goes in front of another caption, as in "Radial Snap / Ortho Snap : 5.0000 < 90.00°".
    if (s.radialHit)
        prefix = caption.empty() ? "Radial Snap" : "Radial Snap / ";
    if (!caption.empty() || !prefix.empty())
        caption += " : ";
    return prefix + caption + FormatC("%.4f < %.2f\xC2\xB0", s.distance, s.angleDegrees);
}

int CursorTipLeft(int cursorX, int screenX, int textLength, int windowRight)
{
    // With screenX 900, 20 characters and the right edge at 1000, 900 + 140 + 10 = 1050 is too
    // far, so the tip starts at cursorX - 140.
    return screenX + 7 * textLength + 10 > windowRight ? cursorX - 7 * textLength : cursorX + 10;
}

bool StepHidesCursorTips(int stepCode)
{
    static constexpr int kSteps[] = {167, 245, 331, 347, 354, 363, 368, 372, 376, 409, 416};
    return std::find(std::begin(kSteps), std::end(kSteps), stepCode) != std::end(kSteps);
}
