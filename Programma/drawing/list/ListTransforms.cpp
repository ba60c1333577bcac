#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <vector>

int CDDKCurves::ScaleAll(const CPointListPoint& base, double factor)
{
    for (CElement* e : *this)
        e->Scale(base, factor);
    return GetCount();
}

int CDDKCurves::MoveAll(double dx, double dy)
{
    for (CElement* e : *this)
        e->Move(dx, dy);
    return GetCount();
}

void CDDKCurves::RotateAll(const CPointListPoint& centre, double angle)
{
    for (CElement* e : *this)
        e->Rotate(centre, angle);
}

void CDDKCurves::ScaleXYAll(const CPointListPoint& base, double sx, double sy)
{
    // A polyline may split into new elements of this list and remove itself,
    // so walk the ids present before the first step, not the moving vector.
    std::vector<int32_t> ids;
    ids.reserve(size());
    for (const CElement* e : *this)
        if (!e->IsErased())
            ids.push_back(e->GetId());
    for (int32_t id : ids)
        if (CElement* e = FindById(id))
            e->ScaleXY(base, sx, sy, this, nullptr, 1);
}

int CDDKCurves::MirrorAll(const CPointListPoint& p1, const CPointListPoint& p2)
{
    for (CElement* e : *this)
        if (!e->IsErased())
            e->Mirror(p1, p2);
    return GetCount();
}

namespace {

// Kinds whose whole geometry is their kernel curve: the matrix maps them as
// they stand.
bool TransformsAsCurve(const CElement& e, const CTransform2D& t)
{
    if (e.GetPayload())
        return false;
    switch (e.GetKind()) {
    case ELEM_LINE:
    case ELEM_POLYLINE:
        return true;
    case ELEM_ARC: {
        // Only a similarity keeps an arc an arc.
        const double tol = 1e-12;
        const bool turn = std::fabs(t.m00 - t.m11) < tol && std::fabs(t.m01 + t.m10) < tol;
        const bool flip = std::fabs(t.m00 + t.m11) < tol && std::fabs(t.m01 - t.m10) < tol;
        return turn || flip;
    }
    default:
        return false;
    }
}

} // namespace

void CDDKCurves::TransformAll(const CTransform2D& transform)
{
    if (transform.IsIdentity())
        return;
    if (transform.IsTranslation()) {
        MoveAll(transform.GetElement(0, 2), transform.GetElement(1, 2));
        return;
    }
    for (CElement* e : *this) {
        if (e->IsErased() || !TransformsAsCurve(*e, transform))
            continue;
        if (GkCurve* curve = e->GetCurve(1)) {
            transform.TransformCurve(curve);
            e->Invalidate();
            e->SetChanged(true);
        }
    }
}
