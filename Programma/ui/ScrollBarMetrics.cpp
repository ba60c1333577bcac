/*
 * Reads one style metric for both directions, so the two functions return the same number of
 * pixels.
 */
#include "ui/ScrollBarMetrics.h"

#include <QApplication>
#include <QStyle>

int GetVScrollBarWidth()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int GetHScrollBarHeight()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}
