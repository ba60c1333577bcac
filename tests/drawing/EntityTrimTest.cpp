/*
 * Checks cutting elements down to a part of themselves, inserting and deleting polyline vertices,
 * and refitting runs of short chords with arcs. Trims change the element in place and may change
 * its kind: a circle becomes an arc, an ellipse an elliptical arc. The refit cases sample a known
 * circle, so the largest deviation of its chords is known exactly and tolerances can be set just
 * above and just below it. The airfoil case has no such formula and measures distances instead.
 */
#include "EntityOpsTestSupport.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Segment.h"
#include "drawing/element/EntityOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void Circle(CElement& e, double r)
{
    e.SetCircle(0, 0, r);
    e.SetCurve(e.DetachCurve(), false, ELEM_CIRCLE);
}

TEST(EntityTrim, CircleAndArcTrims)
{
    CElement full;
    Circle(full, 10);
    // Cutting at the circle's own start point removes nothing, so the full 20π remains, but the
    // kind still changes to an arc.
    ASSERT_TRUE(full.TrimStartAtPoint({10, 0}));
    EXPECT_EQ(full.GetKind(), ELEM_ARC);
    EXPECT_NEAR(full.GetLength(), 20 * kPi, 1e-9);
    CElement part;
    Circle(part, 10);
    ASSERT_TRUE(part.TrimStartAtPoint({0, 10}));
    EXPECT_EQ(part.GetKind(), ELEM_ARC);
    // The part from (0, 10) round to the circle's start and end point (10, 0) is three quarters of
    // a turn: 10 * 3π/2 = 15π.
    EXPECT_NEAR(part.GetLength(), 10 * 3 * kPi / 2, 1e-9);
    double x, y;
    part.GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
    part.GetEndPoint(1, &x, &y);
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    // The arc now runs from 90 to 270 degrees, half a turn.
    ASSERT_TRUE(part.TrimEndAtPoint({0, -10}));
    EXPECT_NEAR(part.GetLength(), 10 * kPi, 1e-9);
    CElement point;
    point.SetPoint(0, 0, 0, 0, 5.0, "", 0.0);
    EXPECT_FALSE(point.CanTrim());
    EXPECT_FALSE(point.TrimStartTo({0.5, 0}));
}

TEST(EntityTrim, PolylineRangesAndEllipses)
{
    CElement e;
    // Bulge 1 makes the segment from (10, 0) to (10, 10) a half circle of radius 5 about (10, 5).
    SetPolyline(e, {{0, 0, 0}, {10, 0, 1.0}, {10, 10, 0}, {0, 10, 0}});
    // Both ends on the arc segment: exactly the piece between them.
    CPointListPoint a, b;
    // The reference points are read before the trim, since it replaces the curve they are measured
    // on.
    ASSERT_TRUE(e.CurvePointAt(&a, 1.25, 1));
    ASSERT_TRUE(e.CurvePointAt(&b, 1.75, 1));
    ASSERT_TRUE(e.TrimToRange({1.25, 1}, {1.75, 1}));
    const auto v = VerticesOf(e);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NEAR(v[0].x, a.x, 1e-9);
    EXPECT_NEAR(v[0].y, a.y, 1e-9);
    EXPECT_NEAR(v[1].x, b.x, 1e-9);
    EXPECT_NEAR(v[1].y, b.y, 1e-9);
    // Swept angle about the centre (10, 5). The half circle bulges to the right, so the angles
    // stay between -90 and 90 degrees and the difference never crosses the jump of atan2 at ±π.
    const double angle = std::atan2(b.y - 5, b.x - 10) - std::atan2(a.y - 5, a.x - 10);
    EXPECT_NEAR(e.GetLength(), 5 * angle, 1e-9);
    CElement line;
    line.SetLine(0, 0, 10, 0);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    ASSERT_TRUE(line.TrimEndTo({0.3, 1}));
    EXPECT_NEAR(line.GetLength(), 3, 1e-12);
    CElement ellipse;
    ellipse.SetEllipse(0, 0, 20, 10, 0);
    ellipse.SetCurve(ellipse.DetachCurve(), false, ELEM_ELLIPSE);
    ASSERT_TRUE(ellipse.TrimStartAtPoint({0, 10}));
    EXPECT_EQ(ellipse.GetKind(), ELEM_ELLIPTICAL_ARC);
    double x, y;
    ellipse.GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 10, 1e-6);
}

TEST(EntityTrim, VertexEditing)
{
    CElement open;
    SetPolyline(open, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // A point past an open end becomes the new end vertex; a point beside a segment, like (5, 1)
    // below, goes in between that segment's vertices.
    ASSERT_TRUE(open.InsertVertexNear({10, 12}));
    EXPECT_EQ(VerticesOf(open).back().y, 12);
    EXPECT_FALSE(open.InsertVertexNear({10, 0})); // on a vertex
    ASSERT_TRUE(open.InsertVertexNear({5, 1}));
    EXPECT_EQ(VerticesOf(open).size(), 5u);
    EXPECT_EQ(VerticesOf(open)[1].x, 5);
    CElement closed;
    // The closing vertex repeats the first, so the square counts 5 vertices.
    SetPolyline(closed, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    ASSERT_TRUE(closed.InsertVertexNear({5, -1}));
    EXPECT_TRUE(closed.IsClosed());
    EXPECT_EQ(VerticesOf(closed).size(), 6u);
    // Vertex 0 is also the closing point, so deleting it must close the loop again at another
    // vertex: 6 become 5 and it stays closed.
    ASSERT_TRUE(closed.DeleteVertex(0));
    EXPECT_TRUE(closed.IsClosed());
    EXPECT_EQ(VerticesOf(closed).size(), 5u);
    EXPECT_FALSE(closed.DeleteVertex(9));
}

// Points of a circle arc: every chord's sagitta r(1 - cos(step / 2)).
std::vector<GkVertex> ArcPoints(double r, double from, double to, int n)
{
    std::vector<GkVertex> v;
    // The loop includes n, so n steps give n + 1 points with both ends among them.
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        v.push_back({r * std::cos(a), r * std::sin(a), 0});
    }
    return v;
}

TEST(EntityTrim, RefitTurnsCircleRunsIntoArcsWithinTolerance)
{
    // 20 steps of π/40 make the quarter turn; the sagitta is about 0.0385.
    const double r = 50, step = kPi / 40, sagitta = r * (1 - std::cos(step / 2));
    CElement fits, coarse, few;
    SetPolyline(fits, ArcPoints(r, 0, kPi / 2, 20));
    fits.RefitCurve(sagitta * 1.01);
    auto v = VerticesOf(fits);
    ASSERT_EQ(v.size(), 2u);
    // A bulge is the tangent of a quarter of the swept angle, here (π/2) / 4 = π/8. Its sign only
    // tells the direction.
    EXPECT_NEAR(std::fabs(v[0].bulge), std::tan(kPi / 8), 1e-9);
    SetPolyline(coarse, ArcPoints(r, 0, kPi / 2, 20));
    coarse.RefitCurve(sagitta * 0.99);
    EXPECT_TRUE(coarse.IsAllStraight());
    // Four chords of the quarter circle have a sagitta of about 0.96, inside the tolerance of 1.0.
    // It is the small number of points that keeps this run unchanged, not the deviation.
    SetPolyline(few, ArcPoints(r, 0, kPi / 2, 4));
    few.RefitCurve(1.0);
    EXPECT_EQ(VerticesOf(few).size(), 5u);
    // A whole sampled circle: one long arc and a short straight closing piece.
    CElement ring;
    SetPolyline(ring, ArcPoints(r, 0, 2 * kPi, 80));
    ring.RefitCurve(sagitta * 1.5);
    v = VerticesOf(ring);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NE(v[0].bulge, 0.0);
    EXPECT_EQ(v[1].bulge, 0.0);
}

TEST(EntityTrim, RefitOfDenseAirfoilStaysWithinTolerance)
{
    CElement airfoil, original;
    SetDenseAirfoil(airfoil);
    SetDenseAirfoil(original);
    const double tolerance = 0.02;
    airfoil.RefitCurve(tolerance);
    EXPECT_LT(VerticesOf(airfoil).size(), VerticesOf(original).size());
    EXPECT_TRUE(airfoil.IsClosed());
    // Distances are taken from the untouched copy's vertices to the refitted curve, so a vertex
    // dropped by the refit is still checked.
    for (const GkVertex& p : VerticesOf(original))
        ASSERT_LE(DistanceToCurve(airfoil, p.x, p.y), tolerance + 1e-9);
    // No arc wider than the limit.
    for (int i = 0; i < airfoil.GetSegmentCount(); ++i) {
        CSegment s;
        ASSERT_TRUE(airfoil.GetSegment(s, i, false));
        if (s.isArc) {
            EXPECT_LE(s.radius, 10000 * 1.0001);
        }
    }
}

} // namespace
