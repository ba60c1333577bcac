// Moving, mirroring, turning and scaling an external reference: the loaded
// entities are mapped in place and the map is appended to the reference's
// own transform, so that a later reload places them the same way.
#include "core/Transform2D.h"
#include "drawing/element/Element.h"
#include "drawing/element/ExternalReference.h"
#include "drawing/list/DDKCurves.h"

namespace {

void MapReference(CXrefData& data, CElement& element, const CTransform2D& t)
{
    if (CDDKCurves* list = element.GetXrefEntities())
        list->TransformAll(t);
    data.ownTransform->Concatenate(t);
}

} // namespace

void CXrefData::Move(CElement& element, double dx, double dy)
{
    CTransform2D t;
    t.Translate(dx, dy);
    MapReference(*this, element, t);
}

bool CXrefData::Mirror(CElement& element, const CPointListPoint& p1, const CPointListPoint& p2)
{
    CTransform2D t;
    t.MirrorAbout(p1, p2);
    MapReference(*this, element, t);
    return false; // the element mirrors the frame
}

bool CXrefData::Rotate(CElement& element, const CPointListPoint& centre, double angle)
{
    CTransform2D t;
    t.Rotate(centre, angle);
    MapReference(*this, element, t);
    return false;
}

bool CXrefData::ScaleXY(CElement& element, const CPointListPoint& base, double sx, double sy)
{
    CTransform2D t;
    t.ScaleAbout(base, sx, sy);
    MapReference(*this, element, t);
    return false;
}

bool CXrefData::Transform(CElement& element, const CTransform2D& t)
{
    // Called after the element has mapped its frame (uniform scaling).
    MapReference(*this, element, t);
    return true;
}
