/*
 * Paints the cell pictures of the layer lists as icons of one common size. Row marks and switches
 * are painted here on a transparent pixmap, while swatches, line types and line weights are
 * rendered by the style classes as images and only wrapped. Nothing is cached, so a caller that
 * needs a picture often should keep the icon.
 */
#include "drawing/gui/LayerListImages.h"

#include "drawing/list/LayerSwitchIcons.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineweightTable.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace {

// A new QPixmap has undefined contents, so it is filled before anything is painted on it.
QPixmap Blank()
{
    QPixmap pixmap(kLayerCellWidth, kLayerCellHeight);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon LayerRowIcon(int kind)
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet seen at a slant; the current layer's is filled, external ones
    // carry a link, a filter is a funnel.
    if (kind == 4) {
        QPolygonF funnel({{16, 2}, {32, 2}, {26, 9}, {26, 14}, {22, 14}, {22, 9}});
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(240, 200, 60));
        p.drawPolygon(funnel);
        return QIcon(pixmap);
    }
    const QPolygonF sheet({{12, 12}, {20, 4}, {36, 4}, {28, 12}});
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(kind == 1 ? QColor(40, 160, 60) : QColor(230, 230, 230));
    p.drawPolygon(sheet);
    // Kinds 2 and 3 differ only in the colour of the two rings, red or blue; their sheet stays
    // grey.
    if (kind == 2 || kind == 3) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kind == 2 ? QColor(200, 40, 40) : QColor(40, 90, 200), 2));
        p.drawEllipse(QPointF(36, 11), 3, 3);
        p.drawEllipse(QPointF(41, 11), 3, 3);
    }
    return QIcon(pixmap);
}

QIcon LayerSwitchIcon(int column, bool on)
{
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The horizontal argument is (48 - 20) / 2 = 14, which centres a span of 20 pixels in the
    // cell.
    DrawLayerSwitchIcon(p, column, (kLayerCellWidth - 20) / 2, kLayerCellHeight, on);
    return QIcon(pixmap);
}

QIcon LayerColorIcon(const CColorTable& colors, int index)
{
    return QIcon(
        QPixmap::fromImage(colors.MakeSwatchBitmap(index, kLayerCellWidth, kLayerCellHeight, 2, true)));
}

QIcon LayerLineTypeIcon(const CLineType* lineType)
{
    if (lineType)
        return QIcon(QPixmap::fromImage(lineType->DrawPreview(kLayerCellWidth, kLayerCellHeight)));
    QPixmap pixmap = Blank();
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    // Runs from x 2 to x 45 at y 8, leaving two pixels free at either end.
    p.drawLine(2, kLayerCellHeight / 2, kLayerCellWidth - 3, kLayerCellHeight / 2);
    return QIcon(pixmap);
}

QIcon LayerLineWeightIcon(int lineweight)
{
    return QIcon(QPixmap::fromImage(
        CLineweightTable::MakeLineweightImage(lineweight, kLayerCellWidth, kLayerCellHeight)));
}
