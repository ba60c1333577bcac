// The cursor tips of the CAD view: the tip beside the cursor that names the
// snap that acted, with distance and angle from the base point, and the
// dimension figure from the first step point (reference line, arc, aligned
// line and their labels).
#include "cad/CursorTips.h"
#include "cad/ReferenceFigure.h"
#include "cad/gui/ViewCad.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "drawing/list/DDKCurves.h"
#include "ui/InfoBox.h"

#include <cmath>
#include <utility>
#include <vector>

// The tips are rebuilt from nothing on each call, while the dimension figure lives on in rubber
// band 4 until it is emptied here. The early exits differ on purpose of state: some leave the old
// figure standing, one clears it.
void CViewCad::UpdateCursorTips()
{
    m_tips.clear();
    CDDKCurves& figure = *m_rubberBands[4];
    // With the overlay switch at 0 only input state 6 goes on. The tips are already gone at this
    // point, but the figure is left as it was.
    if (!g_nOverlaySwitch && m_nInputState != 6)
        return;
    // In input states 0 and 5 at least one of the first two temporary elements must hold
    // something, otherwise there is nothing to measure and the figure goes too.
    if (m_nPointPhase == 0 || StepHidesCursorTips(m_nStepCode) ||
        ((m_nInputState == 0 || m_nInputState == 5) && m_tempElements[1].GetKind() == 0 &&
         m_tempElements[0].GetKind() == 0)) {
        figure.RemoveAll();
        return;
    }
    if (m_nInputState == 10)
        return;
    const CPointListPoint& c = CursorPoint();
    if (g_Opzioni.VisualizzaTooltipSuCursore) {
        SCursorTipState state;
        state.deferredPerpendicular = m_bDeferredPerpendicular;
        state.deferredTangent = m_bDeferredTangent;
        state.lastSnapType = m_nLastSnapType;
        // The name is looked up only for a positive snap type; otherwise the state keeps its
        // default name.
        if (m_nLastSnapType > 0)
            state.snapTypeName = CViewCadSnaps::TypeName(uint32_t(m_nLastSnapType));
        state.orthoActive = m_snapEngineFlags[0];
        state.smartPolarHit = m_snapEngineFlags[1];
        state.polarHit = m_snapEngineFlags[3];
        state.radialHit = m_snapEngineFlags[5];
        state.parallelShown = m_bParallelShown;
        state.trackingCaption = m_strTrackingCaption;
        state.distance = std::hypot(c.x - m_ptBase.x, c.y - m_ptBase.y);
        // atan2 gives -180 to 180 degrees: an offset of (3, 3) from the base point reads 45, an
        // offset of (3, -3) reads -45.
        state.angleDegrees = std::atan2(c.y - m_ptBase.y, c.x - m_ptBase.x) * 57.29577951308232;
        const std::string text = CursorTipText(state);
        const QPoint at = WorldToClient(c.x, c.y);
        // The tip is placed in client pixels, but the room left for it is judged in global ones,
        // so both the cursor and the right edge of the viewport are mapped. The text length passed
        // on is in bytes, not characters.
        const int screenX = viewport()->mapToGlobal(at).x();
        const int right = viewport()->mapToGlobal(viewport()->rect().topRight()).x();
        AddCursorTip(0, text, CursorTipLeft(at.x(), screenX, int(text.size()), right), at.y() + 10);
    }
    // Emptied even when the reference lines are switched off, so that a figure drawn earlier does
    // not stay behind.
    figure.RemoveAll();
    if (g_Opzioni.VisualizzaLineediRiferimento && m_tempElements[1].GetKind() != 0)
        AddReferenceFigure(m_stepPoints[0], c);
}

// Adds to rubber band 4 without emptying it, which the caller has done before. Nothing is added
// when ComputeReferenceLines finds nothing to show.
void CViewCad::AddReferenceFigure(const CPointListPoint& from, const CPointListPoint& to)
{
    // The unit is 5% of the visible width, so the figure keeps its size on screen at any zoom: a
    // view 200 wide gives 10.
    const double u = 0.05 * GetClientWorldRect().Width();
    const SReferenceLines r = ComputeReferenceLines(from, to, u);
    if (!r.shown)
        return;
    CDDKCurves& figure = *m_rubberBands[4];
    std::vector<CElement*> lines;
    if (r.hasReference) {
        lines.push_back(figure.AddNew());
        lines.back()->MakeSegment(r.base, r.reference, ELEM_LINE);
        // arcFromReference decides at which end the arc starts; the base point is the middle
        // argument either way.
        const CPointListPoint& start = r.arcFromReference ? r.reference : r.cursor;
        const CPointListPoint& end = r.arcFromReference ? r.cursor : r.reference;
        CElement* arc = figure.AddNew();
        double radius = 0, sweep = 0, chord = 0;
        if (arc->SetArcFromPoints(start.x, start.y, r.base.x, r.base.y, end.x, end.y, &radius, &sweep,
                                  &chord))
            lines.push_back(arc);
        else
            figure.RemoveLast();
    }
    // Two lines lead from the base and the cursor to q1 and q2, and the third joins q1 to q2.
    for (const auto& [a, b] : {std::pair{r.base, r.q1}, std::pair{r.cursor, r.q2}, std::pair{r.q1, r.q2}}) {
        lines.push_back(figure.AddNew());
        lines.back()->MakeSegment(a, b, ELEM_LINE);
    }
    // Only the lines and the arc are marked as selected; the three points are added after this
    // loop.
    for (CElement* e : lines)
        e->SetSelected(true, 0);
    for (const CPointListPoint* p : {&r.reference, &r.q1, &r.q2})
        figure.AddNew()->SetPoint(p->x, p->y, 0, 0, 2.0, std::string(), 0.0);
    figure.RecalcExtents(false);
    const QPoint length = WorldToClient(r.lengthLabel.x, r.lengthLabel.y);
    AddCursorTip(1, FormatC("%.4lf", r.length), length.x() - 25, length.y() - 10);
    const QPoint angle = WorldToClient(r.angleLabel.x, r.angleLabel.y);
    // The two bytes are the degree sign in UTF-8, as fromStdString expects. The label moves left
    // once the length passes twice the unit: with a unit of 10, a length of 30 shifts it by -15
    // pixels and a length of 15 by +5.
    AddCursorTip(1, FormatC("%.2lf\xC2\xB0", r.angle * 57.29577951308232),
                 angle.x() + (2 * u < r.length ? -15 : 5), angle.y() - 10);
}

// x and y are client pixels, kind goes to the colour choice, and m_tips owns the box until the
// next rebuild.
void CViewCad::AddCursorTip(int kind, const std::string& text, int x, int y)
{
    auto tip = std::make_unique<CInfoBox>();
    tip->m_lines = QStringList{QString::fromStdString(text)};
    tip->m_nLeft = x;
    tip->m_nTop = y;
    ChildViewTipSetColor(this, tip.get(), kind);
    m_tips.push_back(std::move(tip));
}
