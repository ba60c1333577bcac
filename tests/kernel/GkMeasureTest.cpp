// Closed test, lengths, projections and hit tests on chosen cases.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_measure_test {

using namespace gktest;

TEST(GkMeasure, ClosedCurves)
{
    ToleranceScope scope(1e-12, 10);
    const GkPoint o{0, 0};
    const GkPoint a{3, 4};
    CurvePtr line(gk_line_new(&o, &a));
    EXPECT_FALSE(gk_curve_is_closed(line.get()));
    // With equal end parameters the line shrinks to one point, so its start and end coincide and
    // it counts as closed.
    line->end.t = line->start.t;
    EXPECT_TRUE(gk_curve_is_closed(line.get()));
    CurvePtr circle(gk_circle_new(&o, 2));
    EXPECT_TRUE(gk_curve_is_closed(circle.get()));
    // A whole circle ends at t = 2. Stopping 0.001 short leaves a gap of about 0.0063 at radius 2,
    // which is enough to make it open.
    circle->end.t = 1.999;
    EXPECT_FALSE(gk_curve_is_closed(circle.get()));
    const double delta = gk_get_distance_tolerance();
    // The gaps are multiples of the tolerance in force, so the test keeps probing both sides of
    // the limit if the scope's values change. Only the last point's x is off, by 0.9δ (closed) or
    // 2δ (open).
    for (double gap : {0.9 * delta, 2 * delta}) {
        const GkPoint square[] = {{0, 0}, {1, 0}, {1, 1}, {gap, 0}};
        CurvePtr poly(gk_polyline_new_from_points(square, 4));
        EXPECT_EQ(gk_curve_is_closed(poly.get()), gap < delta) << gap;
    }
}

TEST(GkMeasure, ArcAndPolylineLengths)
{
    const GkPoint o{0, 0};
    CurvePtr quarter(gk_arc_new(&o, 10, 0, kPi / 2, 1));
    EXPECT_NEAR(gk_curve_length(quarter.get()), 5 * kPi, 1e-12);
    CurvePtr circle(gk_circle_new(&o, 3));
    EXPECT_NEAR(gk_curve_length(circle.get()), 6 * kPi, 1e-12);
    GkCurveParam from{0.5, 0};
    GkCurveParam to{1.5, 1};
    EXPECT_NEAR(gk_curve_length_between(circle.get(), &to, &from), 3 * kPi, 1e-12); // either order
    const GkPoint points[] = {{0, 0}, {10, 0}, {10, 10}};
    CurvePtr poly(gk_polyline_new_from_points(points, 3));
    // The whole part of t selects the segment and the fraction the place on it. So 1.25 to 1.75
    // covers half of the second side, 5, and 0.5 to 1.75 covers 5 + 7.5 = 12.5.
    GkCurveParam a{1.25, 1};
    GkCurveParam b{1.75, 1};
    EXPECT_NEAR(gk_curve_length_between(poly.get(), &a, &b), 5, 1e-12);
    GkCurveParam c{0.5, 0};
    EXPECT_NEAR(gk_curve_length_between(poly.get(), &c, &b), 12.5, 1e-12);
    GkCurve* piece = gk_curve_copy_between(poly.get(), &a, &b);
    ASSERT_NE(piece, nullptr);
    EXPECT_NEAR(gk_curve_length(piece), 5, 1e-12);
    // The copy comes back as a raw pointer owned by the caller, unlike the curves held by
    // CurvePtr, so it has to be freed here.
    gk_curve_free(piece);
    // A range of no length yields null and not an empty curve, so callers must check the result.
    EXPECT_EQ(gk_curve_copy_between(poly.get(), &a, &a), nullptr);
}

// Parts of arcs that stop short of the stored arc's ends (or of the whole
// circle's) by less than δ are measured as the parts they are: r times the
// angle they turn through.
TEST(GkMeasure, ArcPartsNearlyWholeAtTheProgramsTolerance)
{
    ToleranceScope scope(1e-6, 10000); // δ = 0.01
    const GkPoint o{0, 0};
    CurvePtr quarter(gk_arc_new(&o, 10, 0, kPi / 2, 1));
    CurvePtr circle(gk_circle_new(&o, 10));
    struct Case {
        const char* name;
        // Borrowed from the smart pointers above, which must outlive the table.
        const GkCurve* curve;
        double t0;
        double t1;
    };
    const Case cases[] = {
        {"quarter short of its end", quarter.get(), 0, 0.995},
        {"quarter from just after its start", quarter.get(), 0.005, 1},
        {"quarter's middle on", quarter.get(), 0.5, 1},
        {"circle short of its end", circle.get(), 0, 1.995},
        {"circle just past its first half", circle.get(), 0.5, 1.005},
        {"circle's second half from just before it", circle.get(), 0.995, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The index has to match the half or segment that t falls in: 0 below 1, and 1 from
        // exactly 1 onwards.
        GkCurveParam from{c.t0, c.t0 < 1 ? 0 : 1};
        GkCurveParam to{c.t1, c.t1 < 1 ? 0 : 1};
        GkPoint p;
        GkPoint q;
        ASSERT_TRUE(gk_curve_eval_point(c.curve, &from, &p));
        ASSERT_TRUE(gk_curve_eval_point(c.curve, &to, &q));
        // The expected angle is taken from the evaluated end points, so nothing is assumed about
        // how t relates to angle. Adding 4π keeps the difference positive for fmod: a raw -0.01
        // becomes about 6.273, nearly a full turn, and not a tiny negative one.
        const double turn = std::fmod(std::atan2(q.y, q.x) - std::atan2(p.y, p.x) + 4 * kPi, 2 * kPi);
        EXPECT_NEAR(gk_curve_length_between(c.curve, &from, &to), 10 * turn, 1e-9);
    }
}

TEST(GkMeasure, Projections)
{
    const GkPoint o{0, 0};
    const GkPoint e{10, 0};
    CurvePtr line(gk_line_new(&o, &e));
    const GkPoint beyond{12, 1};
    GkCurveParam p;
    GkPoint foot;
    // False says that the foot lies past the line's end, yet the outputs are still filled in for
    // the extended line: 12 along a length of 10 gives t = 1.2.
    EXPECT_FALSE(gk_curve_project_point(line.get(), &beyond, &p, &foot));
    EXPECT_DOUBLE_EQ(p.t, 1.2);
    EXPECT_DOUBLE_EQ(foot.x, 12);

    CurvePtr circle(gk_circle_new(&o, 5));
    circle->start.t = 0.2;
    circle->end.t = 0.6;
    ASSERT_TRUE(gk_curve_project_point(circle.get(), &o, &p, &foot));
    // The centre is equally far from every point of the arc, so no foot is nearest and the middle
    // of the range is returned, (0.2 + 0.6) / 2 = 0.4.
    EXPECT_DOUBLE_EQ(p.t, 0.4);
    circle->end.t = 1.9;
    const GkPoint below{0.1, -8};
    ASSERT_TRUE(gk_curve_project_point(circle.get(), &below, &p, &foot));
    EXPECT_NEAR(foot.y, -5, 1e-3);
    // The foot is near the bottom of the circle, in its second half, so t must be above 1.
    EXPECT_GT(p.t, 1);

    // The nearest foot over every block of a long polyline.
    CurvePtr poly = ChunkedPolyline();
    const GkPoint nearLast{85, 6};
    ASSERT_TRUE(gk_curve_project_point(poly.get(), &nearLast, &p, &foot));
    EXPECT_GT(p.t, 8);
    EXPECT_LT(p.t, 9);
}

TEST(GkMeasure, HitTests)
{
    const GkPoint o{0, 0};
    const GkPoint e{10, 0};
    CurvePtr line(gk_line_new(&o, &e));
    const GkPoint justBeyond{10.5, 0};
    const GkPoint farBeyond{11.5, 0};
    double distance;
    GkCurveParam p;
    EXPECT_TRUE(gk_curve_hit_test(line.get(), &justBeyond, 1, &p, &distance));
    // A point 0.5 past the end is within the reach of 1 and counts as a hit, but the parameter is
    // not clamped to the line: 10.5 / 10 = 1.05.
    EXPECT_DOUBLE_EQ(p.t, 1.05);
    EXPECT_FALSE(gk_curve_hit_test(line.get(), &farBeyond, 1, &p, &distance));

    // Arcs test the foot by |dx| + |dy|.
    CurvePtr circle(gk_circle_new(&o, 10));
    const GkPoint diagonal{10 * std::sqrt(0.5) + 0.6, 10 * std::sqrt(0.5) + 0.6};
    // The straight distance is 0.6·√2, about 0.85 and within reach, but |dx| + |dy| is 1.2, so the
    // test refuses it. Both outputs may be null.
    EXPECT_FALSE(gk_curve_hit_test(circle.get(), &diagonal, 1, nullptr, nullptr));
    const GkPoint close{10 * std::sqrt(0.5) + 0.3, 10 * std::sqrt(0.5) + 0.3};
    EXPECT_TRUE(gk_curve_hit_test(circle.get(), &close, 1, &p, &distance));
    // Acceptance goes by the sum, 0.6 here, while the distance reported is the straight one, about
    // 0.424.
    EXPECT_NEAR(distance, 0.3 * std::sqrt(2), 1e-9);
    const GkPoint lower{-0.5, -10.2};
    EXPECT_TRUE(gk_curve_hit_test(circle.get(), &lower, 1, &p, nullptr));
    EXPECT_GT(p.t, 1);

    // Near the inflection of an S-shaped cubic.
    const GkPoint s[] = {{0, 0}, {5, 5}, {10, 0}, {15, -5}, {20, 0}};
    CurvePtr spline(gk_spline_new_interp(s, 5));
    for (double t : {1.8, 1.95, 2.0, 2.05, 2.2}) {
        const GkPoint on = At(spline.get(), t);
        // The shift is about 0.028 long, well within the reach of 0.1. It need not be square to
        // the curve, so the foot can slide a little along it, which is why t is compared only to
        // 0.02.
        const GkPoint beside{on.x + 0.02, on.y - 0.02};
        EXPECT_TRUE(gk_curve_hit_test(spline.get(), &beside, 0.1, &p, &distance)) << t;
        EXPECT_NEAR(p.t, t, 0.02) << t;
    }
}

} // namespace gk_measure_test
