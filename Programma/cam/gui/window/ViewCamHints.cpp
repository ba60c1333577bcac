// The editing hints beside the cursor while a command asks for points: the
// cursor tooltip (snap, distance and angle) and the reference lines of the
// drag from the base point.
#include "cad/CursorTips.h"
#include "cad/gui/View2D.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/window/EditingHints.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "ui/InfoBox.h"

#include <QPainter>

#include <cmath>

// Takes client pixels. m_hints owns the box until the next UpdateEditingHints, and
// DrawEditingHints paints the boxes in the order they were added.
void CViewCam::AddInfoBox(int kind, const std::string& text, int x, int y)
{
    auto box = std::make_unique<CInfoBox>();
    box->m_lines = QStringList{QString::fromStdString(text)};
    box->m_nLeft = x;
    box->m_nTop = y;
    ChildViewTipSetColor(this, box.get(), kind);
    m_hints.push_back(std::move(box));
}

void CViewCam::UpdateEditingHints()
{
    // The boxes are rebuilt on each call, so every early return below leaves no stale text beside
    // the cursor.
    m_hints.clear();
    if (!g_nOverlaySwitch && m_nCommand != 6)
        return;
    // A drag in progress counts as asking for points even under commands 0 and 5, which otherwise
    // show no hints.
    const bool rubber = m_cmd.rubberLine.GetKind() != 0 || m_cmd.polygonElement.GetKind() != 0;
    if (m_nPickMode == 0 || ((m_nCommand == 0 || m_nCommand == 5) && !rubber) ||
        StepHidesEditingHints(m_nCommandState)) {
        m_referenceLines = SReferenceLines();
        return;
    }
    if (m_nCommand == 10)
        return;
    const CPointListPoint& c = m_cmd.cursorWorld;
    if (g_Opzioni.VisualizzaTooltipSuCursore) {
        SCursorTipState state;
        state.lastSnapType = int(m_nLastSnapType);
        if (m_nLastSnapType != 0)
            state.snapTypeName = CViewCadSnaps::TypeName(m_nLastSnapType);
        state.trackingCaption = m_strSmartPolarCaption;
        state.orthoActive = m_snap.m_bOrthoSnap;
        // At most one of the three flags is set: ortho wins over polar, and polar over smart
        // polar, whichever switches are on together.
        state.polarHit = !state.orthoActive && m_snap.m_bPolarSnap;
        state.smartPolarHit = !state.orthoActive && !state.polarHit && m_snap.m_bSmartPolarSnap;
        state.distance = std::hypot(c.x - m_cmd.reference.x, c.y - m_cmd.reference.y);
        // Measured from the reference point in world units, from -180 to 180 degrees. A cursor 3
        // to the right and 4 above gives distance 5 and about 53.13 degrees.
        state.angleDegrees = std::atan2(c.y - m_cmd.reference.y, c.x - m_cmd.reference.x) * 57.29577951308232;
        const std::string text = CursorTipText(state);
        const QPoint at = WorldToClient(c.x, c.y);
        const int screenX = viewport()->mapToGlobal(at).x();
        const int right = viewport()->mapToGlobal(viewport()->rect().topRight()).x();
        // The screen position and the viewport's right edge go in together because both are global
        // coordinates, while the box itself is placed in client ones.
        AddInfoBox(0, text, CursorTipLeft(at.x(), screenX, int(text.size()), right), at.y() + 10);
    }
    m_referenceLines = SReferenceLines();
    if (!g_Opzioni.VisualizzaLineediRiferimento || m_cmd.rubberLine.GetKind() == 0)
        return;
    // A twentieth of the visible width, so the lines keep their size on screen at any zoom: a view
    // 200 units wide gives 10.
    const double s = 0.05 * GetClientWorldRect().Width();
    m_referenceLines = ComputeReferenceLines(m_cmd.base, c, s);
    const SReferenceLines& r = m_referenceLines;
    if (!r.shown)
        return;
    const QPoint length = WorldToClient(r.lengthLabel.x, r.lengthLabel.y);
    AddInfoBox(1, FormatC("%.4lf", r.length), length.x() - 25, length.y() - 10);
    const QPoint angle = WorldToClient(r.angleLabel.x, r.angleLabel.y);
    // The two bytes are the degree sign in UTF-8, which QString::fromStdString expects. On the arc
    // the label moves 15 pixels left when the line is longer than 2 * s, otherwise 5 right: with s
    // = 10, a length of 25 gives -15 and one of 15 gives 5.
    AddInfoBox(1, FormatC("%.2lf\xC2\xB0", r.angle * 57.29577951308232),
               angle.x() + (r.angleOnArc ? (r.length > 2 * s ? -15 : 5) : 0),
               angle.y() + (r.angleOnArc ? -10 : 0));
}

void CViewCam::DrawEditingHints(QPainter& painter)
{
    const SReferenceLines& r = m_referenceLines;
    painter.save();
    if (r.shown) {
        // A pen of width 0 is cosmetic: one pixel wide whatever the painter's scale.
        painter.setPen(QPen(QColor(255, 0, 0), 0, Qt::DashLine));
        auto point = [this](const CPointListPoint& p) { return QPointF(WorldToClient(p.x, p.y)); };
        if (r.hasReference)
            painter.drawLine(point(r.base), point(r.reference));
        if (r.hasArc) {
            const QPointF b = point(r.base);
            // Taken between converted points, so the radius is in pixels and the arc passes
            // through the drawn reference point.
            const double radius = std::hypot(point(r.reference).x() - b.x(), point(r.reference).y() - b.y());
            const QRectF box(b.x() - radius, b.y() - radius, 2 * radius, 2 * radius);
            // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock: 45
            // degrees becomes 720.
            painter.drawArc(box, 0, int(std::lround(r.angle * 57.29577951308232 * 16)));
        }
        painter.drawLine(point(r.base), point(r.q1));
        painter.drawLine(point(r.cursor), point(r.q2));
        painter.drawLine(point(r.q1), point(r.q2));
        for (const CPointListPoint* p : {&r.reference, &r.q1, &r.q2})
            painter.drawEllipse(point(*p), 2.0, 2.0);
    }
    // Outside the test above, because the cursor tip can be present without reference lines.
    for (const auto& box : m_hints)
        box->Draw(painter);
    painter.restore();
}
