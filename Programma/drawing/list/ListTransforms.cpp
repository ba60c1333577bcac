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

// Other kinds, through their own operations, for the matrices those can
// express: a similarity (flip in the x axis, uniform scale, turn, shift) or
// an axis-aligned scaling with a shift. False for shears.
bool TransformByOperations(CElement& e, const CTransform2D& t, CDDKCurves* list)
{
    const double tol = 1e-12;
    const CPointListPoint origin{0.0, 0.0, 1};
    const bool turn = std::fabs(t.m00 - t.m11) < tol && std::fabs(t.m01 + t.m10) < tol;
    const bool flip = std::fabs(t.m00 + t.m11) < tol && std::fabs(t.m01 - t.m10) < tol;
    if (turn || flip) {
        const double scale = std::hypot(t.m00, t.m10);
        if (scale < tol)
            return false;
        if (flip)
            e.Mirror(origin, CPointListPoint{1.0, 0.0, 1});
        if (std::fabs(scale - 1.0) > tol)
            e.Scale(origin, scale);
        const double angle = std::atan2(t.m10, t.m00);
        if (angle != 0.0)
            e.Rotate(origin, angle);
    } else if (std::fabs(t.m01) < tol && std::fabs(t.m10) < tol) {
        e.ScaleXY(origin, t.m00, t.m11, list, nullptr, 1);
    } else {
        return false;
    }
    if (t.m02 != 0.0 || t.m12 != 0.0)
        e.Move(t.m02, t.m12);
    return true;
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
    // By id: a two-factor scaling may split a polyline-like kind into new
    // elements of this list.
    std::vector<int32_t> ids;
    ids.reserve(size());
    for (const CElement* e : *this)
        if (!e->IsErased())
            ids.push_back(e->GetId());
    for (int32_t id : ids) {
        CElement* e = FindById(id);
        if (!e)
            continue;
        if (!TransformsAsCurve(*e, transform)) {
            TransformByOperations(*e, transform, this);
            continue;
        }
        if (GkCurve* curve = e->GetCurve(1)) {
            transform.TransformCurve(curve);
            e->Invalidate();
            e->SetChanged(true);
        }
    }
}
