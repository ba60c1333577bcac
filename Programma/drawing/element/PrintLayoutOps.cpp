// What the geometry operations ask of a print layout's payload.
#include "drawing/element/PrintLayout.h"

#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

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
    CSegmentList segments;
    if (!element.GetSegments(segments, false, element.GetCurve(1)) || segments.size() < 4)
        return;
    for (int i = 0; i < 4; ++i)
        grips.AddPoint(segments[i]->startX, segments[i]->startY, printFullDrawing ? 0 : 1);
}

void CPrintLayoutData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    CSegmentList segments;
    if (index < 0 || index > 3 || !element.GetSegments(segments, false, element.GetCurve(1)) ||
        segments.size() < 4)
        return;
    const double x = drag.x, y = drag.y;
    const CSegment& grip = *segments[size_t(index)];
    if (!name.empty()) {
        element.Move(x - grip.startX, y - grip.startY);
        return;
    }
    // The frame's corners run top left, top right, bottom right, bottom left.
    static constexpr double kSigns[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const CSegment& opposite = *segments[size_t((index + 2) % 4)];
    const double cx = (opposite.startX + x) / 2, cy = (opposite.startY + y) / 2;
    const double l = std::hypot(x - cx, y - cy);
    const double phi = std::atan2(y - cy, x - cx) - rotation;
    areaWidth = PrintLayoutDrawingToPaper(*this, kSigns[index][0] * 2 * l * std::cos(phi));
    areaHeight = PrintLayoutDrawingToPaper(*this, kSigns[index][1] * 2 * l * std::sin(phi));
    centre = CPointListPoint(cx, cy, 1);
    if (!printFullDrawing)
        element.BuildPrintLayoutFrame(nullptr, nullptr);
}
