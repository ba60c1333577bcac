#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <vector>

namespace {

// The ids of the elements not erased: steps that may split an element into
// new ones of the list walk these, not the changing vector.
std::vector<int32_t> LiveIds(const CDDKCurves& list)
{
    std::vector<int32_t> ids;
    ids.reserve(list.size());
    for (const CElement* e : list)
        if (!e->IsErased())
            ids.push_back(e->GetId());
    return ids;
}

} // namespace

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
    const std::vector<int32_t> ids = LiveIds(*this);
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
    const std::vector<int32_t> ids = LiveIds(*this);
    for (int32_t id : ids)
        if (CElement* e = FindById(id))
            e->Transform(transform, this, nullptr, 1);
}

void CDDKCurves::RefreshXrefLayers()
{
    for (CElement* e : *this) {
        if (e->GetKind() != ELEM_XREF)
            continue;
        e->StoreXrefLayers();
        if (CDDKCurves* referenced = e->GetXrefEntities())
            referenced->RefreshXrefLayers();
    }
}
