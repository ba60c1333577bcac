/*
 * Sets one pixel in both bitmap and mask: Qt shows 1/1 as black, 0/0 as transparent.
 */
#include "ui/DotCursor.h"

#include <QBitmap>
#include <QCursor>
#include <QPainter>

QCursor MakeDotCursor()
{
    QBitmap bitmap(32, 32), mask(32, 32);
    bitmap.fill(Qt::color0);
    mask.fill(Qt::color0);
    QPainter(&bitmap).drawPoint(16, 16);
    QPainter(&mask).drawPoint(16, 16);
    return QCursor(bitmap, mask, 16, 16);
}
