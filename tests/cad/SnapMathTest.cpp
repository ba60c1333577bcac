// The cursor-snap arithmetic: grid, polar, ortho, parallel and radial snaps,
// the dark-edge search on raster pixels and the cross-hair figure.
#include "cad/SnapMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace snap_math_test {

using namespace snapmath;

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double degrees)
{
    return degrees * kPi / 180.0;
}
SPoint Polar(SPoint base, double d, double degrees)
{
    return {base.x + d * std::cos(Rad(degrees)), base.y + d * std::sin(Rad(degrees))};
}

TEST(SnapMath, GridNodesTable)
{
    struct Case {
        SGrid grid;
        SPoint in, out;
    };
    const double c30 = std::cos(Rad(30)), s30 = std::sin(Rad(30));
    const Case cases[] = {
        {{}, {14.9, -15.0}, {10, -20}},
        {{}, {15.0, 4.9}, {20, 0}},
        {{}, {-15.0, 15.0}, {-20, 20}}, // halfway goes away from zero
        {{5, 2, 1, 1, 0}, {3.6, 2.1}, {6, 3}},
        {{5, 2, 1, 1, 0}, {3.4, 1.9}, {1, 1}},
        // 30 degrees, node (1, 1) of a 10-spacing grid around (100, 50)
        {{10, 10, 100, 50, Rad(30)},
         {100 + 10 * c30 - 10 * s30 + 2, 50 + 10 * s30 + 10 * c30 - 3},
         {100 + 10 * c30 - 10 * s30, 50 + 10 * s30 + 10 * c30}},
    };
    for (const Case& c : cases) {
        SPoint p = c.in;
        ASSERT_TRUE(SnapToGrid(p, c.grid));
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.in.x << "," << c.in.y;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.in.x << "," << c.in.y;
    }
    SPoint p{1, 1};
    EXPECT_FALSE(SnapToGrid(p, {1e-8, 10, 0, 0, 0}));
}

TEST(SnapMath, GridWithTheSmallestSpacingFarFromTheOrigin)
{
    // 4000 / 1e-7 is far beyond a 32-bit int: the node must still be the
    // nearest one, not a wrapped-around value.
    for (const double x : {4000.123456789, -3999.98765432, 1e6 + 0.33}) {
        SPoint p{x, -x};
        ASSERT_TRUE(SnapToGrid(p, {1e-7, 1e-7, 0, 0, 0}));
        EXPECT_NEAR(p.x, x, 0.51e-7 + 1e-12 * std::abs(x));
        EXPECT_NEAR(p.y, -x, 0.51e-7 + 1e-12 * std::abs(x));
    }
}

TEST(SnapMath, PolarOrthoRadialParallelTable)
{
    const SPoint b{5, -7};
    const std::vector<double> extra{Rad(30)};
    struct Case {
        const char* name;
        SPoint in;
        bool hit;
        SPoint out;
    };
    // Polar: step 45 degrees; 40 degrees at 100 units is 8.73 units off.
    SPolar polar;
    polar.step = kPi / 4;
    polar.magnet = 8.8;
    SPoint p = Polar(b, 100, 40);
    ASSERT_TRUE(SnapPolar(p, b, polar));
    EXPECT_NEAR(p.x, Polar(b, 100, 45).x, 1e-9);
    EXPECT_NEAR(p.y, Polar(b, 100, 45).y, 1e-9);
    polar.magnet = 8.7;
    p = Polar(b, 100, 40);
    EXPECT_FALSE(SnapPolar(p, b, polar));
    // Just below 360 degrees goes to 0; an extra angle nearer than the steps wins.
    polar.magnet = 20;
    p = Polar(b, 100, 358);
    ASSERT_TRUE(SnapPolar(p, b, polar));
    EXPECT_NEAR(p.y, b.y, 1e-9);
    polar.step = kPi / 2;
    polar.extraAngles = &extra;
    p = Polar(b, 100, 33);
    ASSERT_TRUE(SnapPolar(p, b, polar));
    EXPECT_NEAR(std::atan2(p.y - b.y, p.x - b.x), Rad(30), 1e-9);
    // A zero direction turns the steps with it.
    polar.extraAngles = nullptr;
    polar.zero = Rad(10);
    p = Polar(b, 50, 95);
    ASSERT_TRUE(SnapPolar(p, b, polar));
    EXPECT_NEAR(std::atan2(p.y - b.y, p.x - b.x), Rad(100), 1e-9);

    // Ortho around a 30-degree grid: the nearest of 30 + k 90, at any distance.
    const std::pair<double, double> ortho[] = {{80, 120},  {70, 30},   {350, 30},
                                               {200, 210}, {250, 210}, {260, 300}};
    for (const auto& [from, to] : ortho) {
        p = Polar(b, 1000, from);
        ASSERT_TRUE(SnapOrtho(p, b, Rad(30), kPi / 4)) << from;
        EXPECT_NEAR(AngularDistance(std::atan2(p.y - b.y, p.x - b.x), Rad(to)), 0.0, 1e-9) << from;
        EXPECT_NEAR(std::hypot(p.x - b.x, p.y - b.y), 1000, 1e-9);
    }
    p = b;
    EXPECT_FALSE(SnapOrtho(p, b, 0, kPi / 4));

    // Radial, spacing 10: 3 units goes out to one spacing when 7 is in the magnet.
    const Case radial[] = {{"3 in", Polar(b, 3, 20), true, Polar(b, 10, 20)},
                           {"26", Polar(b, 26, 200), true, Polar(b, 30, 200)},
                           {"24", Polar(b, 24, -60), true, Polar(b, 20, -60)}};
    for (const Case& c : radial) {
        p = c.in;
        ASSERT_EQ(SnapRadial(p, b, 10, 7.5), c.hit) << c.name;
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.name;
    }
    p = Polar(b, 3, 20);
    EXPECT_FALSE(SnapRadial(p, b, 10, 6.9));

    // Parallel to a 20-degree edge, either way along it.
    const Case parallel[] = {{"near", Polar(b, 100, 23), true, Polar(b, 100, 20)},
                             {"reverse", Polar(b, 100, 198), true, Polar(b, 100, 200)},
                             {"outside", Polar(b, 100, 26), false, Polar(b, 100, 26)},
                             {"on it", Polar(b, 100, 20), false, Polar(b, 100, 20)}};
    for (const Case& c : parallel) {
        p = c.in;
        ASSERT_EQ(SnapParallel(p, b, Rad(20), 6.0), c.hit) << c.name;
        EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.name;
        EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.name;
    }
}

// A small picture of dark pixels around the centre (offsets), black = 765.
struct Pixels {
    std::set<std::pair<int, int>> dark;
    int operator()(int i, int j) const { return dark.count({i, j}) ? 765 : 0; }
};

TEST(SnapMath, RasterEdgeTable)
{
    struct Case {
        const char* name;
        Pixels pixels;
        bool hit;
        int i, j;
    };
    Pixels row, column, corner, crossing;
    for (int k = -12; k <= 12; ++k) {
        row.dark.insert({k, 2});
        column.dark.insert({-4, k});
    }
    for (int k = 5; k <= 14; ++k) {
        corner.dark.insert({k, 5});
        corner.dark.insert({5, k});
    }
    for (int k = -9; k <= 9; ++k) {
        crossing.dark.insert({k, -3});
        crossing.dark.insert({3, k});
    }
    const Case cases[] = {
        {"white", {}, false, 0, 0},
        {"one pixel", {{{3, -2}}}, true, 3, -2},
        {"one pixel under the cursor", {{{0, 0}}}, true, 0, 0},
        {"row: the nearest point on it", row, true, 0, 2},
        {"column", column, true, -4, 0},
        {"corner wins over its edges", corner, true, 5, 5},
        {"crossing wins", crossing, true, 3, -3},
        {"beyond the radius", {{{9, 9}}}, false, 0, 0},
    };
    for (const Case& c : cases) {
        int i = 99, j = 99;
        ASSERT_EQ(FindRasterEdge(c.pixels, 8, &i, &j), c.hit) << c.name;
        if (c.hit) {
            EXPECT_EQ(i, c.i) << c.name;
            EXPECT_EQ(j, c.j) << c.name;
        }
    }
    // A darker crowd nearby beats a lone pixel under the cursor.
    Pixels crowd{{{0, 0}, {6, 6}, {6, 7}, {7, 6}, {7, 7}, {5, 6}}};
    int i = 99, j = 99;
    ASSERT_TRUE(FindRasterEdge(crowd, 8, &i, &j));
    EXPECT_NE(std::make_pair(i, j), std::make_pair(0, 0));
    // The radius is capped at 20 pixels; none reads more than 22 away.
    int farthest = 0;
    FindRasterEdge(
        [&](int a, int b2) {
            farthest = std::max({farthest, std::abs(a), std::abs(b2)});
            return 0;
        },
        500, &i, &j);
    EXPECT_EQ(farthest, 22);
    EXPECT_FALSE(FindRasterEdge(Pixels{{{0, 0}}}, 0, &i, &j));
}

TEST(SnapMath, CrossHairAndMarker)
{
    const SCrossHair upright = CrossHairFigure(100, 50, 2000, 10, 1.0, 0.0, true);
    EXPECT_EQ(std::vector<int>(upright.arm1, upright.arm1 + 4), (std::vector<int>{100, 2050, 100, -1950}));
    EXPECT_EQ(std::vector<int>(upright.arm2, upright.arm2 + 4), (std::vector<int>{2100, 50, -1900, 50}));
    EXPECT_EQ(std::vector<int>(upright.box, upright.box + 10),
              (std::vector<int>{110, 60, 90, 60, 90, 40, 110, 40, 110, 60}));
    const SCrossHair turned = CrossHairFigure(0, 0, 10, 4, 0.5, 0.75, false);
    EXPECT_EQ(std::vector<int>(turned.arm1, turned.arm1 + 4), (std::vector<int>{7, 5, -7, -5}));
    EXPECT_EQ(std::vector<int>(turned.box, turned.box + 10),
              (std::vector<int>{4, 0, 0, 4, -4, 0, 0, -4, 4, 0}));
    const SMarker m = MarkerFigure({1, 2}, 0.5);
    EXPECT_DOUBLE_EQ(m.diamond.front().y, 2.5);
    EXPECT_DOUBLE_EQ(m.diamond.back().y, 2.5);
    EXPECT_DOUBLE_EQ(m.diamond[1].x, 1.5);
    EXPECT_DOUBLE_EQ(m.horizontal[0].x, 0.5);
    EXPECT_DOUBLE_EQ(m.vertical[1].y, 1.5);
}

} // namespace

} // namespace snap_math_test
