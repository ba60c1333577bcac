// What picking, grips and snapping ask of an external reference: its loaded
// entities are what is touched, its insertion point what is held.
#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

bool CXrefData::HitTest(CElement& element, double x, double y, double tolerance, bool)
{
    // The element has checked its grown frame first.
    CDDKCurves* list = element.GetXrefEntities();
    return list && list->PickFirst(x, y, tolerance, false, nullptr, nullptr) != nullptr;
}

void CXrefData::GetGrips(CElement& element, CPointList& grips)
{
    const CPointListPoint p = element.GetXrefInsertionPoint();
    grips.AddPoint(p.x, p.y, 1);
}

void CXrefData::MoveGrip(CElement& element, const CGripDrag& drag, int)
{
    const CPointListPoint p = element.GetXrefInsertionPoint();
    element.Move(drag.x - p.x, drag.y - p.y);
}

void CXrefData::BuildSecondaryGrips(CElement& element, CDrawCanvas*, CPointList& grips)
{
    const CPointListPoint p = element.GetXrefInsertionPoint();
    CSegment side;
    const double length = element.GetSegment(side, 1, false) ? side.GetLength() / 2 : 10.0;
    const double angle = element.GetXrefRotation();
    grips.AddPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle), 1);
}

void CXrefData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    if (index != 0)
        return;
    const CPointListPoint p = element.GetXrefInsertionPoint();
    drag.SetAnchor(p.x, p.y);
    drag.SetSecond(p.x, p.y);
    // Dropped onto the insertion point the handle gives no direction.
    if (!(std::hypot(drag.x - p.x, drag.y - p.y) > 0))
        return;
    element.Rotate(p, std::atan2(drag.y - p.y, drag.x - p.x) - element.GetXrefRotation());
}

bool CXrefData::SnapPoints(CElement& element, uint32_t type, std::vector<GkPoint>& points)
{
    if (type != SNAP_INSERTION)
        return false;
    const CPointListPoint p = element.GetXrefInsertionPoint();
    points.push_back(GkPoint{p.x, p.y});
    return true;
}
