// The solid and transparent fill of regions, their clip path and outline.
#include "drawing/element/Element.h"

#include "core/ProgramContext.h"
#include "core/ViewTransform.h"
#include "drawing/element/RegionGeometry.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/RegionPath.h"
#include "drawing/styles/ColorTable.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Both steps are in device pixels, so the grid and the tiles keep their size at every zoom.
constexpr int kGridStep = 30;
constexpr int kAlphaTile = 100;

// Half a pixel in drawing units: the chord tolerance of device paths.
double HalfPixel(const CDrawCanvas& canvas)
{
    // The scale is floored at 1e-12 so that a zero scale cannot divide by zero. At 4 pixels per
    // unit the result is 0.125 units; without a view one unit counts as one pixel.
    const double pixel = canvas.view ? 1.0 / std::max(std::fabs(canvas.view->scaleX), 1e-12) : 1.0;
    return pixel / 2;
}

QPolygonF DeviceRing(const CDrawCanvas& canvas, const std::vector<GkPoint>& ring)
{
    QPolygonF polygon;
    polygon.reserve(qsizetype(ring.size()));
    for (const GkPoint& p : ring)
        polygon << canvas.ToDevice(p.x, p.y);
    return polygon;
}

} // namespace

// Odd-even filling cuts the holes out: a point inside the outer ring and inside one hole lies in
// two rings and counts as outside, whichever way the rings run. Rings of fewer than three points
// enclose no area and are dropped.
QPainterPath RegionDevicePath(const CDrawCanvas& canvas, CElement& region)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const std::vector<GkPoint>& ring : RegionRings(region, HalfPixel(canvas)))
        if (ring.size() > 2)
            path.addPolygon(DeviceRing(canvas, ring));
    return path;
}

// A polyline does not join its ends, so a ring comes out closed when its last point repeats its
// first. The pen is whatever the canvas holds, so the caller selects it beforehand.
void DrawRegionOutline(CDrawCanvas& canvas, CElement& region)
{
    if (!canvas.dc)
        return;
    for (const std::vector<GkPoint>& ring : RegionRings(region, HalfPixel(canvas)))
        if (ring.size() > 1)
            canvas.dc->drawPolyline(DeviceRing(canvas, ring));
}

// The clip stays on the painter after the return, so callers put this between save and restore, as
// DrawRegionSolidFill and DrawRegionHatch do.
void CElement::SelectRegionClipPath(CDrawCanvas& canvas)
{
    if (!canvas.dc || !GetRegionData())
        return;
    // The painter's clip (the canvas rectangle set at BeginDraw) stays in
    // force: the region is intersected with it.
    const QPainterPath path = RegionDevicePath(canvas, *this);
    if (canvas.dc->hasClipping())
        canvas.dc->setClipPath(path, Qt::IntersectClip);
    else
        canvas.dc->setClipPath(path, Qt::ReplaceClip);
}

void CElement::DrawRegionFill(CDrawCanvas& canvas)
{
    CRegionData* data = GetRegionData();
    if (!canvas.drawFills || !data || !m_curve)
        return;
    CDoubleRect box;
    GetBoundingRect(box);
    double w = box.Width(), h = box.Height();
    if (canvas.view) {
        w = canvas.view->LengthToDeviceX(w);
        h = canvas.view->LengthToDeviceY(h);
    }
    // The product can be negative because device lengths may carry a sign, hence fabs. With
    // MinFillArea 16 a box of 3 by 5 pixels is left empty; a threshold of 0 or less lets every
    // size through.
    if (std::fabs(w * h) < double(std::max(0, ProgramContext().MinFillArea)))
        return;
    if (data->hatchStyle < 0)
        DrawRegionSolidFill(canvas, 0);
    else
        DrawRegionHatch(canvas);
}

// With status 0 the method sets the region's clip itself and takes it off again. With another
// status the caller must already have clipped, because what is painted below is a plain rectangle.
void CElement::DrawRegionSolidFill(CDrawCanvas& canvas, int status)
{
    CRegionData* data = GetRegionData();
    if (!data || data->transparency >= 100 || !canvas.dc)
        return;
    CDoubleRect box;
    GetBoundingRect(box);
    if (canvas.visibleRect) {
        CDoubleRect both;
        if (!both.Intersect(box, *canvas.visibleRect))
            return;
        box = both;
    }
    QRectF rect(canvas.ToDevice(box.left, box.top), canvas.ToDevice(box.right, box.bottom));
    // Drawing y runs up and device y down, so the corners can arrive swapped; the loops below need
    // left < right and top < bottom.
    rect = rect.normalized();
    QPainter& dc = *canvas.dc;
    if (status == 0) {
        dc.save();
        SelectRegionClipPath(canvas);
    }
    // A forced colour wins over the table, and the grey remains when there is neither. Fill colour
    // 0xFFFF takes the canvas's pen colour, so the element's pen has to be selected before the
    // fill.
    COLORREF color = RGB(128, 128, 128);
    if (canvas.forcedColor != -1)
        color = COLORREF(canvas.forcedColor);
    else if (canvas.colorTable)
        color = data->fillColor == 0xFFFF ? canvas.penColor : canvas.colorTable->GetColor(data->fillColor);
    const QColor fill = ToQColor(color);

    if (!canvas.colorTable || canvas.rubberBand || (m_flags & ELEMF_SECONDARY)) {
        // Rubber bands and secondary selections show the area as a grid of pen lines.
        dc.setPen(QPen(fill, 0));
        for (double x = rect.left(); x < rect.right(); x += kGridStep)
            dc.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
        for (double y = rect.top(); y < rect.bottom(); y += kGridStep)
            dc.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    } else if (IsSelected()) {
        // The selection veil: every other pixel in the half-intensity colour.
        const QColor half(fill.red() / 2, fill.green() / 2, fill.blue() / 2);
        dc.fillRect(rect, QBrush(half, Qt::Dense4Pattern));
    } else if (data->transparency == 0) {
        dc.fillRect(rect, fill);
    } else {
        QColor blended = fill;
        // Transparency is between 1 and 99 here; 40 gives an alpha of 60 * 255 / 100 = 153.
        blended.setAlpha((100 - data->transparency) * 255 / 100);
        // Tiles as on the screen the fill was designed for; one rectangle
        // would blend the same.
        for (double x = rect.left(); x < rect.right(); x += kAlphaTile)
            for (double y = rect.top(); y < rect.bottom(); y += kAlphaTile)
                dc.fillRect(QRectF(x, y, std::min<double>(kAlphaTile, rect.right() - x),
                                   std::min<double>(kAlphaTile, rect.bottom() - y)),
                            blended);
    }
    if (status == 0) {
        dc.restore();
        // restore() brought back the painter's earlier pen, so the canvas's record of the selected
        // pen no longer holds and is cleared.
        canvas.penColor = CLR_NONE;
        canvas.penStyle = -1;
    }
}

void CRegionData::Draw(CDrawCanvas& canvas, CElement& element)
{
    canvas.SetElementPen(element);
    element.DrawRegionFill(canvas);
    if (showOutline) {
        // The fill may have changed or cleared the pen, so it is selected again for the outline.
        canvas.SetElementPen(element);
        DrawRegionOutline(canvas, element);
    }
}
