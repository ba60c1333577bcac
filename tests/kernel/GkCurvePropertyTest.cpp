// Properties every curve type must have: derivatives that match the
// position, boxes that hold the curve, deep copies, consistent transforms,
// lengths that agree with fine polylines, projections and hit tests that find
// the curve, flattening within its chord tolerance.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace gk_curve_property_test {

using namespace gktest;

namespace {

// n + 1 parameters strictly inside the curve's range.
std::vector<double> InnerParams(const GkCurve* curve, int n)
{
    // The first value lies 1.3 % into the range and the last 98.7 %: for a range of 0 to 2 and n =
    // 40 they run from 0.026 to 1.974. The margin leaves room for callers that step a little to
    // either side of t.
    std::vector<double> out;
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    for (int i = 0; i <= n; ++i)
        out.push_back(t0 + (t1 - t0) * (0.013 + 0.974 * i / n));
    return out;
}

// A parameter is near a junction (polyline vertex, circle half, knot) where
// derivatives may jump.
bool NearJunction(const GkCurve* curve, double t, double h)
{
    // These types have their junctions at whole numbers of t. The margin is twice h so that t - h
    // and t + h both stay on one side: with h = 1e-5, t = 1.000015 is skipped because it lies
    // within 2e-5 of 1.
    if (curve->type == GK_TYPE_POLYLINE || curve->type == GK_TYPE_ARC)
        return std::fabs(t - std::round(t)) < 2 * h;
    // A spline's pieces meet at its knots, which need not be whole numbers. The knot array holds
    // count + order values, so the loop covers the repeated end knots too.
    if (gk_type_is_spline(curve->type)) {
        const auto* data = static_cast<const GkSplineData*>(curve->data);
        for (int i = 0; i < data->count + data->order; ++i)
            if (std::fabs(t - data->knots[i]) < 2 * h)
                return true;
    }
    return false;
}

} // namespace

// Central differences from t - h and t + h serve as the reference. Position is checked against the
// mean of the two neighbours, the first derivative against differenced positions, and the second
// against differenced first derivatives, since a second difference of positions would divide
// rounding errors by h², here 1e-10.
TEST(GkCurveProperties, DerivativesMatchFiniteDifferences)
{
    for (auto& [name, curve, smooth] : SampleCurves()) {
        SCOPED_TRACE(name);
        ASSERT_NE(curve, nullptr);
        // For values near 1 the central difference is off by about h² = 1e-10 and by rounding of
        // about 1e-11, both far below the 1e-5 allowed for the first derivative.
        const double h = 1e-5;
        for (double t : InnerParams(curve.get(), 40)) {
            if (NearJunction(curve.get(), t, h))
                continue;
            GkCurveParam p{t, curve->start.index};
            // Order 2 fills three entries: position, first and second derivative. The neighbours
            // need one order less, hence arrays of two.
            GkPoint d[3];
            ASSERT_TRUE(gk_curve_eval_derivs(curve.get(), &p, 2, d));
            GkCurveParam pm{t - h, p.index};
            GkCurveParam pp{t + h, p.index};
            GkPoint dm[2];
            GkPoint dp[2];
            ASSERT_TRUE(gk_curve_eval_derivs(curve.get(), &pm, 1, dm));
            ASSERT_TRUE(gk_curve_eval_derivs(curve.get(), &pp, 1, dp));
            // Adding 1 keeps the tolerance absolute for small derivatives and makes it relative
            // for large ones: a speed of 100 allows 1.01e-3 in the first derivative.
            const double scale1 = 1 + std::hypot(d[1].x, d[1].y);
            const double scale2 = 1 + std::hypot(d[2].x, d[2].y);
            // The mean of the two neighbours differs from the point by about h²/2 times the second
            // derivative, so the tolerance grows with scale2 and not with scale1.
            EXPECT_NEAR(d[0].x, (dm[0].x + dp[0].x) / 2, 1e-8 * scale2) << t;
            EXPECT_NEAR(d[1].x, (dp[0].x - dm[0].x) / (2 * h), 1e-5 * scale1) << t;
            EXPECT_NEAR(d[1].y, (dp[0].y - dm[0].y) / (2 * h), 1e-5 * scale1) << t;
            EXPECT_NEAR(d[2].x, (dp[1].x - dm[1].x) / (2 * h), 1e-4 * scale2) << t;
            EXPECT_NEAR(d[2].y, (dp[1].y - dm[1].y) / (2 * h), 1e-4 * scale2) << t;
            // The tangent entry point agrees with the derivative array.
            GkPoint point;
            GkPoint tangent;
            ASSERT_TRUE(gk_curve_eval_tangent(curve.get(), &p, &point, &tangent));
            EXPECT_DOUBLE_EQ(point.x, d[0].x);
            EXPECT_DOUBLE_EQ(tangent.y, d[1].y);
        }
    }
}

// Containment is checked for every sample of every curve; tightness is checked afterwards against
// the box of the samples, where the curve type promises an exact box.
TEST(GkCurveProperties, BoxHoldsTheCurveAndTouchesItsExtremes)
{
    for (auto& [name, curve, smooth] : SampleCurves()) {
        SCOPED_TRACE(name);
        const GkBox& box = curve->box;
        GkBox seen{};
        bool first = true;
        const int n = 4000;
        for (int i = 0; i <= n; ++i) {
            const GkPoint p = At(curve.get(), curve->start.t + (curve->end.t - curve->start.t) * i / n);
            EXPECT_GE(p.x, box.min.x - 1e-9);
            EXPECT_LE(p.x, box.max.x + 1e-9);
            EXPECT_GE(p.y, box.min.y - 1e-9);
            EXPECT_LE(p.y, box.max.y + 1e-9);
            // The first sample has to set the box. Adding it to the zeroed box instead would draw
            // the origin in and spoil the comparison of extremes.
            if (first)
                gk_box_from_point(&seen, &p);
            else
                gk_box_add_point(&seen, &p);
            first = false;
        }
        // Lines, arcs and polylines get exact boxes; B-splines the control
        // polygon's, and an arc running into the rest of its circle the whole circle's.
        const bool whole_circle = curve->type == GK_TYPE_ARC && curve->end.t > 1;
        // An arc from t = 0.5 to 1.5 is left out here because its box is larger than the arc; a
        // full circle from 0 to 2 is compared. The 1e-3 allows for samples that step over an
        // extreme or a corner.
        if (!gk_type_is_spline(curve->type) && (!whole_circle || curve->start.t == 0)) {
            EXPECT_NEAR(seen.min.x, box.min.x, 1e-3);
            EXPECT_NEAR(seen.max.x, box.max.x, 1e-3);
            EXPECT_NEAR(seen.min.y, box.min.y, 1e-3);
            EXPECT_NEAR(seen.max.y, box.max.y, 1e-3);
        }
    }
}

TEST(GkCurveProperties, CopyIsDeepAndEqual)
{
    for (auto& [name, curve, smooth] : SampleCurves()) {
        SCOPED_TRACE(name);
        // A tag set just before copying shows that the copy takes the current value and not a
        // default.
        curve->tag = 77;
        CurvePtr copy(gk_curve_copy(curve.get()));
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy->data, curve->data);
        EXPECT_EQ(copy->type, curve->type);
        EXPECT_EQ(copy->tag, 77);
        for (double t : InnerParams(curve.get(), 20)) {
            const GkPoint a = At(curve.get(), t);
            const GkPoint b = At(copy.get(), t);
            // Exact equality is intended: equal data evaluated at the same t must give identical
            // doubles.
            EXPECT_EQ(a.x, b.x);
            EXPECT_EQ(a.y, b.y);
        }
        // Moving the copy leaves the original where it was.
        const GkPoint before = At(curve.get(), curve->start.t);
        const GkPoint v{5, 5};
        ASSERT_NE(gk_curve_translate(copy.get(), &v), nullptr);
        const GkPoint after = At(curve.get(), curve->start.t);
        EXPECT_EQ(before.x, after.x);
    }
}

// Each case pairs a kernel call with the same mapping written for single points. The moved curve
// is compared with the mapped original at equal t, so a transform must keep the parameterisation
// as well as the shape.
TEST(GkCurveProperties, TransformsMapEveryPoint)
{
    const GkPoint centre{2, 1};
    const GkSegment axis{{1, -1}, {4, 3}};
    // Taken row by row this is x' = -2y + 5 and y' = 2x - 1, so (1, 0) goes to (5, 1). The shear
    // below scales unequally and does not keep angles.
    GkMatrix similarity{0, -2, 5, 2, 0, -1}; // rotation by 90° and scale 2
    GkMatrix shear{1.5, 0.4, 1, -0.2, 0.7, 2};
    for (auto& [name, curve, smooth] : SampleCurves()) {
        SCOPED_TRACE(name);
        // The data is read as spline data after the type check alone; for other types the pointer
        // stays null and offset is false.
        const auto* spline =
            gk_type_is_spline(curve->type) ? static_cast<const GkSplineData*>(curve->data) : nullptr;
        const bool offset = spline && spline->offset != 0;
        const bool bulged = curve->type == GK_TYPE_POLYLINE;
        struct Case {
            const char* what;
            std::function<GkCurve*(GkCurve*)> apply;
            std::function<GkPoint(GkPoint)> map;
            bool applies;
        };
        // The angle is 0.5 radians, about 28.6°, and must equal the one passed to gk_curve_rotate
        // below.
        const double c30 = std::cos(0.5);
        const double s30 = std::sin(0.5);
        const std::vector<Case> cases = {
            {"rotate", [&](GkCurve* k) { return gk_curve_rotate(k, &centre, 0.5); },
             [&](GkPoint p) {
                 return GkPoint{centre.x + (p.x - centre.x) * c30 - (p.y - centre.y) * s30,
                                centre.y + (p.x - centre.x) * s30 + (p.y - centre.y) * c30};
             },
             true},
            {"scale", [&](GkCurve* k) { return gk_curve_scale(k, &centre, -1.5); },
             [&](GkPoint p) {
                 // This is centre + k(p - centre) with k = -1.5, multiplied out to k·p + (1 -
                 // k)·centre. The centre (2, 1) stays put: -3 + 5 = 2 and -1.5 + 2.5 = 1.
                 return GkPoint{-1.5 * p.x + 2.5 * centre.x, -1.5 * p.y + 2.5 * centre.y};
             },
             true},
            {"mirror", [&](GkCurve* k) { return gk_curve_mirror(k, &axis); },
             [&](GkPoint p) {
                 // The axis runs along (3, 4)/5, so (0.8, -0.6) is its unit normal and s is twice
                 // the signed distance. For p = (1, 4), s = -6 and the image is (5.8, 0.4); the
                 // midpoint (3.4, 2.2) lies on the axis.
                 GkPoint n{0.8, -0.6};
                 const double s = 2 * ((p.x - axis.a.x) * n.x + (p.y - axis.a.y) * n.y);
                 return GkPoint{p.x - s * n.x, p.y - s * n.y};
             },
             true},
            {"similarity", [&](GkCurve* k) { return gk_curve_transform(k, &similarity); },
             [&](GkPoint p) {
                 GkPoint r;
                 gk_matrix_apply_point(&p, &similarity, &r);
                 return r;
             },
             true},
            {"shear", [&](GkCurve* k) { return gk_curve_transform(k, &shear); },
             [&](GkPoint p) {
                 GkPoint r;
                 gk_matrix_apply_point(&p, &shear, &r);
                 return r;
             },
             !offset && !bulged},
        };
        for (const Case& c : cases) {
            if (!c.applies)
                continue;
            SCOPED_TRACE(c.what);
            // Transforms work in place and return the curve they were given, so each case needs a
            // fresh copy; the original supplies the expected points.
            CurvePtr moved(gk_curve_copy(curve.get()));
            ASSERT_EQ(c.apply(moved.get()), moved.get());
            for (double t : InnerParams(curve.get(), 25)) {
                const GkPoint expected = c.map(At(curve.get(), t));
                const GkPoint got = At(moved.get(), t);
                EXPECT_NEAR(got.x, expected.x, 1e-9 * (1 + std::fabs(expected.x))) << t;
                EXPECT_NEAR(got.y, expected.y, 1e-9 * (1 + std::fabs(expected.y))) << t;
            }
        }
    }
}

// Length of an inscribed polyline of n chords per piece between corners,
// extrapolated from n and 2n (the chord error falls as 1/n²).
double FinePolylineLength(const GkCurve* curve, int n)
{
    std::vector<double> breaks{curve->start.t};
    // A chord across a corner would cut it off and break the 1/n² error law, so each whole t
    // strictly inside the range starts a new piece. A range from 1.5 to 4 gives the breaks 1.5, 2,
    // 3 and 4.
    if (curve->type == GK_TYPE_POLYLINE)
        for (double t = std::floor(curve->start.t) + 1; t < curve->end.t; ++t)
            breaks.push_back(t);
    breaks.push_back(curve->end.t);
    auto inscribed = [&](int chords) {
        double total = 0;
        for (size_t k = 0; k + 1 < breaks.size(); ++k) {
            GkPoint previous = At(curve, breaks[k]);
            for (int i = 1; i <= chords; ++i) {
                const GkPoint p = At(curve, breaks[k] + (breaks[k + 1] - breaks[k]) * i / chords);
                total += Distance(previous, p);
                previous = p;
            }
        }
        return total;
    };
    const double coarse = inscribed(n);
    const double fine = inscribed(2 * n);
    // If the coarse length is short by e, the fine one is short by e/4 and their difference is
    // 3e/4, a third of which is the missing part. With 9.96 and 9.99 the result is 9.99 + 0.01 =
    // 10.
    return fine + (fine - coarse) / 3;
}

TEST(GkCurveProperties, LengthAgreesWithFinePolyline)
{
    for (auto& [name, curve, smooth] : SampleCurves()) {
        SCOPED_TRACE(name);
        const double expected = FinePolylineLength(curve.get(), 20000);
        EXPECT_NEAR(gk_curve_length(curve.get()), expected, 1e-9 * expected);
        // A part of the range.
        const double t0 = curve->start.t + 0.3 * (curve->end.t - curve->start.t);
        GkCurveParam from{t0, curve->start.index};
        // t has moved on while the index is still that of the curve's start, so the parameter is
        // normalised before it is used.
        gk_param_normalize(curve.get(), &from);
        // Moving the start of a copy lets the polyline helper measure just the rest of the curve;
        // the null end in the call below stands for the same stretch, up to the curve's end.
        CurvePtr part(gk_curve_copy(curve.get()));
        part->start = from;
        const double expected_part = FinePolylineLength(part.get(), 20000);
        EXPECT_NEAR(gk_curve_length_between(curve.get(), &from, nullptr), expected_part,
                    1e-9 * expected_part);
    }
}

TEST(GkCurveProperties, ProjectionAndHitFindPointsBesideTheCurve)
{
    for (auto& [name, curve, smooth] : SampleCurves()) {
        SCOPED_TRACE(name);
        for (double t : InnerParams(curve.get(), 12)) {
            // The margin is wider than for the derivatives: close to a corner the nearest point
            // may lie on the neighbouring piece, and the foot would not be the point started from.
            if (NearJunction(curve.get(), t, 1e-3))
                continue;
            GkCurveParam p{t, curve->start.index};
            GkPoint d[2];
            ASSERT_TRUE(gk_curve_eval_derivs(curve.get(), &p, 1, d));
            const double speed = std::hypot(d[1].x, d[1].y);
            // The tangent turned by 90° and divided by its length, so offsets along it are true
            // distances. This needs a speed other than zero.
            const GkPoint normal{-d[1].y / speed, d[1].x / speed};
            // An offset of 0.05 is inside the hit tolerance of 0.1 used below, and small enough
            // for the foot to remain the point started from.
            const GkPoint beside{d[0].x + 0.05 * normal.x, d[0].y + 0.05 * normal.y};
            GkCurveParam found;
            GkPoint foot;
            ASSERT_TRUE(gk_curve_project_point(curve.get(), &beside, &found, &foot)) << t;
            EXPECT_NEAR(Distance(foot, d[0]), 0, 1e-6) << t;
            EXPECT_NEAR(found.t, t, 1e-6 * (1 + std::fabs(t))) << t;
            // No distance is negative, so a hit that left this value unwritten would fail the
            // comparison.
            double distance = -1;
            GkCurveParam hit;
            EXPECT_TRUE(gk_curve_hit_test(curve.get(), &beside, 0.1, &hit, &distance)) << t;
            EXPECT_NEAR(distance, 0.05, 1e-6) << t;
            const GkPoint far{d[0].x + 2 * normal.x, d[0].y + 2 * normal.y};
            double far_distance;
            const bool far_hit = gk_curve_hit_test(curve.get(), &far, 0.1, nullptr, &far_distance);
            // Another part of the curve may pass close to the far point, so a hit is allowed if
            // its distance is within 0.1. far_distance is read after a hit alone, as the order of
            // the && operands ensures.
            EXPECT_FALSE(far_hit && far_distance > 0.1) << t;
        }
    }
}

// Small batches of 10 force the flattener to resume many times from the position it left. The
// joined points are then checked for their ends, their order and their distance from the curve.
TEST(GkCurveProperties, FlatteningStaysWithinItsChordTolerance)
{
    for (double h : {0.5, 0.01}) {
        for (auto& [name, curve, smooth] : SampleCurves()) {
            SCOPED_TRACE(name + " h=" + std::to_string(h));
            GkCurveParam position;
            gk_curve_end_param(curve.get(), nullptr, &position, true);
            std::vector<GkPoint> points;
            std::vector<GkCurveParam> params;
            GkPoint batch[10];
            GkCurveParam batch_params[10];
            int32_t count = 0;
            bool done = false;
            // The cap on calls turns a flattener that never reports the end into a failed
            // assertion instead of an endless loop.
            for (int calls = 0; !done && calls < 100000; ++calls) {
                done = gk_curve_flatten(curve.get(), nullptr, &position, h, true, batch, batch_params, 10,
                                        &count);
                ASSERT_GE(count, 1);
                // Each batch starts where the previous one ended.
                const int skip = points.empty() ? 0 : 1;
                if (skip) {
                    EXPECT_NEAR(Distance(batch[0], points.back()), 0, 1e-12);
                }
                // Dropping the repeated point keeps points and params in step and free of
                // zero-length chords at the joins: full batches add 10 points the first time and 9
                // after that.
                points.insert(points.end(), batch + skip, batch + count);
                params.insert(params.end(), batch_params + skip, batch_params + count);
            }
            ASSERT_TRUE(done);
            const GkPoint start = At(curve.get(), curve->start.t);
            const GkPoint end = At(curve.get(), curve->end.t);
            EXPECT_NEAR(Distance(points.front(), start), 0, 1e-9);
            EXPECT_NEAR(Distance(points.back(), end), 0, 1e-9);
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                const double ta = params[i].t;
                const double tb = params[i + 1].t;
                ASSERT_LE(ta, tb + 1e-12);
                EXPECT_NEAR(Distance(points[i], At(curve.get(), ta)), 0, 1e-9);
                // Seven points between the ends of each chord are measured against it. Comparing
                // with the segment, not with equal fractions along it, leaves uneven speed along
                // the curve out of the result.
                for (int k = 1; k < 8; ++k) {
                    const GkPoint on = At(curve.get(), ta + (tb - ta) * k / 8);
                    EXPECT_LE(SegmentDistance(on, points[i], points[i + 1]), h * 1.0001) << ta << " " << tb;
                }
            }
        }
    }
}

} // namespace gk_curve_property_test
