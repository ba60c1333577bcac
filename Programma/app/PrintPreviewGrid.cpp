/*
 * Works out in whole pixels where the pages of a print preview go and how large they are drawn.
 * CalcCellSize turns the client area, columns and rows into the cell size and the steps, so it has
 * to run before FitRatio and PositionPage, which read them. The fit ratio is adapted to the zoom
 * state by ZoomRatio, and PositionPage applies the outcome to the page size. State 0 spreads pages
 * over the grid; the other states start the page at a fixed corner.
 */
#include "app/PrintPreviewGrid.h"

void CPreviewGrid::CalcCellSize(QSize client, int zoomState, int minPage, int maxPage, int scrollBarWidth)
{
    int width = client.width();
    if (zoomState == 0 && maxPage != 65535 && maxPage != minPage)
        width -= scrollBarWidth;
    int cellHeight = client.height();
    if (rows < 2)
        rowStep = 0;
    else {
        // Gaps of 8 pixels lie between the rows: 600 pixels and 2 rows give (600 - 16 + 8) / 2 =
        // 296, so a step of 304 and a page area 280 high.
        cellHeight = (client.height() - rows * 8 + 8) / rows;
        rowStep = cellHeight + 8;
    }
    columnStep = columns > 2 ? (width - 8) / columns : (width - 8) / 2;
    cellSize = QSize((width - columns * 8 - 8) / columns, cellHeight - 16);
}

CPreviewRatio CPreviewGrid::FitRatio(QSize page) const
{
    if (page.width() <= 0 || page.height() <= 0)
        return {};
    // Height is tried first; when the page would then be wider than the cell, the width decides
    // instead.
    CPreviewRatio ratio{cellSize.height(), page.height()};
    if (qint64(page.width()) * ratio.num / ratio.den > cellSize.width())
        ratio = {cellSize.width(), page.width()};
    return ratio;
}

CPreviewRatio CPreviewGrid::ZoomRatio(CPreviewRatio fit, int zoomState)
{
    const int num = fit.num, den = fit.den;
    switch (zoomState) {
    case 1:
        // Halfway between the fit and state 2: 400/1000 becomes 700/1000 on the way to 1/1, and
        // 1500/1000 becomes 1750/1000 on the way to 2000/1000.
        return {num < den ? (num + den) / 2 : (3 * num - den) / 2, den};
    case 2:
        return num < den ? CPreviewRatio{1, 1} : CPreviewRatio{2 * num - den, den};
    case 3:
        return {15, 10};
    case 4:
        return {25, 10};
    case 5:
        return {4, 1};
    case 6:
        return {8, 1};
    case 7:
        return {16, 1};
    case 8:
        return {32, 1};
    default:
        return fit;
    }
}

QRect CPreviewGrid::PositionPage(int index, QSize page, CPreviewRatio fit, int zoomState) const
{
    const CPreviewRatio ratio = ZoomRatio(fit, zoomState);
    const int width = ratio.den ? int(qint64(page.width()) * ratio.num / ratio.den) : 0;
    const int height = ratio.den ? int(qint64(page.height()) * ratio.num / ratio.den) : 0;
    // Left, top, right and bottom as the preview keeps them: right and
    // bottom lie one past the frame.
    int left = 8, top = 8, right = width + 11, bottom = height + 11;
    if (zoomState == 0) {
        const int dx = (cellSize.width() + left - right) / 2 - 1 + (index % columns) * columnStep;
        const int dy = (cellSize.height() + top - bottom) / 2 - 1 + (index / columns) * rowStep;
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    // QRect counts its bottom right corner as inside, hence the minus one; the frame comes out 3
    // pixels wider and higher than the scaled page.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}
