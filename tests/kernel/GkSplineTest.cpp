// B-splines and conics: interpolation, span location, offsets, conversions,
// ellipses and arcs as conics.

#include "GkCurveTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_spline_test {

using namespace gktest;

namespace {

// The cast is unchecked, so this is only for curves that hold spline data, which includes conics.
// The reference ends with the curve.
const GkSplineData& Data(const CurvePtr& curve)
{
    return *static_cast<const GkSplineData*>(curve->data);
}

} // namespace

// Both chords are √2 long, so the middle knot falls halfway. The range is scaled to the number of
// points less one, which gives 0, 1, 2 instead of multiples of √2.
TEST(GkSpline, ChordLengthInterpolationOfThreePoints)
{
    const GkPoint q[] = {{0, 0}, {1, 1}, {2, 0}};
    CurvePtr curve(gk_spline_new_interp_tangents(q, 3, GK_KNOTS_CHORD, nullptr, GK_TANGENT_ESTIMATED, nullptr,
                                                 GK_TANGENT_ESTIMATED));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->type, GK_TYPE_SPLINE);
    // A cubic through n points with two end conditions has n + 2 control points, here 5, and
    // therefore 5 + 4 = 9 knots.
    EXPECT_EQ(Data(curve).count, 5);
    const double knots[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(Data(curve).knots[i], knots[i]);
    EXPECT_NEAR(At(curve.get(), 1).x, 1, 1e-14);
    EXPECT_NEAR(At(curve.get(), 1).y, 1, 1e-14);
}

TEST(GkSpline, InterpolationReproducesItsPointsForEveryKnotKindAndEndMode)
{
    const GkPoint q[] = {{0, 0}, {3, 4}, {4, 4.5}, {9, -1}, {13, 2}, {13.5, 7}, {20, 0}};
    const int n = 7;
    const GkPoint startTangent{1, 2};
    const GkPoint endTangent{0, -3};
    for (int kind : {GK_KNOTS_CENTRIPETAL, GK_KNOTS_UNIFORM, GK_KNOTS_UNIFORM_CLAMPED, GK_KNOTS_CHORD}) {
        for (int mode : {GK_TANGENT_ESTIMATED, GK_TANGENT_GIVEN, GK_TANGENT_DIRECTION}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " mode " << mode);
            // The tangents are passed in all modes, but their effect is checked only for the two
            // modes that take them from the caller.
            CurvePtr curve(gk_spline_new_interp_tangents(q, n, kind, &startTangent, mode, &endTangent, mode));
            ASSERT_NE(curve, nullptr);
            EXPECT_EQ(curve->start.t, 0);
            EXPECT_DOUBLE_EQ(curve->end.t, n - 1);
            // Every point is passed at the parameter of its knot.
            std::vector<double> params{0};
            // The first four knots are the start, so the inner ones run from index 4 to count - 1.
            // With nine control points that is five knots, and the two ends make seven, one per
            // point.
            for (int i = 4; i < Data(curve).count; ++i)
                params.push_back(Data(curve).knots[i]);
            params.push_back(n - 1);
            ASSERT_EQ(static_cast<int>(params.size()), n);
            for (int i = 0; i < n; ++i) {
                const GkPoint p = At(curve.get(), kind == GK_KNOTS_UNIFORM ? i : params[i]);
                EXPECT_NEAR(p.x, q[i].x, 1e-12) << i;
                EXPECT_NEAR(p.y, q[i].y, 1e-12) << i;
            }
            GkPoint t0, t1;
            gk_curve_start_tangent(curve.get(), &t0);
            gk_curve_end_tangent(curve.get(), &t1);
            // Here the vector is the derivative itself, with its length kept and not only its
            // direction.
            if (mode == GK_TANGENT_GIVEN) {
                EXPECT_NEAR(t0.x, 1, 1e-12);
                EXPECT_NEAR(t0.y, 2, 1e-12);
                EXPECT_NEAR(t1.y, -3, 1e-12);
            } else if (mode == GK_TANGENT_DIRECTION) {
                // Along the given direction, scaled to the projection of the end chord.
                EXPECT_NEAR(t0.x * 2 - t0.y, 0, 1e-12);
                // The first chord is (3, 4) and the direction (1, 2), so the projection is 11/5 ·
                // (1, 2) = (2.2, 4.4).
                EXPECT_NEAR(t0.x, (3 * 1 + 4 * 2) / 5.0, 1e-12);
                EXPECT_NEAR(t1.x, 0, 1e-12);
                EXPECT_NEAR(t1.y, -7, 1e-12); // chord (6.5, -7) projected on (0, -3)
            }
        }
    }
}

// The two points have to give a straight run at even speed: t = 0.25 lands on (2, 1.5), a quarter
// of the way, and not merely somewhere on the line.
TEST(GkSpline, TwoPointsGiveTheUniformSegment)
{
    const GkPoint q[] = {{1, 1}, {5, 3}};
    CurvePtr curve(gk_spline_new_interp(q, 2));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->end.t, 1);
    for (double t : {0.0, 0.25, 0.7, 1.0}) {
        EXPECT_NEAR(At(curve.get(), t).x, 1 + 4 * t, 1e-14);
        EXPECT_NEAR(At(curve.get(), t).y, 1 + 2 * t, 1e-14);
    }
}

TEST(GkSpline, InterpolationFailures)
{
    // The doubled point makes a chord of length zero, so these two spacings, which come from chord
    // lengths, would give two equal knots and no solvable system.
    const GkPoint repeated[] = {{0, 0}, {1, 1}, {1, 1}, {2, 0}};
    EXPECT_EQ(gk_spline_new_interp_tangents(repeated, 4, GK_KNOTS_CENTRIPETAL, nullptr, 0, nullptr, 0),
              nullptr);
    EXPECT_EQ(gk_spline_new_interp_tangents(repeated, 4, GK_KNOTS_CHORD, nullptr, 0, nullptr, 0), nullptr);
    EXPECT_EQ(gk_spline_new_closed(repeated, 4, GK_KNOTS_CHORD), nullptr);
    const GkPoint one[] = {{0, 0}};
    EXPECT_EQ(gk_spline_new_interp(one, 1), nullptr);
    // A given tangent that is missing.
    const GkPoint q[] = {{0, 0}, {1, 1}, {2, 0}};
    EXPECT_EQ(gk_spline_new_interp_tangents(q, 3, GK_KNOTS_CHORD, nullptr, GK_TANGENT_GIVEN, nullptr, 0),
              nullptr);
}

TEST(GkSpline, ClosedSplineThroughTheSquareCorners)
{
    const GkPoint q[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int kind : {GK_KNOTS_CENTRIPETAL, GK_KNOTS_UNIFORM, GK_KNOTS_UNIFORM_CLAMPED, GK_KNOTS_CHORD}) {
        SCOPED_TRACE(kind);
        CurvePtr curve(gk_spline_new_closed(q, 4, kind));
        ASSERT_NE(curve, nullptr);
        // Four points plus the three that a cubic repeats to wrap around.
        EXPECT_EQ(Data(curve).count, 7);
        EXPECT_DOUBLE_EQ(curve->end.t, 4);
        // Runs to 4 inclusive, with i % 4 bringing the last parameter back to the first corner.
        for (int i = 0; i <= 4; ++i) {
            EXPECT_NEAR(At(curve.get(), i).x, q[i % 4].x, 1e-12);
            EXPECT_NEAR(At(curve.get(), i).y, q[i % 4].y, 1e-12);
        }
        // C2 at the seam.
        GkCurveParam a{0, 0};
        GkCurveParam b{4, 0};
        GkPoint da[3], db[3];
        gk_curve_eval_derivs(curve.get(), &a, 2, da);
        gk_curve_eval_derivs(curve.get(), &b, 2, db);
        // Begins at 1, since the positions at the seam were already compared above.
        for (int k = 1; k <= 2; ++k) {
            EXPECT_NEAR(da[k].x, db[k].x, 1e-10);
            EXPECT_NEAR(da[k].y, db[k].y, 1e-10);
        }
        EXPECT_TRUE(gk_curve_is_closed(curve.get()));
    }
}

TEST(GkSpline, SpanLocation)
{
    const double knots[] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    GkCurveParam p{3, 3};
    // The end value must land in the last span that has a length, 5 (from 2 to 3), and not in one
    // of the empty spans between the repeated end knots.
    ASSERT_TRUE(gk_spline_find_span(6, 4, knots, &p));
    EXPECT_EQ(p.index, 5);
    // A value on a knot belongs to the span that starts there, so 1.0 gives 4. The index passed in
    // is only a hint: 5 is wrong here, and the -7 below is not even in range.
    p = GkCurveParam{1.0, 5};
    ASSERT_TRUE(gk_spline_find_span(6, 4, knots, &p));
    EXPECT_EQ(p.index, 4);
    p = GkCurveParam{0.5, -7};
    ASSERT_TRUE(gk_spline_find_span(6, 4, knots, &p));
    EXPECT_EQ(p.index, 3);
    // The range has no tolerance: a value outside by rounding alone is refused, so callers have to
    // clamp first.
    p = GkCurveParam{-1e-12, 3};
    EXPECT_FALSE(gk_spline_find_span(6, 4, knots, &p));
    p = GkCurveParam{3.0000001, 3};
    EXPECT_FALSE(gk_spline_find_span(6, 4, knots, &p));
}

TEST(GkSpline, OffsetLiesAtItsDistanceOnTheRight)
{
    const GkPoint q[] = {{0, 0}, {4, 3}, {9, -1}, {13, 2}};
    CurvePtr base(gk_spline_new_interp(q, 4));
    CurvePtr moved(gk_curve_copy(base.get()));
    // Applied to a copy only. The base must stay unmoved to serve as the reference, so the copy
    // may not share its data.
    gk_spline_set_offset(static_cast<GkSplineData*>(moved->data), 2);
    for (double t : {0.0, 0.4, 1.7, 2.9, 3.0}) {
        GkCurveParam p{t, 3};
        GkPoint b[2];
        gk_curve_eval_derivs(base.get(), &p, 1, b);
        const GkPoint m = At(moved.get(), t);
        const double speed = std::hypot(b[1].x, b[1].y);
        // The right-hand normal of a direction (dx, dy) is (dy, -dx) divided by its length.
        // Heading in +x, that is (0, -1), so an offset of 2 lowers y by 2.
        EXPECT_NEAR(m.x, b[0].x + 2 * b[1].y / speed, 1e-12);
        EXPECT_NEAR(m.y, b[0].y - 2 * b[1].x / speed, 1e-12);
    }
}

TEST(GkSpline, TrimmedCopyEvaluatesLikeTheWhole)
{
    const GkPoint q[] = {{0, 0}, {4, 3}, {9, -1}, {13, 2}};
    CurvePtr curve(gk_spline_new_interp(q, 4));
    GkCurveParam from{0.5, 3};
    GkCurveParam to{2.5, 3};
    GkSplineData* trimmed = gk_spline_copy_trimmed(&Data(curve), &from, &to);
    ASSERT_NE(trimmed, nullptr);
    EXPECT_EQ(trimmed->knots[0], 0.5);
    // The index count + 3 is the last knot of a cubic, which has count + 4 of them.
    EXPECT_EQ(trimmed->knots[trimmed->count + 3], 2.5);
    for (double t : {0.5, 1.0, 1.6, 2.0, 2.5}) {
        // Each evaluation gets its own parameter, because the call takes it by pointer and the two
        // knot vectors number their spans differently.
        GkCurveParam a{t, 3};
        GkCurveParam b{t, 3};
        GkPoint whole, part;
        ASSERT_TRUE(gk_spline_eval_derivs(&Data(curve), &a, 0, &whole));
        ASSERT_TRUE(gk_spline_eval_derivs(trimmed, &b, 0, &part));
        EXPECT_NEAR(whole.x, part.x, 1e-12);
        EXPECT_NEAR(whole.y, part.y, 1e-12);
    }
    // No curve owns the trimmed data, so it is freed by hand.
    gk_spline_data_free(trimmed);
    // With the ends swapped there is nothing to copy, and the answer is null instead of a reversed
    // spline.
    EXPECT_EQ(gk_spline_copy_trimmed(&Data(curve), &to, &from), nullptr);
}

TEST(GkSpline, UniformFramesAndPeriodicClosing)
{
    CurvePtr open(gk_spline_new_knotted(5, 4, GK_KNOTS_UNIFORM_CLAMPED));
    const double clamped[] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(Data(open).knots[i], clamped[i]);
    CurvePtr unclamped(gk_spline_new_knotted(5, 3, GK_KNOTS_UNIFORM));
    // Order 3 and five points give eight knots, -2 to 5. The curve is defined only from knot 2 to
    // knot 5, which is why it starts at 0 and ends at 3.
    EXPECT_EQ(Data(unclamped).knots[0], -2);
    EXPECT_EQ(unclamped->start.t, 0);
    EXPECT_EQ(unclamped->end.t, 3);

    // A closed frame of four points: the reader adds order - 1 slots.
    const GkPoint frame[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    CurvePtr closed(gk_spline_new_knotted(7, 4, GK_KNOTS_UNIFORM_CLAMPED));
    auto* data = static_cast<GkSplineData*>(closed->data);
    for (int i = 0; i < 4; ++i)
        data->ctrl[i] = GkHPoint{frame[i].x, frame[i].y, 1};
    // Only four of the seven control points are filled in; closing supplies the rest. The range
    // has to be set after this and before the box, since the box depends on the range.
    ASSERT_TRUE(gk_spline_close_periodic(data));
    gk_spline_set_range(data, &closed->start, &closed->end);
    gk_curve_update_box(closed.get());
    EXPECT_EQ(data->count, 7);
    EXPECT_TRUE(gk_curve_is_closed(closed.get()));
    // The uniform periodic cubic passes (P0 + 4 P1 + P2)/6 at its knots.
    const GkPoint p = At(closed.get(), closed->start.t);
    EXPECT_NEAR(p.x, (0 + 40 + 10) / 6.0, 1e-12);
    EXPECT_NEAR(p.y, (0 + 0 + 10) / 6.0, 1e-12);
}

TEST(GkSpline, PolylineAndLineAsSplinesKeepTheirParameters)
{
    CurvePtr polyline = ChunkedPolyline();
    GkSplineData* data = gk_spline_from_polyline(static_cast<const GkPolylineData*>(polyline->data));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->order, 3);
    // Order 3 pieces share their end points, so k pieces need 2k + 1 control points. Nine segments
    // with one split in two make ten pieces and 21 points.
    EXPECT_EQ(data->count, 2 * (10 + 1) - 1); // one segment has |bulge| >= 1
    // An empty curve is wrapped around the data so that it can be evaluated like any other. The
    // curve takes over ownership, so the data is not freed separately.
    CurvePtr spline(gk_curve_new_empty());
    spline->type = GK_TYPE_CONIC;
    spline->data = data;
    gk_spline_set_range(data, &spline->start, &spline->end);
    // The step 0.37 falls mostly between vertices, where a conversion that keeps the shape but not
    // the speed along it would differ.
    for (double t = 0; t <= 9; t += 0.37) {
        EXPECT_NEAR(At(spline.get(), t).x, At(polyline.get(), t).x, 1e-11) << t;
        EXPECT_NEAR(At(spline.get(), t).y, At(polyline.get(), t).y, 1e-11) << t;
    }
    const GkLineData line{{1, 2}, {5, -2}};
    GkSplineData* asSpline = gk_spline_from_line(&line);
    GkCurveParam p{0.25, 1};
    GkPoint out;
    ASSERT_TRUE(gk_spline_eval_derivs(asSpline, &p, 0, &out));
    EXPECT_DOUBLE_EQ(out.x, 2);
    EXPECT_DOUBLE_EQ(out.y, 1);
    gk_spline_data_free(asSpline);
}

TEST(GkSpline, SolversOnKnownSystems)
{
    // 2x - y = 1, -x + 2y - z = 0, -y + 2z = 1 -> (1, 1, 1), with two right-hand sides.
    const double sub[] = {0, -1, -1};
    // The first entry of sub and the last of super lie outside the matrix and play no part.
    const double diag[] = {2, 2, 2};
    const double super[] = {-1, -1, 0};
    // Two systems interleaved by row: the first has the right-hand side (1, 0, 1), the second (2,
    // 0, -2). The solutions are laid out alike, so the first is at x[0], x[2], x[4].
    const double rhs[] = {1, 2, 0, 0, 1, -2};
    double x[6];
    ASSERT_TRUE(gk_tridiag_solve(sub, diag, super, rhs, 3, 2, x));
    EXPECT_NEAR(x[0], 1, 1e-15);
    EXPECT_NEAR(x[2], 1, 1e-15);
    EXPECT_NEAR(x[4], 1, 1e-15);
    EXPECT_NEAR(x[1], 1, 1e-15);  // 2·1 - 0 = 2
    EXPECT_NEAR(x[5], -1, 1e-15); // -0 + 2·-1 = -2
    const double zero[] = {0, 0, 0};
    // A zero on the diagonal makes the first pivot zero, which has to be reported instead of
    // divided by.
    EXPECT_FALSE(gk_tridiag_solve(sub, zero, super, rhs, 3, 2, x));
    // Cyclic: 4x_i + x_(i-1) + x_(i+1) = 6 has x = 1.
    const double ones[] = {1, 1, 1, 1};
    const double fours[] = {4, 4, 4, 4};
    const double six[] = {6, 6, 6, 6};
    double y[4];
    // The two separate ones are the corner entries that close the cycle. Each row then sums to 4 +
    // 1 + 1 = 6.
    ASSERT_TRUE(gk_cyclic_tridiag_solve(ones, fours, ones, 1, 1, six, 4, 1, y));
    for (double v : y)
        EXPECT_NEAR(v, 1, 1e-14);
}

TEST(GkConic, EllipseEvaluatesAndReadsBack)
{
    const GkPoint o{0, 0};
    CurvePtr ellipse(gk_conic_new(&o, 4, 2, 0));
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->type, GK_TYPE_CONIC);
    // Each row is t, x, y. A quarter turn takes 0.5, so the whole ellipse runs from 0 to 2.
    const double expected[][3] = {{0, 4, 0}, {0.5, 0, 2}, {1, -4, 0}, {1.5, 0, -2}};
    for (const auto& e : expected) {
        EXPECT_NEAR(At(ellipse.get(), e[0]).x, e[1], 1e-14);
        EXPECT_NEAR(At(ellipse.get(), e[0]).y, e[2], 1e-14);
    }
    EXPECT_DOUBLE_EQ(ellipse->box.min.x, -4);
    EXPECT_DOUBLE_EQ(ellipse->box.max.y, 2);
    GkPoint centre;
    double a, b, angle;
    ASSERT_TRUE(gk_conic_get_ellipse(ellipse.get(), &centre, &a, &b, &angle));
    EXPECT_NEAR(centre.x, 0, 1e-14);
    EXPECT_NEAR(a, 4, 1e-14);
    EXPECT_NEAR(b, 2, 1e-14);
    EXPECT_NEAR(angle, 0, 1e-14);
    const GkPoint c{3, -1};
    // The angles go beyond half a turn, and 5.9 has to come back as 5.9, so the first axis is read
    // back with its direction and not just as a line.
    for (double phi : {kPi / 6, 2.0, 5.9}) {
        CurvePtr turned(gk_conic_new(&c, 1, 3, phi)); // the first axis need not be the longer
        ASSERT_TRUE(gk_conic_get_ellipse(turned.get(), &centre, &a, &b, &angle));
        EXPECT_NEAR(centre.x, 3, 1e-13);
        EXPECT_NEAR(a, 1, 1e-13);
        EXPECT_NEAR(b, 3, 1e-13);
        EXPECT_NEAR(angle, phi, 1e-13);
    }
    // A circle reports equal axes; a non-conic does not read back.
    CurvePtr round(gk_conic_new(&c, 2, 2, 0.3));
    // The angle is left out because with equal axes it has no definite value; this also shows that
    // the outputs are optional.
    ASSERT_TRUE(gk_conic_get_ellipse(round.get(), nullptr, &a, &b, nullptr));
    EXPECT_NEAR(a, b, 1e-13);
    CurvePtr circle(gk_circle_new(&c, 2));
    EXPECT_FALSE(gk_conic_get_ellipse(circle.get(), &centre, &a, &b, &angle));
}

TEST(GkConic, SkewedArcReadsBackItsEllipse)
{
    // The unit circle under (x, y) -> (3x, y) rotated by 0.4: an ellipse 3 by 1.
    const GkPoint o{0, 0};
    CurvePtr arc(gk_arc_new(&o, 1, 0.7, 2.0, 1));
    // Rotation times scaling in the first two columns, and the shift (5, 6) in the third, which
    // becomes the centre.
    GkMatrix m{3 * std::cos(0.4), -std::sin(0.4), 5, 3 * std::sin(0.4), std::cos(0.4), 6};
    ASSERT_NE(gk_curve_transform(arc.get(), &m), nullptr);
    GkPoint centre;
    double a, b, angle;
    ASSERT_TRUE(gk_conic_get_ellipse(arc.get(), &centre, &a, &b, &angle));
    EXPECT_NEAR(centre.x, 5, 1e-12);
    EXPECT_NEAR(centre.y, 6, 1e-12);
    // Which axis comes back first is not prescribed, so the longer and the shorter are compared.
    EXPECT_NEAR(std::max(a, b), 3, 1e-12);
    EXPECT_NEAR(std::min(a, b), 1, 1e-12);
    // An axis turned by half a circle is the same line, so the angles are compared modulo π.
    // Adding π first keeps a small negative angle from giving a negative remainder.
    EXPECT_NEAR(std::fmod(angle + kPi, kPi), std::fmod(0.4 + kPi, kPi), 1e-12);
}

TEST(GkConic, ArcsConvertWithTheirParameters)
{
    const GkPoint o{1, 2};
    struct Case {
        double sweep;
        bool whole;
        int count;
    };
    // One piece takes three control points and each further piece two more: a quarter arc is one
    // piece, 1.5π is two, and the whole circle is four. For the circle the sweep is not used.
    for (const Case& c : {Case{kPi / 2, false, 3}, Case{1.5 * kPi, false, 5}, Case{kPi, true, 9}}) {
        CurvePtr arc(c.whole ? gk_circle_new(&o, 3) : gk_arc_new(&o, 3, 0.5, c.sweep, 1));
        GkSplineData* data = gk_conic_from_arc(static_cast<const GkArcData*>(arc->data), c.whole);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->count, c.count);
        if (c.count == 3) {
            // The middle weight of an arc piece is the cosine of half its sweep, here cos(π/4) ≈
            // 0.707.
            EXPECT_NEAR(data->ctrl[1].w, std::cos(kPi / 4), 1e-15);
        }
        // A piece of half a turn would have the weight cos(π/2) = 0, and a longer one a negative
        // weight, so this shows that wide arcs are split finely enough.
        for (int i = 0; i < data->count; ++i)
            EXPECT_GT(data->ctrl[i].w, 0);
        // An eighth is exact in binary, so the steps add no rounding and the loop reaches a
        // whole-numbered end exactly.
        for (double t = 0; t <= arc->end.t; t += 0.125) {
            GkCurveParam p{t, 2};
            GkPoint point;
            ASSERT_TRUE(gk_spline_eval_derivs(data, &p, 0, &point));
            EXPECT_NEAR(point.x, At(arc.get(), t).x, 1e-13);
            EXPECT_NEAR(point.y, At(arc.get(), t).y, 1e-13);
        }
        gk_spline_data_free(data);
    }
}

} // namespace gk_spline_test
