/*
 * Checks how CPrintPageGrid divides a drawing area over sheets of paper: page counts, steps,
 * margins, overlaps and the area rectangle. The tests build the grid through Grid, which puts the
 * centre at the origin and gives both axes the same overlap, and then read the getters. Only the
 * area test calls the constructor itself, since it needs another centre.
 */
#include "core/PrintPageGrid.h"

#include <gtest/gtest.h>

namespace {

// The given margins -5 and -7 differ so that a mix-up of the two axes would show.
CPrintPageGrid Grid(double width, double height, double paperW, double paperH, double overlap,
                    uint8_t centred = 0, int landscape = 0, uint8_t roll = 0)
{
    return CPrintPageGrid(CPointListPoint(0.0, 0.0), width, height, paperW, paperH, landscape, overlap,
                          overlap, roll, centred, -5.0, -7.0);
}

} // namespace

TEST(PrintPageGrid, PageCountsAcross)
{
    struct Case {
        double areaWidth;
        int pages;
    };
    // Paper 200 with overlap 10: a step of 190.
    const Case cases[] = {{390.0, 2},  {392.0, 3}, {200.0, 1}, {50.0, 1}, {0.0, 1},
                          {-400.0, 1}, {580.0, 3}, {581.0, 3}, {582.0, 4}};
    // The count is (area - overlap) / step + 0.99 cut to a whole number, and at least 1: 581 gives
    // 571 / 190 + 0.99 = 3.995, so 3, while 582 gives 4.0005, so 4.
    for (const Case& c : cases) {
        CPrintPageGrid grid = Grid(c.areaWidth, 100.0, 200.0, 300.0, 10.0);
        EXPECT_EQ(grid.GetPagesX(), c.pages) << "area width " << c.areaWidth;
        EXPECT_EQ(grid.GetPagesY(), 1);
        EXPECT_DOUBLE_EQ(grid.GetStepX(), 190.0);
        EXPECT_DOUBLE_EQ(grid.GetStepY(), 290.0);
    }
}

TEST(PrintPageGrid, PageCountsDownUseHeights)
{
    CPrintPageGrid grid = Grid(100.0, 1000.0, 200.0, 300.0, 20.0);
    // (1000 - 20) / 280 + 0.99 = 4.49
    EXPECT_EQ(grid.GetPagesY(), 4);
}

TEST(PrintPageGrid, PaperNoWiderThanOverlapIsOnePage)
{
    // On paper of 200 the step would be 0 at the first overlap and -50 at the second, so neither
    // can divide the area.
    for (double overlap : {200.0, 250.0}) {
        CPrintPageGrid grid = Grid(5000.0, 5000.0, 200.0, 200.0, overlap);
        EXPECT_EQ(grid.GetPagesX(), 1);
        EXPECT_EQ(grid.GetPagesY(), 1);
    }
}

TEST(PrintPageGrid, MarginsCentredOrGiven)
{
    CPrintPageGrid centred = Grid(300.0, 300.0, 200.0, 200.0, 10.0, 1);
    EXPECT_EQ(centred.GetPagesX(), 2);
    // Two pages of 200 sharing 10 cover 390, so the centred margin is (300 - 390) / 2 = -45.
    EXPECT_DOUBLE_EQ(centred.GetMarginX(), -45.0);
    EXPECT_DOUBLE_EQ(centred.GetMarginY(), -45.0);

    CPrintPageGrid given = Grid(300.0, 300.0, 200.0, 200.0, 10.0, 0);
    EXPECT_DOUBLE_EQ(given.GetMarginX(), -5.0);
    EXPECT_DOUBLE_EQ(given.GetMarginY(), -7.0);
}

TEST(PrintPageGrid, AreaFromCentreWithYUp)
{
    CPrintPageGrid grid(CPointListPoint(100.0, 50.0), 40.0, 20.0, 210.0, 297.0, 0, 0.0, 0.0, 0, 0, 0.0, 0.0);
    CDoubleRect area;
    grid.GetArea(area);
    EXPECT_DOUBLE_EQ(area.left, 80.0);
    EXPECT_DOUBLE_EQ(area.right, 120.0);
    EXPECT_DOUBLE_EQ(area.top, 60.0);
    EXPECT_DOUBLE_EQ(area.bottom, 40.0);
}

TEST(PrintPageGrid, RollDropsOverlapAlongTheRoll)
{
    struct Case {
        int landscape;
        uint8_t roll;
        double overlapX;
        double overlapY;
    };
    // Upright, the overlap along Y becomes 0 on a roll; landscape moves that to X. Without a roll
    // both stay 10.
    const Case cases[] = {{0, 1, 10.0, 0.0}, {1, 1, 0.0, 10.0}, {0, 0, 10.0, 10.0}, {1, 0, 10.0, 10.0}};
    for (const Case& c : cases) {
        CPrintPageGrid grid = Grid(500.0, 500.0, 200.0, 200.0, 10.0, 0, c.landscape, c.roll);
        EXPECT_DOUBLE_EQ(grid.GetOverlapX(), c.overlapX) << c.landscape << " " << int(c.roll);
        EXPECT_DOUBLE_EQ(grid.GetOverlapY(), c.overlapY) << c.landscape << " " << int(c.roll);
        EXPECT_DOUBLE_EQ(grid.GetStepX(), 200.0 - c.overlapX);
        EXPECT_DOUBLE_EQ(grid.GetPaperWidth(), 200.0);
        EXPECT_DOUBLE_EQ(grid.GetPaperHeight(), 200.0);
    }
}
