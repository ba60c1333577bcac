/*
 * Prints a layout into a raster image in separate steps, with no state kept between calls.
 * ComputeRasterPage turns the layout into a pixel size, a drawing-to-pixel transform, a clip and a
 * turn about the page's middle; CreatePrintDib gives a white image for that size, and
 * DrawRasterPage paints on it with the same page data. ReducePrintColours then converts the
 * finished image to the wanted colour mode. A null image stands for failure, so the caller has to
 * test the result before using it.
 */
#include "cad/RasterPrint.h"

#include "cad/PrintTiling.h"
#include "drawing/element/Element.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"

#include <QPainter>

#include <cmath>
#include <limits>

namespace {

enum : int { IDS_DIB_TEST_KO = 63898, IDS_DIB_LOWER_COLOURS = 63899, IDS_DIB_BLACK_WHITE = 63900 };

// The printing area in drawing units.
CDoubleRect PrintArea(const CPrintLayoutData& layout)
{
    const double halfWidth = PrintLayoutPaperToDrawing(layout, layout.areaWidth / 2);
    const double halfHeight = PrintLayoutPaperToDrawing(layout, layout.areaHeight / 2);
    // Drawing y grows upwards, so top is the larger value; RotatedBounds keeps to this by taking
    // the maximum for top and the minimum for bottom.
    return CDoubleRect(layout.centre.x - halfWidth, layout.centre.y + halfHeight, layout.centre.x + halfWidth,
                       layout.centre.y - halfHeight);
}

// The bounds of the rectangle turned by angle about the centre.
CDoubleRect RotatedBounds(const CDoubleRect& r, const CPointListPoint& centre, double angle)
{
    // The angle is in radians. A rectangle 4 wide and 2 high about (0,0), turned by a quarter
    // turn, sends its corner (2,1) to (-1,2); the bounds become 2 wide and 4 high.
    const double c = std::cos(angle), s = std::sin(angle);
    CDoubleRect bounds;
    bool first = true;
    for (const auto& [x, y] : {std::pair{r.left, r.bottom}, std::pair{r.right, r.bottom},
                               std::pair{r.right, r.top}, std::pair{r.left, r.top}}) {
        const double dx = x - centre.x, dy = y - centre.y;
        const double px = centre.x + dx * c - dy * s, py = centre.y + dx * s + dy * c;
        if (first) {
            // The first corner seeds all four sides, so the default values of the rectangle never
            // widen the bounds.
            bounds = CDoubleRect(px, py, px, py);
            first = false;
        }
        bounds.left = std::min(bounds.left, px);
        bounds.right = std::max(bounds.right, px);
        bounds.top = std::max(bounds.top, py);
        bounds.bottom = std::min(bounds.bottom, py);
    }
    return bounds;
}

} // namespace

CRasterPage ComputeRasterPage(const CPrintLayoutData& layout)
{
    CRasterPage page;
    page.rotated = std::fabs(layout.rotation) > 1e-7;
    int32_t w = 0, h = 0, mx = 0, my = 0;
    PrintPageSizeInPixels(layout, w, h, mx, my);
    // The margin counts on both sides: w = 1000 and mx = 50 give a width of 1100, with the area on
    // pixels 50 to 1050.
    page.width = w + 2 * mx;
    page.height = h + 2 * my;
    const CDoubleRect area = PrintArea(layout);
    RECT device{mx, my, mx + w, my + h};
    page.view.FitRect(device, area, false, 0);
    if (!layout.printFullDrawing && layout.clipToArea) {
        // The clip is taken from the unturned view, before the rotated case below fits the view
        // again around the pivot.
        const RECT r = page.view.WorldRectToDevice(area);
        page.clipped = true;
        // A QRect built from two points includes both of them, while right and bottom of a RECT
        // lie just outside; without the -1 the clip would be one pixel too large each way.
        page.clip = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }
    if (page.rotated) {
        const int dx = page.width / 2, dy = page.height / 2;
        // Puts the page's middle at pixel (0,0), as the canvas turns about the pivot: with a width
        // of 1100, 50 to 1050 becomes -500 to 500.
        device = RECT{device.left - dx, device.top - dy, device.right - dx, device.bottom - dy};
        page.view.FitRect(device, area, false, 0);
        page.pivotX = page.width / 2.0;
        page.pivotY = page.height / 2.0;
        page.angle = -layout.rotation;
        page.visible = RotatedBounds(area, layout.centre, layout.rotation);
    } else {
        page.visible = area;
    }
    page.visible.InflatePercent(5.0);
    return page;
}

QImage CreatePrintDib(int width, int height)
{
    constexpr qint64 kMaxBytes = std::numeric_limits<int32_t>::max();
    // Widening to 64 bits before multiplying keeps the product from overflowing. At 4 bytes a
    // pixel, 23170 x 23170 still fits and 23171 x 23171 is refused.
    if (width < 1 || height < 1 || qint64(width) * qint64(height) * 4 > kMaxBytes)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

std::vector<int> PrintDibFailureTexts(int colours)
{
    // Mode 0 is one bit per pixel already, so no hint is added to its warning.
    switch (colours) {
    case 0:
        return {IDS_DIB_TEST_KO};
    case 3:
        return {IDS_DIB_TEST_KO, IDS_DIB_LOWER_COLOURS};
    default:
        return {IDS_DIB_TEST_KO, IDS_DIB_BLACK_WHITE};
    }
}

QImage ReducePrintColours(const QImage& image, int colours, const CColorTable& palette)
{
    // Threshold conversions keep thin lines whole; dithering would break them into dots.
    const Qt::ImageConversionFlags flags = Qt::ThresholdDither | Qt::AvoidDither;
    switch (colours) {
    case 0:
        return image.convertToFormat(QImage::Format_Mono, flags | Qt::MonoOnly);
    case 1:
        return image.convertToFormat(QImage::Format_Grayscale8, flags);
    case 2: {
        QList<QRgb> table;
        for (int i = 0; i < 256; ++i) {
            // COLORREF and QRgb order their bytes differently, so the colour is taken apart and
            // rebuilt by component.
            const COLORREF c = palette.GetColor(i);
            table.append(qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
        return image.convertToFormat(QImage::Format_Indexed8, table, flags);
    }
    case 3:
        return image.convertToFormat(QImage::Format_RGB888, flags);
    default:
        return {};
    }
}

void DrawRasterPage(CCadDrawing& drawing, const CPrintLayoutData& layout, const CRasterPage& page,
                    const CRasterPageContent& content, QImage& image)
{
    QPainter painter(&image);
    // A painter can't start on a null image; nothing is drawn then.
    if (!painter.isActive())
        return;
    if (page.clipped)
        painter.setClipRect(page.clip);
    if (content.showRaster && drawing.HasRaster()) {
        // The background lies on its unturned place.
        CViewTransform unturned = page.view;
        // A rotated page's view is relative to the pivot. Dividing the pivot's pixels by the scale
        // gives them in the units of the offsets; the change is made on a copy, so the view for
        // the drawing stays as it is.
        if (page.rotated) {
            unturned.offsetX -= page.pivotX / unturned.scaleX;
            unturned.offsetY -= page.pivotY / unturned.scaleY;
        }
        drawing.DrawRaster(painter, unturned, drawing.m_nFadeLevel);
    }
    CDDKCurves* curves = drawing.GetCurves();
    if (!curves || !content.showCadObjects)
        return;
    // Reached only when the objects are shown, so a page with just the background leaves the
    // selection alone.
    curves->SelectAll(false, 0);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    // The canvas keeps pointers to the painter, the page and the drawing's tables; they must live
    // until the last draw call below.
    canvas.view = &page.view;
    canvas.visibleRect = &page.visible;
    canvas.paperOutput = 1;
    canvas.background = RGB(255, 255, 255);
    canvas.forcedColor = layout.forceBlack ? int(kPrintForcedBlack) : -1;
    canvas.rotated = page.rotated ? 1 : 0;
    canvas.rotationAngle = page.angle;
    canvas.rotationDx = page.pivotX;
    canvas.rotationDy = page.pivotY;
    canvas.colorTable = &drawing.m_colors;
    canvas.lineWeights = &drawing.m_lineWeights;
    if (!content.showLineweights)
        canvas.forcedWidth = 0;
    // Order decides what covers what: the further drawings lie below the drawing, the overlay on
    // top.
    if (content.further) {
        canvas.BeginDraw();
        content.further->Draw(canvas);
        canvas.EndDraw();
    }
    drawing.Draw(canvas);
    // Calling an empty std::function throws, hence the test before use.
    if (content.overlay && canvas.BeginDraw()) {
        content.overlay(canvas);
        canvas.EndDraw();
    }
}
