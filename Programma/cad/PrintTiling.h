#pragma once

#include "core/ColorRef.h"
#include "core/DeviceRect.h"
#include "core/DoubleRect.h"
#include "core/PointListPoint.h"

#include <vector>

// Where a printed page sits in the tiling grid of a print layout, and the
// joining crosses it carries.

// The line colour of "Force line color to Black": near black, so that it is
// not taken for the palette's own black.
inline constexpr COLORREF kPrintForcedBlack = RGB(7, 0, 0);

// Column and row (rows counted from the bottom of the printing area) of page
// 1, 2 ...: left to right, then row by row from the top when firstTopLeft,
// else from the bottom.
void PrintPageCell(int page, int columns, int rows, bool firstTopLeft, int* column, int* row);

// The crosses of a tile: each corner moved inwards by (dx, dy), only where
// the corner touches another tile.
std::vector<CPointListPoint> PrintCrossPoints(const CDoubleRect& tile, int column, int row, int columns,
                                              int rows, double dx, double dy);

// The device rectangle of a sheet of paper at the resolution.
RECT PrintDeviceRect(double widthMm, double heightMm, int dpiX, int dpiY);
