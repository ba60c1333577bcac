/*
 * Rebuilds the side view of the fuselage for the wing and canopy slot pages and dialogs.
 * BuildSidePreview empties the list, then adds the side outlines, the slots, the axis and the
 * former lines. The order matters: the extents are measured after the slots and axis but before
 * the former lines, because these take their height and label size from them. The offset for a
 * picture comes last, so the measured extents stay in unmoved coordinates.
 */
#include "fuselage/views/SidePreview.h"

#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCurrentLayer = -1;
constexpr int kDotted = 2;
constexpr int16_t kOutlineColour = 5;
constexpr uint16_t kSelectedFill = 1;
constexpr int kBoldPen = 3;

void AddPointSymbol(CDDKCurves& out, const CPointListPoint& at)
{
    CElement* point = out.AddNew();
    point->SetPoint(at.x, at.y, 0, 0, 5.0, std::string(), 0.0);
    point->SetColor(kOutlineColour);
}

CElement* AddCopy(CDDKCurves& out, CElement& source)
{
    return out.GetAt(out.AddCopy(source, kCurrentLayer));
}

// Draws the valid wing slots according to the kind of preview: with nose points on the wing page,
// without the edited slot in the wing dialog, and as bare outlines for the canopy kinds. The
// dialog's working slot is then added in place of the stored one.
void AddWingSlots(CDDKCurves& out, CProgetto& project, const CSidePreviewRules& rules)
{
    CWingSlotList& slotList = project.m_WingSlots;
    for (int i = 0; i < slotList.GetCount(); ++i) {
        CWingSlot& slot = *slotList.GetAt(i);
        if (!slot.m_bValid)
            continue;
        switch (rules.kind) {
        case CSidePreviewRules::kWingPage: {
            // The outline stands in when the slot's region element holds no region.
            CElement* outline =
                AddCopy(out, slot.m_Region.GetKind() == ELEM_REGION ? slot.m_Region : slot.m_Outline);
            if (i == rules.selected)
                outline->SetRegionFillColor(kSelectedFill);
            AddPointSymbol(out, slot.PosNasoMM);
            break;
        }
        case CSidePreviewRules::kWingDialog:
            // The stored version of the edited slot is left out since the working one is drawn
            // below. When adding, selected is -1 and matches no index, so every valid stored slot
            // appears.
            if (i != rules.selected)
                AddCopy(out, slot.m_Outline);
            break;
        default:
            AddCopy(out, slot.m_Outline);
            break;
        }
    }
    if (rules.kind == CSidePreviewRules::kWingDialog && rules.workingWing && rules.workingWing->m_bValid) {
        // The cast is needed because the AddCopy helper takes a non-const element.
        CWingSlot& working = const_cast<CWingSlot&>(*rules.workingWing);
        CElement* outline =
            AddCopy(out, working.m_Region.GetKind() == ELEM_REGION ? working.m_Region : working.m_Outline);
        outline->SetRegionFillColor(kSelectedFill);
        AddPointSymbol(out, working.PosNasoMM);
    }
}

// Draws the canopy slots: bold on the page, with the selected one in colour 1 and its two end
// points marked. In the dialog the stored slots keep their own pen, and the bold working slot
// replaces the selected one.
void AddCanopySlots(CDDKCurves& out, CProgetto& project, const CSidePreviewRules& rules)
{
    CCanopySlotList& slotList = project.m_CanopySlots;
    const bool dialog = rules.kind == CSidePreviewRules::kCanopyDialog;
    for (int i = 0; i < slotList.GetCount(); ++i) {
        CCanopySlot& slot = *slotList.GetAt(i);
        if (!slot.m_bValid || (dialog && i == rules.selected))
            continue;
        CElement* outline = AddCopy(out, slot.m_Outline);
        if (dialog)
            continue;
        outline->EditExtras().penWidthOverride = kBoldPen;
        if (i == rules.selected) {
            outline->SetColor(1);
            AddPointSymbol(out, slot.PFrontMM);
            AddPointSymbol(out, slot.PRearMM);
        }
    }
    if (dialog && rules.workingCanopy) {
        CCanopySlot& working = const_cast<CCanopySlot&>(*rules.workingCanopy);
        // Only the outline depends on validity; the front and rear points are shown even while the
        // working slot is invalid.
        if (working.m_bValid) {
            CElement* outline = AddCopy(out, working.m_Outline);
            outline->SetColor(1);
            outline->EditExtras().penWidthOverride = kBoldPen;
        }
        AddPointSymbol(out, working.PFrontMM);
        AddPointSymbol(out, working.PRearMM);
    }
}

void AddFormerLines(CDDKCurves& out, CProgetto& project, const CDoubleRect& extents)
{
    // The width sets a lower bound for the text height, so a long, flat fuselage still gets
    // readable labels: extents 1000 wide and 100 high give max(5, 20) = 20.
    const double h = std::max(0.05 * extents.Height(), 0.02 * extents.Width());
    const double firstRow = extents.bottom - h;
    double row = firstRow;
    double previous = 0;
    const COrdinataList& formers = project.m_OrdinateWork;
    for (int i = 0; i < formers.GetCount(); ++i) {
        const double x = formers.GetAt(i)->m_XMM;
        // Labels closer than half a text height to the previous former step down one row,
        // otherwise they return to the first. With h = 20, formers at 100, 105, 108 and 130 use
        // rows one, two, three and one. The distance is measured to the previous former, not to
        // the first of the group.
        row = i > 0 && std::fabs(x - previous) < h / 2 ? row - h : firstRow;
        previous = x;
        CElement* line = out.AddNew();
        line->MakeSegment(CPointListPoint(x, row), CPointListPoint(x, extents.top), ELEM_LINE);
        line->SetColor(1);
        line->EditExtras().penStyleOverride = kDotted;
        CTextDescriptor label;
        label.text = std::to_string(i + 1);
        label.insertion = CPointListPoint(x, row);
        label.height = h;
        out.AddNew()->MakeText(label);
    }
}

} // namespace

void BuildSidePreview(CDDKCurves& out, CProgetto& project, const CSidePreviewRules& rules, bool first,
                      CDoubleRect& extents, bool picture)
{
    out.RemoveAll();
    out.RecalcExtents(false);
    const int start = out.GetCount();
    for (CDDKCurves* outline : {&project.m_SideUpper, &project.m_SideLower})
        for (CElement* curve : *outline)
            out.AddCopy(*curve, kCurrentLayer);
    for (int i = start; i < out.GetCount(); ++i)
        out.GetAt(i)->SetColor(kOutlineColour);
    // Both canopy kinds show the wing slots and the former lines whatever the two options say.
    const bool canopy =
        rules.kind == CSidePreviewRules::kCanopyPage || rules.kind == CSidePreviewRules::kCanopyDialog;
    if (rules.wingSlots || canopy)
        AddWingSlots(out, project, rules);
    if (canopy)
        AddCanopySlots(out, project, rules);
    CElement* axis = out.AddNew();
    axis->MakeSegment(CPointListPoint(project.LunghezzaMM, 0), CPointListPoint(0, 0), ELEM_LINE);
    axis->SetColor(1);
    axis->EditExtras().penStyleOverride = kDotted;
    // When first is false, the caller must pass extents filled by an earlier call. Keeping them
    // holds the label size and rows steady while slots are edited.
    if (first) {
        out.RecalcExtents(false);
        extents = out.GetExtents(false);
    }
    if (rules.referenceLines || canopy)
        AddFormerLines(out, project, extents);
    // Moves everything at once, former lines included, so no step above has to know about the
    // offset.
    if (picture)
        for (CElement* element : out)
            element->Move(project.x1ImmagineFullMM, project.yImmagineFullSideMM);
    // Brings the list's own extents up to date with the former lines and the move; the caller's
    // extents are not touched.
    out.RecalcExtents(false);
}
