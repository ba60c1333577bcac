/*
 * Draws a symbol's content at a chosen pixel size on a painter, on an existing canvas or into a
 * bitmap, and adds it to a dash path. The size is divided by the larger side of the content's
 * extents to get a scale, and content without measurable extents is skipped. For pixels, a
 * temporary view puts the symbol's origin at the wanted point; the bitmap version goes through the
 * canvas version with a painter of its own. Canvas state changed on the way is put back or cleared
 * before the return.
 */
#include "core/ViewTransform.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/Symbol.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The larger of the content's width and height, 0 when it has none.
double ContentExtent(CDDKCurves* content)
{
    if (!content || content->empty())
        return 0.0;
    const CDoubleRect r = content->GetExtents(false);
    return std::max(std::abs(r.right - r.left), std::abs(r.top - r.bottom));
}

// Pixels per drawing unit, y up, the world origin at device (x, y).
CViewTransform OriginAt(int x, int y, double scale)
{
    // The offsets are the world point shown at device (0, 0). For x = 50, y = 40 and scale 2 they
    // are -25 and 20, so the origin lands at (0 + 25) * 2 = 50 and (0 - 20) * -2 = 40. The scale
    // must not be zero.
    CViewTransform view;
    view.scaleX = scale;
    view.scaleY = -scale;
    view.offsetX = -x / scale;
    view.offsetY = y / scale;
    return view;
}

void DrawContent(CDDKCurves* content, CDrawCanvas& canvas, double angle)
{
    if (std::abs(angle) > 1e-7)
        content->DrawRotated(canvas, angle);
    else
        content->Draw(canvas);
}

} // namespace

void CSymbol::Draw(QPainter* dc, int x, int y, int size, double angle, bool cross) const
{
    const double extent = ContentExtent(content.get());
    if (size != 0 && extent >= 1e-7) {
        // The view is a local that the canvas merely points to, so it has to outlive EndDraw.
        const CViewTransform view = OriginAt(x, y, size / extent);
        CDrawCanvas canvas;
        canvas.dc = dc;
        canvas.view = &view;
        canvas.BeginDraw();
        DrawContent(content.get(), canvas, angle);
        canvas.EndDraw();
    }
    // The red cross marks the insertion point even when the symbol has no content to draw.
    if (cross && dc) {
        dc->save();
        dc->setPen(QPen(QColor(255, 0, 0), 0));
        dc->drawLine(QPointF(x, y - 4), QPointF(x, y + 5));
        dc->drawLine(QPointF(x - 4, y), QPointF(x + 5, y));
        dc->restore();
    }
}

void CSymbol::DrawOnCanvas(CDrawCanvas& canvas, int x, int y, int size, double angle) const
{
    const double extent = ContentExtent(content.get());
    if (size == 0 || extent < 1e-7)
        return;
    const CViewTransform view = OriginAt(x, y, size / extent);
    const CViewTransform* savedView = canvas.view;
    const CDoubleRect* savedVisible = canvas.visibleRect;
    canvas.view = &view;
    // The visible rectangle is in the drawing's coordinates and would wrongly cull content that is
    // now in the symbol's own. Both pointers are put back below; the view is a local and must not
    // stay in the canvas.
    canvas.visibleRect = nullptr;
    DrawContent(content.get(), canvas, angle);
    canvas.view = savedView;
    canvas.visibleRect = savedVisible;
}

void CSymbol::AddToPath(CDashPath& path, double dx, double dy, double size, double angle) const
{
    const double extent = ContentExtent(content.get());
    // Sizes here are lengths along the path, and zero or negative ones add nothing.
    if (size < 1e-7 || extent < 1e-7)
        return;
    AddToPathScaled(path, dx, dy, size / extent, angle);
}

void CSymbol::AddToPathScaled(CDashPath& path, double dx, double dy, double scale, double angle) const
{
    if (!content)
        return;
    content->AddToPath(path, dx, dy, scale, std::cos(angle), std::sin(angle), 0.0, 0.0, 0);
}

QImage CSymbol::RenderToBitmap(CDrawCanvas& canvas, int size, double angle, int* bitmapSize, QPoint* centre,
                               COLORREF* keyColor, int* scaleFactor) const
{
    int factor = 1;
    // Large symbols are halved until they fit, and the factor tells the caller how much to
    // enlarge: 1800 becomes 450 with factor 4, in a bitmap 900 pixels wide.
    while (size > 500) {
        size /= 2;
        factor *= 2;
    }
    // Leaves size pixels on each side of the insertion point at the centre. The minimum of 1 keeps
    // the image valid for size 0.
    const int side = std::max(2 * size, 1);
    // The first colour the palette does not hold becomes transparent.
    const CColorTable* palette = canvas.Palette();
    COLORREF key = canvas.darkBackground ? RGB(0, 0, 1) : RGB(255, 255, 254);
    // The search starts next to black or white and moves one value at a time; the bound is the
    // number of 24-bit colours.
    for (int i = 0; i < 0x1000000 && palette->ContainsColor(key); ++i)
        key = canvas.darkBackground ? key + 1 : key - 1;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(ToQColor(key));
    {
        QPainter painter(&image);
        QPainter* savedDc = canvas.dc;
        const int savedDotted = canvas.forceDotted;
        // Has to be read before penStyle is cleared; the dotted look is then carried over through
        // forceDotted.
        const bool dotted = canvas.penStyle == PS_DOT;
        canvas.dc = &painter;
        canvas.penStyle = -1;
        canvas.penWidth = -1;
        canvas.penColor = CLR_NONE;
        if (dotted)
            canvas.forceDotted = 1;
        DrawOnCanvas(canvas, size, size, size, angle);
        canvas.dc = savedDc;
        canvas.forceDotted = savedDotted;
        // The record describes a pen selected on the bitmap's painter, so it is cleared for the
        // painter that is now back in place.
        canvas.penStyle = -1;
        canvas.penWidth = -1;
        canvas.penColor = CLR_NONE;
    }
    if (bitmapSize)
        *bitmapSize = side;
    if (centre)
        *centre = QPoint(size, size);
    if (keyColor)
        *keyColor = key;
    if (scaleFactor)
        *scaleFactor = factor;
    return image;
}
