// One former drawn into an embedded view's drawing: its outline on
// "FORMERS" with the two axes and its number, and the check that a custom
// outline does not cross itself.
#include "core/NumberFormat.h"
#include "drawing/element/TextPayload.h"
#include "fuselage/common/ProjectLayers.h"
#include "fuselage/former/ElementPoints.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/Ordinata.h"

using formergeometry::BoxOf;

namespace {

constexpr int kSelfCrossing =
    64434; // "The shape of this Former is autointersecting! - Please fix the problem"
constexpr int kDotted = 2;
// The number's text is centred on its point.
constexpr int kCentred = 2;

// The outline on "FORMERS"; false when the drawing lacks the layer.
bool AddOutline(COrdinata& f, CDDKCurves& drawing, bool clear, bool ownColour, int boldWidth)
{
    if (clear)
        drawing.RemoveAll();
    EnsureProjectLayers(drawing);
    const int layer = FindProjectLayer(drawing, "FORMERS");
    if (layer < 0)
        return false;
    CElement* outline = drawing.GetAt(drawing.AddCopy(f.Computed().m_Outline, layer));
    outline->SetColor(ownColour ? f.iColorCurvaEsterna : 7);
    outline->EditExtras().ownerIndex = f.Id;
    outline->EditExtras().penWidthOverride = boldWidth;
    return true;
}

} // namespace

void COrdinata::DrawShape(CDDKCurves& drawing, int formerIndex, bool clear, bool ownColour, bool bold)
{
    if (!AddOutline(*this, drawing, clear, ownColour, bold ? 3 : 0))
        return;
    const CDoubleRect box = BoxOf(Computed().m_Outline);
    const double w = 0.1 * box.Width();
    for (const auto& [from, to] :
         {std::pair(CPointListPoint(0, box.bottom - w), CPointListPoint(0, box.top + w)),
          std::pair(CPointListPoint(box.left - w, 0), CPointListPoint(box.right + w, 0))}) {
        CElement* axis = drawing.AddNew();
        axis->MakeSegment(from, to, ELEM_LINE);
        axis->EditExtras().penStyleOverride = kDotted;
        axis->SetColor(1);
    }
    CTextDescriptor label;
    label.text = FormatC(" #%i", formerIndex + 1);
    label.insertion = CPointListPoint(0, 0.02 * box.Height());
    label.height = 0.1 * box.Height();
    label.alignment = kCentred;
    CElement* text = drawing.AddNew();
    text->MakeText(label);
    text->SetColor(7);
    drawing.RecalcExtents(false);
}

void COrdinata::DrawOutlineLayer(CDDKCurves& drawing, int /*formerIndex*/, bool clear, bool ownColour,
                                 bool bold)
{
    if (AddOutline(*this, drawing, clear, ownColour, bold ? 2 : 0))
        drawing.RecalcExtents(false);
}

int COrdinata::IsOutlineSimple()
{
    const int kind = Computed().m_Outline.GetKind();
    if (kind != ELEM_POLYLINE && kind != ELEM_SMART_SHAPE)
        return 1;
    GkCurve* curve = Computed().m_Outline.GetCurve(0);
    if (!curve)
        return 0;
    GkList* crossings = gk_list_new();
    // A failed test counts as no crossing.
    const int count = crossings ? gk_curve_self_intersect(curve, crossings) : 0;
    gk_list_free_with(crossings, gk_free);
    return count < 2 ? 1 : 0;
}

int COrdinata::ValidateOutline(CFormerHost& project, int formerIndex)
{
    if (TipoOrdinata == FORMER_ROUNDED && (TipoRound[0] == 2 || TipoRound[1] == 2)) {
        m_bSevereError = IsOutlineSimple() ? 0 : 1;
        if (m_bSevereError)
            project.AddFormerMessageId(kSelfCrossing, formerIndex);
    }
    return m_bSevereError ? 0 : 1;
}
