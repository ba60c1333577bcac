// The page mapping, scroll sizes and window formulas of the 2D views.
#include "cad/PageMapping.h"
#include "cad/ViewLayout.h"
#include "cad/ViewState.h"

#include <gtest/gtest.h>

TEST(PageMapping, WorldToPageRoundsAndMirrorsAgainstTheWorldWidth)
{
    CPageMapping page;
    page.scaleX = page.scaleY = 2.0;
    page.offsetX = page.offsetY = 5.0;
    page.worldWidth = 100.0;
    EXPECT_EQ(page.WorldToPageX(10.0), 25);
    EXPECT_EQ(page.WorldToPageX(10.3), 26); // 25.6 + 0.5, truncated
    EXPECT_EQ(page.WorldToPageY(-4.0), -2); // -2.5 truncated toward zero, not floored
    page.mirrorX = 1;
    EXPECT_EQ(page.WorldToPageX(10.0), 185);
}

TEST(PageMapping, ScrollStepsFollowTheMainWindow)
{
    const CScrollSizes s = ComputeScrollSizes(4000, 3000, 1000, 700);
    EXPECT_EQ(s.totalCx, 4000);
    EXPECT_EQ(s.totalCy, 3000);
    EXPECT_EQ(s.pageCx, 500);
    EXPECT_EQ(s.pageCy, 350);
    EXPECT_EQ(s.lineCx, 66);
    EXPECT_EQ(s.lineCy, 46);
}

TEST(PageMapping, ScaleFitsTheSmallerSideWithMargins)
{
    CPageMapping page;
    page.worldWidth = 100.0;
    page.worldHeight = 100.0;
    page.UpdateScrollSteps(1010, 510, false);
    EXPECT_DOUBLE_EQ(page.scaleX, 5.0);
    EXPECT_DOUBLE_EQ(page.scaleY, 5.0);
    EXPECT_DOUBLE_EQ(page.offsetX, 5.0);
    // A world without size keeps the scale it had instead of dividing by zero.
    page.worldWidth = page.worldHeight = 0.0;
    page.UpdateScrollSteps(2000, 2000, false);
    EXPECT_DOUBLE_EQ(page.scaleX, 5.0);
    page.UpdateScrollSteps(2000, 2000, true);
    EXPECT_DOUBLE_EQ(page.scaleX, 10.0);
    EXPECT_DOUBLE_EQ(page.offsetY, 0.0);
}

TEST(ViewLayout, FrameRowsLeaveTheCommandLineSixtyPixels)
{
    const CSystemMetrics metrics; // frames of 4 pixels
    EXPECT_EQ(FrameRowHeights(500, metrics).viewIdeal, 428);
    EXPECT_EQ(FrameRowHeights(500, metrics).panelIdeal, 60);
    EXPECT_EQ(FrameRowHeights(50, metrics).viewIdeal, 0);
    EXPECT_EQ(FrameRowHeights(50, metrics).viewMin, 10);
}

TEST(ViewLayout, TheOnlyViewStartsWithALowerPage)
{
    CSystemMetrics metrics;
    metrics.cyCaption = 20;
    const RECT mdi{0, 0, 1200, 800};
    const CStartPage later = ConstructionPageSize(metrics, mdi, false);
    const CStartPage only = ConstructionPageSize(metrics, mdi, true);
    EXPECT_EQ(later.height, 800 - (8 + 20 + 10));
    EXPECT_EQ(only.height, later.height - 47);
    EXPECT_EQ(later.width, int(later.height * 1.3550135501355014));
    const CStartPage first = FirstUpdatePageSize(metrics, mdi);
    EXPECT_EQ(first.width, 1200 - 8 - 5);
    EXPECT_EQ(first.height, 800 - 68 - 20);
}

TEST(ViewLayout, WorldGrowsSymmetricallyToThePageProportions)
{
    struct Case {
        CDoubleRect world;
        int w, h;
        CDoubleRect expected;
    } cases[] = {
        // Wider than the page: top and bottom grow.
        {{0, 10, 40, 0}, 200, 100, {0, 15, 40, -5}},
        // Taller than the page: left and right grow.
        {{0, 40, 10, 0}, 100, 100, {-15, 40, 25, 0}},
        // Already in proportion.
        {{-5, 5, 5, -5}, 300, 300, {-5, 5, 5, -5}},
        // A horizontal line gets the page's height.
        {{0, 0, 20, 0}, 200, 100, {0, 5, 20, -5}},
        // No page height: unchanged.
        {{0, 10, 40, 0}, 200, 0, {0, 10, 40, 0}},
    };
    for (const Case& c : cases) {
        CDoubleRect w = c.world;
        FitWorldToPage(w, c.w, c.h);
        EXPECT_DOUBLE_EQ(w.left, c.expected.left);
        EXPECT_DOUBLE_EQ(w.top, c.expected.top);
        EXPECT_DOUBLE_EQ(w.right, c.expected.right);
        EXPECT_DOUBLE_EQ(w.bottom, c.expected.bottom);
    }
}

TEST(ViewState, ClientAndWorldMapBothWaysAtAnyScrollPosition)
{
    CView2DState v;
    v.mainClientWidth = 1000;
    v.mainClientHeight = 700;
    v.world = CDoubleRect(-100, 50, 100, -50);
    v.clientWidth = 400;
    v.clientHeight = 300;
    v.SetPageSize(2010, 1010);
    v.UpdateWorldSize();
    v.UpdateScrollSteps();
    v.UpdateViewTransform();
    EXPECT_DOUBLE_EQ(v.page.scaleX, 10.0);
    // The world's top-left corner sits at the page margin.
    int cx = 0, cy = 0;
    v.WorldToClient(-100, 50, &cx, &cy);
    EXPECT_EQ(cx, 5);
    EXPECT_EQ(cy, 5);

    v.SetScrollPosition(700, 300);
    v.WorldToClient(0, 0, &cx, &cy);
    EXPECT_EQ(cx, 1005 - 700);
    EXPECT_EQ(cy, 505 - 300);
    double wx = 0, wy = 0;
    v.ClientToWorld(cx, cy, &wx, &wy);
    EXPECT_NEAR(wx, 0.0, 0.1);
    EXPECT_NEAR(wy, 0.0, 0.1);
    const CDoubleRect visible = v.GetClientWorldRect();
    EXPECT_NEAR(visible.left, (700 - 5) / 10.0 - 100, 1e-9);
    EXPECT_NEAR(visible.Width(), 40.0, 1e-9);
    EXPECT_NEAR(visible.Height(), 30.0, 1e-9);

    // Positions stay on the page; a page no larger than the client has none.
    v.SetScrollPosition(5000, -3);
    EXPECT_EQ(v.scrollX, 2010 - 400);
    EXPECT_EQ(v.scrollY, 0);
    v.SetPageSize(300, 200);
    EXPECT_EQ(v.scrollX, 0);
    EXPECT_EQ(v.scroll.lineCx, 66);
}
