/*
 * Draws the parts of a menu item, such as frames, glyphs, arrows, one-colour icons and text with
 * mnemonics, straight onto the caller's painter. The edges are filled as one-pixel rectangles,
 * which keeps them independent of the painter's pen. The routines that change pen, clip, transform
 * or render hints save the painter first and restore it at the end, so calls can follow each other
 * in any order.
 */
#include "ui/menu/MenuPaint.h"

#include "ui/menu/MenuColors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

QFont GetMenuFont(bool bold)
{
    QFont font = QApplication::font("QMenu");
    if (bold)
        font.setWeight(QFont::Bold);
    return font;
}

void Draw3dRect(QPainter* dc, const QRect& r, COLORREF topLeft, COLORREF bottomRight)
{
    const QColor tl = ToQColor(topLeft);
    const QColor br = ToQColor(bottomRight);
    // The top and left edges stop one pixel short, which leaves the top-right and bottom-left
    // corners to the other colour: in a rectangle 10 wide the top edge covers columns 0 to 8.
    dc->fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    dc->fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
    dc->fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    dc->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
}

void DrawEtchedTop(QPainter* dc, const QRect& r)
{
    dc->fillRect(QRect(r.left(), r.top(), r.width(), 1), ToQColor(GetSysColor(COLOR_BTNSHADOW)));
    dc->fillRect(QRect(r.left(), r.top() + 1, r.width(), 1), ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

void FrameRectangle(QPainter* dc, const QRect& r, COLORREF color)
{
    if (r.isEmpty())
        return;
    const QColor c = ToQColor(color);
    dc->fillRect(QRect(r.left(), r.top(), r.width(), 1), c);
    dc->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), c);
    dc->fillRect(QRect(r.left(), r.top(), 1, r.height()), c);
    dc->fillRect(QRect(r.right(), r.top(), 1, r.height()), c);
}

void DrawMonoImage(QPainter* dc, const QPoint& at, const QImage& icon, COLORREF color)
{
    if (icon.isNull())
        return;
    QImage mono(icon.size(), QImage::Format_ARGB32_Premultiplied);
    mono.fill(ToQColor(color));
    QPainter p(&mono);
    // DestinationIn keeps the fill only as far as the icon is opaque, so soft edges stay soft and
    // the icon's own colours don't matter.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, icon);
    p.end();
    dc->drawImage(at, mono);
}

void DrawMarlettGlyph(QPainter* dc, const QRect& rect, char glyph, bool bold, COLORREF color)
{
    const QRect r = rect.adjusted(2, 2, -2, -2);
    if (r.isEmpty())
        return;
    const int side = std::min(r.width(), r.height());
    const QRectF box(r.center().x() - side / 2.0 + 0.5, r.center().y() - side / 2.0 + 0.5, side, side);
    // Glyphs are laid out on a 10 by 10 grid over the largest centred square. A rectangle of 20 by
    // 24 shrinks to 16 by 20, so the side is 16, one unit is 1.6 pixels and a normal pen is 2.24
    // wide.
    const qreal u = side / 10.0;
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing);
    QPen pen(ToQColor(color), std::max<qreal>(1.0, (bold ? 1.9 : 1.4) * u));
    pen.setCapStyle(Qt::SquareCap);
    dc->setPen(pen);
    dc->setBrush(Qt::NoBrush);
    const auto pt = [&](qreal x, qreal y) { return QPointF(box.left() + x * u, box.top() + y * u); };
    switch (glyph) {
    case 'b': {
        QPainterPath path(pt(2, 5.2));
        path.lineTo(pt(4.2, 7.4));
        path.lineTo(pt(8.2, 2.8));
        dc->drawPath(path);
        break;
    }
    case 'i':
        dc->setPen(Qt::NoPen);
        dc->setBrush(ToQColor(color));
        dc->drawEllipse(QRectF(pt(3, 3), pt(7, 7)));
        break;
    case 'r':
        dc->drawLine(pt(2, 2), pt(8, 8));
        dc->drawLine(pt(8, 2), pt(2, 8));
        break;
    case '0':
        dc->drawLine(pt(2, 8), pt(8, 8));
        break;
    case '1':
        dc->drawRect(QRectF(pt(2, 2), pt(8, 8)));
        break;
    case '2':
        dc->drawRect(QRectF(pt(2, 4), pt(6.5, 8)));
        dc->drawLine(pt(3.5, 2), pt(8, 2));
        dc->drawLine(pt(8, 2), pt(8, 6.5));
        break;
    default:
        break;
    }
    dc->restore();
}

void DrawMenuText(QPainter* dc, const QString& text, const QRect& rect, unsigned format, COLORREF color,
                  int orientation)
{
    const QFontMetrics fm(dc->font());
    const int height = fm.height();
    // Brings negative angles and full turns into 0 to 3599, so -2700 counts as 900 too.
    orientation = ((orientation % 3600) + 3600) % 3600;
    const bool vertical = orientation == 900;
    QPoint start = rect.topLeft();
    if (format & DT_VCENTER) {
        // Vertical text starts 4 pixels above the bottom edge and runs upwards, centred across the
        // width by the font height: 20 pixels wide with a height of 14 gives an offset of 3.
        if (vertical)
            start = QPoint((rect.left() + rect.right() + 1 - height) / 2, rect.bottom() + 1 - 4);
        else
            start = QPoint(rect.left() + 4, (rect.top() + rect.bottom() + 1 - height) / 2);
    }
    dc->save();
    dc->setClipRect(rect, Qt::IntersectClip);
    // Moving the origin before the rotation makes the text turn about its own start point.
    dc->translate(start);
    if (vertical)
        dc->rotate(-90);
    dc->setPen(ToQColor(color));
    int x = 0;
    for (int i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        bool underline = false;
        if (c == QLatin1Char('&')) {
            // A lone ampersand at the very end marks no character and is dropped.
            if (i + 1 >= text.size())
                break;
            c = text[++i];
            underline = c != QLatin1Char('&') && !(format & DT_HIDEPREFIX);
        }
        const int advance = fm.horizontalAdvance(c);
        dc->drawText(QPoint(x, fm.ascent()), QString(c));
        if (underline)
            dc->fillRect(QRect(x, fm.ascent() + 1, advance, 1), ToQColor(color));
        x += advance;
    }
    dc->restore();
}

void DrawSubMenuArrow(QPainter* dc, const QRect& rect, COLORREF color)
{
    // The arrow is h wide and 2h tall: a height of 21 gives 7 by 14, and low rectangles still get
    // an h of 3.
    const qreal h = std::max(3, rect.height() / 3);
    const QPointF c = QRectF(rect).center();
    QPainterPath path(QPointF(c.x() - h / 2, c.y() - h));
    path.lineTo(QPointF(c.x() + h / 2, c.y()));
    path.lineTo(QPointF(c.x() - h / 2, c.y() + h));
    path.closeSubpath();
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing);
    dc->fillPath(path, ToQColor(color));
    dc->restore();
}
