#pragma once

#include <QRect>
#include <QSize>

// The layout maths of the multi-page print preview: cells of a grid of
// columns x rows, and the nine zoom states of a page. Pixel values are
// whole numbers, as the preview lays them out.
struct CPreviewRatio {
    int num = 1;
    int den = 1;
};

class CPreviewGrid
{
public:
    int columns = 1;
    int rows = 1;
    int columnStep = 0;
    int rowStep = 0;
    // The page area inside a cell.
    QSize cellSize;

    // Lays out the cells over a client area; the vertical scroll bar takes
    // its width in the grid state when the page range is usable.
    void CalcCellSize(QSize client, int zoomState, int minPage, int maxPage, int scrollBarWidth);
    // The ratio that fits a page of that size into a cell.
    CPreviewRatio FitRatio(QSize page) const;
    // The shown page i of that size at the zoom state, with its fit ratio:
    // the rectangle in client pixels (zoomed: from the scrolled origin).
    QRect PositionPage(int index, QSize page, CPreviewRatio fit, int zoomState) const;

    static CPreviewRatio ZoomRatio(CPreviewRatio fit, int zoomState);
    // A document whose last page is unknown.
    static bool HasPageRange(int minPage, int maxPage) { return maxPage < 32768 && maxPage >= minPage; }
};
