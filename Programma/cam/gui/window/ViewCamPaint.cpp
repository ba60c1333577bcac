// Painting the CAM view: the drawing, its toolpaths and bridges are
// rendered into a back buffer larger than the window; each paint copies the
// visible part and draws the cross-hair over it.
#include "cam/gui/window/ViewCam.h"

#include "cad/gui/CadMarkers.h"
#include "cam/records/Bridge.h"
#include "core/ColorRefQt.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/MarkerGlyphs.h"
#include "ui/InfoBox.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace {

enum : int { IDS_EMPTY_PROJECT_HINT = 64236 };

CViewTransform Shifted(const CViewTransform& view, QPoint origin)
{
    CViewTransform shifted = view;
    shifted.offsetX += origin.x() / view.scaleX;
    shifted.offsetY += origin.y() / view.scaleY;
    return shifted;
}

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QPointF ToDevice(const CViewTransform& view, double x, double y)
{
    return QPointF((x - view.offsetX) * view.scaleX, (y - view.offsetY) * view.scaleY);
}

} // namespace

void CViewCam::PaintWindow(QPainter& window)
{
    Guarded("CViewCam::OnPaint", [&] {
        CCamDrawing* drawing = GetDrawing();
        m_crBackground = drawing && !drawing->m_strRasterFile.empty() && m_bShowRaster
                             ? RGB(255, 255, 255)
                             : COLORREF(g_Opzioni.CamBGColor) & 0xFFFFFF;
        const QSize client(std::max(1, m_state.clientWidth), std::max(1, m_state.clientHeight));
        // One and a half screens when memory allows, never less than the
        // window; without a buffer the view paints directly.
        if (m_backBuffer.isNull() && m_bInitialised) {
            const QSize screen = ScreenSize().expandedTo(client);
            for (double factor = 1.5; m_backBuffer.isNull(); factor *= 0.75) {
                const QSize size = (QSizeF(screen) * factor).toSize().expandedTo(client);
                m_backBuffer = QImage(size, QImage::Format_RGB32);
                if (size == client)
                    break;
            }
            m_rcBuffer = QRect(QPoint(0, 0), m_backBuffer.size());
            m_bBufferValid = 0;
        }
        const QRect visible(QPoint(m_state.scrollX, m_state.scrollY), client);
        if (m_backBuffer.isNull()) {
            window.fillRect(QRect(QPoint(), client), ToQColor(m_crBackground));
            DrawDrawing(window, visible.topLeft());
            DisegnaElementiDinamici(window);
            return;
        }
        if (PaintFastScroll(window, visible))
            return;
        m_bPreviewShown = 0;
        m_ptLastPaintScroll = visible.topLeft();
        if (!m_rcBuffer.contains(visible)) {
            m_bBufferValid = 0;
            m_rcBuffer.moveCenter(visible.center());
        }
        if (!m_bBufferValid)
            RenderBackBuffer();
        window.drawImage(QPoint(0, 0), m_backBuffer, QRect(visible.topLeft() - m_rcBuffer.topLeft(), client));
        DisegnaElementiDinamici(window);
        ++m_nPaintCount;
    });
}

bool CViewCam::PaintFastScroll(QPainter& window, const QRect& visible)
{
    // Only while a scroll burst runs over a drawing slow to render, and only
    // when the buffer would have to be rendered again.
    const bool stale = !m_bBufferValid || !m_rcBuffer.contains(visible);
    if (!m_bFastScroll || !m_bAutoRefresh || !m_bRefreshDue || !stale || m_nLastRenderMs <= 100 ||
        m_nPaintCount == 0)
        return false;
    const QPoint step = visible.topLeft() - m_ptLastPaintScroll;
    if (std::abs(step.x()) >= 0.6 * visible.width() || std::abs(step.y()) >= 0.6 * visible.height())
        return false;
    // The last picture where it now lies; the strips it uncovered in the
    // background colour. The timer's refresh renders the drawing again.
    window.fillRect(QRect(QPoint(), visible.size()), ToQColor(m_crBackground));
    window.drawImage(m_ptLastPaintScroll - visible.topLeft(), m_backBuffer,
                     QRect(m_ptLastPaintScroll - m_rcBuffer.topLeft(), visible.size()));
    m_ptLastPaintScroll = visible.topLeft();
    m_bPreviewShown = 1;
    return true;
}

void CViewCam::RenderBackBuffer()
{
    m_backBuffer.fill(ToQColor(m_crBackground));
    QPainter painter(&m_backBuffer);
    const int64_t start = NowMs();
    DrawDrawing(painter, m_rcBuffer.topLeft());
    m_nLastRenderMs = NowMs() - start;
    m_bBufferValid = 1;
    m_zoom.overallFactor = 1.0;
}

void CViewCam::DrawDrawing(QPainter& painter, QPoint origin)
{
    m_state.page.mirrorX = 0;
    m_state.UpdateScrollSteps(false);
    m_state.UpdateViewTransform();
    const CViewTransform view = Shifted(m_state.view, origin);
    const QRect device(0, 0, painter.device()->width(), painter.device()->height());
    DrawDDK_Video(painter, view, device);
}

void CViewCam::DrawDDK_Video(QPainter& painter, const CViewTransform& view, const QRect& device)
{
    Guarded("CViewCam::DrawDDK_Video", [&] {
        CCamDrawing* drawing = GetDrawing();
        m_canvas.paperOutput = m_canvas.paperOutput2 = 0;
        m_canvas.background = m_crBackground;
        m_canvas.UpdateContrastColors();
        if (drawing && drawing->HasRaster() && m_bShowRaster)
            drawing->DrawRaster(painter, view, drawing->m_nFadeLevel);
        DrawGrid(painter, view, device);
        if (m_bShowOrigin)
            if (CDDKCurves* markers = GetCadMarkerDrawing())
                DrawMarkerLayer(*markers, &painter, view, 0.0, 0.0, "ORIGINE", 80, RGB(128, 128, 128));
        if (!drawing || !drawing->GetCurves())
            return;
        const CDoubleRect visible = view.DeviceRectToWorld(RECT{0, 0, device.width(), device.height()});
        m_canvas.dc = &painter;
        m_canvas.view = &view;
        m_canvas.visibleRect = &visible;
        m_toolpathDisplay.selected = SelectedTreeIndex();
        drawing->Draw(m_canvas);
        if (!drawing->m_toolpaths.empty() && m_canvas.BeginDraw()) {
            // A toolpath just made, handed over or read holds no geometry yet.
            drawing->RecomputeToolpaths(0);
            drawing->m_toolpaths.DrawAll(m_canvas, m_toolpathDisplay, drawing->GetCurves());
            m_canvas.EndDraw();
        }
        m_canvas.dc = nullptr;
        m_canvas.view = nullptr;
        m_canvas.visibleRect = nullptr;
        if (m_bShowBridges)
            DrawBridges(painter, view);
        DrawEmptyHint(painter, view);
    });
}

void CViewCam::DrawGrid(QPainter& painter, const CViewTransform& view, const QRect& device)
{
    const double gx = g_Opzioni.GridSizeX, gy = g_Opzioni.GridSizeY;
    if (!m_bShowGrid || m_canvas.IsPaper() || !(gx > 0) || !(gy > 0) ||
        std::min(gx, gy) * std::fabs(view.scaleX) <= 10)
        return;
    const double quarter = std::numbers::pi / 2;
    double angle = std::fmod(g_Opzioni.GridAngle, quarter);
    if (angle < 0)
        angle += quarter;
    const double c = std::cos(angle), s = std::sin(angle);
    const double bx = g_Opzioni.GridOffsetX, by = g_Opzioni.GridOffsetY;
    const CDoubleRect area =
        view.DeviceRectToWorld(RECT{device.left(), device.top(), device.right() + 1, device.bottom() + 1});
    double umin = HUGE_VAL, umax = -HUGE_VAL, vmin = HUGE_VAL, vmax = -HUGE_VAL;
    for (const auto& [x, y] : {std::pair{area.left, area.top},
                               {area.right, area.top},
                               {area.left, area.bottom},
                               {area.right, area.bottom}}) {
        const double u = (x - bx) * c + (y - by) * s, v = -(x - bx) * s + (y - by) * c;
        umin = std::min(umin, u);
        umax = std::max(umax, u);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    painter.save();
    painter.setClipRect(device.adjusted(1, 1, 0, 0));
    painter.setPen(QPen(ToQColor(m_canvas.foreground), 0));
    // A small cross at every node.
    for (double i = std::ceil(umin / gx); i * gx <= umax; ++i)
        for (double j = std::ceil(vmin / gy); j * gy <= vmax; ++j) {
            const double u = i * gx, v = j * gy;
            const QPoint p = ToDevice(view, bx + u * c - v * s, by + u * s + v * c).toPoint();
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
    if (drawing->GetCurves()->CountValid() >= 3)
        return;
    CDoubleRect stock;
    double x = 0, y = 0;
    if (drawing->GetElement1Extents(stock)) {
        x = stock.left;
        y = stock.bottom;
    }
    const QPointF at = ToDevice(view, x + drawing->m_dStockWidth / 2, y + drawing->m_dStockDepth / 2);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    painter.save();
    painter.setFont(font);
    painter.setPen(ToQColor(m_canvas.foreground));
    const QString text = QString::fromStdString(LoadString(IDS_EMPTY_PROJECT_HINT));
    const double width = painter.fontMetrics().horizontalAdvance(text);
    painter.drawText(QPointF(at.x() - width / 2, at.y()), text);
    painter.restore();
}

void CViewCam::PrepareDynamicCanvas(CDrawCanvas& canvas, QPainter& painter, const CViewTransform& view)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.background = m_crBackground;
    canvas.rubberBand = 1;
    canvas.colorTable = &drawing->m_colors;
    canvas.lineWeights = &drawing->m_lineWeights;
    canvas.symbols = &drawing->m_symbols;
    canvas.lineTypes = curves->GetLineTypeTable();
    canvas.hatchStyles = curves->GetHatchStyles();
    canvas.unitFactor = curves->unitFactor;
    canvas.unitScale = curves->scale;
}

void CViewCam::DisegnaElementiDinamici(QPainter& painter)
{
    CCamDrawing* drawing = GetDrawing();
    CDDKCurves* curves = Curves();
    const CViewTransform view = Shifted(m_state.view, QPoint(m_state.scrollX, m_state.scrollY));
    // The blinking highlight shows wherever the pointer is.
    if (drawing && curves && m_highlight.GetKind() != 0) {
        CDrawCanvas canvas;
        PrepareDynamicCanvas(canvas, painter, view);
        canvas.forcedColor = int(m_crBlink);
        painter.save();
        canvas.BeginDraw();
        m_highlight.Draw(canvas);
        canvas.EndDraw();
        painter.restore();
    }
    if (m_ptCursor.x() < 0 || m_ptCursor.y() < 0)
        return;
    // The dragged copy or pasted elements, the rubber band, the polygon,
    // the hovered element and the dynamic zoom's box.
    if (drawing && curves) {
        CDrawCanvas canvas;
        PrepareDynamicCanvas(canvas, painter, view);
        painter.save();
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
                canvas.forcedColor = int(canvas.highlightColor);
                m_hoverElement.Draw(canvas);
                canvas.forcedColor = -1;
            }
        }
        if (m_cmd.zoomBox.GetKind() != 0)
            m_cmd.zoomBox.Draw(canvas);
        if (m_nCommand != 0 && m_snap.m_bSmartPolarSnap)
            m_cmd.osnap.DrawMarkers(canvas);
        canvas.EndDraw();
        painter.restore();
    }
    if (m_bVertexSelectionActive) {
        const int half = g_Opzioni.GripSizePixelT4;
        for (const auto& vertex : m_vertexSelection) {
            const QPoint at = WorldToClient(vertex->position.x, vertex->position.y);
            painter.fillRect(QRect(at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1),
                             ToQColor(COLORREF(g_Opzioni.CadRGBVertT4)));
        }
    }
    if (m_cmd.hoverSnap) {
        const QPoint at = WorldToClient(m_cmd.hoverSnapPoint.x, m_cmd.hoverSnapPoint.y);
        const int half = g_Opzioni.GripSizePixel;
        painter.fillRect(QRect(at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1),
                         ToQColor(COLORREF(g_Opzioni.CadRGBVertHover)));
    }
    DrawSelectionRect(painter);
    if (g_nOverlaySwitch) {
        DrawEditingHints(painter);
        if (m_hoverLabel)
            m_hoverLabel->Draw(painter);
    }
    DrawCursorXor(painter, m_ptCursor);
}

void CViewCam::DrawSelectionRect(QPainter& painter)
{
    if (m_nRectStep != 2 || m_ptRectStart.x() < 0)
        return;
    // Right to left crossing (red), left to right window (blue).
    const bool crossing = m_ptCursor.x() <= m_ptRectStart.x();
    const QColor fill = crossing ? QColor(255, 0, 0, 38) : QColor(0, 0, 255, 38);
    painter.save();
    painter.setPen(
        QPen(crossing ? QColor(255, 0, 0) : QColor(0, 0, 255), 0, crossing ? Qt::DashLine : Qt::SolidLine));
    painter.setBrush(fill);
    painter.drawRect(QRect(m_ptRectStart, m_ptCursor).normalized());
    painter.restore();
}

void CViewCam::DrawCursorXor(QPainter& painter, QPoint at)
{
    if (!g_nOverlaySwitch || !m_bCursorSet || m_nPaintCount < 2)
        return;
    const double length = g_Opzioni.LenLineeCursor;
    const int box = g_Opzioni.PickBoxSizePixel;
    const double c = g_Opzioni.CosCursor, s = g_Opzioni.SinCursor;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(QColor(255, 255, 255), 0));
    painter.drawLine(QPointF(at.x() - length * c, at.y() + length * s),
                     QPointF(at.x() + length * c, at.y() - length * s));
    painter.drawLine(QPointF(at.x() - length * s, at.y() - length * c),
                     QPointF(at.x() + length * s, at.y() + length * c));
    const QPoint diamond[5] = {{at.x(), at.y() - box},
                               {at.x() + box, at.y()},
                               {at.x(), at.y() + box},
                               {at.x() - box, at.y()},
                               {at.x(), at.y() - box}};
    painter.drawPolyline(diamond, 5);
    painter.restore();
}
