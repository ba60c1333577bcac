/*
 * Works out the grid cell of a printed page, the joining crosses of its tile and the paper size in
 * device pixels.
 */
#include "cad/PrintTiling.h"

void PrintPageCell(int page, int columns, int rows, bool firstTopLeft, int* column, int* row)
{
    // With 3 columns and 2 rows, page 5 has index 4: column 1, and row 1 from the bottom, or row 0
    // when counting starts at the top. Fewer than one column counts as one, which avoids a
    // division by zero.
    const int index = page - 1;
    const int across = columns > 0 ? columns : 1;
    *column = index % across;
    *row = firstTopLeft ? rows - 1 - index / across : index / across;
}

std::vector<CPointListPoint> PrintCrossPoints(const CDoubleRect& tile, int column, int row, int columns,
                                              int rows, double dx, double dy)
{
    std::vector<CPointListPoint> points;
    // In a grid of 2 columns and 1 row, the first tile has only a right neighbour and gets the two
    // crosses on its right side.
    const bool left = column > 0, right = column<columns - 1, below = row> 0, above = row < rows - 1;
    if (left || below)
        points.emplace_back(tile.left + dx, tile.bottom + dy);
    if (right || below)
        points.emplace_back(tile.right - dx, tile.bottom + dy);
    if (left || above)
        points.emplace_back(tile.left + dx, tile.top - dy);
    if (right || above)
        points.emplace_back(tile.right - dx, tile.top - dy);
    return points;
}

RECT PrintDeviceRect(double widthMm, double heightMm, int dpiX, int dpiY)
{
    constexpr double kInchPerMm = 0.03937007874015748;
    // Adding 0.5 rounds to the nearest pixel: 210 mm at 300 dpi is 2480.3 and gives 2480.
    return RECT{0, 0, int32_t(widthMm * dpiX * kInchPerMm + 0.5),
                int32_t(heightMm * dpiY * kInchPerMm + 0.5)};
}
