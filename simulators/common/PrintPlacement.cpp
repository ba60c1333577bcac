/*
 * Fits a frame by the smaller scale: 100 x 50 on a 200 x 300 page becomes 200 x 100 at (0, 100).
 */
#include "common/PrintPlacement.h"

QRect PlaceOnPage(int pageWidth, int pageHeight, int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    double sx = double(pageWidth) / w;
    double sy = double(pageHeight) / h;
    double scale = sy > sx ? sx : sy;
    int width = int(scale * w);
    int height = int(scale * h);
    return QRect((pageWidth - width) / 2, (pageHeight - height) / 2, width, height);
}
