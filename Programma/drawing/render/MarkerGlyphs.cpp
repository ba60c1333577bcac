/*
 * Draws snap and layer markers by replaying elements of a marker drawing through a small view of
 * its own, so a marker keeps its pixel size at any zoom. Both marker functions go through
 * DrawLayerGlyph, which picks elements by layer name. DrawSnapGlyph then adds its guides, whose
 * world coordinates go through the caller's view instead.
 */
#include "drawing/render/MarkerGlyphs.h"

#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <numbers>

namespace {

void DrawLayerGlyph(CDDKCurves& markers, QPainter* dc, const CViewTransform& view, double x, double y,
                    const std::string& layerName, int halfSize, COLORREF color, int width)
{
    const int dx = view.ToDeviceX(x), dy = view.ToDeviceY(y);
    CViewTransform glyph;
    // Marker elements are laid out about the origin from -5 to 5: with halfSize 10 the square is
    // 20 pixels wide, so one marker unit covers 2 pixels.
    glyph.FitRect(RECT{dx - halfSize, dy - halfSize, dx + halfSize, dy + halfSize}, CDoubleRect(-5, 5, 5, -5),
                  true, 0);
    CDrawCanvas canvas;
    canvas.dc = dc;
    canvas.view = &glyph;
    canvas.forcedColor = int(color);
    canvas.forcedWidth = width;
    canvas.BeginDraw();
    for (CElement* element : markers)
        if (element && !element->IsErased() && markers.GetLayerName(element->GetLayer()) == layerName)
            element->Draw(canvas);
    canvas.EndDraw();
}

QPointF Device(const CViewTransform& view, double x, double y)
{
    return QPointF(view.ToDeviceX(x), view.ToDeviceY(y));
}

} // namespace

void DrawMarkerLayer(CDDKCurves& markers, QPainter* dc, const CViewTransform& view, double x, double y,
                     const std::string& layerName, int halfSize, COLORREF color)
{
    DrawLayerGlyph(markers, dc, view, x, y, layerName, halfSize, color, 0);
}

void DrawSnapGlyph(CDDKCurves& markers, QPainter* dc, const CViewTransform& view,
                   const CSnapGlyphPoint& point, int halfSize, COLORREF color)
{
    DrawLayerGlyph(markers, dc, view, point.x, point.y, std::to_string(point.type), halfSize, color, 2);
    if ((point.type != 256 && point.type != 512 && point.type != 8192) || !dc)
        return;
    dc->save();
    QPen pen(QColor(255, 191, 127));
    // Cosmetic, so the painter's transform scales neither the line nor its dashes.
    pen.setCosmetic(true);
    pen.setWidth(0);
    pen.setStyle(Qt::CustomDashLine);
    pen.setDashPattern({1.0, 1.0});
    dc->setPen(pen);
    for (const CSnapGlyphGuide& guide : point.guides) {
        if (!guide.present)
            continue;
        if (guide.isArc)
            DrawGuideArc(dc, view, guide.x1, guide.y1, guide.x2, guide.y2, guide.cx, guide.cy);
        else
            dc->drawLine(Device(view, point.x, point.y), Device(view, guide.x1, guide.y1));
    }
    dc->restore();
}

void DrawGuideArc(QPainter* dc, const CViewTransform& view, double x1, double y1, double x2, double y2,
                  double cx, double cy)
{
    constexpr double twoPi = 2 * std::numbers::pi;
    double a1 = std::atan2(y1 - cy, x1 - cx), a2 = std::atan2(y2 - cy, x2 - cx);
    // Written as a negated range test so that a NaN angle, which fails every comparison, also
    // returns here.
    if (!(a1 > -100 && a1 < 100 && a2 > -100 && a2 < 100) || !dc)
        return;
    if (a1 < 0)
        a1 += twoPi;
    if (a2 < 0)
        a2 += twoPi;
    if (a1 > a2)
        std::swap(a1, a2);
    // Going the long way round means the arc crosses angle zero. With 10 and 350 degrees the gap
    // is 340, so 10 becomes 370 and the swap leaves 350 to 370.
    if (a2 - a1 > std::numbers::pi) {
        a1 += twoPi;
        std::swap(a1, a2);
    }
    const double r = std::hypot(x1 - cx, y1 - cy);
    QPolygonF points;
    for (double a = a1; a < a2; a += 0.01)
        points << Device(view, cx + r * std::cos(a), cy + r * std::sin(a));
    // The loop stops short of a2, so the exact end is added here.
    points << Device(view, cx + r * std::cos(a2), cy + r * std::sin(a2));
    dc->drawPolyline(points);
}
