// What the geometry operations ask of a print layout's payload.
#include "drawing/element/PrintLayout.h"

#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"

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
