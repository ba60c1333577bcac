// What the geometry and list operations ask of a block insert's payload.
#include "drawing/element/InsertPayload.h"

#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/element/Element.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/SnapPointList.h"
#include "drawing/ops/ElementOps.h"

#include <cmath>

bool CBlockInsertData::InsertionPoint(CPointListPoint& out) const
{
    const CBlockDefinition* definition = FindDefinition();
    if (!definition)
        return false;
    CPointListPoint p = GetBasePoint(definition);
    GetBlockTransform(definition).TransformPoint(&p);
    out = CPointListPoint(p.x, p.y, 1);
    return true;
}

bool CBlockInsertData::GetInsertionPoint(double* x, double* y) const
{
    CPointListPoint p;
    if (!InsertionPoint(p))
        return false;
    if (x)
        *x = p.x;
    if (y)
        *y = p.y;
    return true;
}

void CBlockInsertData::BindToList(CElement& element, CDDKCurves* list)
{
    Bind(list);
    element.BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
}

bool CBlockInsertData::CanExplode(const CElement&) const
{
    const CBlockDefinition* definition = FindDefinition();
    return definition && definition->hasContent != 0;
}

bool CBlockInsertData::ExplodeToCurves(CElement& element, CDDKCurves* out)
{
    if (!out)
        return false;
    element.BuildBlockInsert(out, -1, -1, -1, -1, nullptr);
    return true;
}

bool CBlockInsertData::HitTest(CElement& element, double x, double y, double tolerance, bool)
{
    if (instance && !expanded)
        element.BuildBlockInsert(nullptr, 0, -1, -1, -1, nullptr);
    return instance && instance->PickFirst(x, y, tolerance, false, nullptr, nullptr) != nullptr;
}

void CBlockInsertData::GetGrips(CElement&, CPointList& grips)
{
    CPointListPoint p;
    if (InsertionPoint(p))
        grips.AddPoint(p.x, p.y, 1);
}

void CBlockInsertData::MoveGrip(CElement& element, const CGripDrag& drag, int)
{
    CPointListPoint p;
    if (InsertionPoint(p))
        element.Move(drag.x - p.x, drag.y - p.y);
}

void CBlockInsertData::BuildSecondaryGrips(CElement& element, CDrawCanvas*, CPointList& grips)
{
    CPointListPoint p;
    if (!InsertionPoint(p))
        return;
    CSegment side;
    const double length = element.GetSegment(side, 1, false) ? side.GetLength() / 2 : 10.0;
    const double angle = element.GetBlockAngle();
    grips.AddPoint(p.x + length * std::cos(angle), p.y + length * std::sin(angle), 1);
}

void CBlockInsertData::MoveGrip2(CElement& element, const CGripDrag& drag, int index)
{
    CPointListPoint p;
    if (index != 0 || !InsertionPoint(p) || std::hypot(drag.x - p.x, drag.y - p.y) <= 0)
        return;
    drag.SetAnchor(p.x, p.y);
    drag.SetSecond(p.x, p.y);
    element.Rotate(p, std::atan2(drag.y - p.y, drag.x - p.x) - element.GetBlockAngle());
}

void CBlockInsertData::Move(CElement&, double dx, double dy)
{
    transform.Translate(dx, dy);
    if (instance)
        instance->MoveAll(dx, dy);
}

bool CBlockInsertData::Mirror(CElement&, const CPointListPoint& p1, const CPointListPoint& p2)
{
    if (instance)
        instance->MirrorAll(p1, p2);
    transform.MirrorAbout(p1, p2);
    return false;
}

bool CBlockInsertData::Rotate(CElement&, const CPointListPoint& centre, double angle)
{
    if (instance)
        instance->RotateAll(centre, angle);
    transform.Rotate(centre, angle);
    return false;
}

bool CBlockInsertData::ScaleXY(CElement&, const CPointListPoint& base, double sx, double sy)
{
    if (instance)
        instance->ScaleXYAll(base, sx, sy);
    transform.ScaleAbout(base, sx, sy);
    return false;
}

bool CBlockInsertData::SnapPoints(CElement&, uint32_t type, std::vector<GkPoint>& points)
{
    if (type != SNAP_INSERTION)
        return false;
    CPointListPoint p;
    if (InsertionPoint(p))
        points.push_back(GkPoint{p.x, p.y});
    return true;
}
