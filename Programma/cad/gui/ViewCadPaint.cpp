// Painting the CAD view: the drawing is rendered into a back buffer larger
// than the window, each paint copies the visible part and draws the overlay
// (rubber bands, cross-hair, tips) over it; scrolling and zooming a drawing
// that renders slowly shows quick previews until the timers ask for the
// full render.
#include "cad/SnapMath.h"
#include "cad/gui/ViewCad.h"

#include "cad/gui/CadMarkers.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/View2DPaint.h"
#include "core/NumberFormat.h"
#include "core/Opzioni.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "ui/InfoBox.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The colour that shows on the background when drawn with exclusive or.
COLORREF XorColor(COLORREF background)
{
    // Drawn with exclusive or, a bright background combined with itself gives black, and a dark
    // one combined with its complement gives white. White sums to 765 and is returned as it is;
    // black sums to 0 and returns 0xFFFFFF.
    const int sum = GetRValue(background) + GetGValue(background) + GetBValue(background);
    return sum > 382 ? background : (~background & 0xFFFFFF);
}

} // namespace

QPoint CViewCad::WorldToClient(double x, double y) const
{
    int cx = 0, cy = 0;
    m_state.WorldToClient(x, y, &cx, &cy);
    return QPoint(cx, cy);
}

// Tries the cheap ways first: a shifted old picture, then a stretched one, and last the back
// buffer with the overlay on top. A preview returns early, so it has no overlay and does not count
// as a paint.
void CViewCad::PaintWindow(QPainter& window)
{
    Guarded("CViewCad::OnPaint", [&] {
        ChooseBackground(GetDrawing(), g_Opzioni.CadBGColor);
        // At least one pixel each way, so the sizes worked out from it are not empty before the
        // window has its real size.
        const QSize client(std::max(1, m_state.clientWidth), std::max(1, m_state.clientHeight));
        // Until the view is initialised it draws straight into the window, without the back buffer
        // and without counting the paint.
        if (!m_bInitialised) {
            window.fillRect(QRect(QPoint(), client), ToQColor(m_crBackground));
            DrawDrawing(window, QPoint(m_state.scrollX, m_state.scrollY));
            DisegnaElementiDinamici(window);
            return;
        }
        // The back buffer covers one and a half screens (less when memory is short).
        const QSize screen = PrimaryScreenSize().expandedTo(client);
        // QImage stays null when its memory cannot be had, so the factor shrinks from 1.5 to
        // 1.125, 0.84 and so on. A 1920 by 1080 screen asks for 2880 by 1620 first. An existing
        // buffer skips the loop.
        for (double factor = 1.5; m_backBuffer.isNull() && factor > 0.1; factor *= 0.75) {
            m_backBuffer =
                QImage(int(screen.width() * factor), int(screen.height() * factor), QImage::Format_RGB32);
            // A new buffer starts at the page origin with no picture in it, so it has to be marked
            // as not valid.
            m_rcBuffer = QRect(QPoint(0, 0), m_backBuffer.size());
            m_bBufferValid = 0;
        }
        if (PaintQuickScroll(window))
            return;
        // PaintQuickScroll hides the cross-hair even when it then declines, so the flag is reset
        // before a full paint.
        m_bNoCrossHair = 0;
        bool quickZoomAllowed = true;
        if (const CDoubleRect* limits = GetZoomLimits(); limits && m_zoom.overallFactor < 1) {
            CDoubleRect grown = m_state.world;
            // Zooming out shows more of the world. At factor 0.5 the rectangle grows by (1 / 0.5 -
            // 1) * 100 = 100 percent; if that exceeds the zoom limits, the stretched preview is
            // not used.
            grown.InflatePercent((1 / m_zoom.overallFactor - 1) * 100);
            quickZoomAllowed = grown.Width() <= limits->Width() && grown.Height() <= limits->Height();
        }
        if (quickZoomAllowed && PaintQuickZoom(window))
            return;

        m_bShiftHeldLong = 0;
        CopyFromBackBuffer(window, QRect(QPoint(m_state.scrollX, m_state.scrollY), client));
        DisegnaElementiDinamici(window);
        // Counts full paints. Both previews need at least one, since they reuse its picture, and
        // the cross-hair waits for two.
        ++m_nPaintCounter;
    });
}

bool CViewCad::PaintQuickScroll(QPainter& window)
{
    // Worth it only if the last render took more than 100 ms, and possible only after a full paint
    // has left a picture to move.
    if (!(m_bDeferredRefresh && !m_bBufferValid && m_bScrollPending && m_nLastRenderMs > 100) ||
        m_nPaintCounter == 0)
        return false;
    m_bNoCrossHair = 1;
    const int dx = m_state.scrollX - m_ptLastPaintScroll.x(), dy = m_state.scrollY - m_ptLastPaintScroll.y();
    // From 60 percent of the window on, too little of the old picture would remain: at a width of
    // 1000, a shift of 599 is previewed and one of 600 is not.
    if (std::abs(dx) >= 0.6 * m_state.clientWidth || std::abs(dy) >= 0.6 * m_state.clientHeight)
        return false;
    // The picture shown last, moved with the scroll; the strips it uncovered
    // in the background colour.
    const QSize client(m_state.clientWidth, m_state.clientHeight);
    window.fillRect(QRect(QPoint(), client), ToQColor(m_crBackground));
    // The source is the part of the buffer shown at the last paint position, counted from the
    // buffer's own corner. A scroll 50 pixels to the right draws it 50 pixels further left.
    window.drawImage(QPoint(-dx, -dy), m_backBuffer,
                     QRect(m_ptLastPaintScroll - m_rcBuffer.topLeft(), client));
    m_bPreviewShown = 1;
    return true;
}

bool CViewCad::PaintQuickZoom(QPainter& window)
{
    const double f = m_zoom.overallFactor;
    const bool asked = (KeyState() & Qt::ShiftModifier) || m_zoom.zoomInProgress;
    // The preview needs Shift or a zoom in progress, a factor strictly between 0.2 and 5 that
    // differs from 1, and a slow last render; otherwise the full paint runs.
    if (!m_zoom.quickZoom || !asked || !(f > 0.2 && f < 5) || m_bShiftHeldLong || m_nLastRenderMs <= 100 ||
        std::fabs(f - 1) <= 1e-7 || m_nPaintCounter == 0)
        return false;
    // The picture of the last full paint stretched by the zoom since then
    // about the point that stays in place.
    const QSize client(m_state.clientWidth, m_state.clientHeight);
    // A negative cursor x means there is no pointer position; the middle of the window then stays
    // in place.
    const QPoint at = m_ptCursor.x() >= 0 ? m_ptCursor : QPoint(client.width() / 2, client.height() / 2);
    window.fillRect(QRect(QPoint(), client), ToQColor(m_crBackground));
    window.save();
    // Together the three steps map p to at + f * (p - at), so the point at stays where it is. With
    // at = (400, 300) and f = 2, pixel (500, 300) lands on (600, 300).
    window.translate(at);
    window.scale(f, f);
    window.translate(-at);
    window.drawImage(QPoint(0, 0), m_backBuffer, QRect(m_ptLastPaintScroll - m_rcBuffer.topLeft(), client));
    window.restore();
    m_bPreviewShown = 1;
    m_bBufferValid = 1;
    m_nLastPreviewTick = NowMs();
    return true;
}

// Paints from back to front: raster, grid, origin marker, then the curves and the drawing array,
// so that the curves stay readable on top of the picture.
void CViewCad::DrawDDK_Video(QPainter& painter, const CViewTransform& view, const QRect& device)
{
    Guarded("CViewCad::DrawDDK_Video", [&] {
        CCadDrawing* drawing = GetDrawing();
        PrepareScreenCanvas();
        // The render collects the object-snap candidates again.
        m_snaps.DeleteCandidates();
        if (drawing && drawing->HasRaster() && m_bShowRaster) {
            drawing->DrawRaster(painter, view, drawing->m_nFadeLevel);
            const RECT r = view.WorldRectToDevice(drawing->m_rcRaster);
            painter.save();
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)));
            painter.restore();
        }
        DrawGrid(painter, view, device);
        if (m_bShowOrigin)
            DrawOriginMarker(painter, view);
        // Without valid curves the raster, grid and origin are already painted; the drawing array
        // is left out along with the curves.
        if (!drawing || !drawing->GetCurves() || drawing->GetCurves()->CountValid() == 0 ||
            !m_bShowCadObjects)
            return;
        const CDoubleRect visible = view.DeviceRectToWorld(RECT{0, 0, device.width(), device.height()});
        BeginScreenCanvas(painter, view, visible);
        m_canvas.background = m_crBackground;
        // -1 leaves each line its own width, 0 forces thin lines.
        m_canvas.forcedWidth = m_bShowLineweights ? -1 : 0;
        drawing->Draw(m_canvas);
        if (CDrawingArray* array = GetDrawingArray())
            array->Draw(m_canvas);
        EndScreenCanvas();
    });
}

void CViewCad::DrawGrid(QPainter& painter, const CViewTransform& view, const QRect& device)
{
    if (!m_bGridDisplay || m_canvas.IsPaper())
        return;
    const double gx = g_Opzioni.GridSizeX, gy = g_Opzioni.GridSizeY;
    const double scale = std::fabs(view.scaleX);
    if (!(gx > 0) || !(gy > 0) || std::min(gx, gy) * scale <= 10)
        return;
    // Lines along and across the grid's rotation.
    const CGridSpan g = GridSpanOver(view, device);
    painter.save();
    painter.setClipRect(device);
    painter.setPen(QPen(ToQColor(m_canvas.foreground), 0));
    // Starts at the first multiple inside the span: with umin = -7 and gx = 5, k begins at -1 and
    // the line lies at -5. Multiplying k each time keeps rounding errors from adding up.
    for (double k = std::ceil(g.umin / gx); k * gx <= g.umax; ++k)
        painter.drawLine(g.ToDevice(view, k * gx, g.vmin), g.ToDevice(view, k * gx, g.vmax));
    for (double k = std::ceil(g.vmin / gy); k * gy <= g.vmax; ++k)
        painter.drawLine(g.ToDevice(view, g.umin, k * gy), g.ToDevice(view, g.umax, k * gy));
    painter.restore();
}

void CViewCad::DrawCursorCross(QPainter& painter, int x, int y)
{
    // Hidden while a button holds the pointer, after a quick scroll, in an inactive view and until
    // two full paints are done.
    if (!g_nOverlaySwitch || m_bNoCrossHair || !m_bActiveView || m_nPaintCounter < 2)
        return;
    double length = g_Opzioni.LenLineeCursor;
    // The box shows the area that counts: the snap aperture while a point is wanted, otherwise the
    // pick box.
    double box = m_bWantsPoint ? g_Opzioni.AperturSizePixel : g_Opzioni.PickBoxSizePixel;
    if ((KeyState() & Qt::ControlModifier) && m_bWantsPoint && (m_snap.m_nObjectSnapKinds & 0x100)) {
        length *= g_Opzioni.MagnifyFactor;
        box *= g_Opzioni.MagnifyFactor;
    }
    const snapmath::SCrossHair f = snapmath::CrossHairFigure(x, y, length, int(box), g_Opzioni.CosCursor,
                                                             g_Opzioni.SinCursor, m_bWantsPoint);
    painter.save();
    // Smoothed edges would mix colours; with hard pixels the exclusive or gives one clear colour
    // along each line.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Exclusive or with the background's own colour: it shows on any colour.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(ToQColor(XorColor(m_crBackground)), 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(f.arm1[0], f.arm1[1], f.arm1[2], f.arm1[3]);
    painter.drawLine(f.arm2[0], f.arm2[1], f.arm2[2], f.arm2[3]);
    // The ten numbers are five x, y pairs. drawPolyline does not close the figure, so the last
    // pair has to bring the line back to the first.
    QPolygon boxLine;
    for (int i = 0; i < 10; i += 2)
        boxLine << QPoint(f.box[i], f.box[i + 1]);
    painter.drawPolyline(boxLine);
    painter.restore();
}

void CViewCad::DrawRubberBand(CDDKCurves* list, CDrawCanvas& canvas)
{
    if (list && !list->empty())
        list->Draw(canvas);
}

void CViewCad::DrawTempElement(CElement& element, CDrawCanvas& canvas)
{
    // Kind 0 marks an empty slot, so unused temporary elements can be passed without a test.
    if (element.GetKind() != 0)
        element.Draw(canvas);
}

// Draws over the finished picture, later parts covering earlier ones. Each figure added here needs
// its area in OverlayRegion too, or its old place is not repainted and traces stay behind.
void CViewCad::DisegnaElementiDinamici(QPainter& painter)
{
    int zone = 0;
    // The number of the part being drawn is kept for the error report in the catch block and
    // handed to the probe if one is set. The numbers are labels, not a sequence: 5 comes before 4.
    auto enter = [&](int z) {
        zone = z;
        if (m_overlayProbe)
            m_overlayProbe(z);
    };
    CCadDrawing* drawing = GetDrawing();
    // Shifted by the scroll position, so that world coordinates land on window pixels instead of
    // page pixels.
    const CViewTransform view = ShiftedView(m_state.view, QPoint(m_state.scrollX, m_state.scrollY));
    CDrawCanvas canvas;
    // What follows the pointer shows only while the pointer is over the
    // drawing: once it has gone to the command line, nothing stays at the
    // place it left.
    const bool pointer = PointerInView();
    painter.save();
    try {
        enter(1);
        if (pointer && m_snap.m_bObjectSnap && m_bWantsPoint)
            m_snaps.DrawCandidates(painter, view, GetCadMarkerDrawing(), g_Opzioni.AutosnapmarkerSizePixel,
                                   COLORREF(g_Opzioni.CadRGBOSnaps));
        enter(2);
        const char* const labels[3] = {"ORTHO", "POLAR", "RADIAL"};
        for (int i = 0; i < 3; ++i) {
            // The three flags sit at indexes 0, 2 and 4; OverlayRegion tests the same ones.
            if (!pointer || !m_snapEngineFlags[2 * i])
                continue;
            const QPoint at = WorldToClient(m_ptBase.x, m_ptBase.y);
            painter.setPen(ToQColor(COLORREF(g_Opzioni.CadRGBOrthoMarker)));
            painter.drawText(
                at + QPoint(g_Opzioni.SnapmarkerSizePixel + 2, -g_Opzioni.SnapmarkerSizePixel - 2),
                labels[i]);
        }
        enter(3);
        if (pointer && m_ptCursor.x() >= 0)
            DrawCursorCross(painter, m_ptCursor.x(), m_ptCursor.y());
        enter(5);
        PrepareOverlayCanvas(canvas, painter, view, m_crBackground, drawing);
        canvas.BeginDraw();
        enter(4);
        if (pointer && !m_bParallelShown)
            DrawTempElement(m_trackingElement, canvas);
        if (!m_bSuspended) {
            enter(7);
            if (pointer) {
                DrawRubberBand(m_rubberBands[2].get(), canvas);
                DrawRubberBand(m_rubberBands[3].get(), canvas);
            }
            enter(8);
            if (pointer)
                DrawTempElement(m_tempElements[1], canvas);
            // Drawn without the pointer test, so it stays visible when the pointer has left the
            // view.
            DrawTempElement(m_tempElements[3], canvas);
            if (pointer) {
                DrawTempElement(m_tempElements[4], canvas);
                DrawTempElement(MouseWindowBand(), canvas);
            }
            enter(9);
            if (pointer) {
                DrawRubberBand(m_trackingLines.get(), canvas);
                if (m_snap.m_bSmartPolarSnap)
                    m_snaps.DrawMarkers(canvas);
            }
        }
        enter(14);
        DrawRubberBand(m_rubberBands[0].get(), canvas);
        DrawRubberBand(m_rubberBands[1].get(), canvas);
        DrawTempElement(m_tempElements[0], canvas);
        if (pointer) {
            DrawRubberBand(m_rubberBands[4].get(), canvas);
            DrawTempElement(m_cmd.hoverElement, canvas);
        }
        if (m_blinkElement.GetKind() != 0) {
            // The forced colour overrides the element's own. It goes back to -1 so that nothing
            // drawn later on this canvas takes the blink colour.
            canvas.forcedColor = int(m_crBlink);
            m_blinkElement.Draw(canvas);
            canvas.forcedColor = -1;
        }
        enter(15);
        if (m_bGripsPicked)
            FillGripSquare(painter, WorldToClient(m_ptPickedGrip.x, m_ptPickedGrip.y),
                           g_Opzioni.GripSizePixel, COLORREF(g_Opzioni.CadRGBVertT1));
        enter(16);
        if (m_bDeferredPerpendicular || m_bDeferredTangent) {
            // Where the deferred snap holds the first point.
            const QPoint at = WorldToClient(m_ptDeferredMarker.x, m_ptDeferredMarker.y);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(QColor(0, 0, 255), 0));
            painter.drawRect(QRect(at.x() - 8, at.y() - 8, 16, 16));
            painter.setPen(QPen(QColor(255, 0, 0), 0));
            painter.drawRect(QRect(at.x() - 4, at.y() - 4, 8, 8));
        }
        enter(17);
        if (m_bVertexSelectionActive)
            for (const auto& vertex : m_vertices)
                FillGripSquare(painter, WorldToClient(vertex->position.x, vertex->position.y),
                               g_Opzioni.GripSizePixel, COLORREF(g_Opzioni.CadRGBVertT1));
        enter(19);
        canvas.EndDraw();
        enter(20);
        // Last, so that the tips lie over every other figure; they are hidden during a drag, like
        // the cross-hair.
        if (pointer && g_nOverlaySwitch)
            for (const auto& tip : m_tips)
                tip->Draw(painter);
        enter(21);
    } catch (const std::exception& e) {
        // The painter belongs to the caller, so its state is restored on this path as well as at
        // the normal end.
        painter.restore();
        ReportException(FormatC("CViewCad::DisegnaElementiDinamici - ZonaCrash=%i", zone), &e);
        return;
    }
    painter.restore();
}

QRegion CViewCad::OverlayRegion() const
{
    const QRect client(0, 0, std::max(1, m_state.clientWidth), std::max(1, m_state.clientHeight));
    // With selected vertices or snap candidates the marks may lie anywhere, so the whole window is
    // returned and the rest need not be measured.
    if (m_bVertexSelectionActive || m_snaps.CountCandidates() > 0)
        return client;
    QRegion region;
    for (const auto& tip : m_tips) {
        const QFontMetrics metrics(tip->m_font);
        int width = 0;
        for (const QString& line : tip->m_lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        // Each line takes the font height plus a gap above and below: two lines at height 14 with
        // gap 1 make 32, and the rectangle adds 4 for the border.
        const int height = int(tip->m_lines.size()) * (metrics.height() + 2 * tip->m_nLineGap);
        region += QRect(tip->m_nLeft - 2, tip->m_nTop - 2, 2 * tip->m_nMargin + width + 4, height + 4);
    }
    const CViewTransform view = ShiftedView(m_state.view, QPoint(m_state.scrollX, m_state.scrollY));
    // A few pixels round each figure for pens, arrows and labels.
    auto addWorld = [&](const CDoubleRect& r) {
        if (r.IsNull() && r.left == 0 && r.right == 0)
            return;
        const RECT d = view.WorldRectToDevice(r);
        // World y and device y may run in opposite directions, so the corners are sorted before
        // the rectangle is built.
        region += QRect(QPoint(std::min(d.left, d.right), std::min(d.top, d.bottom)),
                        QPoint(std::max(d.left, d.right), std::max(d.top, d.bottom)))
                      .adjusted(-6, -6, 6, 6)
                      .intersected(client);
    };
    auto addElement = [&](const CElement& e) {
        if (e.GetKind() == 0)
            return;
        CDoubleRect r;
        const_cast<CElement&>(e).GetBoundingRect(r);
        addWorld(r);
    };
    if (m_ptCursor.x() >= 0) {
        const int x = m_ptCursor.x(), y = m_ptCursor.y();
        const double c = g_Opzioni.CosCursor, s = g_Opzioni.SinCursor;
        // An upright cross needs just two strips, 3 pixels wide, across the window. A rotated one
        // could pass anywhere, so it takes the whole window.
        if (std::fabs(s) < 1e-9 || std::fabs(c) < 1e-9) {
            region += QRect(0, y - 1, client.width(), 3);
            region += QRect(x - 1, 0, 3, client.height());
        } else {
            region += client;
        }
        // Reckons with the magnified box whether or not it is shown. With sizes 10 and 8 and
        // factor 3, e is 32 and the square 65 pixels wide.
        const int e = int(std::max(g_Opzioni.AperturSizePixel, g_Opzioni.PickBoxSizePixel) *
                          std::max(1, g_Opzioni.MagnifyFactor)) +
                      2;
        region += QRect(x - e, y - e, 2 * e + 1, 2 * e + 1);
    }
    if (m_bGripsPicked) {
        const QPoint at = WorldToClient(m_ptPickedGrip.x, m_ptPickedGrip.y);
        const int half = g_Opzioni.GripSizePixel + 1;
        region += QRect(at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1);
    }
    if (m_bDeferredPerpendicular || m_bDeferredTangent) {
        const QPoint at = WorldToClient(m_ptDeferredMarker.x, m_ptDeferredMarker.y);
        // The larger marker square reaches 8 pixels from the centre; 2 more cover its pen.
        region += QRect(at.x() - 10, at.y() - 10, 21, 21);
    }
    if (m_snapEngineFlags[0] || m_snapEngineFlags[2] || m_snapEngineFlags[4]) {
        const QPoint at = WorldToClient(m_ptBase.x, m_ptBase.y);
        region += QRect(at.x() - 20, at.y() - 100, 200, 120);
    }
    for (const CElement* e : {&m_trackingElement, &m_tempElements[0], &m_tempElements[1], &m_tempElements[3],
                              &m_tempElements[4], &MouseWindowBand(), &m_cmd.hoverElement, &m_blinkElement})
        addElement(*e);
    for (const auto& list : m_rubberBands)
        if (list == m_rubberBands[4]) {
            // The few thin pieces of the reference figure, each on its own.
            for (const CElement* e : *list)
                addElement(*e);
        } else if (!list->empty()) {
            // The lists change as the pointer moves, so their extents are worked out again before
            // they are read.
            list->RecalcExtents(false);
            addWorld(list->GetExtents(false));
        }
    // The tracking lines are not measured; if there are any, the whole window is repainted.
    if (!m_trackingLines->empty())
        return client;
    return region;
}

void CViewCad::UpdateOverlay()
{
    // Only what the overlay covered and covers now is painted again.
    const QRegion now = OverlayRegion();
    // The union with the previous region wipes figures from the place they have left; the new
    // region alone would leave them standing.
    viewport()->update(now.united(m_cmd.overlayRegion));
    m_cmd.overlayRegion = now;
}

void CViewCad::HighlightCandidate(int32_t id)
{
    CDDKCurves* curves = Curves();
    // A negative or unknown id, or a view without curves, gives null, and the highlight is then
    // cleared.
    const CElement* element = curves && id >= 0 ? curves->FindById(id) : nullptr;
    if (element) {
        m_blinkElement.Copy(*element);
        m_blinkElement.SetId(id);
    } else {
        m_blinkElement.Clear(true, false);
    }
    // Starts the blinking anew, so a newly chosen candidate does not begin in the middle of the
    // last one's cycle.
    m_nBlinkCounter = 0;
    m_crBlink = RGB(255, 0, 0);
    UpdateOverlay();
}

void CViewCad::RedrawCandidates()
{
    // repaint() paints before it returns, whereas update() waits for the event loop.
    viewport()->repaint();
}
