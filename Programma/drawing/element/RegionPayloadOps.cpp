// What the geometry and list operations ask of a region's payload: its
// loops, fill attributes, explode pieces and the interior point that follows
// the element's moves.
#include "drawing/element/RegionPayload.h"

#include "drawing/element/Element.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/ops/ElementOps.h"
#include "drawing/render/DashPath.h"

namespace {

// A closed polyline along the loop; null for a loop that gives none.
GkCurve* LoopCurve(const GkLoop* loop)
{
    CElement piece;
    // Just a loop that converts to a polyline element is accepted. The curve returned is detached
    // from the temporary element and belongs to the caller.
    if (!loop || !CElement::SetFromLoop(loop, piece) || piece.GetKind() != ELEM_POLYLINE)
        return nullptr;
    GkCurve* curve = piece.DetachCurve();
    if (curve && curve->type != GK_TYPE_POLYLINE) {
        gk_curve_free(curve);
        return nullptr;
    }
    FixClosingVertex(curve);
    return curve;
}

// A polyline element with the region's pen, layer and weight along a copy of curve.
void AppendLoopPiece(CElement& region, const GkCurve* curve, CDDKCurves& out)
{
    // The copy is made before the element is added, so a failed copy leaves no empty element in
    // out.
    GkCurve* copy = curve ? gk_curve_copy(curve) : nullptr;
    if (!copy)
        return;
    CElement* piece = out.AddNew();
    // Copy brings the region's geometry along with its attributes, so Clear has to follow it and
    // come before the new curve is set.
    piece->Copy(region);
    piece->Clear(false, false);
    piece->SetCurve(copy, false, ELEM_POLYLINE);
    piece->UpdateCurveBox();
}

} // namespace

bool CRegionData::GetRegionCurves(const CElement& element, std::vector<const GkCurve*>& out) const
{
    // GetCurve(1) only reads the element's geometry curve.
    const GkCurve* outer = const_cast<CElement&>(element).GetCurve(1);
    if (!outer)
        return false;
    // The outer curve goes first, the order OffsetRegionCurves expects. The pointers are borrowed
    // from the element and its holes and must not be freed by the caller; out is appended to, not
    // cleared.
    out.push_back(outer);
    for (int i = 0; i < GetBoundaryCount(); ++i)
        if (const GkCurve* hole = holes->GetAt(i)->GetCurve(1))
            out.push_back(hole);
    return true;
}

bool CRegionData::AdoptRegion(CElement& element, const GkRegion* region)
{
    if (!region || !region->loops || !region->loops->head)
        return false;
    // The first loop is the outer boundary. It is converted before anything is changed, so a
    // failure here leaves the element and its holes as they were.
    GkCurve* outer = LoopCurve(static_cast<const GkLoop*>(region->loops->head->item));
    if (!outer)
        return false;
    gk_curve_free(element.DetachCurve());
    element.SetCurve(outer, false, ELEM_REGION);
    holes.reset();
    // The remaining loops become the holes; one that gives no polyline is passed over. The source
    // region is only read and stays with the caller.
    for (GkNode* node = region->loops->head->next; node; node = node->next)
        if (GkCurve* hole = LoopCurve(static_cast<const GkLoop*>(node->item)))
            AddEmptyBoundary()->SetCurve(hole, false, ELEM_POLYLINE);
    hatchCache.reset();
    // The old point may lie outside the new shape, so it is marked unset. It is computed again
    // only when the element already holds this payload, since the update works through the
    // element.
    interiorPoint.flag = 0;
    if (element.GetPayload() == this)
        element.UpdateRegionInteriorPoint();
    return true;
}

void CRegionData::CopyFillAttributesTo(CElementPayload& target) const
{
    // A target that is not a region is left unchanged.
    auto* other = dynamic_cast<CRegionData*>(&target);
    if (!other || other == this)
        return;
    // The target keeps its own holes, interior point and outline setting. Its hatch lines are
    // dropped because they were built with the old style, angle and scale.
    other->fillColor = fillColor;
    other->transparency = transparency;
    other->hatchStyle = hatchStyle;
    other->hatchAngle = hatchAngle;
    other->hatchScale = hatchScale;
    other->hatchCache.reset();
}

void CRegionData::SetHatchIndex(int index)
{
    // Any negative index becomes -1, the solid fill: -5 is stored as -1, while 3 stays 3. The
    // index must fit in 16 bits.
    hatchStyle = int16_t(index < 0 ? -1 : index);
    hatchCache.reset();
}

bool CRegionData::LineTypeCurves(CElement& element, std::vector<GkCurve*>& out)
{
    GkCurve* outer = element.GetCurve(1);
    if (!outer)
        return false;
    // These are the live curves, not copies, so a change made through the pointers alters the
    // region itself.
    out.push_back(outer);
    for (int i = 0; i < GetBoundaryCount(); ++i)
        if (GkCurve* hole = holes->GetAt(i)->GetCurve(1))
            out.push_back(hole);
    return true;
}

bool CRegionData::ExplodeToCurves(CElement& element, CDDKCurves* out)
{
    if (!out)
        return false;
    // Existing dash pieces take the place of the whole loops; without them the outer curve and
    // each hole become one polyline apiece.
    const CDashPath* dashes = element.GetDashCache();
    if (dashes && !dashes->pieces.empty()) {
        dashes->Explode(*out, element.GetColor(), element.GetLayer(), element.GetLineWeight());
    } else {
        AppendLoopPiece(element, element.GetCurve(1), *out);
        for (int i = 0; i < GetBoundaryCount(); ++i)
            AppendLoopPiece(element, holes->GetAt(i)->GetCurve(1), *out);
    }
    // Hatch lines are added from the cache as it stands; nothing is built here, so an empty cache
    // adds none.
    if (hatchCache)
        hatchCache->Explode(*out, element.GetColor(), element.GetLayer(), element.GetLineWeight());
    return true;
}

void CRegionData::Move(CElement&, double dx, double dy)
{
    // Shifts the point alone, keeping its flag: (2, 3) moved by (5, -1) becomes (7, 2).
    interiorPoint.x += dx;
    interiorPoint.y += dy;
    hatchCache.reset();
}

bool CRegionData::Mirror(CElement&, const CPointListPoint& p1, const CPointListPoint& p2)
{
    MirrorPointAbout(p1, p2, interiorPoint);
    hatchCache.reset();
    // Returns false having changed no curve, as Rotate and ScaleXY do; Transform, which does
    // change the hole curves, returns true.
    return false;
}

bool CRegionData::Rotate(CElement&, const CPointListPoint& centre, double angle)
{
    RotatePointAbout(centre, angle, interiorPoint);
    hatchCache.reset();
    return false;
}

bool CRegionData::ScaleXY(CElement&, const CPointListPoint& base, double sx, double sy)
{
    CElement::ScalePointXY(base, sx, sy, interiorPoint);
    hatchCache.reset();
    return false;
}
