/*
 * Turns the two corners of a mouse window into the band shown while dragging and into the
 * rectangle used for selecting. Both take the direction from the same test, so the colour shown
 * agrees with what the selection will do.
 */
#include "cad/MouseWindow.h"

#include "core/PointListPoint.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cmath>

namespace {

// A window is inside only when its second corner lies right of its first.
bool InsideOnly(const CPointListPoint& first, const CPointListPoint& second)
{
    // Equal x counts as crossing, because the comparison is strict.
    return first.x < second.x;
}

} // namespace

bool MakeMouseWindowBand(const CPointListPoint& first, const CPointListPoint& cursor, EMouseWindow kind,
                         CElement& region)
{
    const CPointListPoint corner(std::min(first.x, cursor.x), std::min(first.y, cursor.y), 1);
    const double width = std::fabs(cursor.x - first.x), height = std::fabs(cursor.y - first.y);
    CElement rectangle;
    // Written as !(width > 0) so that NaN is refused along with zero. A failure at any step leaves
    // the region emptied.
    if (!(width > 0) || !(height > 0) || !rectangle.MakeRectangle(corner, width, height, 0, 0) ||
        !region.MakeRegion(&rectangle, true, false, nullptr)) {
        region.Clear(false, false);
        return false;
    }
    // A zoom window is never crossing, whichever way it is spanned.
    const bool crossing = kind == EMouseWindow::selection && !InsideOnly(first, cursor);
    if (kind == EMouseWindow::selection) {
        region.SetRegionFillColor(crossing ? 1 : 5);
        region.SetColor(1);
    } else {
        region.SetRegionFillColor(2);
        region.SetColor(7);
    }
    region.SetSelected(crossing, 0);
    region.SetRegionTransparency(85);
    return true;
}

CSelectionRect MouseWindowSelection(const CPointListPoint& first, const CPointListPoint& second, bool toggle,
                                    int mode)
{
    CSelectionRect rect;
    rect.left = std::min(first.x, second.x);
    rect.right = std::max(first.x, second.x);
    // Drawing y grows upwards, so top takes the larger value.
    rect.top = std::max(first.y, second.y);
    rect.bottom = std::min(first.y, second.y);
    rect.window = InsideOnly(first, second);
    rect.toggle = toggle;
    rect.mode = mode;
    return rect;
}
