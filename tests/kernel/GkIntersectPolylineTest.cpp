// Root solvers, bulged segments and polylines.

#include "GkIntersectTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_intersect_polyline_test {

using namespace gktest;

namespace {

// Checks planar intersection from the bottom up: the two quadratic solvers, then pairs of straight
// or bulged segments, then whole polylines met with themselves, lines and circles. The low-level
// tests hand the kernel plain arrays and read back only as many entries as it reports; the
// polyline tests build owned curves and compare the count and records they get back. Expected
// values come from simple geometry, so each can be worked out by hand. In a polyline parameter the
// whole part numbers the segment and the fraction is the place along it, so an integer means a
// vertex.
class IntersectPolyline : public ::testing::Test
{
protected:
    // A member rather than a local, so it is constructed before each test body and destroyed after
    // it; gtest builds a new fixture object for each test.
    AppTolerances tolerances; // ε = 1e-6, δ = 0.01
};

// Two tables share this type but read a, b, c differently: as a·x² + b·x + c in the first, and as
// the Bernstein form a(1-t)² + 2b·t(1-t) + c·t² in the second. A count of -1 stands for a
// polynomial that is zero everywhere. Roots and multiplicities beyond count are filler and are not
// compared.
struct RootCase {
    double a, b, c;
    int32_t count;
    double r0, r1;
    int32_t m0, m1;
};

TEST_F(IntersectPolyline, QuadraticRoots)
{
    // The row 1, -2, 1 is (x - 1)², so one root with multiplicity 2. With a = 0 the solver must
    // fall back to the linear 2x - 1, root 0.5. The last row has roots near -1e4 and -1e-4, eight
    // orders of magnitude apart.
    const RootCase cases[] = {
        {1, 0, -1, 2, -1, 1, 1, 1},
        {1, -2, 1, 1, 1, 0, 2, 0},
        {0, 0, 0, -1, 0, 0, 0, 0},
        {1, 0, 1, 0, 0, 0, 0, 0},
        {0, 2, -1, 1, 0.5, 0, 1, 0},
        {1, -3, 2, 2, 1, 2, 1, 1},
        {1, 1e4, 1, 2, -9999.9998999999, -1.00000001e-4, 1, 1},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        double roots[2];
        int32_t mult[2];
        const int32_t n = gk_solve_quadratic(c.a, c.b, c.c, roots, mult);
        // Fatal on purpose: n decides which entries of roots and mult are read below, and those
        // past n were never initialised here.
        ASSERT_EQ(n, c.count);
        if (n >= 1) {
            // The tolerance is relative for large roots and absolute below 1: about 1e-5 for the
            // root near -10000, but 1e-9 for the one near -1e-4.
            EXPECT_NEAR(roots[0], c.r0, 1e-9 * std::max(1.0, std::fabs(c.r0)));
            EXPECT_EQ(mult[0], c.m0);
        }
        if (n == 2) {
            EXPECT_NEAR(roots[1], c.r1, 1e-9 * std::max(1.0, std::fabs(c.r1)));
            EXPECT_EQ(mult[1], c.m1);
        }
    }
}

TEST_F(IntersectPolyline, BernsteinRootsComeOutExactAtTheEnds)
{
    // Roots outside 0..1 are reported too: 1, 1, 0 expands to 1 - t² with roots -1 and 1, and 0,
    // 1, 1 to 2t - t² with roots 0 and 2. The row 1, -1, 1 is (1 - 2t)², a double root at 0.5, and
    // the last is 1 - 4t + 2t², with roots 1 ± √2/2.
    const RootCase cases[] = {
        {1, 0, 0, 1, 1, 0, 2, 0},
        {1, 0.5, 0, 1, 1, 0, 1, 0},
        {1, 1, 0, 2, -1, 1, 1, 1},
        {0, 1, 1, 2, 0, 2, 1, 1},
        {1, -1, 1, 1, 0.5, 0, 2, 0},
        {0, 0, 0, -1, 0, 0, 0, 0},
        {1, -1, -1, 2, 1 - std::sqrt(2.0) / 2, 2 - (1 - std::sqrt(2.0) / 2), 1, 1},
    };
    for (const RootCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
        double roots[2];
        int32_t mult[2];
        const int32_t n = gk_solve_bernstein2(c.a, c.b, c.c, roots, mult);
        ASSERT_EQ(n, c.count);
        for (int32_t i = 0; i < n; ++i) {
            const double expected = i == 0 ? c.r0 : c.r1;
            // Roots at the ends come out exact.
            if (expected == 0 || expected == 1) {
                // Plain equality, since a root off by one rounding step would no longer test equal
                // to the end of a segment. Roots such as -1 or 2 only need to be close.
                EXPECT_EQ(roots[i], expected);
            } else {
                EXPECT_NEAR(roots[i], expected, 1e-12);
            }
            EXPECT_EQ(mult[i], i == 0 ? c.m0 : c.m1);
        }
    }
}

TEST_F(IntersectPolyline, SegmentPairsMeetAtExactPoints)
{
    struct Case {
        const char* name;
        GkArcData a;
        GkArcData b;
        std::vector<GkPoint> points;
    };
    const double r3 = std::sqrt(3.0) / 2;
    // A bulge is the tangent of a quarter of the sweep, positive when counterclockwise: 0 is
    // straight, 1 a half circle and tan(π/8) a quarter circle. Going from (1, 0) to (-1, 0) with
    // bulge 1 therefore runs over the top, and swapping the ends gives the lower half.
    const Case cases[] = {
        {"two straight segments", {{0, 0}, 0, {2, 0}, 0}, {{1, -1}, 0, {1, 1}, 0}, {{1, 0}}},
        {"upper half circles of radius 1 about 0 and 1",
         {{1, 0}, 1, {-1, 0}, 0},
         {{2, 0}, 1, {0, 0}, 0},
         {{0.5, r3}}},
        {"half circle and a chord across it",
         {{1, 0}, 1, {-1, 0}, 0},
         {{-2, 0.5}, 0, {2, 0.5}, 0},
         {{r3, 0.5}, {-r3, 0.5}}},
        {"lower half against a vertical", {{-1, 0}, 1, {1, 0}, 0}, {{0, -2}, 0, {0, 2}, 0}, {{0, -1}}},
        {"quarter arcs missing",
         {{1, 0}, std::tan(kPi / 8), {0, 1}, 0},
         {{2, 3}, std::tan(kPi / 8), {3, 2}, 0},
         {}},
        // A long and a short segment 2.3° apart: the quadratic's coefficients
        // are small in the frame of the chords, yet the segments cross.
        {"long and short segment at a shallow angle",
         {{-20, 0}, 0, {20, 0}, 0},
         {{-0.5, -0.02}, 0, {0.5, 0.02}, 0},
         {{0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double ta[4];
        double tb[4];
        GkPoint points[4];
        int32_t kinds[4];
        const int32_t n = gk_segment_segment_isect(&c.a, &c.b, ta, tb, points, kinds);
        ASSERT_EQ(n, static_cast<int32_t>(c.points.size()));
        for (int32_t i = 0; i < n; ++i) {
            // The order of the returned points is left open here, so each one may match any of the
            // expected points.
            bool matched = false;
            for (const GkPoint& p : c.points)
                matched = matched || Distance(p, points[i]) < 1e-9;
            EXPECT_TRUE(matched) << points[i].x << ", " << points[i].y;
            EXPECT_EQ(kinds[i], 1);
            GkPoint pa;
            GkPoint pb;
            // The parameters are checked apart from the point: evaluating each segment at its own
            // parameter must lead back to the same place.
            gk_arc_record_eval(&c.a, ta[i], 0, &pa);
            gk_arc_record_eval(&c.b, tb[i], 0, &pb);
            EXPECT_LT(Distance(pa, points[i]), 1e-9);
            EXPECT_LT(Distance(pb, points[i]), 1e-9);
        }
    }
}

// An arc of nearly a whole turn crowds its far side into a small range of
// its parameter: two crossings 1.4 apart there must not merge into one
// tangency off the other segment.
TEST_F(IntersectPolyline, WideArcMeetsASegmentTwice)
{
    // The sweep is 4·atan(14.218), about 344°, on a circle of radius about 28.6.
    const GkArcData wide{{-16.143884346835108, 56.925192739387903},
                         14.217992646385467,
                         {-11.820352689521904, 63.674980731753763},
                         0};
    // A clockwise arc, as the bulge is negative, of about 117°.
    const GkArcData small{{22.13612438431791, 18.187877150971328},
                          -0.56252720209340468,
                          {24.457661115146102, 19.790288645141498},
                          0};
    double ta[4];
    double tb[4];
    GkPoint points[4];
    int32_t kinds[4];
    ASSERT_EQ(gk_segment_segment_isect(&wide, &small, ta, tb, points, kinds), 2);
    // Rules out one crossing reported twice, which the count of 2 alone would accept.
    EXPECT_GT(Distance(points[0], points[1]), 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(kinds[i], GK_ISECT_CROSSING);
        GkPoint on_wide;
        GkPoint on_small;
        gk_arc_record_eval(&wide, ta[i], 0, &on_wide);
        gk_arc_record_eval(&small, tb[i], 0, &on_small);
        EXPECT_LT(Distance(on_wide, points[i]), 1e-9);
        EXPECT_LT(Distance(on_small, points[i]), 1e-9);
    }
}

TEST_F(IntersectPolyline, CollinearSegmentsOverlap)
{
    const GkArcData a{{0, 0}, 0, {2, 0}, 0};
    const GkArcData b{{1, 0}, 0, {3, 0}, 0};
    double ta[4];
    double tb[4];
    GkPoint points[4];
    int32_t kinds[4];
    // A result of -1 says the segments share a carrier, so there are no separate points to list;
    // gk_segment_overlap then gives the ends of the common stretch. Here that is (1, 0) to (2, 0):
    // 0.5 to 1 on a, and 0 to 0.5 on b.
    EXPECT_EQ(gk_segment_segment_isect(&a, &b, ta, tb, points, kinds), -1);
    ASSERT_EQ(gk_segment_overlap(&a, &b, ta, tb, points, kinds), 2);
    EXPECT_DOUBLE_EQ(ta[0], 0.5);
    EXPECT_DOUBLE_EQ(tb[0], 0);
    EXPECT_DOUBLE_EQ(ta[1], 1);
    EXPECT_DOUBLE_EQ(tb[1], 0.5);
    EXPECT_EQ(kinds[0], GK_ISECT_OVERLAP);
    EXPECT_EQ(kinds[1], GK_ISECT_OVERLAP);

    // Two arcs of one circle sharing an end and a stretch: both ends bound it.
    const GkArcData half{{1, 0}, 1, {-1, 0}, 0};
    // The second half of the arc above, from (0, 1) to the shared end (-1, 0).
    const GkArcData quarter{{0, 1}, std::tan(kPi / 8), {-1, 0}, 0};
    ASSERT_EQ(gk_segment_segment_isect(&half, &quarter, ta, tb, points, kinds), -1);
    ASSERT_EQ(gk_segment_overlap(&half, &quarter, ta, tb, points, kinds), 2);
    EXPECT_EQ(kinds[0], GK_ISECT_OVERLAP);
    EXPECT_EQ(kinds[1], GK_ISECT_OVERLAP);
}

TEST_F(IntersectPolyline, SharedVertexHasExactParameters)
{
    // Both polylines have (1, 1) as vertex 1. Two segments of each end there, so four segment
    // pairs meet at that point, yet one record must come out, with parameters of exactly 1.
    auto a = Polyline({{0, 0}, {1, 1}, {2, 0}});
    auto b = Polyline({{1, 3}, {1, 1}, {3, 2}});
    const Result r = Intersect(a.get(), b.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.records[0].param1.t, 1.0);
    EXPECT_EQ(r.records[0].param2.t, 1.0);
}

TEST_F(IntersectPolyline, LineThroughOppositeCornersOfASquare)
{
    auto square = Polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    // The line reaches (0, 4) before (4, 0), but the square is the first curve, so the records are
    // expected in its order: vertex 1, then vertex 3.
    auto diagonal = Line(-1, 5, 5, -1); // through (0, 4) and (4, 0)
    const Result r = Intersect(square.get(), diagonal.get());
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.records[0].param1.t, 1.0);
    EXPECT_EQ(r.records[1].param1.t, 3.0);
    // The closing vertex, whichever curve comes first.
    auto through_start = Line(-1, -1, 5, 5);
    for (bool square_first : {true, false}) {
        const Result s = square_first ? Intersect(square.get(), through_start.get())
                                      : Intersect(through_start.get(), square.get());
        ASSERT_EQ(s.count, 2) << square_first;
        // The start (0, 0) is both parameter 0 and parameter 4 of the square. It must be reported
        // once, as 0; the second record is the corner (4, 4).
        const GkCurveParam& on_square = square_first ? s.records[0].param1 : s.records[0].param2;
        EXPECT_EQ(on_square.t, 0.0);
    }
}

TEST_F(IntersectPolyline, SelfIntersections)
{
    // Segments 0 and 2 cross at (2, 2). The vertices joining neighbouring segments are no
    // self-intersections, so the count stays 1.
    auto eight = Polyline({{0, 0}, {4, 4}, {4, 0}, {0, 4}});
    const Result r = SelfIntersect(eight.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.records[0].point.x, 2, 1e-12);
    EXPECT_NEAR(r.records[0].point.y, 2, 1e-12);
    EXPECT_LT(r.records[0].param1.t, r.records[0].param2.t);

    // The closing point is the exception: it counts as one self-intersection, pairing the first
    // parameter with the last.
    auto square = Polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    const Result closed = SelfIntersect(square.get());
    ASSERT_EQ(closed.count, 1);
    EXPECT_EQ(closed.records[0].param1.t, 0.0);
    EXPECT_EQ(closed.records[0].param2.t, 4.0);

    // Lines, arcs and conics have no self-intersections.
    auto line = Line(0, 0, 1, 1);
    auto circle = Circle(0, 0, 1);
    const GkPoint c{0, 0};
    CurvePtr ellipse(gk_conic_new(&c, 3, 1, 0));
    EXPECT_EQ(SelfIntersect(line.get()).count, 0);
    EXPECT_EQ(SelfIntersect(circle.get()).count, 0);
    EXPECT_EQ(SelfIntersect(ellipse.get()).count, 0);
}

// The second segment leaves the shared vertex (10, 0) a hundredth of a degree
// below the first and curves back across it 0.035 away: within δ of the
// vertex in both parameters, but a crossing of its own.
TEST_F(IntersectPolyline, NeighboursCrossingNearTheirVertex)
{
    CurvePtr poly = Polyline({{0, 0}, {10, 0}, {0, 0.5}});
    // The angle between an arc's starting direction and its chord is half its sweep, so the sweep
    // is twice leave - chord. That angle is about 0.0501 rad, which gives a bulge near -0.0251;
    // the minus sign makes the arc turn clockwise, back across the first segment.
    const double chord = std::atan2(0.5, -10.0);
    const double leave = kPi + 0.01 * kPi / 180;
    // The bulge stored at vertex i shapes the segment from i to i + 1, so index 1 bends the second
    // segment.
    static_cast<GkPolylineData*>(poly->data)->vertices[1].bulge = std::tan(-2 * (leave - chord) / 4);
    // The bulge was written straight into the vertex data, so the box has to be computed again
    // before the curve is intersected.
    gk_curve_update_box(poly.get());
    const Result r = SelfIntersect(poly.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.records[0].point.y, 0, 1e-9);
    EXPECT_GT(Distance(r.records[0].point, {10, 0}), 0.02);
    // At 0.035 from the vertex on segments about 10 long, the parameters are about 0.9965 and
    // 1.0035, a difference near 0.007.
    EXPECT_LT(r.records[0].param2.t - r.records[0].param1.t, 0.01);
}

TEST_F(IntersectPolyline, SelfIntersectionAcrossVertexBlocks)
{
    // A figure eight whose crossing segments lie in different blocks.
    const GkPoint first{0, 0};
    CurvePtr poly(gk_polyline_new(&first, 3));
    const GkPoint p1{4, 4};
    const GkPoint p2{4, 0};
    const GkPoint p3{0, 4};
    gk_polyline_append_point(poly.get(), &p1);
    gk_polyline_append_point(poly.get(), &p2);
    // The new block must be added before the fourth point, so that the last segment starts in one
    // block and ends in the next. Parameters keep counting across the border, hence 2.5 below.
    gk_polyline_add_chunk(poly.get(), 3);
    gk_polyline_append_point(poly.get(), &p3);
    gk_curve_update_box(poly.get());
    const Result r = SelfIntersect(poly.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.records[0].param1.t, 0.5, 1e-12);
    EXPECT_NEAR(r.records[0].param2.t, 2.5, 1e-12);
}

TEST_F(IntersectPolyline, BulgedPolylineAgainstCircleAndLine)
{
    // A half circle of radius 5 about (5, 0) from (0, 0) over the top to (10, 0), then down to (10, -5).
    CurvePtr poly = Polyline({{0, 0}, {10, 0}, {10, -5}});
    static_cast<GkPolylineData*>(poly->data)->vertices[0].bulge = -1;
    gk_curve_update_box(poly.get());
    auto circle = Circle(5, 5, 5);
    const Result r = Intersect(poly.get(), circle.get());
    // Circles of radius 5 about (5, 0) and (5, 5) meet at (5 ± 5·√3/2, 2.5).
    ASSERT_EQ(r.count, 2);
    for (const GkIntersection& x : r.records) {
        EXPECT_NEAR(x.point.y, 2.5, 1e-9);
        EXPECT_NEAR(std::fabs(x.point.x - 5), 5 * std::sqrt(3.0) / 2, 1e-9);
        EXPECT_LT(Distance(At(poly.get(), x.param1.t), x.point), 1e-9);
        EXPECT_LT(Distance(At(circle.get(), x.param2.t), x.point), 1e-9);
    }
    // At height 3 the circle of radius 5 about (5, 0) is 4 to each side of its centre, so x is 1
    // and 9, in the order of the line.
    auto line = Line(-1, 3, 11, 3);
    const Result l = Intersect(line.get(), poly.get());
    ASSERT_EQ(l.count, 2);
    EXPECT_NEAR(l.records[0].point.x, 1, 1e-9);
    EXPECT_NEAR(l.records[1].point.x, 9, 1e-9);
}

// A polyline whose first segment has no length: its start point does not
// move, and the range margin must not become unlimited.
TEST_F(IntersectPolyline, RangeStillTrimsWhenTheStartDoesNotMove)
{
    // The zero-length segment still takes up the parameters 0 to 1, so (10, 0) is at 2 and x = 12
    // is at 2.2.
    auto poly = Polyline({{0, 0}, {0, 0}, {10, 0}, {20, 0}});
    SetRange(poly.get(), 0, 2.5); // ends at (15, 0)
    auto beyond = Line(18, -1, 18, 1);
    auto inside = Line(12, -1, 12, 1);
    EXPECT_EQ(Intersect(poly.get(), beyond.get()).count, 0);
    // The untrimmed result still holds the hit at x = 18, parameter 2.8, which shows that the
    // range removed it and not a failed search.
    EXPECT_EQ(IntersectRaw(poly.get(), beyond.get()).count, 1);
    const Result r = Intersect(poly.get(), inside.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_NEAR(r.records[0].param1.t, 2.2, 1e-12);
}

TEST_F(IntersectPolyline, LongPolylinesMeetInBoundedTime)
{
    // Two mirrored zigzags of 5000 segments crossing in the middle of every
    // segment: the segment pairs are found without trying all 25 million.
    std::vector<GkPoint> a;
    std::vector<GkPoint> b;
    for (int i = 0; i <= 5000; ++i) {
        a.push_back({static_cast<double>(i), i % 2 ? 1.0 : -1.0});
        b.push_back({static_cast<double>(i), i % 2 ? -1.0 : 1.0});
    }
    CurvePtr za(gk_polyline_new_from_points(a.data(), static_cast<int32_t>(a.size())));
    CurvePtr zb(gk_polyline_new_from_points(b.data(), static_cast<int32_t>(b.size())));
    const Result r = Intersect(za.get(), zb.get());
    // Fatal, because the loop indexes 5000 records. Segment i of one zigzag meets segment i of the
    // other at x = i + 0.5, and the loop relies on the records being ordered along the first
    // curve.
    ASSERT_EQ(r.count, 5000);
    for (int i = 0; i < 5000; ++i) {
        ASSERT_NEAR(r.records[i].param1.t, i + 0.5, 1e-12);
        ASSERT_NEAR(r.records[i].point.y, 0, 1e-12);
    }
}

} // namespace

} // namespace gk_intersect_polyline_test
