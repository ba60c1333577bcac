// The handle of a tolerance frame and the drags of its grips.
#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ToleranceFrame.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

void CToleranceData::BuildSecondaryGrips(CElement& element, CDrawCanvas*, CPointList& grips)
{
    // As far out as the frame's first row is long.
    CSegment s;
    const double length = element.GetSegment(s, 1, false, element.GetCurve(1)) ? s.GetLength() : 10.0;
    grips.AddPoint(basePoint.x + length * std::cos(angle), basePoint.y + length * std::sin(angle), 1);
}

void CToleranceData::MoveGrip(CElement& element, const CGripDrag& drag, int index)
{
    // The base point (grip 0) stays; any other vertex carries the frame.
    if (index <= 0)
        return;
    CPointList vertices;
    if (!element.GetVertices(vertices) || size_t(index) >= vertices.size())
        return;
    element.Move(drag.x - vertices[size_t(index)]->x, drag.y - vertices[size_t(index)]->y);
}

void CToleranceData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (index != 0)
        return;
    // The frame turns about its base point.
    drag.SetAnchor(basePoint.x, basePoint.y);
    if (std::fabs(drag.x - basePoint.x) < 1e-7 && std::fabs(drag.y - basePoint.y) < 1e-7)
        return;
    angle = std::atan2(drag.y - basePoint.y, drag.x - basePoint.x);
    RegenerateDimension(element);
}
