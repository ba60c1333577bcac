/*
 * Tests the mapping between world coordinates, where y grows upwards, and device pixels, where it
 * grows downwards. FitRect derives scales and offsets from two rectangles, and the other methods
 * convert points, lengths and rectangles with them. A device value is (world - offset) * scale, so
 * the y scale is normally negative.
 */
#include "core/ViewTransform.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

RECT device(int left, int top, int right, int bottom)
{
    RECT r;
    r.left = left;
    r.top = top;
    r.right = right;
    r.bottom = bottom;
    return r;
}

} // namespace

TEST(ViewTransform, FitRectCases)
{
    struct Case {
        const char* name;
        CDoubleRect world;
        RECT device;
        bool equalScale;
        int shiftY;
        double scaleX, scaleY;
        double worldX, deviceX; // a world x and where it lands
        double worldY, deviceY;
    } cases[] = {
        {"widths match", {0, 10, 20, 0}, device(0, 0, 200, 100), true, 0, 10, -10, 0, 0, 0, 100},
        {"centred horizontally", {0, 10, 10, 0}, device(0, 0, 200, 100), true, 0, 10, -10, 0, 50, 0, 100},
        {"centred vertically", {0, 10, 20, 0}, device(0, 0, 100, 200), true, 0, 5, -5, 0, 0, 0, 125},
        {"shifted down", {0, 10, 10, 0}, device(0, 0, 200, 100), true, 7, 10, -10, 0, 50, 0, 107},
        {"zero width", {5, 10, 5, 0}, device(0, 0, 200, 100), true, 0, 10, -10, 0, 50, 0, 100},
        {"free scales", {0, 10, 10, 0}, device(0, 0, 200, 100), false, 0, 20, -10, 10, 200, 10, 0},
    };
    for (const Case& c : cases) {
        CViewTransform t;
        t.FitRect(c.device, c.world, c.equalScale, c.shiftY);
        EXPECT_DOUBLE_EQ(t.scaleX, c.scaleX) << c.name;
        EXPECT_DOUBLE_EQ(t.scaleY, c.scaleY) << c.name;
        EXPECT_NEAR((c.worldX - t.offsetX) * t.scaleX, c.deviceX, 1e-9) << c.name;
        EXPECT_NEAR((c.worldY - t.offsetY) * t.scaleY, c.deviceY, 1e-9) << c.name;
    }
}

TEST(ViewTransform, DegenerateFitsKeepTheMapping)
{
    CViewTransform t;
    t.FitRect(device(0, 0, 200, 100), CDoubleRect(0, 10, 20, 0), true, 0);
    CViewTransform before = t;
    // A world without size and a device without size would both lead to a division by zero or a
    // zero scale, so the previous mapping must survive.
    t.FitRect(device(0, 0, 200, 100), CDoubleRect(3, 4, 3, 4), true, 0);
    t.FitRect(device(0, 0, 0, 0), CDoubleRect(0, 10, 20, 0), true, 0);
    t.FitRect(device(0, 0, 0, 0), CDoubleRect(0, 10, 20, 0), false, 0);
    EXPECT_EQ(t.scaleX, before.scaleX);
    EXPECT_EQ(t.scaleY, before.scaleY);
    EXPECT_EQ(t.offsetX, before.offsetX);
    EXPECT_EQ(t.offsetY, before.offsetY);
    EXPECT_TRUE(std::isfinite(t.offsetX) && std::isfinite(t.offsetY));
}

TEST(ViewTransform, DeviceRoundingStopsShortOfOneHalf)
{
    CViewTransform t;
    t.Init();
    // Slightly less than one half is added and the fraction cut off towards zero. So 2.5 gives 2,
    // and -0.6 gives 0 instead of -1.
    EXPECT_EQ(t.ToDeviceX(2.5), 2);
    EXPECT_EQ(t.ToDeviceX(2.50002), 3);
    EXPECT_EQ(t.ToDeviceX(-0.6), 0);
    EXPECT_EQ(t.ToDeviceY(-1.6), -1);
    EXPECT_EQ(t.LengthToDeviceX(2.5), 2);
    EXPECT_EQ(t.LengthToDeviceX(2.6), 3);
    // Lengths are rounded by magnitude and keep their sign: -2.6 gives -3, where a coordinate
    // would give -2.
    t.scaleY = -1;
    EXPECT_EQ(t.LengthToDeviceY(2.6), -3);
    // Converting a double outside the int range is undefined in C++, so large values stop at the
    // limits and NaN becomes 0.
    EXPECT_EQ(t.ToDeviceX(1e300), INT_MAX);
    EXPECT_EQ(t.ToDeviceX(-1e300), INT_MIN);
    EXPECT_EQ(t.ToDeviceX(NAN), 0);
}

TEST(ViewTransform, RectanglesMapBothWays)
{
    CViewTransform t;
    t.FitRect(device(0, 0, 200, 100), CDoubleRect(0, 10, 20, 0), true, 0);
    // The scale is 10 and world y = 10 is the top, so y = 8 lands at (10 - 8) * 10 = 20 and y = 4
    // at 60.
    RECT r = t.WorldRectToDevice(CDoubleRect(2, 8, 6, 4));
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.right, 60);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 60);
    CDoubleRect back = t.DeviceRectToWorld(r);
    EXPECT_DOUBLE_EQ(back.left, 2);
    EXPECT_DOUBLE_EQ(back.top, 8);
    EXPECT_DOUBLE_EQ(back.right, 6);
    EXPECT_DOUBLE_EQ(back.bottom, 4);
    EXPECT_DOUBLE_EQ(t.DeviceToLengthX(30), 3);
    EXPECT_DOUBLE_EQ(t.ToWorldY(100), 0);
}
