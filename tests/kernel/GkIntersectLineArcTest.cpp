// Lines and arcs: the closed forms, their overlaps and the clean-up of the
// list entry points (range trimming, near-tangent pairs, the circle's seam).

#include "GkIntersectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace gk_intersect_line_arc_test {

using namespace gktest;

namespace {

// Intersects lines and arcs of known geometry and compares counts, points, parameters and kinds
// with values worked out by hand. Three levels are covered: gk_line_overlap on bare line data with
// explicit ranges, gk_curve_intersect_simple on the carriers with results in fixed arrays, and the
// list forms behind Intersect and IntersectRaw. Intersect keeps to the curves' ranges and cleans
// up the records, while IntersectRaw shows what was found before that, so several tests run both
// on one pair. Results below zero are codes, not counts.
class IntersectLineArc : public ::testing::Test
{
protected:
    AppTolerances tolerances; // ε = 1e-6, δ = 0.01
    // These repeat the tolerances' values so that a case can be placed at a chosen fraction of
    // one; they must change together.
    const double eps = 1e-6;
    const double delta = 0.01;
};

// A tol of 0 demands the exact coordinates, for points that must have been moved onto an end and
// not merely close to it.
void ExpectPoint(const GkPoint& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

TEST_F(IntersectLineArc, CrossingSegmentsGiveOneExactRecord)
{
    auto a = Line(0, 0, 2, 2);
    auto b = Line(0, 2, 2, 0);
    const Result r = Intersect(a.get(), b.get());
    ASSERT_EQ(r.count, 1);
    ASSERT_EQ(r.records.size(), 1u);
    const GkIntersection& x = r.records[0];
    ExpectPoint(x.point, 1, 1);
    EXPECT_DOUBLE_EQ(x.param1.t, 0.5);
    EXPECT_DOUBLE_EQ(x.param2.t, 0.5);
    EXPECT_EQ(x.param1.index, 1);
    EXPECT_EQ(x.kind, GK_ISECT_CROSSING);
    // Every value here is exact in binary, so the closed form has no error to report.
    EXPECT_EQ(x.error, 0.0);
}

TEST_F(IntersectLineArc, ExtensionsMeetOnlyOnTheCarriers)
{
    auto a = Line(0, 0, 1, 0);
    auto b = Line(3, -1, 3, 1);
    EXPECT_EQ(Intersect(a.get(), b.get()).count, 0);
    const Result raw = IntersectRaw(a.get(), b.get());
    ASSERT_EQ(raw.count, 1);
    // The carriers meet at (3, 0), three lengths along a, far outside its range of 0 to 1, but
    // halfway along b. The trimmed form therefore drops the record.
    EXPECT_DOUBLE_EQ(raw.records[0].param1.t, 3.0);
    EXPECT_DOUBLE_EQ(raw.records[0].param2.t, 0.5);
}

// The extension of a unit segment crosses another 1.5ε beyond its end: at a
// shallow angle the end point lies within ε of the other segment and explains
// the record; at 60° it does not.
TEST_F(IntersectLineArc, RecordJustBeyondAnEndMovesToThatEnd)
{
    auto a = Line(0, 0, 1, 0);
    for (double degrees : {20.0, 60.0}) {
        const double angle = degrees * kPi / 180;
        // From the end (1, 0) to b is 1.5e-6 * sin(angle): about 0.51e-6 at 20 degrees, within
        // eps, but 1.3e-6 at 60 degrees, outside it.
        const GkPoint x{1 + 1.5 * eps, 0};
        auto b = Line(x.x - 2 * std::cos(angle), x.y - 2 * std::sin(angle), x.x + 2 * std::cos(angle),
                      x.y + 2 * std::sin(angle));
        const Result r = Intersect(a.get(), b.get());
        if (degrees == 20.0) {
            ASSERT_EQ(r.count, 1) << degrees;
            // The record is moved, not just accepted: its parameter and point must equal the end's
            // exactly, though the crossing was at x = 1.0000015.
            EXPECT_EQ(r.records[0].param1.t, 1.0);
            ExpectPoint(r.records[0].point, 1, 0, 0);
        } else {
            EXPECT_EQ(r.count, 0) << degrees;
        }
    }
}

TEST_F(IntersectLineArc, TangentLineGivesOneTangencyRecord)
{
    auto circle = Circle(0, 0, 1);
    auto line = Line(-2, 1, 2, 1);
    const Result r = Intersect(line.get(), circle.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.records[0].kind, GK_ISECT_TANGENT);
    ExpectPoint(r.records[0].point, 0, 1);
    // A circle's parameter grows by 1 for each half turn, so its top, a quarter turn from the
    // start, is at 0.5.
    EXPECT_DOUBLE_EQ(r.records[0].param2.t, 0.5);
}

TEST_F(IntersectLineArc, NearTangentPairKeepsOnlyTheCrossingInsideTheArc)
{
    // At y = 0.995 the line cuts the unit circle at x = ±0.0999, two crossings close enough to be
    // flagged as a near-tangent pair.
    auto line = Line(-2, 1 - delta / 2, 2, 1 - delta / 2);
    auto circle = Circle(0, 0, 1);
    const Result raw = IntersectRaw(line.get(), circle.get());
    ASSERT_EQ(raw.count, 2);
    EXPECT_EQ(raw.records[0].near_tangent, 1);
    EXPECT_EQ(raw.records[1].near_tangent, 1);

    const GkPoint origin{0, 0};
    // The quarter from 0 to 90 degrees holds only the crossing with positive x. With its partner
    // trimmed away, the one left must count as a plain crossing and lose the flag.
    CurvePtr quarter(gk_arc_new(&origin, 1, 0, kPi / 2, 1));
    const Result r = Intersect(line.get(), quarter.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.records[0].kind, GK_ISECT_CROSSING);
    EXPECT_EQ(r.records[0].near_tangent, 0);
    EXPECT_GT(r.records[0].point.x, 0);
}

// The circle about (-1, 0) starts (and, as a whole circle, ends) at (0, 0).
TEST_F(IntersectLineArc, CircleSeamIsZeroUnlessTheRangeEndsThere)
{
    auto across = Line(-3, 0, 3, 0);
    auto full = Circle(-1, 0, 1);
    const Result whole = Intersect(across.get(), full.get());
    ASSERT_EQ(whole.count, 2);
    // The seam comes first although the line reaches (-2, 0) earlier, so records are not sorted
    // along the first curve.
    ExpectPoint(whole.records[0].point, 0, 0);
    EXPECT_EQ(whole.records[0].param2.t, 0.0);

    auto late = Circle(-1, 0, 1);
    // The range 0.5 to 2 leaves out 0 but ends at the seam, so the same point must now be given as
    // 2. For the whole circle both values are in range and 0 is chosen.
    SetRange(late.get(), 0.5, 2);
    const Result r = Intersect(across.get(), late.get());
    ASSERT_EQ(r.count, 2);
    ExpectPoint(r.records[0].point, 0, 0);
    EXPECT_EQ(r.records[0].param2.t, 2.0);
    EXPECT_DOUBLE_EQ(r.records[1].param2.t, 1.0);
}

TEST_F(IntersectLineArc, CollinearLinesOverlapInTheListFormOnly)
{
    auto a = Line(0, 0, 2, 0);
    auto b = Line(1, 0, 3, 0);
    const Result r = Intersect(a.get(), b.get());
    // The segments share x from 1 to 2, and each end of that stretch gets a record. (1, 0) is
    // halfway along a and the start of b.
    ASSERT_EQ(r.count, 2);
    ExpectPoint(r.records[0].point, 1, 0);
    ExpectPoint(r.records[1].point, 2, 0);
    EXPECT_EQ(r.records[0].kind, GK_ISECT_OVERLAP);
    EXPECT_EQ(r.records[1].kind, GK_ISECT_OVERLAP);
    EXPECT_DOUBLE_EQ(r.records[0].param1.t, 0.5);
    EXPECT_DOUBLE_EQ(r.records[0].param2.t, 0.0);

    const Result raw = IntersectRaw(a.get(), b.get());
    // Without the clean-up a shared carrier is only reported as a code, with no records to read.
    EXPECT_EQ(raw.count, GK_ISECT_COINCIDENT);
    EXPECT_TRUE(raw.records.empty());
}

// Segments about as long as δ lie within δ of each other at any angle: two
// that clearly cross inside both still cross (a boolean cuts there), while
// short ones turning less than about half a degree still overlap.
TEST_F(IntersectLineArc, SegmentsAsShortAsTheToleranceCross)
{
    // The two are about 0.014 and 0.013 long, hardly more than delta, so closeness alone cannot
    // tell an overlap from a crossing; the angle between them must.
    auto a = Line(0, 0, 0.0031316, -0.0138762);
    auto b = Line(0.0067811, -0.0028806, 0.0067811 - 0.0106129, -0.0028806 - 0.0071796);
    const Result r = Intersect(a.get(), b.get());
    ASSERT_EQ(r.count, 1);
    EXPECT_EQ(r.records[0].kind, GK_ISECT_CROSSING);
    EXPECT_NEAR(r.records[0].param1.t, 0.4669, 1e-3);
    EXPECT_NEAR(r.records[0].param2.t, 0.5012, 1e-3);

    auto c = Line(0, 0, 0.012, 0);
    // d falls by 0.00005 over a length of 0.012, about 0.24 degrees. It does cross c, but at so
    // small an angle the pair still counts as coincident.
    auto d = Line(0.002, 0.00002, 0.014, -0.00003);
    EXPECT_EQ(IntersectRaw(c.get(), d.get()).count, GK_ISECT_COINCIDENT);
}

// A line shorter than δ in both coordinates meets an arc or a straight
// record where it really crosses it, with its own parameter there; the
// first case is a pair from an offset at the design program's tolerance
// whose carriers meet far beyond the short line.
TEST_F(IntersectLineArc, LinesShorterThanTheToleranceMeetArcsWhereTheyCross)
{
    struct Case {
        const char* name;
        CurvePtr line;
        CurvePtr arc;
        // The expected points; an empty list means that the curves must not meet.
        std::vector<GkPoint> points;
    };
    std::vector<Case> cases;
    // The line spans about 0.0097 by 0.0087, under delta both ways. Being that near to the arc's
    // carrier must not be taken for a meeting.
    cases.push_back({"carrier crossing far away",
                     Line(6.1075035413051229, 0.92318038394560975, 6.1172435137964118, 0.9318441275282574),
                     Bulge(6.3539919199734296, 1.4031893278294785, 5.5039823609318006, 0.28509707959634611,
                           0.1813367311799278),
                     {}});
    cases.push_back({"crossing a circle", Line(4.996, -0.001, 5.004, 0.001), Circle(0, 0, 5), {{5, 0}}});
    // A bulge of 0 makes the arc record straight, so this is in effect a line against a line,
    // crossing at the middle of both.
    cases.push_back(
        {"crossing a straight record", Line(-0.004, -0.003, 0.004, 0.003), Bulge(-1, 0, 1, 0, 0), {{0, 0}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Intersect(c.line.get(), c.arc.get());
        EXPECT_EQ(r.records.size(), c.points.size());
        // The size check above does not stop the test, so the loop keeps to the shorter list.
        for (size_t i = 0; i < std::min(c.points.size(), r.records.size()); ++i) {
            const GkIntersection& x = r.records[i];
            ExpectPoint(x.point, c.points[i].x, c.points[i].y, 1e-6);
            EXPECT_NEAR(x.param1.t, 0.5, 1e-3);
            // The expected point is matched to 1e-6, but the record must agree with itself more
            // closely: each parameter has to lead back to the reported point within 1e-9.
            EXPECT_LT(Distance(At(c.line.get(), x.param1.t), x.point), 1e-9);
            EXPECT_LT(Distance(At(c.arc.get(), x.param2.t), x.point), 1e-9);
        }
    }
}

TEST_F(IntersectLineArc, SimpleFormReportsItsErrorCodes)
{
    auto line = Line(0, 0, 1, 0);
    auto other = Line(2, 0, 3, 0);
    auto circle = Circle(0, 0, 1);
    auto poly = Polyline({{0, 0}, {1, 1}});
    auto cubic = Cubic({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    double t1[2];
    double t2[2];
    GkPoint points[2];
    int32_t kinds[2];
    // The last argument, the near-tangent flags, may be null when they are not wanted.
    EXPECT_EQ(gk_curve_intersect_simple(line.get(), line.get(), t1, t2, points, kinds, nullptr),
              GK_ISECT_SAME_CURVE);
    EXPECT_EQ(gk_curve_intersect_simple(line.get(), poly.get(), t1, t2, points, kinds, nullptr),
              GK_ISECT_UNSUPPORTED);
    EXPECT_EQ(gk_curve_intersect_simple(cubic.get(), circle.get(), t1, t2, points, kinds, nullptr),
              GK_ISECT_UNSUPPORTED);
    // The segments 0..1 and 2..3 do not touch, yet they lie on one line: this form judges carriers
    // and ignores ranges.
    EXPECT_EQ(gk_curve_intersect_simple(line.get(), other.get(), t1, t2, points, kinds, nullptr),
              GK_ISECT_COINCIDENT);
    // The list forms have no unsupported pair; the same curve twice is its self-intersection.
    EXPECT_EQ(Intersect(line.get(), line.get()).count, 0);
}

// One row of the table below. result is the expected count or a negative code, and points and
// kinds have one entry for each intersection. An empty t2 means that the second parameter is not
// compared with a fixed value.
struct ClosedCase {
    const char* name;
    CurvePtr a;
    CurvePtr b;
    int32_t result;
    std::vector<GkPoint> points;
    std::vector<double> t2;
    std::vector<int32_t> kinds;
};

TEST_F(IntersectLineArc, ClosedFormsOnTheCarriers)
{
    std::vector<ClosedCase> cases;
    cases.push_back({"parallel lines", Line(0, 0, 1, 0), Line(0, 1, 1, 1), 0, {}, {}, {}});
    // A bulge of 1 is a half circle, here running from (1, 0) over (0, 1) to (-1, 0), so the line
    // meets it at its two ends, t = 0 and 1.
    cases.push_back({"line through a circle",
                     Line(-2, 0, 2, 0),
                     Bulge(1, 0, -1, 0, 1),
                     2,
                     {{1, 0}, {-1, 0}},
                     {0, 1},
                     {1, 1}});
    cases.push_back({"tangent line", Line(-2, 1, 2, 1), Bulge(1, 0, -1, 0, 1), 1, {{0, 1}}, {0.5}, {2}});
    cases.push_back({"line missing a circle", Line(-2, 1.5, 2, 1.5), Circle(0, 0, 1), 0, {}, {}, {}});
    // The second circle starts at (3, 0), so the touching point (1, 0) lies half a turn on, at t =
    // 1.
    cases.push_back({"circles touching outside", Circle(0, 0, 1), Circle(2, 0, 1), 1, {{1, 0}}, {1}, {2}});
    // The crossings lie midway between the centres at x = 0.5, which leaves y = ±sqrt(1 - 0.25).
    cases.push_back({"circles crossing",
                     Circle(0, 0, 1),
                     Circle(1, 0, 1),
                     2,
                     {{0.5, std::sqrt(3.0) / 2}, {0.5, -std::sqrt(3.0) / 2}},
                     {},
                     {1, 1}});
    // Both records lie on the unit circle but start at different points; the shared carrier alone
    // must make them coincident.
    cases.push_back({"one circle as two arcs", Circle(0, 0, 1), Bulge(0, 1, 0, -1, 1), -1, {}, {}, {}});
    cases.push_back({"concentric circles", Circle(0, 0, 1), Circle(0, 0, 2), 0, {}, {}, {}});
    cases.push_back(
        {"straight arc as its chord", Line(0, -1, 0, 1), Bulge(-1, 0, 1, 0, 0), 1, {{0, 0}}, {0.5}, {1}});
    for (const ClosedCase& c : cases) {
        SCOPED_TRACE(c.name);
        double t1[2];
        double t2[2];
        GkPoint points[2];
        int32_t kinds[2];
        uint8_t near[2];
        const int32_t n = gk_curve_intersect_simple(c.a.get(), c.b.get(), t1, t2, points, kinds, near);
        // A wrong count ends the test before the loop can read past the expected lists; a code
        // below zero skips the loop.
        ASSERT_EQ(n, c.result);
        for (int32_t i = 0; i < n; ++i) {
            ExpectPoint(points[i], c.points[i].x, c.points[i].y);
            EXPECT_EQ(kinds[i], c.kinds[i]);
            EXPECT_EQ(near[i], 0);
            if (!c.t2.empty()) {
                // The table has no values for t1; they are checked only through the points they
                // lead to.
                EXPECT_NEAR(t2[i], c.t2[i], 1e-12);
            }
            // Each parameter gives the point on its own curve.
            EXPECT_LT(Distance(At(c.a.get(), t1[i]), points[i]), 1e-9);
            EXPECT_LT(Distance(At(c.b.get(), t2[i]), points[i]), 1e-9);
        }
    }
}

TEST_F(IntersectLineArc, CirclesNearTangencyAreFlagged)
{
    auto a = Circle(0, 0, 1);
    // The centres are 1.995 apart with radii adding up to 2, so the circles overlap by half of
    // delta and cross at y = ±0.0707, close enough together for both to be flagged.
    auto b = Circle(2 - delta / 2, 0, 1);
    double t1[2];
    double t2[2];
    GkPoint points[2];
    int32_t kinds[2];
    uint8_t near[2];
    ASSERT_EQ(gk_curve_intersect_simple(a.get(), b.get(), t1, t2, points, kinds, near), 2);
    EXPECT_EQ(near[0], 1);
    EXPECT_EQ(near[1], 1);
}

TEST_F(IntersectLineArc, LineOverlapEntries)
{
    // A unit line along the x axis, so a parameter on it equals the x coordinate and the ranges
    // below can be read as stretches of the axis.
    const GkLineData x{{0, 0}, {1, 0}};
    double t1[4];
    double t2[4];
    GkPoint points[4];
    int32_t kinds[4];
    // [0, 1] then [1, 2], same way: one point where they meet, kind -1.
    ASSERT_EQ(gk_line_overlap(&x, 0, 1, &x, 1, 2, t1, t2, points, kinds), 1);
    EXPECT_EQ(kinds[0], GK_ISECT_TOUCH_END);
    ExpectPoint(points[0], 1, 0);
    // [0, 2] and [1, 3]: the shared stretch (1, 0)..(2, 0), sorted by t1.
    ASSERT_EQ(gk_line_overlap(&x, 0, 2, &x, 1, 3, t1, t2, points, kinds), 2);
    EXPECT_DOUBLE_EQ(t1[0], 1);
    EXPECT_DOUBLE_EQ(t1[1], 2);
    EXPECT_EQ(kinds[0], GK_ISECT_OVERLAP);
    EXPECT_EQ(kinds[1], GK_ISECT_OVERLAP);
    // Running the other way: b from (3, 0) back to (1, 0).
    const GkLineData back{{3, 0}, {1, 0}};
    // On back a point x has the parameter (3 - x) / 2, so the shared ends x = 1 and x = 2 give 1
    // and 0.5. Sorting by t1 makes t2 fall here.
    ASSERT_EQ(gk_line_overlap(&x, 0, 2, &back, 0, 1, t1, t2, points, kinds), 2);
    EXPECT_DOUBLE_EQ(t2[0], 1);
    EXPECT_DOUBLE_EQ(t2[1], 0.5);
    // A point-like line off the other line is not on it.
    const GkLineData dot{{0.5, 1}, {0.5, 1}};
    EXPECT_EQ(gk_line_overlap(&x, 0, 1, &dot, 0, 1, t1, t2, points, kinds), 0);
}

TEST_F(IntersectLineArc, ArcsOfOneCircleOverlapByTheirSharedStretch)
{
    const GkPoint origin{0, 0};
    // All arcs here lie on one circle of radius 2 and differ only in start angle and sweep, so
    // what they share follows from the angles alone.
    auto arc = [&](double from, double sweep) { return CurvePtr(gk_arc_new(&origin, 2, from, sweep, 1)); };
    {
        SCOPED_TRACE("identical arcs");
        auto a = arc(0, kPi / 2);
        auto b = arc(0, kPi / 2);
        // Equal arcs held as two curves are an overlap, unlike one curve passed twice, which is
        // searched for self-intersections.
        const Result r = Intersect(a.get(), b.get());
        ASSERT_EQ(r.count, 2);
        EXPECT_EQ(r.records[0].kind, GK_ISECT_OVERLAP);
        EXPECT_EQ(r.records[1].kind, GK_ISECT_OVERLAP);
        ExpectPoint(r.records[0].point, 2, 0);
        ExpectPoint(r.records[1].point, 0, 2);
    }
    {
        SCOPED_TRACE("end to end");
        auto a = arc(0, kPi / 2);
        auto b = arc(kPi / 2, kPi / 2);
        const Result r = Intersect(a.get(), b.get());
        // The shared stretch has shrunk to the one point at 90 degrees, so there is a single
        // touching record and not two overlap ends in the same place.
        ASSERT_EQ(r.count, 1);
        EXPECT_EQ(r.records[0].kind, GK_ISECT_TOUCH_END);
        ExpectPoint(r.records[0].point, 0, 2);
    }
    {
        // The common end bounds the shared stretch: both ends are overlap ends.
        SCOPED_TRACE("sharing an end and a stretch");
        auto a = arc(0, kPi);
        auto b = arc(kPi / 2, kPi / 2);
        const Result r = Intersect(a.get(), b.get());
        ASSERT_EQ(r.count, 2);
        ExpectPoint(r.records[0].point, 0, 2);
        ExpectPoint(r.records[1].point, -2, 0);
        EXPECT_EQ(r.records[0].kind, GK_ISECT_OVERLAP);
        EXPECT_EQ(r.records[1].kind, GK_ISECT_OVERLAP);
    }
    {
        // A whole circle reports the quarter's two ends, not its own seam a second time.
        SCOPED_TRACE("whole circle and a quarter");
        auto a = Circle(0, 0, 2);
        auto b = arc(0, kPi / 2);
        const Result r = Intersect(a.get(), b.get());
        ASSERT_EQ(r.count, 2);
        ExpectPoint(r.records[0].point, 2, 0);
        ExpectPoint(r.records[1].point, 0, 2);
    }
    {
        SCOPED_TRACE("two overlapping pieces on opposite sides");
        auto a = arc(0, 1.5 * kPi);
        // a covers 0 to 270 degrees and b 180 to 450, which is 90 after the wrap. They share 180
        // to 270 and 0 to 90, so two stretches give four ends.
        auto b = arc(kPi, 1.5 * kPi);
        const Result r = Intersect(a.get(), b.get());
        ASSERT_EQ(r.count, 4);
        for (const GkIntersection& x : r.records)
            EXPECT_EQ(x.kind, GK_ISECT_OVERLAP);
    }
}

TEST_F(IntersectLineArc, ZeroRadiusCircleIsItsCentre)
{
    auto dot = Circle(1, 0, 0);
    auto through = Line(0, 0, 2, 0);
    auto past = Line(0, 1, 2, 1);
    const Result r = Intersect(through.get(), dot.get());
    // A circle of no radius would have its two crossings in one place; they must come out as a
    // single record.
    ASSERT_EQ(r.count, 1);
    ExpectPoint(r.records[0].point, 1, 0);
    EXPECT_EQ(Intersect(past.get(), dot.get()).count, 0);
    auto circle = Circle(0, 0, 1);
    // The dot at (1, 0) lies on the unit circle, so an arc meets it just as a line does.
    EXPECT_EQ(Intersect(circle.get(), dot.get()).count, 1);
}

} // namespace

} // namespace gk_intersect_line_arc_test
