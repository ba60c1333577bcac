/*
 * Tests the offset of single curves: lines, arcs, corners, polylines, splines and conics are moved
 * sideways by a signed distance and compared with shapes worked out by hand. A positive distance
 * lies to the right of the direction of travel, so it falls outside a counter-clockwise shape and
 * inside a clockwise one. gk_curve_offset_single returns one curve or null, while gk_curve_offset
 * puts its runs into a list and returns how many it made. Polylines are read back as vertices with
 * bulges and checked by area and length; splines have no such simple answer and are checked by
 * sampling.
 */
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/offset/GkOffset.h"

#include "GkOffsetTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace gk_offset_curve_test {

using namespace gkoffset_test;

namespace {

GkPoint P(double x, double y)
{
    return GkPoint{x, y};
}

// The coordinates are compared one at a time, so the tolerance is a square about (x, y), not a
// circle.
void ExpectPoint(const GkPoint& p, double x, double y, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
}

// The first corner is repeated at the end, which is what makes the polyline closed: four sides
// need five points. Both orders start at the origin, and only the way round differs, which decides
// the side a positive distance falls on.
CurvePtr Square(double side, bool ccw)
{
    std::vector<GkPoint> pts = {P(0, 0), P(side, 0), P(side, side), P(0, side), P(0, 0)};
    if (!ccw)
        pts = {P(0, 0), P(0, side), P(side, side), P(side, 0), P(0, 0)};
    return CurvePtr(gk_polyline_new_from_points(pts.data(), static_cast<int32_t>(pts.size())));
}

// The line runs along +x, so its right normal is (0, -1) and a distance of 2 puts it at y = -2.
// The offset must also carry the tag over and have a box that fits the moved line, not the source.
TEST(GkOffsetCurve, LineMovesAlongItsRightNormal)
{
    const GkPoint a = P(0, 0), b = P(10, 0);
    CurvePtr line(gk_line_new(&a, &b));
    line->tag = 77;
    for (const double d : {2.0, -2.0}) {
        CurvePtr out(gk_curve_offset_single(line.get(), d));
        ASSERT_TRUE(out);
        GkPoint s, e;
        gk_curve_start_point(out.get(), &s);
        gk_curve_end_point(out.get(), &e);
        ExpectPoint(s, 0, -d);
        ExpectPoint(e, 10, -d);
        EXPECT_EQ(out->tag, 77);
        EXPECT_NEAR(out->box.min.y, -d, 1e-12);
    }
}

// The same arc is taken in both directions. To the right of a counter-clockwise arc is the
// outside, so a distance of 1 turns radius 5 into 6; for the clockwise one it is the inside and
// gives 4. Centre, start angle and sweep stay as they were.
TEST(GkOffsetCurve, ArcGrowsOrShrinksAndVanishes)
{
    const GkPoint c = P(1, 2);
    CurvePtr ccw(gk_arc_new(&c, 5, 0.3, 2.0, 1));
    CurvePtr cw(gk_arc_new(&c, 5, 0.3, 2.0, -1));
    CurvePtr grown(gk_curve_offset_single(ccw.get(), 1));
    ASSERT_TRUE(grown);
    ASSERT_EQ(grown->type, GK_TYPE_ARC);
    double r = 0, start = 0, sweep = 0;
    GkPoint centre;
    ASSERT_TRUE(gk_arc_get_data(grown.get(), &centre, &r, &start, &sweep, nullptr));
    EXPECT_NEAR(r, 6, 1e-9);
    EXPECT_NEAR(sweep, 2.0, 1e-9);
    EXPECT_NEAR(start, 0.3, 1e-9);
    ExpectPoint(centre, 1, 2);

    CurvePtr shrunk(gk_curve_offset_single(cw.get(), 1));
    ASSERT_TRUE(shrunk);
    ASSERT_TRUE(gk_arc_get_data(shrunk.get(), nullptr, &r, nullptr, nullptr, nullptr));
    EXPECT_NEAR(r, 4, 1e-9);

    // Both distances bring the radius to exactly 0. Nothing may be added to the list then, and the
    // return value is 0, not an error.
    auto list = NewCurveList();
    EXPECT_EQ(gk_curve_offset(ccw.get(), -5, list.get()), 0);
    EXPECT_EQ(gk_curve_offset(cw.get(), 5, list.get()), 0);
    EXPECT_EQ(list->count, 0);
    {
        // A radius of 1e-7 is left here. It is above zero, but under this wider tolerance it must
        // count as vanished too.
        ToleranceScope tol(1e-6, 10000);
        EXPECT_EQ(gk_curve_offset(ccw.get(), -4.9999999, list.get()), 0);
    }
}

// Radius 3 moved outwards by 2 is 5. The length shows that the sweep is still a whole turn and has
// not collapsed to nothing where start and end meet.
TEST(GkOffsetCurve, FullCircleOffsetStaysAFullCircle)
{
    const GkPoint c = P(0, 0);
    CurvePtr circle(gk_circle_new(&c, 3));
    CurvePtr out(gk_curve_offset_single(circle.get(), 2));
    ASSERT_TRUE(out);
    EXPECT_NEAR(gk_curve_length(out.get()), 2 * kPi * 5, 1e-6);
    EXPECT_NEAR(out->box.max.x, 5, 1e-9);
}

TEST(GkOffsetCurve, CornerBecomesRoundArc)
{
    // A corner is a point with the directions of travel into and out of it, so its box starts at
    // the point itself. Here the path turns left from +x to +y.
    const GkPoint o = P(0, 0), tin = P(1, 0), tout = P(0, 1);
    CurvePtr corner(gk_corner_new(&o, &tin, &tout));
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->type, GK_TYPE_CORNER);
    ExpectPoint(corner->box.min, 0, 0);
    // The ends of the arc are the corner moved along the normals of the two directions. At
    // distance -1 that is the left side: (1, 0) gives (0, 1) and (0, 1) gives (-1, 0), with the
    // middle halfway round at 135 degrees.
    CurvePtr arc(gk_curve_offset_single(corner.get(), -1));
    ASSERT_TRUE(arc);
    GkPoint s, e, m;
    gk_curve_start_point(arc.get(), &s);
    gk_curve_end_point(arc.get(), &e);
    gk_curve_mid_point(arc.get(), &m);
    ExpectPoint(s, 0, 1);
    ExpectPoint(e, -1, 0);
    ExpectPoint(m, -std::sqrt(0.5), std::sqrt(0.5));
    // At distance 0 the arc would have no radius, so null is the expected answer.
    EXPECT_EQ(gk_curve_offset_single(corner.get(), 0), nullptr);
}

// The corner arc's box is made without the general arc box where the turn
// stays within a quadrant: it must be that box exactly, near the axes too.
TEST(GkOffsetCurve, CornerArcBoxIsTheArcBox)
{
    const GkPoint o = P(3.25, -7.5);
    for (int k = 0; k < 360; ++k) {
        // The multiples of 90 are also multiples of 3, so at the four axes nothing is added to the
        // angle. Directions there lie on an axis up to rounding, and the turn of 1e-5 leaves it by
        // a hair, which is where a box by quadrants could go wrong.
        const double a = 2 * kPi * k / 360 + 1e-4 * (k % 3);
        for (const double turn : {1e-5, 1e-3, 0.05, 0.7, -0.4, 1.5}) {
            const GkPoint tin = P(std::cos(a), std::sin(a));
            const GkPoint tout = P(std::cos(a + turn), std::sin(a + turn));
            CurvePtr corner(gk_corner_new(&o, &tin, &tout));
            for (const double d : {0.5, -2.0}) {
                CurvePtr arc(gk_curve_offset_single(corner.get(), d));
                ASSERT_TRUE(arc);
                // The copy has its box recomputed by the general routine, while the offset's own
                // box stays as it was made. The comparisons are exact on purpose: a difference in
                // the last bit fails.
                CurvePtr boxed(gk_curve_copy(arc.get()));
                gk_curve_update_box(boxed.get());
                EXPECT_EQ(arc->box.min.x, boxed->box.min.x) << k << " " << turn << " " << d;
                EXPECT_EQ(arc->box.min.y, boxed->box.min.y) << k << " " << turn << " " << d;
                EXPECT_EQ(arc->box.max.x, boxed->box.max.x) << k << " " << turn << " " << d;
                EXPECT_EQ(arc->box.max.y, boxed->box.max.y) << k << " " << turn << " " << d;
            }
        }
    }
}

// Counter-clockwise, so distance 1 lies outside and -1 inside. Outside, the corners open up and
// are filled with arcs; inside, neighbouring sides are cut where they meet.
TEST(GkOffsetCurve, ClosedSquarePolyline)
{
    CurvePtr square = Square(10, true);
    auto out = NewCurveList();
    ASSERT_EQ(gk_curve_offset(square.get(), 1, out.get()), 1);
    std::vector<GkVertex> v = Vertices(CurveAt(out.get(), 0));
    // Four sides and four quarter arcs of radius 1, closed.
    ASSERT_EQ(v.size(), 9u);
    EXPECT_NEAR(v.front().x, v.back().x, 1e-9);
    EXPECT_NEAR(v.front().y, v.back().y, 1e-9);
    // A bulge is the tangent of a quarter of the arc's sweep, so a quarter turn has tan(π/8),
    // about 0.414. The last vertex starts no segment, as it only repeats the first, and is left
    // out.
    int arcs = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i)
        arcs += std::fabs(v[i].bulge - std::tan(kPi / 8)) < 1e-9;
    EXPECT_EQ(arcs, 4);
    // The area is the square's 100, a strip of 10 × 1 along each of the four sides, and four
    // quarter discs that make one disc of radius 1: 140 + π.
    EXPECT_NEAR(BulgedArea(v), 140 + kPi, 1e-9);
    EXPECT_NEAR(BulgedLength(v), 40 + 2 * kPi, 1e-9);

    auto in = NewCurveList();
    ASSERT_EQ(gk_curve_offset(square.get(), -1, in.get()), 1);
    v = Vertices(CurveAt(in.get(), 0));
    ASSERT_EQ(v.size(), 5u);
    // The inner square runs from 1 to 9 both ways, so each coordinate must be one of these two,
    // and its area is 8 × 8 = 64.
    for (const GkVertex& vertex : v) {
        EXPECT_EQ(vertex.bulge, 0);
        EXPECT_TRUE(std::fabs(vertex.x - 1) < 1e-9 || std::fabs(vertex.x - 9) < 1e-9);
        EXPECT_TRUE(std::fabs(vertex.y - 1) < 1e-9 || std::fabs(vertex.y - 9) < 1e-9);
    }
    EXPECT_NEAR(BulgedArea(v), 64, 1e-9);
}

// A distance of 1e-13 is below the tolerance. Five vertices show that the square came back as it
// was: a real outward offset would have nine, with tiny arcs at the corners.
TEST(GkOffsetCurve, PolylineWithinToleranceIsCopied)
{
    CurvePtr square = Square(10, true);
    auto out = NewCurveList();
    EXPECT_EQ(gk_curve_offset(square.get(), 1e-13, out.get()), 1);
    EXPECT_EQ(Vertices(CurveAt(out.get(), 0)).size(), 5u);
}

TEST(GkOffsetCurve, BulgedPolylineKeepsItsArcs)
{
    // A slot: two straight sides and two half-circle ends of radius 2, counter-clockwise.
    CurvePtr slot(gk_polyline_alloc(5, 5));
    GkPolylineData* data = static_cast<GkPolylineData*>(slot->data);
    const GkVertex vertices[5] = {{0, 0, 0}, {10, 0, 1}, {10, 4, 0}, {0, 4, 1}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i)
        data->vertices[i] = vertices[i];
    // The vertices were written straight into the record, so the box has to be brought up to date
    // by hand before the curve is used.
    gk_curve_update_box(slot.get());
    const double area = BulgedArea(Vertices(slot.get()));
    // The slot is a 10 × 4 rectangle and two half discs of radius 2, as a bulge of 1 is a half
    // circle: 40 + 4π. Moving it by d changes the end radius to r = 2 + d and the height to 2r, so
    // d = 1 gives 60 + 9π and d = -1 gives 20 + π.
    ASSERT_NEAR(area, 40 + 4 * kPi, 1e-9);
    for (const double d : {1.0, -1.0}) {
        auto out = NewCurveList();
        ASSERT_EQ(gk_curve_offset(slot.get(), d, out.get()), 1) << d;
        const std::vector<GkVertex> v = Vertices(CurveAt(out.get(), 0));
        const double r = 2 + d;
        EXPECT_NEAR(BulgedArea(v), 10 * 2 * r + kPi * r * r, 1e-9) << d;
    }
    // Shrinking by the end radius leaves nothing of the ends.
    auto gone = NewCurveList();
    // The number of runs is left open here: a sliver may come back along the middle line, as long
    // as it has practically no area.
    gk_curve_offset(slot.get(), -2, gone.get());
    for (GkNode* node = gk_list_first(gone.get()); node; node = gk_node_next(node)) {
        const std::vector<GkVertex> v = Vertices(static_cast<GkCurve*>(gk_node_data(node)));
        EXPECT_LE(std::fabs(BulgedArea(v)), 1e-6);
    }
}

TEST(GkOffsetCurve, OpenPolylineConcaveCornerTrimmedConvexRounded)
{
    // An L turning left: offset right by 1 meets a convex corner, left by 1 a concave one.
    const GkPoint pts[3] = {P(0, 0), P(10, 0), P(10, 10)};
    CurvePtr l(gk_polyline_new_from_points(pts, 3));
    auto right = NewCurveList();
    ASSERT_EQ(gk_curve_offset(l.get(), 1, right.get()), 1);
    // On the outside the two lines end at (10, -1) and (11, 0), a quarter turn apart, so the arc
    // between them adds one vertex: four in place of three. The open ends get no caps.
    std::vector<GkVertex> v = Vertices(CurveAt(right.get(), 0));
    ASSERT_EQ(v.size(), 4u);
    ExpectPoint(P(v[1].x, v[1].y), 10, -1);
    EXPECT_NEAR(v[1].bulge, std::tan(kPi / 8), 1e-12);
    ExpectPoint(P(v[2].x, v[2].y), 11, 0);
    ExpectPoint(P(v[3].x, v[3].y), 11, 10);

    auto left = NewCurveList();
    ASSERT_EQ(gk_curve_offset(l.get(), -1, left.get()), 1);
    // On the inside the moved lines y = 1 and x = 9 cross at (9, 1). Both are cut there, so the
    // corner stays one vertex without a bulge.
    v = Vertices(CurveAt(left.get(), 0));
    ASSERT_EQ(v.size(), 3u);
    ExpectPoint(P(v[0].x, v[0].y), 0, 1);
    ExpectPoint(P(v[1].x, v[1].y), 9, 1);
    ExpectPoint(P(v[2].x, v[2].y), 9, 10);
}

TEST(GkOffsetCurve, PolylineThatTurnsBackSplitsIntoRuns)
{
    // A narrow U: its inner offset by more than half the gap cannot stay one piece.
    const GkPoint pts[4] = {P(0, 0), P(10, 0), P(10, 1), P(0, 1)};
    CurvePtr u(gk_polyline_new_from_points(pts, 4));
    auto out = NewCurveList();
    // The legs are 1 apart and the distance is 2 to the left, into the U. The number returned must
    // also be the number of curves in the list.
    const int32_t n = gk_curve_offset(u.get(), -2, out.get());
    EXPECT_GE(n, 2);
    EXPECT_EQ(out->count, n);
}

// Largest gap between a spline offset and the true offset, by sampling: each
// sample's distance to the base curve must be |d|.
double WorstDistanceError(const GkCurve* base, const GkCurve* offset, double d)
{
    // Takes 201 samples evenly over the offset's own parameter range, both ends included, and
    // projects them onto the base curve. This tells how far the offset strays from |d|, but not
    // whether a part of it is left out, so callers check the number of runs themselves.
    double worst = 0;
    for (int i = 0; i <= 200; ++i) {
        GkCurveParam p{offset->start.t + (offset->end.t - offset->start.t) * i / 200.0, offset->start.index};
        GkPoint q;
        EXPECT_TRUE(gk_curve_eval_point(offset, &p, &q));
        GkPoint foot;
        gk_curve_project_point(base, &q, nullptr, &foot);
        worst = std::max(worst, std::fabs(std::hypot(q.x - foot.x, q.y - foot.y) - std::fabs(d)));
    }
    return worst;
}

TEST(GkOffsetCurve, SplineOffsetRunsStayOnTheTrueOffset)
{
    // A hairpin: a tight bend of radius about 1 between two long legs.
    const GkPoint pts[7] = {P(0, 0), P(10, 0), P(14, 0.6), P(15, 2), P(14, 3.4), P(10, 4), P(0, 4)};
    CurvePtr spline(gk_spline_new_interp(pts, 7));
    ASSERT_TRUE(spline);
    auto outward = NewCurveList();
    // The hairpin turns left, so a positive distance is on its outer side. There 1 + D·κ stays
    // above zero and the offset is one piece.
    ASSERT_EQ(gk_curve_offset(spline.get(), 1.5, outward.get()), 1);
    EXPECT_LT(WorstDistanceError(spline.get(), CurveAt(outward.get(), 0), 1.5), 1e-4);

    // Inwards by more than the bend's radius: the runs leave out the fold,
    // are regular everywhere and end where 1 + D·κ reaches zero.
    auto inward = NewCurveList();
    const int32_t runs = gk_curve_offset(spline.get(), -1.5, inward.get());
    ASSERT_GE(runs, 2);
    for (int i = 0; i < runs; ++i) {
        const GkCurve* run = CurveAt(inward.get(), i);
        for (int k = 0; k <= 100; ++k) {
            GkCurveParam p{run->start.t + (run->end.t - run->start.t) * k / 100.0, run->start.index};
            double kappa = 0;
            // A run keeps the parameters of its source, which is why the source's curvature can be
            // asked for at the run's parameter. At distance -1.5 the offset folds where κ exceeds
            // 1/1.5, about 0.667, and no sample may lie there.
            if (gk_curve_curvature_at(spline.get(), &p, &kappa)) {
                EXPECT_GE(1 - 1.5 * kappa, -1e-6) << i << " " << p.t;
            }
        }
        GkCurveParam end = run->end;
        double kappa = 0;
        // The last run ends where the spline ends, not at a fold, so it is left out of this check.
        if (i + 1 < runs && gk_curve_curvature_at(spline.get(), &end, &kappa)) {
            EXPECT_NEAR(1 - 1.5 * kappa, 0, 1e-4);
        }
    }
    // The special points were cached in the source and travel with the copies.
    const GkSplineData* data = static_cast<const GkSplineData*>(spline->data);
    EXPECT_GT(data->cache_count, 0);
    EXPECT_EQ(static_cast<const GkSplineData*>(CurveAt(inward.get(), 0)->data)->cache_count,
              data->cache_count);
}

TEST(GkOffsetCurve, ConicCircleRuns)
{
    const GkPoint c = P(0, 0);
    CurvePtr circle(gk_conic_new(&c, 4, 4, 0));
    ASSERT_TRUE(circle);
    auto none = NewCurveList();
    // Radius 4 shrunk by 6 would turn inside out: 1 - 6/4 is negative all the way round, so there
    // is no regular run to return.
    EXPECT_EQ(gk_curve_offset(circle.get(), -6, none.get()), 0);
    auto grown = NewCurveList();
    ASSERT_EQ(gk_curve_offset(circle.get(), 4, grown.get()), 1);
    EXPECT_NEAR(gk_curve_length(CurveAt(grown.get(), 0)), 2 * kPi * 8, 1e-3);
}

// With no curvature, 1 + D·κ stays at 1 however large the distance, so nothing may split the run,
// not even at 1000.
TEST(GkOffsetCurve, StraightSplineHasOneRunAtAnyDistance)
{
    const GkPoint pts[5] = {P(0, 0), P(1, 1), P(2, 2), P(4, 4), P(5, 5)};
    CurvePtr spline(gk_spline_new_interp(pts, 5));
    ASSERT_TRUE(spline);
    for (const double d : {-100.0, 3.0, 1000.0}) {
        auto out = NewCurveList();
        EXPECT_EQ(gk_curve_offset(spline.get(), d, out.get()), 1) << d;
    }
    EXPECT_GT(gk_spline_special_points(static_cast<GkSplineData*>(spline->data)), 0);
}

TEST(GkOffsetCurve, Order2SplineMitresItsPolygon)
{
    const GkPoint a = P(0, 0), b = P(10, 0);
    CurvePtr line(gk_line_new(&a, &b));
    GkSplineData* data = gk_spline_from_line(static_cast<GkLineData*>(line->data));
    ASSERT_TRUE(data);
    // Three control points: (0,0) (10,0) (10,10), knots 0 0 1 2 2.
    GkSplineData* bent = gk_spline_data_new(3, 2);
    const GkHPoint ctrl[3] = {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}};
    const double knots[5] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 3; ++i)
        bent->ctrl[i] = ctrl[i];
    for (int i = 0; i < 5; ++i)
        bent->knots[i] = knots[i];
    gk_spline_data_free(data);
    CurvePtr spline(gk_curve_new_empty());
    // The spline is put together by hand: type and record first, then the range taken from the
    // knots, then the box, which needs the others in place. From here on the record belongs to the
    // curve and is not freed separately.
    spline->type = GK_TYPE_SPLINE;
    spline->data = bent;
    gk_spline_set_range(bent, &spline->start, &spline->end);
    gk_curve_update_box(spline.get());
    auto out = NewCurveList();
    ASSERT_EQ(gk_curve_offset(spline.get(), 1, out.get()), 1);
    const GkSplineData* r = static_cast<const GkSplineData*>(CurveAt(out.get(), 0)->data);
    // An order 2 spline is its control polygon, so its offset keeps three control points. The
    // moved legs y = -1 and x = 11 meet at (11, -1): a sharp corner, unlike the arc that a
    // polyline gets.
    ASSERT_EQ(r->count, 3);
    ExpectPoint(P(r->ctrl[0].x, r->ctrl[0].y), 0, -1);
    ExpectPoint(P(r->ctrl[1].x, r->ctrl[1].y), 11, -1);
    ExpectPoint(P(r->ctrl[2].x, r->ctrl[2].y), 11, 10);
}

// Curvature is signed: a left turn is positive and a right turn negative, with size 1/radius, so
// radius 2 gives 0.5 and -0.5.
TEST(GkOffsetCurve, CurvatureAtByType)
{
    const GkPoint c = P(0, 0);
    CurvePtr ccw(gk_arc_new(&c, 2, 0, 1, 1));
    CurvePtr cw(gk_arc_new(&c, 2, 0, 1, -1));
    GkCurveParam mid{0.5, 0};
    double k = 0;
    ASSERT_TRUE(gk_curve_curvature_at(ccw.get(), &mid, &k));
    EXPECT_NEAR(k, 0.5, 1e-12);
    ASSERT_TRUE(gk_curve_curvature_at(cw.get(), &mid, &k));
    EXPECT_NEAR(k, -0.5, 1e-12);
    CurvePtr conic(gk_conic_new(&c, 4, 4, 0));
    GkCurveParam q{0.3, 0};
    gk_param_normalize(conic.get(), &q);
    ASSERT_TRUE(gk_curve_curvature_at(conic.get(), &q, &k));
    EXPECT_NEAR(k, 0.25, 1e-9);
    // The offset is a field of the conic's record, and the curvature must take it into account: κ
    // / (1 + D·κ) = 0.25 / (1 + 4 × 0.25) = 0.125, which is 1/8.
    static_cast<GkSplineData*>(conic->data)->offset = 4; // outwards: radius 8
    ASSERT_TRUE(gk_curve_curvature_at(conic.get(), &q, &k));
    EXPECT_NEAR(k, 0.125, 1e-9);
}

TEST(GkOffsetBernstein, RootsOfSmallPolynomials)
{
    struct Case {
        std::vector<double> c;
        std::vector<double> roots;
    };
    // (t - 0.2)(t - 0.5)(t - 0.9) has Bernstein coefficients -0.09, 0.0633.., -0.0333.., 0.04.
    auto cubic = [](double a, double b, double c) {
        // Power coefficients of (t - a)(t - b)(t - c), converted to Bernstein form.
        const double p0 = -a * b * c, p1 = a * b + b * c + a * c, p2 = -(a + b + c), p3 = 1;
        return std::vector<double>{p0, p0 + p1 / 3, p0 + 2 * p1 / 3 + p2 / 3, p0 + p1 + p2 + p3};
    };
    const Case cases[] = {
        {{-1, 1, 1, 1}, {}},
        {{1, 1, 1, 1}, {}},
        {cubic(0.2, 0.5, 0.9), {0.2, 0.5, 0.9}},
        {cubic(0.0, 0.4, 2.0), {0.0, 0.4}},
        {{1, -1}, {0.5}},
    };
    for (const Case& c : cases) {
        GkList* roots = gk_list_new();
        const int32_t n = gk_bernstein_roots(c.c.data(), static_cast<int32_t>(c.c.size()), roots);
        // The empty root list of this case does not mean that there is none. The polynomial is 1 -
        // 2(1 - t)³, with a single root near 0.206, and the test asks just that one is found
        // strictly inside the range.
        if (c.c == std::vector<double>{-1, 1, 1, 1}) {
            ASSERT_EQ(n, 1);
            const double t = static_cast<GkBernsteinRoot*>(gk_list_first_item(roots))->t;
            EXPECT_GT(t, 0);
            EXPECT_LT(t, 1);
        } else {
            ASSERT_EQ(n, static_cast<int32_t>(c.roots.size()));
            int i = 0;
            for (GkNode* node = gk_list_first(roots); node; node = gk_node_next(node), ++i)
                EXPECT_NEAR(static_cast<GkBernsteinRoot*>(gk_node_data(node))->t, c.roots[i], 1e-9);
        }
        gk_list_free_with(roots, gk_free);
    }
}

TEST(GkOffsetCurve, DegenerateSplinesEndWithAResult)
{
    // A cusp, doubled control points and a near-straight wiggle: every offset
    // returns (the searches are bounded) and each run evaluates over its range.
    const std::vector<std::vector<GkPoint>> shapes = {
        {P(0, 0), P(1, 1), P(2, 0), P(1, 1), P(0, 2)},
        {P(0, 0), P(0, 0), P(3, 1), P(3, 1), P(5, 0)},
        {P(0, 0), P(1, 1e-9), P(2, -1e-9), P(3, 1e-9), P(4, 0)},
        {P(0, 0), P(5, 0.001), P(5.001, 0), P(0, 0.002)},
    };
    for (size_t k = 0; k < shapes.size(); ++k) {
        const std::vector<GkPoint>& pts = shapes[k];
        CurvePtr spline(gk_spline_new_interp(pts.data(), static_cast<int32_t>(pts.size())));
        if (!spline)
            continue; // the interpolation itself refuses some of these
        for (const double d : {-2.0, -0.3, 0.01, 0.5, 3.0}) {
            auto out = NewCurveList();
            const int32_t n = gk_curve_offset(spline.get(), d, out.get());
            ASSERT_EQ(out->count, n);
            for (int i = 0; i < n; ++i) {
                const GkCurve* run = CurveAt(out.get(), i);
                // A run of no length would still evaluate at its middle, so the range is checked
                // by itself.
                EXPECT_LT(run->start.t, run->end.t) << k << " " << d;
                GkCurveParam mid{(run->start.t + run->end.t) / 2, run->start.index};
                GkPoint q;
                EXPECT_TRUE(gk_curve_eval_point(run, &mid, &q)) << k << " " << d;
            }
        }
    }
}

} // namespace

} // namespace gk_offset_curve_test
