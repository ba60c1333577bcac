// Drawing rich-text frames (kind 15): the document is rendered once per page
// size into a picture that is replayed into the frame.
#include "core/Transform2D.h"
#include "core/ViewTransform.h"
#include "drawing/annotation/RtfReader.h"
#include "drawing/element/Element.h"
#include "drawing/element/RichTextFrame.h"
#include "drawing/render/DrawCanvas.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace {

// Millimetres on paper of a drawing length.
double LengthToPaperMm(const CDrawCanvas& canvas, double length)
{
    // The inverse of the unit factor used for hatch patterns: with unitFactor 1000 and unitScale
    // 100 a length of 5 is 50 mm. A unit scale of 0 leaves the length as it is.
    return canvas.unitScale != 0.0 ? length * canvas.unitFactor / canvas.unitScale : length;
}

// Draws the frame polyline with the element's pen.
void DrawFrameCurve(CDrawCanvas& canvas, CElement& element)
{
    CPointList points;
    if (!element.GetVertices(points, element.GetCurve(1)) || points.empty())
        return;
    canvas.SetElementPen(element);
    canvas.MoveTo(canvas.ToDevice(points[0]->x, points[0]->y));
    for (size_t i = 1; i < points.size(); ++i)
        canvas.LineTo(canvas.ToDevice(points[i]->x, points[i]->y));
}

} // namespace

// Makes sure data->picture fits the frame's current page size and returns whether there is a
// picture to replay. The whole millimetres of the page are the cache key, so a resize that stays
// within the same millimetre keeps the old picture.
bool CElement::RenderRichTextMetafile(CDrawCanvas& canvas)
{
    CRichTextData* data = GetRichTextData();
    if (!data)
        return false;
    // A text scale above 1 makes the page smaller, and replaying it into the full frame enlarges
    // the text: a frame 200 mm wide at scale 2 is laid out on a 100 mm page.
    const double scale = data->textScale != 0.0 ? data->textScale : 1.0;
    const int a = int(LengthToPaperMm(canvas, data->width / scale));
    const int b = int(LengthToPaperMm(canvas, data->height / scale));
    if (data->hasPicture && a == data->cachedWidth && b == data->cachedHeight)
        return true;
    // The old picture is dropped before the empty-document test, so a document that has been
    // emptied does not go on showing its former text.
    data->picture = QPicture();
    data->hasPicture = false;
    if (data->document.empty())
        return false;
    data->cachedWidth = a;
    data->cachedHeight = b;

    QTextDocument document;
    LoadRichTextDocument(data->document, document);
    document.setDocumentMargin(0);
    QPicture picture;
    // The layout has to measure fonts at the picture's resolution, the same one the page size is
    // computed from below; otherwise the lines would break at the wrong width.
    document.documentLayout()->setPaintDevice(&picture);
    // The page in the picture's own units, from its resolution.
    data->pageWidth = std::abs(a) * picture.logicalDpiX() / 25.4;
    // At 96 dpi a page of 100 mm is about 378 units. The absolute value lets frames of negative
    // width or height be laid out too.
    data->pageHeight = std::abs(b) * picture.logicalDpiY() / 25.4;
    document.setTextWidth(data->pageWidth);
    QPainter painter(&picture);
    document.drawContents(&painter, QRectF(0, 0, data->pageWidth, data->pageHeight));
    // The recording must be finished before the picture is copied.
    painter.end();
    data->picture = picture;
    data->hasPicture = true;
    return true;
}

bool CElement::DrawRichTextFrame(CDrawCanvas& canvas)
{
    CRichTextData* data = GetRichTextData();
    if (!data || !canvas.dc)
        return false;
    // Half sizes in pixels: the rectangle is built around (0, 0), and data->position is the centre
    // of the frame.
    const int bx =
        canvas.view ? std::abs(canvas.view->LengthToDeviceX(data->width / 2)) : int(data->width / 2);
    const int by =
        canvas.view ? std::abs(canvas.view->LengthToDeviceY(data->height / 2)) : int(data->height / 2);
    QRect rect(QPoint(-bx, -by), QPoint(bx, by));
    const bool plain = std::fabs(data->angle) < 1e-7 && data->transform.IsIdentity();
    if (plain) {
        rect.translate(canvas.ToDevice(data->position.x, data->position.y).toPoint());
    } else {
        // For a turned frame the rectangle stays around the origin and the painter's transform
        // carries it to the position, so all drawing up to ApplyWorldTransform uses frame
        // coordinates.
        CTransform2D t;
        t.RotateAboutOrigin(data->angle);
        t.Concatenate(data->transform);
        canvas.SetImageTransform(data->position.x, data->position.y, t);
    }
    // A QRect made from two corner points includes both and is one pixel wider than 2 * bx, so the
    // sizes are taken from bx and by.
    if (data->opaque)
        canvas.dc->fillRect(QRect(rect.left(), rect.top(), 2 * bx, 2 * by), Qt::white);

    bool textDrawn = false;
    // A frame of at most 5 pixels both ways gets no text, only its outline.
    if (2 * bx > 5 || 2 * by > 5) {
        RenderRichTextMetafile(canvas);
        // The margin is a percentage of the frame's size on each side: 5 on a width of 200 leaves
        // 10 pixels left and right, so the inner width is 180.
        const int mx = int(2 * bx * data->margin / 100), my = int(2 * by * data->margin / 100);
        const QRect inner(rect.left() + mx, rect.top() + my, 2 * bx - 2 * mx, 2 * by - 2 * my);
        if (data->hasPicture && data->pageWidth > 0 && data->pageHeight > 0 && inner.width() > 0 &&
            inner.height() > 0) {
            canvas.dc->save();
            canvas.dc->setClipRect(inner, Qt::IntersectClip);
            canvas.dc->translate(inner.topLeft());
            // The page is stretched to the inner rectangle separately in x and y, which also takes
            // up the rounding of its size to whole millimetres.
            canvas.dc->scale(inner.width() / data->pageWidth, inner.height() / data->pageHeight);
            canvas.dc->drawPicture(0, 0, data->picture);
            canvas.dc->restore();
        }
        textDrawn = true;
    }
    if (IsSelected())
        HighlightRect(canvas, rect.left(), rect.top(), rect.left() + 2 * bx, rect.top() + 2 * by, -1);
    // Goes back to the normal transform before the outline, whose points already come from
    // ToDevice in page pixels.
    if (!plain)
        canvas.ApplyWorldTransform();
    if (!textDrawn || IsSelected())
        DrawFrameCurve(canvas, *this);
    return true;
}

void CElement::HighlightRect(CDrawCanvas& canvas, double left, double top, double right, double bottom,
                             int32_t color)
{
    if (!canvas.dc)
        return;
    // The low byte of the colour is red. 0xFF8040 gives the halves 0x20, 0x40 and 0x7F for red,
    // green and blue.
    const QColor back =
        color < 0 ? QColor(0x60, 0x60, 0x60)
                  : QColor((color & 0xFF) / 2, ((color >> 8) & 0xFF) / 2, ((color >> 16) & 0xFF) / 2);
    QImage pattern(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern.setPixel(x, y, ((x + y) % 2) ? QColor(Qt::white).rgb() : back.rgb());
    canvas.dc->save();
    // With exclusive or, the white pixels of the checkerboard invert what is below and the others
    // change it by the half colour, so the content stays visible. Drawing the same rectangle a
    // second time would take the highlight off again.
    canvas.dc->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    canvas.dc->fillRect(QRectF(QPointF(left, top), QPointF(right, bottom)), QBrush(pattern));
    canvas.dc->restore();
}
