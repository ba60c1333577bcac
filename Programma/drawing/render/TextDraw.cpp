// Drawing texts (kinds 13 and 26) through the canvas, and the pixel hit test
// of every text kind.
#include "core/ViewTransform.h"
#include "drawing/annotation/TextLayout.h"
#include "drawing/element/Element.h"
#include "drawing/element/ElementPayloads.h"
#include "drawing/element/TextPayload.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/render/TextRaster.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The common form that a text element and an attribute are both reduced to before drawing. The
// style is borrowed from the element, so a block must not outlive the data it was filled from.
struct DrawBlock {
    std::string text;
    CPointListPoint origin;
    double angle = 0.0;
    double width = 0.0;
    int alignment = 0;
    const CTextStyle* style = nullptr;
};

// Gives the baseline start that brings the aligned point of the text to (0, 0). Y grows downward
// here, so top alignment moves the baseline down by the ascent and bottom alignment moves it up by
// the descent. An advance of 40, centred, starts at x = -20.
QPointF AlignedStart(const QFontMetricsF& metrics, const QString& text, TextAlign align)
{
    double x = 0.0, y = 0.0;
    const double advance = metrics.horizontalAdvance(text);
    if (align.h == TextHAlign::Centre)
        x = -advance / 2;
    else if (align.h == TextHAlign::Right)
        x = -advance;
    if (align.v == TextVAlign::Top)
        y = metrics.ascent();
    else if (align.v == TextVAlign::Bottom)
        y = -metrics.descent();
    return {x, y};
}

// Writes the text at (0, 0) of the current transform; each underline switch
// toggles underlining of what follows it.
void TextOutUnderlined(CDrawCanvas& canvas, const std::string& text, TextAlign align)
{
    QPainter* dc = canvas.dc;
    const QString whole = QString::fromStdString(text);
    if (!HasUnderlineSwitches(text)) {
        DrawTextRun(*dc, AlignedStart(QFontMetricsF(dc->font()), whole, align), whole);
        return;
    }
    const QFontMetricsF metrics(dc->font());
    double x = 0.0;
    // The vertical offset does not depend on the letters, so an empty string will do. The pieces
    // run rightwards from x = 0 whatever the horizontal alignment.
    const double y = AlignedStart(metrics, QString(), align).y();
    bool underline = false;
    // Splitting keeps empty parts, so a switch at the very start yields an empty first part that
    // draws nothing but still toggles.
    for (const QString& part : whole.split(QString::fromLatin1(kUnderlineSwitch))) {
        if (!part.isEmpty()) {
            DrawTextRun(*dc, QPointF(x, y), part);
            x += QFontMetricsF(dc->font()).horizontalAdvance(part);
        }
        canvas.SetFontUnderline(underline = !underline);
    }
    // The toggle also runs after the last part: two switches make three parts and three toggles,
    // which would leave the underline on.
    canvas.SetFontUnderline(false);
}

void DrawTextBlock(CDrawCanvas& canvas, const CElement& element, const DrawBlock& block)
{
    if (!canvas.dc || !block.style || !canvas.drawTexts)
        return;
    const double pixels = canvas.view ? std::abs(canvas.view->LengthToDeviceX(block.style->height))
                                      : std::abs(block.style->height);
    if (pixels < canvas.minTextHeight)
        return;
    if (!canvas.SelectFont(block.style))
        return;
    // The style and, below, the font are put back at the end, so that one text's settings do not
    // reach the next.
    const CTextStyle* previousStyle = canvas.textStyle;
    canvas.textStyle = block.style;
    canvas.dc->setPen(ToQColor(canvas.ResolveColor(element)));
    const TextAlign align = TextAlignForCode(block.alignment, HasUnderlineSwitches(block.text));

    const QFont font = canvas.font;
    // The switches are not drawn, so they must not count as characters when the spacing is shared
    // out.
    const int characters = QString::fromStdString(RemoveUnderlineSwitches(block.text)).size();
    // Spread over its width: a text without one is written as it is.
    if (block.alignment == 6 && characters >= 2 && std::abs(block.width) > 1e-7) {
        QFont spaced = font;
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.0);
        const double cx = QFontMetricsF(spaced).horizontalAdvance(
            QString::fromStdString(RemoveUnderlineSwitches(block.text)));
        // Spacing is laid before the width factor stretches it.
        const double wf =
            std::abs(block.style->widthFactor) > 1e-7 ? std::abs(block.style->widthFactor) : 1.0;
        const double wp = canvas.LengthToPixels(block.width) / wf / canvas.fontScale;
        // The missing width is shared among the gaps and cut to whole pixels: 128 wanted, 100
        // measured and 4 characters give 28 / 3, so 9. A text wider than its width gets a negative
        // gap. Asking for two characters above keeps the divisor from being 0.
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, double(int((wp - cx) / (characters - 1))));
        canvas.dc->setFont(spaced);
    }

    canvas.SetTextTransform(block.origin.x, block.origin.y, block.angle);
    TextOutUnderlined(canvas, block.text, align);
    canvas.ApplyWorldTransform();
    canvas.dc->setFont(font);
    canvas.font = font;
    canvas.textStyle = previousStyle;
}

} // namespace

void CElement::DrawText(CDrawCanvas& canvas)
{
    DrawBlock block;
    if (CTextData* data = GetTextData(); data && m_kind == ELEM_TEXT) {
        block = {data->text,      CPointListPoint(data->drawOrigin.x, data->drawOrigin.y, 1),
                 data->angle,     data->width,
                 data->alignment, &*data->style};
    } else if (CAttributeData* attribute = GetAttributeData()) {
        block = {GetText(),         attribute->origin,    attribute->angle,
                 attribute->length, attribute->alignment, &attribute->style};
    } else {
        return;
    }
    DrawTextBlock(canvas, *this, block);
}

// Draws the element alone into a small white image and looks for a pixel that is no longer white
// in the tolerance square around the point, so the gaps inside and between letters do not count by
// themselves.
bool CElement::HitTestTextPixels(double x, double y, double tolerance)
{
    if ((m_kind != ELEM_TEXT && m_kind != ELEM_TEXT2 && m_kind != ELEM_ATTRIBUTE) || !m_payload ||
        !(tolerance > 0.0))
        return false;
    CDoubleRect bounds;
    GetBoundingRect(bounds);
    const double w = std::abs(bounds.Width()), h = std::abs(bounds.Height());
    const double s = std::max(w, h);
    if (!(s > 0.0) || !std::isfinite(s))
        return false;
    // Ten pixels per tolerance, but at most 400 along the longer side. Bounds of 100 x 20 with
    // tolerance 5 give a 200 x 40 image; tolerance 1 would ask for 1000 pixels and gets 400 x 80.
    const double n = std::min(400.0, s / tolerance * 10.0);
    const double k = n / s;
    const int iw = std::max(1, int(w * k + 0.5)), ih = std::max(1, int(h * k + 0.5));
    QImage image(iw, ih, QImage::Format_RGB32);
    image.fill(Qt::white);

    CViewTransform view;
    view.FitRect(RECT{0, 0, iw, ih}, bounds, true, 0);
    QPainter painter(&image);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.forcedColor = 0;
    canvas.minTextHeight = 0;
    canvas.BeginDraw();
    if (m_kind == ELEM_TEXT2)
        DrawKind14Text(&canvas);
    else
        DrawText(canvas);
    canvas.EndDraw();
    painter.end();

    const int x0 = view.ToDeviceX(x - tolerance), x1 = view.ToDeviceX(x + tolerance);
    const int y0 = view.ToDeviceY(y + tolerance), y1 = view.ToDeviceY(y - tolerance);
    // Clamping keeps the pixel reads inside the image; a square wholly outside it leaves an empty
    // range and so no hit.
    for (int py = std::max(0, std::min(y0, y1)); py <= std::min(ih - 1, std::max(y0, y1)); ++py)
        for (int px = std::max(0, std::min(x0, x1)); px <= std::min(iw - 1, std::max(x0, x1)); ++px)
            if (image.pixel(px, py) != QColor(Qt::white).rgb())
                return true;
    return false;
}
