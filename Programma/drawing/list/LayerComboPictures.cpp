// The pictures of the layer combo: one 20-pixel icon per switch, the colour
// swatch and the current-layer mark, drawn on the list's background.
#include "core/StringTable.h"
#include "drawing/list/LayerSwitchIcons.h"
#include "drawing/list/LayerTable.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

// Without a QGuiApplication there is no palette to ask, so white stands in.
QColor Background()
{
    return qGuiApp ? QGuiApplication::palette().color(QPalette::Base) : QColor(Qt::white);
}

// Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
QColor FromColorRef(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

// x is the left edge of the icon's cell, and the shape is placed around h / 2. The column must lie
// in 0 to 5, because a lit icon uses it as an index into fill. Pen and brush stay changed on
// return.
void DrawLayerSwitchIcon(QPainter& p, int column, int x, int h, bool on)
{
    const QColor ink = on ? QColor(0, 0, 0) : QColor(150, 150, 150);
    const QColor fill[] = {QColor(250, 210, 40), QColor(40, 160, 60), QColor(200, 150, 40),
                           QColor(40, 110, 220), QColor(200, 40, 40), QColor(90, 90, 90)};
    p.setPen(QPen(ink, 1));
    p.setBrush(on ? QBrush(fill[column]) : Qt::NoBrush);
    const int cy = h / 2;
    switch (column) {
    case 0: // On: a lamp
        p.drawEllipse(QPointF(x + 10, cy - 1), 5, 5);
        p.drawLine(x + 8, cy + 6, x + 12, cy + 6);
        break;
    case 1: // Add: a plus
        p.drawRect(x + 8, cy - 6, 4, 12);
        p.drawRect(x + 4, cy - 2, 12, 4);
        break;
    case 2: // Lock: a padlock
        p.drawRect(x + 5, cy - 1, 10, 7);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The locked shackle is a half circle; the unlocked one stops at 120 degrees and stays
        // open on the left.
        p.drawArc(x + 7, cy - 7, 6, 10, 0, on ? 180 * 16 : 120 * 16);
        break;
    case 3: { // Select: an arrow
        QPainterPath arrow;
        arrow.moveTo(x + 6, cy - 7);
        arrow.lineTo(x + 14, cy + 1);
        arrow.lineTo(x + 10, cy + 1);
        arrow.lineTo(x + 12, cy + 6);
        arrow.lineTo(x + 10, cy + 7);
        arrow.lineTo(x + 8, cy + 2);
        arrow.lineTo(x + 6, cy + 4);
        arrow.closeSubpath();
        p.drawPath(arrow);
        break;
    }
    case 4: // Snap: a target
        p.drawEllipse(QPointF(x + 10, cy), 6, 6);
        p.drawLine(x + 3, cy, x + 17, cy);
        p.drawLine(x + 10, cy - 7, x + 10, cy + 7);
        break;
    default: // Print: a printer
        p.drawRect(x + 4, cy - 2, 12, 7);
        p.setBrush(on ? QBrush(Qt::white) : Qt::NoBrush);
        p.drawRect(x + 7, cy - 7, 6, 5);
        break;
    }
}

QImage CLayer::MakeComboBitmap(const uint32_t* colors, int width, int height, bool isCurrent) const
{
    QImage image(width, height, QImage::Format_RGB32);
    // A width or height of zero or less gives a null image, which cannot be painted on.
    if (image.isNull())
        return image;
    image.fill(Background());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The order must match the column cases of DrawLayerSwitchIcon. Select and Snap appear grey
    // while the layer is off, although their stored values are kept.
    const int32_t switches[] = {On, Add, Lock, On && Select, On && Snap, Print};
    for (int column = 0; column < 6; ++column)
        DrawLayerSwitchIcon(p, column, column * 20, height, switches[column] != 0);
    // The colour swatch: inset by two pixels, outlined in black.
    const uint32_t value = colors && color >= 0 && color <= 255 ? colors[color] : 0;
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(FromColorRef(value));
    // The six icons end at x = 120. The outline adds a pixel, so at height 20 the swatch covers
    // rows 2 to 17.
    p.drawRect(122, 2, 15, std::max(1, height - 5));
    if (isCurrent) {
        // The current-layer mark: a check.
        p.setPen(QPen(QColor(0, 120, 0), 2));
        p.drawLine(143, height / 2, 147, height / 2 + 4);
        p.drawLine(147, height / 2 + 4, 156, height / 2 - 5);
    }
    return image;
}

// Each item carries its table index and its picture number, which drift apart once a slot is
// skipped: with slot 1 of three unused, the items get (0, 0) and (2, 1). Pictures are appended, so
// the numbers fit only a vector that arrives empty.
std::vector<CLayerTable::ComboItem> CLayerTable::MakeLayerComboItems(const uint32_t* colors,
                                                                     std::vector<QImage>* images) const
{
    std::vector<ComboItem> items;
    int image = 0;
    for (int i = 0; i < GetCount(); ++i) {
        if (!IsUsed(i))
            continue;
        const CLayer& layer = *(*this)[size_t(i)];
        if (images)
            images->push_back(layer.MakeComboBitmap(colors, 160, 20, i == m_current));
        items.push_back({"  " + layer.name, i, image++});
    }
    // The closing entry stands for no layer and has no picture, hence -1 for both.
    items.push_back({"  " + LoadString(63278), -1, -1});
    return items;
}
