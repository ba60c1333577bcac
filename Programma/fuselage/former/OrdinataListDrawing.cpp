// The formers of a list drawn into the project drawing: their stations over
// the side view, and their outlines in a row above the drawing.
#include "core/NumberFormat.h"
#include "drawing/element/TextPayload.h"
#include "fuselage/common/ProjectLayers.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"

#include <algorithm>
#include <cmath>

using formergeometry::BoxOf;

namespace {

// Redraws the formers' layer in one of two forms: labelled station lines over the side view, or
// the outlines themselves placed above the drawing and lifted until they are clear of each other.
// Both forms also clear the control lines, so those have to be drawn afterwards. The elements
// carry their former's id as owner. The outline form refills the shared handle list as well, which
// DrawControlLines turns into markers.
constexpr int kDotted = 2;
constexpr int kCentred = 2;

// The index counts from zero and the label from one: index 0 reads " #1".
void AddLabel(CDDKCurves& drawing, int16_t layer, int index, const CPointListPoint& at, double height, int id)
{
    CTextDescriptor label;
    label.text = FormatC(" #%i", index + 1);
    label.insertion = at;
    label.height = height;
    label.alignment = kCentred;
    CElement* text = drawing.AddNew();
    text->MakeText(label);
    text->SetColor(7);
    text->SetLayer(layer);
    text->EditExtras().ownerIndex = id;
}

CElement* AddLine(CDDKCurves& drawing, int16_t layer, const CPointListPoint& a, const CPointListPoint& b,
                  int16_t kind, int penStyle, int id)
{
    CElement* line = drawing.AddNew();
    line->MakeSegment(a, b, kind);
    line->SetLayer(layer);
    line->EditExtras().penStyleOverride = penStyle;
    line->EditExtras().ownerIndex = id;
    return line;
}

} // namespace

// Works on absolute values and gives 0 for an empty list: lower edges at -80 and 30 give 80.
double COrdinataList::GetMaxAbsLowerY() const
{
    double largest = 0;
    for (const auto& former : *this)
        largest = std::max(largest, std::fabs(former->m_YLowerMM));
    return largest;
}

void COrdinataList::DrawSidePlacement()
{
    CDDKCurves* drawing = m_pOwner ? m_pOwner->GetDrawingList() : nullptr;
    if (!drawing)
        return;
    drawing->DeleteLayerElements("FORMERS");
    drawing->DeleteLayerElements("CONTROL_LINES");
    const int layer = FindProjectLayer(*drawing, "FORMERS");
    CPointListPoint sideFront, sideRear;
    if (empty() || layer < 0 || !drawing->GetLayerEndPoints("SIDE_UPPER", &sideFront, &sideRear))
        return;
    // The label height, 2% of the fuselage length; the label spacing below is a multiple of it.
    const double e = 0.02 * m_pOwner->LunghezzaMM;
    std::vector<CPointListPoint> placed;
    for (int i = 0; i < GetCount(); ++i) {
        COrdinata& f = *GetAt(i);
        f.ComputeStation(*m_pOwner);
        const double x = sideFront.x + f.m_XMM;
        AddLine(*drawing, int16_t(layer), CPointListPoint(x, 0), CPointListPoint(x, 10), ELEM_XLINE, kDotted,
                f.Id);
        // A label too near one placed before it moves up, once per such label.
        CPointListPoint at(x, sideFront.y + 0.2 * e);
        // With e = 20, labels closer than 40 collide. For stations at 0, 30 and 35 the second
        // label moves up 40; the third is too near the first and moves up 40, is then too near the
        // second and ends 80 up. Positions already passed in the loop are not tested again.
        for (const CPointListPoint& other : placed)
            if (std::hypot(at.x - other.x, at.y - other.y) < 2 * e)
                at.y += 2 * e;
        placed.push_back(at);
        AddLabel(*drawing, int16_t(layer), i, at, e, f.Id);
    }
    drawing->RecalcExtents(false);
}

void COrdinataList::DrawFormersLayer(int selected, bool pair)
{
    CDDKCurves* drawing = m_pOwner ? m_pOwner->GetDrawingList() : nullptr;
    if (!drawing)
        return;
    drawing->DeleteLayerElements("FORMERS");
    drawing->DeleteLayerElements("CONTROL_LINES");
    const int layerIndex = FindProjectLayer(*drawing, "FORMERS");
    CPointListPoint sideFront, sideRear;
    if (layerIndex < 0 || !drawing->GetLayerEndPoints("SIDE_UPPER", &sideFront, &sideRear))
        return;
    const int16_t layer = int16_t(layerIndex);
    m_Handles.RemoveAll();
    // Measured after the old row is deleted, or each redraw would place the new row above the
    // previous one.
    drawing->RecalcExtents(false);
    const CDoubleRect extents = drawing->GetExtents(false);
    const double length = m_pOwner->LunghezzaMM;
    const double gap = 0.05 * extents.Height();
    // Leaves room for the deepest lower edge: with the drawing's top at 300, a depth of 80 and a
    // gap of 20 the base line lies at 400.
    const double baseY = extents.top + GetMaxAbsLowerY() + gap;
    const double lineBottom = extents.bottom - gap;
    const double overhang = 0.01 * length, e = 0.02 * length;
    // Only elements from this index on, those of the present redraw, are tested for overlap.
    const int first = drawing->GetCount();
    for (int i = 0; i < GetCount(); ++i) {
        COrdinata& f = *GetAt(i);
        // Tested before ComputeSection runs, so a former without an outline from an earlier
        // computation is left out of the row.
        if (f.Computed().m_Outline.GetKind() < 1)
            continue;
        f.ComputeSection(*m_pOwner, i);
        CPointListPoint anchor(sideFront.x + f.m_XMM, baseY);
        // In pair mode the selected former and the one after it are drawn as filled regions
        // instead of outlines.
        const bool inPair = pair && (i == selected || i == selected + 1);
        const bool highlighted = inPair || (!pair && i == selected);
        CElement* outline = drawing->AddNew();
        if (inPair) {
            outline->MakeRegion(&f.Computed().m_Outline, false, false, nullptr);
            outline->SetColor(0);
            outline->SetRegionFillColor(1);
        } else {
            outline->Copy(f.Computed().m_Outline);
            outline->SetColor(f.m_strMessages.empty() ? 7 : 1);
            outline->EditExtras().penWidthOverride = i == selected ? 2 : 0;
            outline->EditExtras().penStyleOverride = f.GHOST ? kDotted : 0;
        }
        outline->Move(anchor.x, anchor.y);
        outline->SetLayer(layer);
        outline->EditExtras().ownerIndex = f.Id;
        // Lifted clear of everything drawn before it, checked from the newest.
        const int self = drawing->GetCount() - 1;
        // Each lift sets k back to the outline's own index, so the test starts over from the
        // newest element, as the new place may hit one already passed. The limit on moves ends the
        // loop in any case.
        for (int k = self - 1, moves = 0; k >= first && moves <= 4 * self; --k) {
            const CDoubleRect mine = BoxOf(*outline), other = BoxOf(*drawing->GetAt(k));
            if (!mine.Intersects(other))
                continue;
            // Puts the bottom one gap above the other's top: top 120, bottom 100 and gap 20 give a
            // lift of 40 and a new bottom of 140.
            const double up = other.top - mine.bottom + gap;
            outline->Move(0, up);
            anchor.y += up;
            k = self;
            ++moves;
        }
        // Stored after the lifting, so that it is the outline's final origin; the axis lines,
        // label and handles below use the same anchor.
        outline->EditExtras().referencePoint = anchor;
        const CDoubleRect box = BoxOf(*outline);
        // Runs from just above the outline down past the bottom of the drawing, tying the outline
        // to its station in the views.
        AddLine(*drawing, layer, CPointListPoint(anchor.x, box.top + overhang),
                CPointListPoint(anchor.x, lineBottom), ELEM_LINE, highlighted ? 0 : kDotted, f.Id);
        const double half = box.Width() / 2 + overhang;
        AddLine(*drawing, layer, CPointListPoint(anchor.x - half, anchor.y),
                CPointListPoint(anchor.x + half, anchor.y), ELEM_LINE, i == selected ? 0 : kDotted, f.Id);
        AddLabel(*drawing, layer, i, CPointListPoint(anchor.x, anchor.y + 0.2 * e), e, f.Id);
        // Adds to the list emptied above, so the handles of all drawn formers end up in it, in
        // list order.
        f.CollectHandlePoints(m_Handles, anchor.x, anchor.y, true);
    }
    drawing->RecalcExtents(false);
}
