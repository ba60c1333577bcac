/*
 * Supplies coordinate and painting helpers that keep no state of their own between calls. For the
 * grid, GridSpanOver reads the global options and turns a device rectangle into ranges of u and v,
 * and ToDevice takes points in those ranges back to pixels, so both need the same view. The other
 * helpers paint through the caller's painter or fill in the caller's canvas.
 */
#include "cad/gui/View2DPaint.h"

#include "cad/gui/CadMarkers.h"
#include "core/ColorRefQt.h"
#include "core/Opzioni.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/MarkerGlyphs.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numbers>

CViewTransform ShiftedView(const CViewTransform& view, QPoint origin)
{
    CViewTransform shifted = view;
    // Offsets are in world units and are subtracted before scaling, so the pixel shift is divided
    // by the scale: at scale 2, an origin of 100 adds 50, and what was at pixel 100 lands on 0.
    shifted.offsetX += origin.x() / view.scaleX;
    shifted.offsetY += origin.y() / view.scaleY;
    return shifted;
}

QSize PrimaryScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QPointF CGridSpan::ToDevice(const CViewTransform& view, double u, double v) const
{
    return QPointF((bx + u * c - v * s - view.offsetX) * view.scaleX,
                   (by + u * s + v * c - view.offsetY) * view.scaleY);
}

CGridSpan GridSpanOver(const CViewTransform& view, const QRect& device)
{
    CGridSpan span;
    const double quarter = std::numbers::pi / 2;
    double angle = std::fmod(g_Opzioni.GridAngle, quarter);
    // fmod keeps the sign of its input, so -30 degrees stays negative and becomes 60, which gives
    // the same square grid.
    if (angle < 0)
        angle += quarter;
    span.c = std::cos(angle);
    span.s = std::sin(angle);
    span.bx = g_Opzioni.GridOffsetX;
    span.by = g_Opzioni.GridOffsetY;
    // QRect's right and bottom name the last pixel inside, hence the + 1 to reach the outer edge.
    const CDoubleRect area =
        view.DeviceRectToWorld(RECT{device.left(), device.top(), device.right() + 1, device.bottom() + 1});
    span.umin = span.vmin = HUGE_VAL;
    span.umax = span.vmax = -HUGE_VAL;
    // u and v are linear in x and y, so their extremes over the rectangle lie at its corners.
    for (const auto& [x, y] : {std::pair{area.left, area.top},
                               {area.right, area.top},
                               {area.left, area.bottom},
                               {area.right, area.bottom}}) {
        const double dx = x - span.bx, dy = y - span.by;
        // The inverse of the rotation in ToDevice; the two must change together.
        const double u = dx * span.c + dy * span.s, v = -dx * span.s + dy * span.c;
        span.umin = std::min(span.umin, u);
        span.umax = std::max(span.umax, u);
        span.vmin = std::min(span.vmin, v);
        span.vmax = std::max(span.vmax, v);
    }
    return span;
}

void FillGripSquare(QPainter& painter, QPoint at, int half, COLORREF colour)
{
    painter.fillRect(QRect(at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1), ToQColor(colour));
}

void DrawOriginMarker(QPainter& painter, const CViewTransform& view)
{
    if (CDDKCurves* markers = GetCadMarkerDrawing())
        DrawMarkerLayer(*markers, &painter, view, 0.0, 0.0, "ORIGINE", 80, RGB(128, 128, 128));
}

void PrepareOverlayCanvas(CDrawCanvas& canvas, QPainter& painter, const CViewTransform& view,
                          COLORREF background, CCadDrawing* drawing)
{
    canvas.dc = &painter;
    // The canvas keeps only addresses, so painter, view and drawing must outlive its use.
    canvas.view = &view;
    canvas.background = background;
    canvas.rubberBand = 1;
    if (!drawing)
        return;
    canvas.colorTable = &drawing->m_colors;
    canvas.lineWeights = &drawing->m_lineWeights;
    canvas.symbols = &drawing->m_symbols;
    if (CDDKCurves* curves = drawing->GetCurves()) {
        canvas.lineTypes = curves->GetLineTypeTable();
        canvas.hatchStyles = curves->GetHatchStyles();
        canvas.unitFactor = curves->unitFactor;
        canvas.unitScale = curves->scale;
    }
}
