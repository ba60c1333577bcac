// Painting the CAM view: the drawing, its toolpaths and bridges are
// rendered into a back buffer larger than the window; each paint copies the
// visible part and draws the cross-hair over it.
#include "cam/gui/window/ViewCam.h"

#include "cad/gui/CadMarkers.h"
#include "cad/gui/View2DPaint.h"
#include "cam/records/Bridge.h"
#include "core/ColorRefQt.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "ui/InfoBox.h"

#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Paints the window from a back buffer that covers more than the visible part, so that small
// scrolls and pointer moves need a copy and not a new rendering. PaintWindow creates the buffer
// when there is none, tries the shifted picture of PaintFastScroll, and otherwise copies the
// visible part and lays the dynamic elements on top. DrawDDK_Video renders the drawing itself in
// layers: raster, grid, origin, elements, toolpaths, bridges and hint. The dynamic elements and
// the cross-hair go straight to the window and never into the buffer.
enum : int { IDS_EMPTY_PROJECT_HINT = 64236 };

QPointF ToDevice(const CViewTransform& view, double x, double y)
{
    return QPointF((x - view.offsetX) * view.scaleX, (y - view.offsetY) * view.scaleY);
}

} // namespace

void CViewCam::PaintWindow(QPainter& window)
{
    Guarded("CViewCam::OnPaint", [&] {
        ChooseBackground(GetDrawing(), g_Opzioni.CamBGColor);
        const QSize client(std::max(1, m_state.clientWidth), std::max(1, m_state.clientHeight));
        // One and a half screens when memory allows, never less than the
        // window; without a buffer the view paints directly.
        if (m_backBuffer.isNull() && m_bInitialised) {
            const QSize screen = PrimaryScreenSize().expandedTo(client);
            // Each failed allocation cuts the size to three quarters. For a screen of 1920 by 1080
            // and a window of 1600 by 900 the tries are 2880x1620, 2160x1215, 1620x911 and then
            // the window's own size, after which the loop stops even with a null image.
            for (double factor = 1.5; m_backBuffer.isNull(); factor *= 0.75) {
                const QSize size = (QSizeF(screen) * factor).toSize().expandedTo(client);
                m_backBuffer = QImage(size, QImage::Format_RGB32);
                if (size == client)
                    break;
            }
            m_rcBuffer = QRect(QPoint(0, 0), m_backBuffer.size());
            m_bBufferValid = 0;
        }
        // The scroll position is the window's top left corner in the scrolled picture; m_rcBuffer
        // uses the same coordinates, which lets the two be compared directly.
        const QRect visible(QPoint(m_state.scrollX, m_state.scrollY), client);
        if (m_backBuffer.isNull()) {
            window.fillRect(QRect(QPoint(), client), ToQColor(m_crBackground));
            DrawDrawing(window, visible.topLeft());
            DisegnaElementiDinamici(window);
            return;
        }
        // A shifted picture ends the paint here: no dynamic elements are drawn over it and the
        // paint is not counted.
        if (PaintFastScroll(window, visible))
            return;
        CopyFromBackBuffer(window, visible);
        DisegnaElementiDinamici(window);
        // The count rises after the overlay is drawn, and DrawCursorXor waits until it has reached
        // 2.
        ++m_nPaintCount;
    });
}

bool CViewCam::PaintFastScroll(QPainter& window, const QRect& visible)
{
    // Only while a scroll burst runs over a drawing slow to render, and only
    // when the buffer would have to be rendered again.
    const bool stale = !m_bBufferValid || !m_rcBuffer.contains(visible);
    // A last rendering of 100 ms or less is quick enough to repeat, and with no counted paint
    // there is no earlier picture to shift. In both cases the normal path runs.
    if (!m_bFastScroll || !m_bAutoRefresh || !m_bRefreshDue || !stale || m_nLastRenderMs <= 100 ||
        m_nPaintCount == 0)
        return false;
    const QPoint step = visible.topLeft() - m_ptLastPaintScroll;
    // Too little of the old picture would remain after a jump of 60 percent of the window: at a
    // width of 1000 pixels a step of 600 is already refused.
    if (std::abs(step.x()) >= 0.6 * visible.width() || std::abs(step.y()) >= 0.6 * visible.height())
        return false;
    // The last picture where it now lies; the strips it uncovered in the
    // background colour. The timer's refresh renders the drawing again.
    window.fillRect(QRect(QPoint(), visible.size()), ToQColor(m_crBackground));
    // Scrolling from 100 to 140 puts the old picture at -40, so it moves against the scroll. The
    // source rectangle is taken relative to the buffer's own corner, because the buffer need not
    // start at the scrolled picture's origin.
    window.drawImage(m_ptLastPaintScroll - visible.topLeft(), m_backBuffer,
                     QRect(m_ptLastPaintScroll - m_rcBuffer.topLeft(), visible.size()));
    m_ptLastPaintScroll = visible.topLeft();
    m_bPreviewShown = 1;
    return true;
}

// Later layers cover earlier ones, so the raster lies lowest and the bridges lie over the
// toolpaths. Without a drawing or its curve list only the grid and the origin marker can appear,
// since the later layers read both.
void CViewCam::DrawDDK_Video(QPainter& painter, const CViewTransform& view, const QRect& device)
{
    Guarded("CViewCam::DrawDDK_Video", [&] {
        CCamDrawing* drawing = GetDrawing();
        PrepareScreenCanvas();
        if (drawing && drawing->HasRaster() && m_bShowRaster)
            drawing->DrawRaster(painter, view, drawing->m_nFadeLevel);
        DrawGrid(painter, view, device);
        if (m_bShowOrigin)
            DrawOriginMarker(painter, view);
        if (!drawing || !drawing->GetCurves())
            return;
        const CDoubleRect visible = view.DeviceRectToWorld(RECT{0, 0, device.width(), device.height()});
        BeginScreenCanvas(painter, view, visible);
        // The tree's selection is read at each rendering, so the display need not be told when it
        // changes.
        m_toolpathDisplay.selected = SelectedTreeIndex();
        drawing->Draw(m_canvas);
        if (!drawing->m_toolpaths.empty() && m_canvas.BeginDraw()) {
            // A toolpath just made, handed over or read holds no geometry yet.
            drawing->RecomputeToolpaths(0);
            drawing->m_toolpaths.DrawAll(m_canvas, m_toolpathDisplay, drawing->GetCurves());
            m_canvas.EndDraw();
        }
        EndScreenCanvas();
        if (m_bShowBridges)
            DrawBridges(painter, view);
        DrawEmptyHint(painter, view);
    });
}

void CViewCam::DrawGrid(QPainter& painter, const CViewTransform& view, const QRect& device)
{
    const double gx = g_Opzioni.GridSizeX, gy = g_Opzioni.GridSizeY;
    // Nodes 10 pixels apart or closer are left out: spacings of 10 and 5 at 2 pixels per unit give
    // 10 and draw nothing. The negated comparisons also turn away zero and NaN spacings, by which
    // the loops divide.
    if (!m_bShowGrid || m_canvas.IsPaper() || !(gx > 0) || !(gy > 0) ||
        std::min(gx, gy) * std::fabs(view.scaleX) <= 10)
        return;
    // The loops count in whole grid steps from the first node inside the span: with umin 12 and a
    // spacing of 5, ceil(2.4) is 3 and the first node lies at 15. Multiplying the index avoids the
    // error that repeated adding would build up.
    const CGridSpan g = GridSpanOver(view, device);
    painter.save();
    painter.setClipRect(device.adjusted(1, 1, 0, 0));
    painter.setPen(QPen(ToQColor(m_canvas.foreground), 0));
    // A small cross at every node.
    for (double i = std::ceil(g.umin / gx); i * gx <= g.umax; ++i)
        for (double j = std::ceil(g.vmin / gy); j * gy <= g.vmax; ++j) {
            const QPoint p = g.ToDevice(view, i * gx, j * gy).toPoint();
            painter.drawLine(p.x() - 2, p.y(), p.x() + 2, p.y());
            painter.drawLine(p.x(), p.y() - 2, p.x(), p.y() + 2);
        }
    painter.restore();
}

void CViewCam::DrawBridges(QPainter& painter, const CViewTransform& view)
{
    CDDKCurves* curves = GetDrawing()->GetCurves();
    painter.save();
    for (int i = 0; i < curves->GetCount(); ++i) {
        const CElement* element = curves->GetAt(i);
        const CElementAttachment* attachment = element ? element->GetAttachment() : nullptr;
        if (!attachment || element->IsErased())
            continue;
        for (const auto& bridge : attachment->bridges) {
            // A square of the bridge's length, at least a few pixels.
            const QPointF at = ToDevice(view, bridge->m_pos.x, bridge->m_pos.y);
            // A length of 4 at 2 pixels per unit gives a half side of 4 and a square of 8 pixels;
            // a length of 1 would give 1 and is raised to 3, so a small bridge stays visible when
            // zoomed out.
            const double half = std::max(3.0, 0.5 * bridge->m_dLength * std::fabs(view.scaleX));
            const QColor colour = bridge->m_bSelected ? QColor(255, 0, 0) : QColor(255, 128, 0);
            painter.fillRect(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half), colour);
        }
    }
    painter.restore();
}

void CViewCam::DrawEmptyHint(QPainter& painter, const CViewTransform& view)
{
    CCamDrawing* drawing = GetDrawing();
    // The hint disappears as soon as the list counts three valid elements.
    if (drawing->GetCurves()->CountValid() >= 3)
        return;
    CDoubleRect stock;
    double x = 0, y = 0;
    if (drawing->GetElement1Extents(stock)) {
        x = stock.left;
        y = stock.bottom;
    }
    // The hint goes to the middle of the stock, measured from the lower left corner of element 1,
    // or from the origin when that element has no extents.
    const QPointF at = ToDevice(view, x + drawing->m_dStockWidth / 2, y + drawing->m_dStockDepth / 2);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    painter.save();
    painter.setFont(font);
    painter.setPen(ToQColor(m_canvas.foreground));
    const QString text = QString::fromStdString(LoadString(IDS_EMPTY_PROJECT_HINT));
    // The text's width is halved to centre it, since drawText takes the left end of the baseline.
    const double width = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(QPointF(at.x() - width / 2, at.y()), text);
    painter.restore();
}

// Works on top of the copied picture with a view shifted by the scroll position, so a moving
// pointer changes the window without making the buffer stale. Two canvases are used: one for the
// blinking highlight, which does not depend on the pointer, and one for what follows it.
void CViewCam::DisegnaElementiDinamici(QPainter& painter)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    const CViewTransform view = ShiftedView(m_state.view, QPoint(m_state.scrollX, m_state.scrollY));
    // The blinking highlight shows wherever the pointer is.
    if (drawing && curves && m_highlight.GetKind() != 0) {
        CDrawCanvas canvas;
        PrepareOverlayCanvas(canvas, painter, view, m_crBackground, drawing);
        canvas.forcedColor = int(m_crBlink);
        painter.save();
        canvas.BeginDraw();
        m_highlight.Draw(canvas);
        canvas.EndDraw();
        painter.restore();
    }
    // The rest follows the pointer: nothing of it stays once the pointer has left.
    if (!PointerInView())
        return;
    // The dragged copy or pasted elements, the rubber band, the polygon,
    // the hovered element and the dynamic zoom's box.
    if (drawing && curves) {
        CDrawCanvas canvas;
        PrepareOverlayCanvas(canvas, painter, view, m_crBackground, drawing);
        painter.save();
        // Snap candidates show only while the running command waits for a point and object snap is
        // on.
        if (m_nCommand != 0 && m_cmd.wantsPoint && m_snap.m_bObjectSnap)
            m_cmd.osnap.DrawCandidates(painter, view, GetCadMarkerDrawing(),
                                       g_Opzioni.AutosnapmarkerSizePixel, COLORREF(g_Opzioni.CadRGBOSnaps));
        canvas.BeginDraw();
        // What the suspended command shows waits; the dynamic zoom's box
        // belongs to the transparent ZOOM itself.
        if (!m_cmd.isSuspended) {
            if (m_cmd.pasteList && !m_cmd.pasteList->empty())
                m_cmd.pasteList->Draw(canvas);
            for (CElement* element : {&m_cmd.rubberLine, &m_cmd.polygonElement})
                if (element->GetKind() != 0)
                    element->Draw(canvas);
            // The hovered element dotted in the highlight colour over its own.
            if (m_hoverElement.GetKind() != 0) {
                // The forced colour goes back to -1 after the hovered element, or the zoom box and
                // mouse window drawn next on this canvas would take the highlight colour too.
                canvas.forcedColor = int(canvas.highlightColor);
                m_hoverElement.Draw(canvas);
                canvas.forcedColor = -1;
            }
        }
        if (m_cmd.zoomBox.GetKind() != 0)
            m_cmd.zoomBox.Draw(canvas);
        if (MouseWindowBand().GetKind() != 0)
            MouseWindowBand().Draw(canvas);
        if (m_nCommand != 0 && m_snap.m_bSmartPolarSnap)
            m_cmd.osnap.DrawMarkers(canvas);
        canvas.EndDraw();
        painter.restore();
    }
    if (m_bVertexSelectionActive)
        for (const auto& vertex : m_vertexSelection)
            FillGripSquare(painter, WorldToClient(vertex->position.x, vertex->position.y),
                           g_Opzioni.GripSizePixelT4, COLORREF(g_Opzioni.CadRGBVertT4));
    if (m_cmd.hoverSnap)
        FillGripSquare(painter, WorldToClient(m_cmd.hoverSnapPoint.x, m_cmd.hoverSnapPoint.y),
                       g_Opzioni.GripSizePixel, COLORREF(g_Opzioni.CadRGBVertHover));
    // RunOutputDialog sets the switch to 0 while its dialog is open, which hides the hints, the
    // label and, inside DrawCursorXor, the cross-hair.
    if (g_nOverlaySwitch) {
        DrawEditingHints(painter);
        if (m_hoverLabel)
            m_hoverLabel->Draw(painter);
    }
    DrawCursorXor(painter, m_ptCursor);
}

void CViewCam::DrawCursorXor(QPainter& painter, QPoint at)
{
    if (!g_nOverlaySwitch || !m_bCursorSet || m_nPaintCount < 2)
        return;
    const double length = g_Opzioni.LenLineeCursor;
    const int box = g_Opzioni.PickBoxSizePixel;
    // The two arms are at right angles: with cosine 1 and sine 0 the first is level and the second
    // upright. The sine is subtracted from y at the positive end because device y grows downwards,
    // so a positive angle turns the cross anticlockwise.
    const double c = g_Opzioni.CosCursor, s = g_Opzioni.SinCursor;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // White combined by exclusive or inverts the pixels below it, so the lines show white over
    // black and black over white.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(QColor(255, 255, 255), 0));
    painter.drawLine(QPointF(at.x() - length * c, at.y() + length * s),
                     QPointF(at.x() + length * c, at.y() - length * s));
    painter.drawLine(QPointF(at.x() - length * s, at.y() - length * c),
                     QPointF(at.x() + length * s, at.y() + length * c));
    // The first corner is repeated as the fifth point because a polyline does not close itself.
    const QPoint diamond[5] = {{at.x(), at.y() - box},
                               {at.x() + box, at.y()},
                               {at.x(), at.y() + box},
                               {at.x() - box, at.y()},
                               {at.x(), at.y() - box}};
    painter.drawPolyline(diamond, 5);
    painter.restore();
}
