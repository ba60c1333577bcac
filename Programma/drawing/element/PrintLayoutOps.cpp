// What the geometry operations ask of a print layout's payload.
#include "drawing/element/PrintLayout.h"

#include "core/DoubleRect.h"
#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/ops/ElementOps.h"

#include <algorithm>
#include <cmath>

namespace {

// Corner i of the page frame (top left, top right, bottom right, bottom
// left), or false when the frame has fewer than four sides.
bool FrameCorners(CElement& element, CPointListPoint corners[4])
{
    CSegmentList segments;
    if (!element.GetSegments(segments, false, element.GetCurve(1)) || segments.size() < 4)
        return false;
    for (int i = 0; i < 4; ++i)
        corners[i] = CPointListPoint(segments[size_t(i)]->startX, segments[size_t(i)]->startY, 1);
    return true;
}

// The middle of side i, from corner i to corner i + 1 (modulo 4).
CPointListPoint SideMiddle(const CPointListPoint corners[4], int i)
{
    const CPointListPoint& a = corners[i % 4];
    const CPointListPoint& b = corners[(i + 1) % 4];
    return CPointListPoint((a.x + b.x) / 2, (a.y + b.y) / 2, 1);
}

// The extents of the tiling pages: the corners in the frame's order, then
// the middles of the sides between them.
void ExtentsPoints(const CDoubleRect& r, CPointListPoint out[8])
{
    const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    out[0] = {r.left, r.top, 1};
    out[1] = {r.right, r.top, 1};
    out[2] = {r.right, r.bottom, 1};
    out[3] = {r.left, r.bottom, 1};
    out[4] = {cx, r.top, 1};
    out[5] = {r.right, cy, 1};
    out[6] = {cx, r.bottom, 1};
    out[7] = {r.left, cy, 1};
}

} // namespace

bool CPrintLayoutData::HasExtentsGrips() const
{
    return centred == 0 && pages->CountValid() > 0;
}

void CPrintLayoutData::Move(CElement& element, double dx, double dy)
{
    if (printFullDrawing)
        return;
    centre.x += dx;
    centre.y += dy;
    element.BuildPrintLayoutFrame(nullptr, nullptr);
}

void CPrintLayoutData::GetGrips(CElement& element, CPointList& grips)
{
    CPointListPoint corners[4];
    if (FrameCorners(element, corners))
        for (const CPointListPoint& c : corners)
            grips.AddPoint(c.x, c.y, printFullDrawing ? 0 : 1);
    if (!HasExtentsGrips())
        return;
    CPointListPoint points[8];
    ExtentsPoints(pages->GetExtents(false), points);
    for (const CPointListPoint& p : points)
        grips.AddPoint(p.x, p.y, 1);
}

void CPrintLayoutData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    CPointListPoint corners[4];
    const int cornerCount = FrameCorners(element, corners) ? 4 : 0;
    if (index < 0)
        return;
    const double x = drag.x, y = drag.y;
    if (index >= cornerCount) {
        if (!HasExtentsGrips() || index - cornerCount >= 8)
            return;
        CPointListPoint points[8];
        ExtentsPoints(pages->GetExtents(false), points);
        const CPointListPoint& grip = points[index - cornerCount];
        const double dx = x - grip.x, dy = y - grip.y;
        // The offsets place the pages along the frame's own axes.
        const double c = std::cos(rotation), s = std::sin(rotation);
        centred = 0;
        leftMargin -= PrintLayoutDrawingToPaper(*this, dx * c + dy * s);
        bottomMargin -= PrintLayoutDrawingToPaper(*this, dy * c - dx * s);
        pages->MoveAll(dx, dy);
        pages->RecalcExtents(false);
        return;
    }
    const CPointListPoint& grip = corners[index];
    if (!name.empty()) {
        element.Move(x - grip.x, y - grip.y);
        return;
    }
    // The frame's corners run top left, top right, bottom right, bottom left.
    static constexpr double kSigns[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const CPointListPoint& opposite = corners[(index + 2) % 4];
    const double cx = (opposite.x + x) / 2, cy = (opposite.y + y) / 2;
    const double l = std::hypot(x - cx, y - cy);
    const double phi = std::atan2(y - cy, x - cx) - rotation;
    areaWidth = PrintLayoutDrawingToPaper(*this, kSigns[index][0] * 2 * l * std::cos(phi));
    areaHeight = PrintLayoutDrawingToPaper(*this, kSigns[index][1] * 2 * l * std::sin(phi));
    centre = CPointListPoint(cx, cy, 1);
    if (!printFullDrawing)
        element.BuildPrintLayoutFrame(nullptr, nullptr);
}

void CPrintLayoutData::BuildSecondaryGrips(CElement& element, CDrawCanvas*, CPointList& grips)
{
    CPointListPoint corners[4];
    if (printFullDrawing || !FrameCorners(element, corners))
        return;
    for (int i = 0; i < 4; ++i) {
        const CPointListPoint m = SideMiddle(corners, i);
        grips.AddPoint(m.x, m.y, 1);
    }
    grips.AddPoint(centre.x, centre.y, 1);
}

void CPrintLayoutData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    CPointListPoint corners[4];
    if (index < 0 || index > 4 || printFullDrawing || !FrameCorners(element, corners))
        return;
    const double x = drag.x, y = drag.y;
    if (!name.empty()) {
        const CPointListPoint grip = index == 4 ? centre : SideMiddle(corners, index);
        element.Move(x - grip.x, y - grip.y);
        return;
    }
    if (index == 4) {
        centre = CPointListPoint(x, y, 1);
    } else {
        // The opposite side stays; the dragged one follows the drag along the
        // frame's own axis, the paper size staying at one unit or more.
        const double c = std::cos(rotation), s = std::sin(rotation);
        const CPointListPoint m = SideMiddle(corners, index), fixed = SideMiddle(corners, index + 2);
        const double sign = index < 2 ? 1.0 : -1.0;
        if (index == 0 || index == 2) {
            const double along = (y - m.y) * c - (x - m.x) * s;
            areaHeight = std::max(1.0, areaHeight + sign * PrintLayoutDrawingToPaper(*this, along));
            const double half = PrintLayoutPaperToDrawing(*this, areaHeight) / 2;
            centre = CPointListPoint(fixed.x - sign * half * s, fixed.y + sign * half * c, 1);
        } else {
            const double along = (x - m.x) * c + (y - m.y) * s;
            areaWidth = std::max(1.0, areaWidth + sign * PrintLayoutDrawingToPaper(*this, along));
            const double half = PrintLayoutPaperToDrawing(*this, areaWidth) / 2;
            centre = CPointListPoint(fixed.x + sign * half * c, fixed.y + sign * half * s, 1);
        }
    }
    element.BuildPrintLayoutFrame(nullptr, nullptr);
}
