#include "cad/PrintTiling.h"

#include <gtest/gtest.h>

TEST(PrintTiling, PagesRunFromTheChosenFirstCell)
{
    const struct {
        int page, columns, rows;
        bool topLeft;
        int column, row;
    } cases[] = {
        {1, 2, 2, true, 0, 1}, {1, 2, 2, false, 0, 0}, {2, 2, 2, true, 1, 1},
        {3, 2, 2, true, 0, 0}, {6, 3, 2, false, 2, 1}, {4, 3, 2, true, 0, 0},
    };
    for (const auto& c : cases) {
        int column = -1, row = -1;
        PrintPageCell(c.page, c.columns, c.rows, c.topLeft, &column, &row);
        EXPECT_EQ(column, c.column) << c.page;
        EXPECT_EQ(row, c.row) << c.page;
    }
}

// Crosses only at corners shared with another tile: three on each page of
// 2 x 2, four on the middle of 3 x 1 and two on its ends, none alone.
TEST(PrintTiling, CrossesSitAtInnerCornersOnly)
{
    const CDoubleRect tile(0, 100, 200, 0);
    const struct {
        int column, row, columns, rows;
        size_t crosses;
    } cases[] = {
        {0, 0, 2, 2, 3}, {1, 1, 2, 2, 3}, {1, 0, 3, 1, 4}, {0, 0, 3, 1, 2}, {2, 0, 3, 1, 2}, {0, 0, 1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintCrossPoints(tile, c.column, c.row, c.columns, c.rows, 5, 5).size(), c.crosses)
            << c.column << "," << c.row << " of " << c.columns << "x" << c.rows;

    // The bottom-left page of 2 x 2 has no cross at its own outer corner.
    const std::vector<CPointListPoint> points = PrintCrossPoints(tile, 0, 0, 2, 2, 5, 4);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 195.0);
    EXPECT_EQ(points[0].y, 4.0);
    for (const CPointListPoint& p : points)
        EXPECT_FALSE(p.x == 5.0 && p.y == 4.0);
}

TEST(PrintTiling, DeviceRectAtTheResolution)
{
    const RECT a4 = PrintDeviceRect(210, 297, 300, 600);
    EXPECT_EQ(a4.right, 2480);
    EXPECT_EQ(a4.bottom, 7016);
    EXPECT_EQ(kPrintForcedBlack, COLORREF(7));
}
