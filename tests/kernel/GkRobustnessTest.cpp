// Input that is not finite is refused; degenerate geometry ends with a result.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace gk_robustness_test {

using namespace gktest;

TEST(GkRobustness, ConstructorsRefuseValuesThatAreNotFinite)
{
    // The two values slip through different checks: NaN makes every ordered comparison false,
    // while infinity passes a plain test such as r > 0.
    const double bad[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()};
    for (double v : bad) {
        const GkPoint ok{1, 2};
        const GkPoint other{5, -1};
        // Only x is bad, so a constructor has to look at each coordinate separately.
        const GkPoint b{v, 0};
        // The bad point sits in the middle, where a check of the first and last points would not
        // find it.
        const GkPoint points[] = {{0, 0}, b, {3, 1}};
        // The lambdas capture by reference, so the table is rebuilt for each bad value and must
        // not outlive this pass of the loop.
        const std::vector<std::pair<const char*, std::function<GkCurve*()>>> cases = {
            {"line", [&] { return gk_line_new(&ok, &b); }},
            {"line vector", [&] { return gk_line_new_vector(&b, &ok); }},
            {"arc centre", [&] { return gk_arc_new(&b, 1, 0, 1, 1); }},
            {"arc radius", [&] { return gk_arc_new(&ok, v, 0, 1, 1); }},
            {"arc angle", [&] { return gk_arc_new(&ok, 1, v, 1, 1); }},
            {"arc sweep", [&] { return gk_arc_new(&ok, 1, 0, v, 1); }},
            {"circle", [&] { return gk_circle_new(&ok, v); }},
            {"circle through", [&] { return gk_circle_new_center_point(&ok, &b); }},
            {"centre and points", [&] { return gk_arc_new_center_points(&ok, &b, &other, 1); }},
            {"bulge", [&] { return gk_arc_new_bulge(&ok, &other, v); }},
            {"three points", [&] { return gk_arc_new_three_points(&ok, &b, &other); }},
            {"tangent start", [&] { return gk_arc_new_tangent_start(&ok, &b, &other); }},
            {"tangent end", [&] { return gk_arc_new_tangent_end(&ok, &other, &b); }},
            {"polyline", [&] { return gk_polyline_new_at(&b); }},
            {"polyline points", [&] { return gk_polyline_new_from_points(points, 3); }},
            {"ellipse", [&] { return gk_conic_new(&ok, 3, v, 0); }},
            {"spline", [&] { return gk_spline_new_interp(points, 3); }},
            {"closed spline", [&] { return gk_spline_new_closed(points, 3, GK_KNOTS_UNIFORM); }},
        };
        for (const auto& [name, build] : cases) {
            GkCurve* curve = build();
            EXPECT_EQ(curve, nullptr) << name << " " << v;
            // Runs with null whenever the expectation holds, so freeing null has to be allowed; if
            // a curve was built after all, this keeps it from leaking.
            gk_curve_free(curve);
        }
        // Appends refuse the point and leave the polyline as it was.
        CurvePtr poly(gk_polyline_new_at(&ok));
        EXPECT_EQ(gk_polyline_append_point(poly.get(), &b), nullptr);
        // The middle point is good and only the end is bad, so the refusal must come before
        // anything is appended.
        EXPECT_EQ(gk_polyline_append_arc3(poly.get(), &other, &b), nullptr);
        EXPECT_EQ(gk_polyline_vertex_count(poly.get()), 1);
        EXPECT_EQ(poly->end.t, 0);
    }
}

TEST(GkRobustness, CoincidentControlPointsEndEveryWalk)
{
    // A spline piece whose control points all coincide: a point, measured,
    // flattened and hit-tested without endless splitting.
    for (int order : {3, 4, 5}) {
        SCOPED_TRACE(order);
        // As many control points as the order gives a single polynomial piece.
        CurvePtr spline(gk_spline_new_knotted(order, order, GK_KNOTS_UNIFORM_CLAMPED));
        auto* data = static_cast<GkSplineData*>(spline->data);
        // Coordinates are stored multiplied by the weight: for order 5 the control point is (3, 9,
        // 1.5), which divides back to (2, 6), the same place as for the other orders.
        const double w = order == 5 ? 1.5 : 1.0; // rational for order 5
        for (int i = 0; i < order; ++i)
            data->ctrl[i] = GkHPoint{2 * w, 6 * w, w};
        // The control points were written directly into the data, so the box has to be recomputed
        // before any query uses it.
        gk_curve_update_box(spline.get());
        EXPECT_EQ(gk_curve_length(spline.get()), 0);
        GkCurveParam position = spline->start;
        GkPoint points[16];
        int32_t count = 0;
        // True means the walk reached the end of the curve within the 16 slots. A point satisfies
        // the tolerance at once, so at most three points may come out.
        EXPECT_TRUE(
            gk_curve_flatten(spline.get(), nullptr, &position, 1e-9, true, points, nullptr, 16, &count));
        EXPECT_LE(count, 3);
        // Lies 0.05 from the point at (2, 6), within the 0.1 passed to the hit test; the far point
        // is 3 away.
        const GkPoint near{2.05, 6};
        double distance = -1;
        EXPECT_TRUE(gk_curve_hit_test(spline.get(), &near, 0.1, nullptr, &distance));
        EXPECT_NEAR(distance, 0.05, 1e-12);
        const GkPoint far{5, 6};
        EXPECT_FALSE(gk_curve_hit_test(spline.get(), &far, 0.1, nullptr, nullptr));
        GkPoint foot;
        gk_curve_project_point(spline.get(), &near, nullptr, &foot);
        EXPECT_NEAR(foot.x, 2, 1e-12);
    }
}

TEST(GkRobustness, CuspsAndTinyTolerancesStayBounded)
{
    // A cubic with a cusp (control polygon running back on itself) and a
    // rational piece at a tolerance below the floating-point resolution.
    const GkPoint q[] = {{0, 0}, {10, 10}, {0, 10}, {10, 0}};
    // The derivative vanishes at t = 0.5, at the point (5, 7.5), because P2 + P3 equals P0 + P1.
    // The two chords from the ends to that point already add up to about 18, and the control
    // polygon is about 38 long.
    CurvePtr cusp(gk_spline_new_knotted(4, 4, GK_KNOTS_UNIFORM_CLAMPED));
    auto* data = static_cast<GkSplineData*>(cusp->data);
    for (int i = 0; i < 4; ++i)
        data->ctrl[i] = GkHPoint{q[i].x, q[i].y, 1};
    gk_curve_update_box(cusp.get());
    const double length = gk_curve_length(cusp.get());
    EXPECT_GT(length, 14);
    EXPECT_LT(length, 30);
    // Steps from 0.05 by 0.1, passing the cusp closely on both sides at 0.45 and 0.55. Points
    // taken from the curve itself have to hit even at a small tolerance.
    for (double t = 0.05; t < 1; t += 0.1) {
        const GkPoint on = At(cusp.get(), t);
        EXPECT_TRUE(gk_curve_hit_test(cusp.get(), &on, 1e-3, nullptr, nullptr)) << t;
    }
    const GkPoint o{0, 0};
    CurvePtr ellipse(gk_conic_new(&o, 4, 2, 0.3));
    // No subdivision in doubles can meet these tolerances on a curved piece, so the walk must stop
    // by some limit other than the error.
    for (double h : {0.0, -1.0, 1e-300}) {
        GkCurveParam position = ellipse->start;
        GkPoint points[64];
        int32_t count = 0;
        bool done = false;
        int calls = 0;
        // A short stretch is enough, and it keeps the number of points small when the steps become
        // tiny.
        GkCurveParam stop{0.01, 2};
        // Each call refills the buffer and continues from the position the last one left. The cap
        // on calls turns an endless walk into a failed expectation instead of a hanging test.
        while (!done && calls++ < 100000)
            done = gk_curve_flatten(ellipse.get(), &stop, &position, h, true, points, nullptr, 64, &count);
        EXPECT_TRUE(done) << h;
    }
}

} // namespace gk_robustness_test
