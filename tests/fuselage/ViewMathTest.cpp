/*
 * Checks the arithmetic behind the drawing views with plain numbers, without opening a window. A
 * zoom step turns sizes, scroll and cursor into an outcome with a new size and scroll position;
 * the text functions turn two points into a read-out in mm or inches. The back buffer first gets a
 * scale factor by trial, then a rectangle that stays valid while the client area lies inside it.
 */
#include "fuselage/views/ViewMath.h"

#include <gtest/gtest.h>

#include <vector>

TEST(ViewMath, ZoomStepsFitStopOrKeepThePointUnderTheCursor)
{
    CZoomInput base;
    base.totalCx = 1000;
    base.totalCy = 800;
    // The window is 4 larger than its client area each way, which shows in the scroll expected
    // about the centre.
    base.windowWidth = 1004;
    base.windowHeight = 804;
    base.clientWidth = 1000;
    base.clientHeight = 800;
    struct Case {
        double factor;
        int totalCx;
        bool aroundCursor;
        CZoomResult::Outcome outcome;
        int cx, cy, sx, sy;
    };
    // About the centre, half the window is scaled and half the client area taken off: 502 x 1.5 -
    // 500 = 253 and 402 x 1.5 - 400 = 203. Around the cursor, 190 x 1.5 - 190 = 95. The
    // largest-size row would reach 45000.
    const Case cases[] = {
        {0.6666666, 1000, false, CZoomResult::FitToWindow, 0, 0, 0, 0}, // smaller than the window
        {1.5, 1000, false, CZoomResult::Zoomed, 1500, 1200, 253, 203},  // about the window's centre
        {1.5, 1000, true, CZoomResult::Zoomed, 1500, 1200, 95, 95}, // cursor at (190, 190), client at (0, 0)
        {1.5, 30000, false, CZoomResult::Unchanged, 0, 0, 0, 0},    // beyond the largest size
    };
    for (const Case& c : cases) {
        CZoomInput in = base;
        in.factor = c.factor;
        in.totalCx = c.totalCx;
        in.aroundCursor = c.aroundCursor;
        in.cursorX = in.cursorY = 190;
        const CZoomResult out = ComputeZoom(in);
        EXPECT_EQ(out.outcome, c.outcome) << c.factor << " " << c.totalCx;
        // Sizes and scroll are compared for a zoomed outcome alone; the zeros in the other rows
        // are fillers.
        if (out.outcome != CZoomResult::Zoomed)
            continue;
        EXPECT_EQ(out.totalCx, c.cx);
        EXPECT_EQ(out.totalCy, c.cy);
        EXPECT_EQ(out.scrollX, c.sx);
        EXPECT_EQ(out.scrollY, c.sy);
        // Here (190 + 95) / 1.5 = 190; the tolerance of one pixel leaves room for rounding.
        if (c.aroundCursor) {
            // The pixel under the cursor shows the same drawing point after the step.
            EXPECT_NEAR((in.cursorX + out.scrollX) / c.factor, in.cursorX + in.scrollX, 1.0);
        }
    }
    // The two factors are not exact inverses: 1.5 x 0.6666666 is 0.9999999.
    EXPECT_EQ(WheelZoomFactor(120), 1.5);
    EXPECT_EQ(WheelZoomFactor(-120), 0.6666666);
}

TEST(ViewMath, MeasureTextsInBothUnits)
{
    // A 3-4-5 triangle: atan(40 / 30) is 53.13 degrees. This text has two decimals in mm and three
    // in inches.
    EXPECT_EQ(FormatMeasureText(0, 0, 30, 40, false),
              "dx = 30.00 mm, dy = 40.00 mm, d = 50.00 mm, alpha = 53.13\u00b0");
    EXPECT_EQ(FormatMeasureText(0, 0, 25.4, 0, true),
              "dx = 1.000 in, dy = 0.000 in, d = 1.000 in, alpha = 0.00\u00b0");
    // The preview's text has two decimals in inches, and a negative dy gives a negative angle.
    EXPECT_EQ(FormatPreviewMeasureText(0, 0, 25.4, -25.4, true),
              "dx = 1.00 in, dy = -1.00 in, d = 1.41 in, alpha = -45.00\u00b0");
    EXPECT_EQ(FormatCoordinatesText(25.4, -12.7, true), "x = 1.00 in, y = -0.50 in");

    // The orthogonal second point keeps the larger offset; a tie keeps x.
    const struct {
        // ex and ey are the second point after the call. Offsets compare by size without sign, and
        // (-5, 5) comes out as (0, 5).
        double x2, y2, ex, ey;
    } cases[] = {{10, 3, 10, 0}, {3, 10, 0, 10}, {-5, 5, 0, 5}};
    for (const auto& c : cases) {
        double x2 = c.x2, y2 = c.y2;
        // Changes x2 and y2 in place, hence the copies of the row's values.
        MakeOrthogonal(0, 0, x2, y2);
        EXPECT_EQ(x2, c.ex);
        EXPECT_EQ(y2, c.ey);
    }
}

TEST(ViewMath, TheBackBufferShrinksUntilItCanBeMadeAndFollowsTheClientArea)
{
    std::vector<double> tried;
    // The callback stands for trying to make the buffer. Each refusal takes a quarter off, 4, 3,
    // 2.25, 1.6875, and the first success ends the search; if every try is refused the result is
    // 0.
    const double factor = CBackBufferPlace::ChooseFactor([&](double f) {
        tried.push_back(f);
        return f < 2.0;
    });
    EXPECT_EQ(factor, 1.6875);
    EXPECT_EQ(tried, (std::vector<double>{4.0, 3.0, 2.25, 1.6875}));
    EXPECT_EQ(CBackBufferPlace::ChooseFactor([](double) { return false; }), 0.0);

    CBackBufferPlace place;
    place.rect = {0, 0, 400, 300};
    place.Scale(2.0);
    EXPECT_EQ(place.rect.right, 800);
    place.valid = true;
    // The buffer spans 0 to 800 across and 0 to 600 down, so this client area fits inside.
    place.Follow({100, 100, 500, 400});
    EXPECT_TRUE(place.valid) << "inside: nothing renders again";
    // The right edge at 1100 lies past 800, so the buffer has to move and its picture no longer
    // holds.
    place.Follow({700, 100, 1100, 400});
    EXPECT_FALSE(place.valid);
    // Re-centred on the client area.
    EXPECT_EQ((place.rect.left + place.rect.right) / 2, 900);
    EXPECT_EQ((place.rect.top + place.rect.bottom) / 2, 250);
}
