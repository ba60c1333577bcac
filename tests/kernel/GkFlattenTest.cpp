// Flattening: point counts, batches and the walk's ends.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gk_flatten_test {

using namespace gktest;

namespace {

// Walks curves into points with gk_curve_flatten and checks how many points come out, where they
// lie and how they are split into batches. Flatten sets a position at the curve's start, then
// hands the same variable to call after call, so each call resumes where the last one stopped
// until one returns true. Tests that need another start, the reverse direction or no parameter
// output call gk_curve_flatten directly.
struct Walk {
    std::vector<std::vector<GkPoint>> batches;
    // Runs on through all batches without a break, so an index here matches a point index only
    // while the walk has a single batch.
    std::vector<GkCurveParam> params;
};

Walk Flatten(const GkCurve* curve, double h, int capacity)
{
    Walk walk;
    GkCurveParam position;
    gk_curve_end_param(curve, nullptr, &position, true);
    std::vector<GkPoint> points(capacity);
    std::vector<GkCurveParam> params(capacity);
    // The cap keeps a walk that never reports its end from hanging the run. A walk stopped by the
    // cap has exactly 10000 batches, which AWalkFromNoNumberEnds relies on.
    for (int calls = 0; calls < 10000; ++calls) {
        int32_t count = -1;
        const bool done = gk_curve_flatten(curve, nullptr, &position, h, true, points.data(), params.data(),
                                           capacity, &count);
        // The buffers are reused by each call, so only the first count entries belong to this one.
        walk.batches.emplace_back(points.begin(), points.begin() + count);
        walk.params.insert(walk.params.end(), params.begin(), params.begin() + count);
        if (done)
            break;
    }
    return walk;
}

} // namespace

TEST(GkFlatten, LineGivesItsEnds)
{
    const GkPoint a{1, 1};
    const GkPoint b{4, 5};
    CurvePtr line(gk_line_new(&a, &b));
    Walk walk = Flatten(line.get(), 0.01, 10);
    ASSERT_EQ(walk.batches.size(), 1u);
    ASSERT_EQ(walk.batches[0].size(), 2u);
    EXPECT_EQ(walk.batches[0][1].y, 5);
    EXPECT_EQ(walk.params[1].index, 1);
    // Batches repeat their boundary point, so one with room for a single point could not move on;
    // the walk must end after the first call.
    Walk single = Flatten(line.get(), 0.01, 1);
    ASSERT_EQ(single.batches.size(), 1u);
    EXPECT_EQ(single.batches[0].size(), 1u);
}

TEST(GkFlatten, QuarterCircleByEqualAngles)
{
    const GkPoint o{0, 0};
    CurvePtr quarter(gk_arc_new(&o, 100, 0, kPi / 2, 1));
    Walk walk = Flatten(quarter.get(), 0.01, 200);
    ASSERT_EQ(walk.batches.size(), 1u);
    const auto& points = walk.batches[0];
    ASSERT_EQ(points.size(), 113u);
    // 112 steps of about 0.014 rad: each chord leaves the arc by 100 * (1 - cos(0.007)), about
    // 0.0025, which is within the 0.01 asked for.
    const double step = kPi / 2 / 112;
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(std::atan2(points[i].y, points[i].x), i * step, 1e-12);
        EXPECT_NEAR(Distance(points[i], At(quarter.get(), walk.params[i].t)), 0, 1e-9);
    }
}

TEST(GkFlatten, StraightPolylineAndFullCircle)
{
    const GkPoint points[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    CurvePtr poly(gk_polyline_new_from_points(points, 4));
    // Straight segments get no points between their vertices, however much room is left.
    EXPECT_EQ(Flatten(poly.get(), 0.01, 50).batches[0].size(), 4u);
    const GkPoint o{0, 0};
    CurvePtr circle(gk_circle_new(&o, 5));
    Walk walk = Flatten(circle.get(), 0.5, 50);
    int atOne = 0;
    for (const GkCurveParam& p : walk.params)
        atOne += p.t == 1.0;
    // The comparison is exact, so a parameter rounded to just below 1 would not be counted.
    EXPECT_EQ(atOne, 2);
}

TEST(GkFlatten, BatchesShareTheirBoundaryPoint)
{
    const GkPoint points[] = {{0, 0},  {1, 0},  {2, 0},  {3, 0},  {4, 0},  {5, 0},  {6, 0},  {7, 0},  {8, 0},
                              {9, 0},  {10, 0}, {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0},
                              {18, 0}, {19, 0}, {20, 0}, {21, 0}, {22, 0}, {23, 0}, {24, 0}};
    CurvePtr poly(gk_polyline_new_from_points(points, 25));
    // 25 vertices in batches of 10 give x = 0..9, 9..18 and 18..24: 27 points, two of them
    // repeats.
    Walk walk = Flatten(poly.get(), 0.01, 10);
    ASSERT_EQ(walk.batches.size(), 3u);
    EXPECT_EQ(walk.batches[0].size(), 10u);
    EXPECT_EQ(walk.batches[1].size(), 10u);
    EXPECT_EQ(walk.batches[2].size(), 7u);
    EXPECT_EQ(walk.batches[1][0].x, 9);
    EXPECT_EQ(walk.batches[2][0].x, 18);
}

TEST(GkFlatten, AtTheStopAndOnACorner)
{
    const GkPoint o{0, 0};
    CurvePtr circle(gk_circle_new(&o, 5));
    // Starting at the end still yields that one point, and the walk is done at once.
    GkCurveParam position = circle->end;
    GkPoint points[4];
    int32_t count = -1;
    EXPECT_TRUE(gk_curve_flatten(circle.get(), nullptr, &position, 0.1, true, points, nullptr, 4, &count));
    EXPECT_EQ(count, 1);
    EXPECT_NEAR(points[0].x, 5, 1e-12);

    const GkPoint t{1, 0};
    // A corner is put together by hand with the range 0 to 1. It has no points to give, so count
    // must drop from the 1 left by the circle to 0.
    CurvePtr corner(gk_curve_new_empty());
    corner->type = GK_TYPE_CORNER;
    corner->data = gk_corner_data_new(&o, &t, &t);
    corner->end = GkCurveParam{1, 0};
    position = corner->start;
    EXPECT_TRUE(gk_curve_flatten(corner.get(), nullptr, &position, 0.1, true, points, nullptr, 4, &count));
    EXPECT_EQ(count, 0);
}

// A bulge of 1e308 makes an arc no double can hold: the parameters of its
// points are no numbers, and the walk ends where they would have led it on.
TEST(GkFlatten, AWalkFromNoNumberEnds)
{
    const GkPoint points[] = {{0, 0}, {10, 0}, {20, 0}};
    for (const double bulge : {1e308, -1e200}) {
        SCOPED_TRACE(bulge);
        CurvePtr poly(gk_polyline_new_from_points(points, 3));
        static_cast<GkPolylineData*>(poly->data)->vertices[0].bulge = bulge;
        // The bulge was written straight into the vertex, so the box has to be brought up to date
        // by hand.
        gk_curve_update_box(poly.get());
        const Walk walk = Flatten(poly.get(), 0.01, 256);
        EXPECT_LT(walk.batches.size(), 10000u);
    }
    const GkPoint o{0, 0};
    CurvePtr circle(gk_circle_new(&o, 5));
    // NaN compares false with every bound, so a walk that only tested for passing the end would
    // not stop here.
    GkCurveParam position{std::nan(""), 0};
    GkPoint out[4];
    int32_t count = -1;
    EXPECT_TRUE(gk_curve_flatten(circle.get(), nullptr, &position, 0.1, true, out, nullptr, 4, &count));
    EXPECT_EQ(count, 0);
}

TEST(GkFlatten, FlatCubicSpanIsItsEndPoint)
{
    const GkPoint q[] = {{0, 0}, {1, 0.001}, {2, 0}};
    CurvePtr spline(gk_spline_new_interp(q, 3));
    // The middle point rises 0.001, a tenth of the tolerance, so neither span needs dividing.
    Walk walk = Flatten(spline.get(), 0.01, 50);
    ASSERT_EQ(walk.batches[0].size(), 3u); // the start and one end point per span
    EXPECT_EQ(walk.params[1].t, 1);
    EXPECT_EQ(walk.params[2].t, 2);
}

TEST(GkFlatten, BackwardsWalksTheSamePointsInReverse)
{
    for (auto& [name, curve, smooth] : SampleCurves()) {
        SCOPED_TRACE(name);
        // Room for 5000 points keeps each sample in one batch; a second batch would repeat a point
        // and upset the pairing below.
        Walk forwards = Flatten(curve.get(), 0.05, 5000);
        ASSERT_EQ(forwards.batches.size(), 1u);
        GkCurveParam position = curve->end;
        std::vector<GkPoint> points(5000);
        int32_t count = 0;
        ASSERT_TRUE(gk_curve_flatten(curve.get(), nullptr, &position, 0.05, false, points.data(), nullptr,
                                     5000, &count));
        const auto& ahead = forwards.batches[0];
        ASSERT_EQ(static_cast<size_t>(count), ahead.size());
        // Point i pairs with the one as far from the other end: of 4 points, 0 goes with 3 and 1
        // with 2.
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(Distance(points[i], ahead[ahead.size() - 1 - i]), 0, 1e-9) << i;
    }
}

} // namespace gk_flatten_test
