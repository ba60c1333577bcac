/*
 * Appends copies of a former's computed curves to a drawing, so fill colours and transparencies
 * are changed on the copies and not on the former. BuildFormerPreview lays down sheeting, outline,
 * spar sections and axes in list order, with the sheeting before or after the outline as the rules
 * ask. The list is not emptied first, so what the caller already put there stays in front.
 */
#include "fuselage/views/FormerPreview.h"

#include "core/DoubleRect.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/former/Ordinata.h"

namespace {

constexpr int kCurrentLayer = -1;
constexpr int kDotted = 2;
constexpr uint16_t kSheetingFill = 4;
constexpr uint16_t kHighlightFill = 1;
constexpr uint8_t kHidden = 100;
constexpr uint8_t kHiddenShown = 80;

void AddAxis(CDDKCurves& out, double x1, double y1, double x2, double y2)
{
    CElement* line = out.AddNew();
    line->MakeSegment(CPointListPoint(x1, y1), CPointListPoint(x2, y2), ELEM_LINE);
    line->SetColor(1);
    line->EditExtras().penStyleOverride = kDotted;
}

void AddSheeting(CDDKCurves& out, COrdinata& former)
{
    if (former.Computed().m_SheetingRing.GetKind() != ELEM_REGION)
        return;
    out.GetAt(out.AddCopy(former.Computed().m_SheetingRing, kCurrentLayer))
        ->SetRegionFillColor(kSheetingFill);
}

} // namespace

void AddFormerReferenceAxes(CDDKCurves& out, COrdinata& former)
{
    CDoubleRect box;
    former.Computed().m_Outline.GetBoundingRect(box);
    // The margin is a tenth of the outline's size: an outline from x = -50 to 50 gives dx = 10 and
    // an axis from 60 to -60. The axes cross at the origin, not at the middle of the box.
    const double dx = 0.1 * box.Width();
    const double dy = 0.1 * box.Height();
    AddAxis(out, box.right + dx, 0, box.left - dx, 0);
    AddAxis(out, 0, box.bottom - dy, 0, box.top + dy);
}

void BuildFormerPreview(CDDKCurves& out, COrdinata& former, int sheetingType,
                        const CFormerPreviewRules& rules)
{
    const bool sheeting = sheetingType == 1 && rules.sheeting;
    if (sheeting && rules.sheetingFirst)
        AddSheeting(out, former);
    if (rules.former && former.Computed().m_Outline.GetKind() != ELEM_EMPTY)
        out.AddCopy(former.Computed().m_Outline, kCurrentLayer);
    if (sheeting && !rules.sheetingFirst)
        AddSheeting(out, former);
    if (rules.spars) {
        // Marks where the spar copies begin, so the highlighting below cannot recolour or remove
        // the outline, the sheeting or the caller's elements.
        const int first = out.GetCount();
        for (CElement* section : former.Computed().m_SparSections)
            out.AddCopy(*section, kCurrentLayer);
        // With both ids at -1 this pass is skipped, and hidden sections stay in the list as
        // copied.
        if (rules.highlightId >= 0 || rules.mirrorId >= 0) {
            // Runs backwards because RemoveAt shifts the elements behind the removed one.
            for (int i = out.GetCount() - 1; i >= first; --i) {
                CElement* section = out.GetAt(i);
                // The test for a key of at least 0 keeps a section with key -1 from matching an
                // unused id of -1.
                const bool highlighted =
                    section->Extras().linkKey >= 0 && (section->Extras().linkKey == rules.highlightId ||
                                                       section->Extras().linkKey == rules.mirrorId);
                if (highlighted) {
                    section->SetRegionFillColor(kHighlightFill);
                    // Must come before the hidden test below: a section raised from 100 to 80 here
                    // survives it, while a highlighted hidden one with neither flag set is
                    // removed.
                    if (rules.highlightPhantom ||
                        (rules.showHiddenHighlight && section->GetRegionTransparency() == kHidden))
                        section->SetRegionTransparency(kHiddenShown);
                }
                if (section->GetRegionTransparency() == kHidden)
                    out.RemoveAt(i);
            }
        }
    }
    if (rules.referenceLines)
        AddFormerReferenceAxes(out, former);
}
