/*
 * Measures and paints a small box of text lines. Draw gets its outline from GetBoxRect and then
 * steps down the lines with the same font, margin and gap, so the two must change together or text
 * leaves the frame.
 */
#include "ui/InfoBox.h"

#include "core/ColorRefQt.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Font weights of the original scale (100 thin ... 900 black).
QFont::Weight ToQtWeight(int weight)
{
    return QFont::Weight(std::clamp(weight, 1, 1000));
}

} // namespace

CInfoBox::CInfoBox()
{
    SetFont(QStringLiteral("Verdana"), 12, 100, false);
}

void CInfoBox::SetFont(const QString& face, int height, int weight, bool italic)
{
    m_font = QFont(face);
    m_font.setPixelSize(std::max(1, height));
    m_font.setWeight(ToQtWeight(weight));
    m_font.setItalic(italic);
}

QRect CInfoBox::GetBoxRect(QPainter& painter) const
{
    const QFontMetrics metrics(m_font, painter.device());
    int width = 0, height = 0;
    for (const QString& line : m_lines) {
        width = std::max(width, metrics.horizontalAdvance(line));
        height += metrics.height() + 2 * m_nLineGap;
    }
    // Two lines, the wider 80 pixels, with a font height of 15 and the default margin 5 and gap 1,
    // give 10 + 80 = 90 by 2 * 17 = 34.
    return QRect(m_nLeft, m_nTop, 2 * m_nMargin + width, height);
}

void CInfoBox::Draw(QPainter& painter) const
{
    if (!m_bVisible || m_lines.isEmpty())
        return;
    painter.save();
    painter.setFont(m_font);
    const QRect box = GetBoxRect(painter);
    painter.setBrush(ToQColor(m_crBack));
    // Width 0 makes a cosmetic pen, one pixel wide at any painter scale.
    painter.setPen(QPen(ToQColor(m_crBorder), 0));
    // The outline on the box's own pixels, as a rectangle of GDI covers them.
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(m_font, painter.device());
    int y = m_nTop + m_nLineGap;
    for (const QString& line : m_lines) {
        // drawText takes the baseline, so the ascent is added to the line's top.
        painter.drawText(m_nLeft + m_nMargin, y + metrics.ascent(), line);
        y += metrics.height() + 2 * m_nLineGap;
    }
    painter.restore();
}

void ChildViewTipSetColor(QWidget* /*view*/, CInfoBox* box, int kind)
{
    if (box && kind == 1)
        box->m_crBack = RGB(128, 255, 255);
}
