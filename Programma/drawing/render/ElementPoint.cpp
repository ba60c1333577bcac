/*
 * Draws point elements as a symbol or, failing that, a small cross. DrawPointMarker works in
 * device pixels directly on the canvas, while DrawPointSymbol builds pieces in drawing units,
 * keeps them in m_dashCache and draws from there. Symbols and crosses leave their size in drawing
 * units in the point's drawnSize.
 */
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/ShapePayloads.h"
#include "drawing/render/CadDisplayOptions.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/Symbol.h"
#include "kernel/GeomKernel.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

// The position is the centre of the point's arc curve. On false x and y stay unset, so callers
// must test the result before reading them.
bool PointPosition(CElement& element, double* x, double* y)
{
    GkCurve* curve = element.GetCurve(1);
    GkPoint c;
    if (!curve || !gk_arc_get_data(curve, &c, nullptr, nullptr, nullptr, nullptr))
        return false;
    *x = c.x;
    *y = c.y;
    return true;
}

// Without a view one pixel counts as one drawing unit.
double DeviceToLength(const CDrawCanvas& canvas, int pixels)
{
    return canvas.view ? canvas.view->DeviceToLengthX(pixels) : pixels;
}

// The symbol a point shows, or null when it shows none or the name is in
// neither library; a missing symbol is drawn as the marker without
// forgetting the name, so drawing leaves the drawing as it was.
const CSymbol* PointSymbol(const CDrawCanvas& canvas, const CPointData& point)
{
    if (!point.symbolMode || point.symbolName.empty())
        return nullptr;
    return canvas.GetSymbol(point.symbolName);
}

// Symbol size in pixels: its size in drawing units, or on screen a
// percentage of the device's width plus height.
int SymbolPixels(const CDrawCanvas& canvas, const CPointData& point)
{
    // The percentage needs a visible rectangle and a device to measure; if either is missing, the
    // size is read as a length even when sizeInUnits is off.
    if (point.sizeInUnits || !canvas.visibleRect || !canvas.dc || !canvas.dc->device())
        return canvas.view ? canvas.view->LengthToDeviceX(point.size) : int(point.size);
    const QPaintDevice* device = canvas.dc->device();
    // The factor 0.005 makes size a percentage of the mean of width and height: size 5 on a 1000
    // by 600 device gives 1600 * 5 * 0.005 = 40 pixels.
    return int(std::lround((device->width() + device->height()) * point.size * 0.005));
}

} // namespace

void CElement::DrawPointMarker(CDrawCanvas& canvas)
{
    CPointData* point = GetPointData();
    double x, y;
    if (!point || !PointPosition(*this, &x, &y))
        return;
    const QPointF d = canvas.ToDevice(x, y);
    if (const CSymbol* symbol = PointSymbol(canvas, *point)) {
        const int pixels = SymbolPixels(canvas, *point);
        const int savedWidth = canvas.forcedWidth;
        // The pen width stands in as the forced width just while the symbol draws. It has to be
        // put back, since the dot branch below reads forcedWidth for later points on the same
        // canvas.
        canvas.forcedWidth = canvas.penWidth;
        symbol->DrawOnCanvas(canvas, int(d.x()), int(d.y()), pixels, point->angle);
        canvas.forcedWidth = savedWidth;
        point->drawnSize = point->sizeInUnits ? point->size : DeviceToLength(canvas, pixels);
        return;
    }
    if (canvas.blockContent && canvas.forcedWidth >= 1) {
        // A dot of the forced width in the forced colour.
        const int savedWidth = canvas.forcedWidth;
        const QColor color = ToQColor(COLORREF(canvas.forcedColor));
        if (canvas.dc) {
            // The painter's pen and brush are set directly here, so save and restore keep the
            // dot's colours from reaching whatever is drawn next.
            canvas.dc->save();
            canvas.dc->setPen(QPen(color, 0));
            canvas.dc->setBrush(color);
            const double r = savedWidth / 2.0;
            canvas.dc->drawEllipse(d, r, r);
            canvas.dc->restore();
        }
        canvas.forcedWidth = savedWidth;
        return;
    }
    const int c = CadDisplayOptions().pointCrossHalfSize;
    // The far end of each arm goes one pixel further than the near end: with a half size of 3 and
    // the point at 100, the line runs from 97 to 104.
    canvas.MoveTo(QPointF(d.x() - c, d.y()));
    canvas.LineTo(QPointF(d.x() + c + 1, d.y()));
    canvas.MoveTo(QPointF(d.x(), d.y() - c));
    canvas.LineTo(QPointF(d.x(), d.y() + c + 1));
    point->drawnSize = DeviceToLength(canvas, 2);
}

void CElement::DrawPointSymbol(CDrawCanvas& canvas)
{
    CPointData* point = GetPointData();
    double x, y;
    if (!point || !PointPosition(*this, &x, &y))
        return;
    // The pieces are built just when there is no cache, so sizes taken from pixels keep the view
    // scale of that first draw. A change to the symbol, size, angle or position shows here once
    // m_dashCache has been reset.
    if (!m_dashCache) {
        m_dashCache = std::make_unique<CDashPath>();
        if (const CSymbol* symbol = PointSymbol(canvas, *point)) {
            const int pixels = SymbolPixels(canvas, *point);
            const double size = point->sizeInUnits ? point->size : DeviceToLength(canvas, pixels);
            symbol->AddToPath(*m_dashCache, x, y, size, point->angle);
            point->drawnSize = size;
        } else {
            // The arms are 3 pixels back and 4 forward, turned into drawing units because the path
            // is stored in them: at 10 pixels to the unit, 0.3 and 0.4.
            const double a = DeviceToLength(canvas, 3), b = DeviceToLength(canvas, 4);
            m_dashCache->AddLine(x - a, y, x + b, y, m_colorIndex, 0);
            m_dashCache->AddLine(x, y - a, x, y + b, m_colorIndex, 0);
            point->drawnSize = DeviceToLength(canvas, 2);
        }
    }
    m_dashCache->Draw(canvas, *this);
}
