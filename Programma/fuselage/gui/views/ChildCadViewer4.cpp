/*
 * Draws a drawing preview with a snapping cross hair and numbered point markers on top of what the
 * base viewer paints. AdjustCursor moves the cursor point onto a host point and keeps both the
 * world position and its pixel, and the paint step draws the cross hair from that pixel. TakeClick
 * either hands the point to the host through a signal or leaves the click to the base class. The
 * host's public fields are read at each event or paint, so a change to them needs no further call
 * than a repaint.
 */
#include "fuselage/gui/views/ChildCadViewer4.h"

#include "core/ColorRefQt.h"
#include "core/Opzioni.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/element/ElementPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/ColorTable.h"
#include "ui/DotCursor.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int kMarkerHalf = 3;

QColor ElementColour(const CElement& e)
{
    // Colour indexes outside 1 to 255, such as 0 or 256, are painted black.
    const int index = e.GetColor();
    return index >= 1 && index <= 255 ? ToQColor(CColorTable::DefaultColor(index)) : QColor(Qt::black);
}

} // namespace

CChildCadViewer4::CChildCadViewer4(QWidget* parent) : CChildCadViewer(parent, "ChildCadViewer4")
{
    viewport()->setCursor(MakeDotCursor());
}

CChildCadViewer4::~CChildCadViewer4() = default;

double CChildCadViewer4::SnapTolerance() const
{
    // The sign is dropped because the result is compared with a distance; a negative tolerance
    // would never match a point.
    return std::fabs(Mapping().PixelsToLength(g_Opzioni.PickBoxSizePixel));
}

void CChildCadViewer4::AdjustCursor(CPointListPoint& point)
{
    const double tolerance = SnapTolerance();
    // The search stops at the first match, not the closest: with tolerance 2 and points 1.5 and
    // 0.5 away in that order, the one at 1.5 is taken.
    for (const auto& p : m_SnapPoints)
        if (std::hypot(p->x - point.x, p->y - point.y) < tolerance) {
            point = *p;
            break;
        }
    // Stored after snapping, so the cross hair jumps onto the snap point instead of staying under
    // the mouse.
    m_ptCursor4 = point;
    m_cursorPixel = QPoint(Mapping().WorldToClientX(point.x), Mapping().WorldToClientY(point.y));
}

bool CChildCadViewer4::TakeClick(const CPointListPoint& point)
{
    if (m_nClickMode != 1)
        return false;
    // Set before the signal, so that a connected slot can already read GetClickedPoint().
    m_ptClicked = point;
    emit clicked();
    return true;
}

void CChildCadViewer4::mouseMoveEvent(QMouseEvent* event)
{
    CChildCadViewer::mouseMoveEvent(event);
    // With a button held, Qt also delivers moves from outside the viewport; the cross hair is
    // hidden for those.
    m_bCursorShown = viewport()->rect().contains(event->position().toPoint());
    viewport()->update();
}

void CChildCadViewer4::DisegnaElementiDinamici(QPainter& painter)
{
    m_canvas.showPolylineVertices = m_bShowVertices;
    m_canvas.showRegionVertices = 1;
    m_canvas.showPolylineLabels = m_bShowLabels;
    m_canvas.showPolylineArrows = m_bShowArrows;
    m_canvas.showRegionArrows = m_bShowArrows;
    CChildCadViewer::DisegnaElementiDinamici(painter);
    painter.save();
    // Markers and cross hair are placed in pixels from WorldToClientX and WorldToClientY, so the
    // painter's transform must not act on them a second time.
    painter.resetTransform();
    DrawSynchroPoints(painter);
    if (m_bCursorShown) {
        // The editor views' cross hair and pick box, in white.
        const double length = g_Opzioni.LenLineeCursor, c = g_Opzioni.CosCursor, s = g_Opzioni.SinCursor;
        const int d = g_Opzioni.PickBoxSizePixel, x = m_cursorPixel.x(), y = m_cursorPixel.y();
        painter.setPen(QPen(Qt::white, 0));
        // White combined by exclusive-or inverts what lies beneath, so the cross hair shows on
        // light and dark ground alike.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawLine(int(x + length * s), int(y + length * c), int(x - length * s), int(y - length * c));
        painter.drawLine(int(x + length * c), int(y - length * s), int(x - length * c), int(y + length * s));
        painter.drawRect(QRect(QPoint(x - d, y - d), QPoint(x + d, y + d)));
    }
    painter.restore();
}

void CChildCadViewer4::DrawSynchroPoints(QPainter& painter)
{
    CCadDrawing* drawing = GetViewDrawing();
    if (!drawing || !drawing->GetCurves())
        return;
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(11);
    painter.setFont(font);
    const auto drawList = [&](const CElement& e, const CDrawingParameters& list) {
        const QColor colour = ElementColour(e);
        for (size_t i = 0; i < list.size(); ++i) {
            const QPoint p(Mapping().WorldToClientX(list[i]->point.x),
                           Mapping().WorldToClientY(list[i]->point.y));
            // A square of 2 * 3 + 1 = 7 pixels, centred on the point.
            painter.fillRect(
                QRect(p - QPoint(kMarkerHalf, kMarkerHalf), QSize(2 * kMarkerHalf + 1, 2 * kMarkerHalf + 1)),
                colour);
            if (m_bShowLabels) {
                painter.setPen(colour);
                painter.drawText(p + QPoint(kMarkerHalf + 2, -kMarkerHalf - 2), QString::number(i + 1));
            }
        }
    };
    const CDDKCurves& list = *drawing->GetCurves();
    for (int i = 0; i < list.GetCount(); ++i) {
        const CElement& e = *list.GetAt(i);
        drawList(e, e.DrawingParameters());
        // A region's boundaries are drawn from its payload, each in its own colour and with
        // numbers starting again at 1.
        if (e.GetKind() == ELEM_REGION && e.GetPayload())
            for (int b = 0; b < e.GetPayload()->BoundaryCount(); ++b)
                if (const CElement* boundary = e.GetPayload()->BoundaryAt(b))
                    drawList(*boundary, boundary->DrawingParameters());
    }
}
