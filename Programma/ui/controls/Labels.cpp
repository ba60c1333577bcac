/*
 * Two labels with a look of their own. CFontStatic keeps face, height, colour and style flags, and
 * builds its font and alignment from them at every paint. CHyperlinkStatic leaves painting to
 * QLabel, takes its colour through the palette and emits clicked once notification is switched on;
 * its setters return the label so that calls can be chained.
 */
#include "ui/controls/Labels.h"

#include "ui/controls/ComboBoxSuper.h"

#include <QMouseEvent>
#include <QPainter>

CFontStatic::CFontStatic(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

void CFontStatic::SetTextStyle(const QString& face, int height, COLORREF color, unsigned flags)
{
    m_strFace = face;
    m_nHeight = height;
    m_crText = color;
    // Flags only switch styles on.
    m_bBold |= (flags & Bold) != 0;
    m_bItalic |= (flags & Italic) != 0;
    m_bUnderline |= (flags & Underline) != 0;
    m_bStrikeOut |= (flags & StrikeOut) != 0;
    m_bAntiAliased |= (flags & AntiAliased) != 0;
    // Alignment is decided afresh by each call, unlike the styles above. Center wins over Right,
    // so 0xA0 centres, and with neither flag the text goes left.
    m_bCenter = (flags & Center) != 0;
    m_bRight = !m_bCenter && (flags & Right) != 0;
    m_bLeft = !m_bCenter && !m_bRight;
}

QFont CFontStatic::MakeFont() const
{
    QFont font(m_strFace);
    // QFont needs a pixel size above 0, so a height of 0 or less becomes 1.
    font.setPixelSize(std::max(1, m_nHeight));
    font.setWeight(m_bBold ? QFont::Black : QFont::Normal);
    font.setItalic(m_bItalic);
    font.setUnderline(m_bUnderline);
    font.setStrikeOut(m_bStrikeOut);
    font.setStyleStrategy(m_bAntiAliased ? QFont::PreferAntialias : QFont::PreferDefault);
    return font;
}

Qt::Alignment CFontStatic::TextAlignment() const
{
    if (m_bCenter)
        return Qt::AlignHCenter | Qt::AlignTop;
    return (m_bRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
}

void CFontStatic::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.setPen(ColorFromRef(m_crText));
    painter.setFont(MakeFont());
    // Ampersands stay ampersands: no mnemonic prefix here.
    painter.drawText(rect(), int(TextAlignment()) | Qt::TextWordWrap, text());
}

CHyperlinkStatic::CHyperlinkStatic(QWidget* parent) : QLabel(parent) {}

CHyperlinkStatic* CHyperlinkStatic::SetTextColor(COLORREF color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorFromRef(color));
    setPalette(pal);
    repaint();
    return this;
}

CHyperlinkStatic* CHyperlinkStatic::SetNotify(bool notify)
{
    // GetNotify is true from the start, but clicks are reported only by the second flag, which
    // starts false.
    m_bNotify = notify;
    m_bNotifyStyle = notify;
    return this;
}

CHyperlinkStatic* CHyperlinkStatic::SetCursor(const QCursor& cursor)
{
    setCursor(cursor);
    return this;
}

void CHyperlinkStatic::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Dragging off the label before letting go cancels the click.
    if (m_bNotifyStyle && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
