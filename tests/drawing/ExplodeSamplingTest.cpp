/*
 * Checks breaking elements up and sampling points along them. Exploding either fills the output
 * list and returns true, or returns false with the list left empty; in the second case a circle or
 * spline has itself become a polyline, while a plain line yields nothing. The sampling cases
 * compare points, chord counts and converted arcs with values worked out from the geometry. Both
 * fixtures hold a ProgramTolerances, because the accuracy of the chords depends on the
 * program-wide tolerance.
 */
#include "GeometryOpsSupport.h"

#include "core/Segment.h"
#include "drawing/element/CurveSampling.h"
#include "drawing/element/ShapePayloads.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The member sets the geometric tolerance to 0.02 before each test body and restores the old value
// afterwards, as GoogleTest builds a new fixture for every test. The chord check on the circle
// relies on that 0.02.
class ExplodeTest : public ::testing::Test
{
protected:
    ProgramTolerances tolerances;
};

TEST_F(ExplodeTest, CircleAndArcBecomePolylinesInPlaceWithinTolerance)
{
    CElement circle;
    circle.SetCircle(3, 4, 25);
    circle.SetColor(5);
    CDDKCurves out;
    // False here means that nothing was added to the list; the circle itself was rewritten and
    // keeps its colour.
    EXPECT_FALSE(circle.ExplodeToCurves(&out, nullptr, 0));
    EXPECT_EQ(out.GetCount(), 0);
    EXPECT_EQ(circle.GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(circle.GetColor(), 5);
    EXPECT_TRUE(circle.IsClosed());
    CPointList vertices;
    circle.GetVertices(vertices);
    for (const auto& p : vertices)
        EXPECT_NEAR(std::hypot(p->x - 3, p->y - 4), 25, 1e-9);
    CSegmentList segments;
    circle.GetSegments(segments, true);
    // A chord lies farthest from its circle at its midpoint, so the radius minus the midpoint's
    // distance from the centre is the whole deviation.
    for (const auto& s : segments)
        EXPECT_LE(25 - std::hypot(s->midX - 3, s->midY - 4), 0.02 + 1e-12);
}

TEST_F(ExplodeTest, PolylineGivesOneElementPerSegmentLongEnough)
{
    CElement polyline;
    polyline.MakePolyline(0, 0);
    polyline.AddVertex(10, 0);
    // The arc from (10, 0) through (15, 5) to (10, 10) is a half circle of radius 5, hence the
    // length 5π below.
    polyline.AppendArc3(10, 0, 15, 5, 10, 10);
    polyline.AddVertex(0, 10);
    polyline.SetLayer(0);
    polyline.SetColor(2);
    CDDKCurves out;
    ASSERT_TRUE(polyline.ExplodeToCurves(&out, nullptr, 0));
    ASSERT_EQ(out.GetCount(), 3);
    EXPECT_EQ(out.GetAt(0)->GetKind(), ELEM_LINE);
    EXPECT_EQ(out.GetAt(1)->GetKind(), ELEM_ARC);
    EXPECT_EQ(out.GetAt(2)->GetKind(), ELEM_LINE);
    EXPECT_EQ(out.GetAt(1)->GetColor(), 2);
    EXPECT_NEAR(out.GetAt(1)->GetLength(), 5 * kPi, 1e-9);
    double total = 0;
    for (CElement* e : out)
        total += e->GetLength();
    // The source polyline survives the explosion, so its length can be compared here and it can be
    // exploded again below.
    EXPECT_NEAR(total, polyline.GetLength(), 1e-9);

    // ExplodeToLines: only straight lines, arcs as chords.
    CDDKCurves lines;
    ASSERT_TRUE(polyline.ExplodeToLines(&lines, false));
    for (CElement* e : lines)
        EXPECT_EQ(e->GetKind(), ELEM_LINE);
    // The half circle alone takes several chords, so there are more lines than the three segments.
    EXPECT_GT(lines.GetCount(), 3);
}

TEST_F(ExplodeTest, WhatExplodesAndWhatDoesNot)
{
    CElement line;
    line.MakeSegment({0, 0}, {1, 1}, ELEM_LINE);
    CDDKCurves out;
    // CanExplode answers yes for a line even though the call below has nothing to hand out.
    EXPECT_TRUE(line.CanExplode());
    EXPECT_FALSE(line.ExplodeToCurves(&out, nullptr, 0)); // no dashes laid out
    EXPECT_EQ(out.GetCount(), 0);

    CElement point;
    point.SetPoint(1, 1, 0, 0, 5, "", 0);
    EXPECT_FALSE(point.CanExplode());

    CElement insert; // an insert without a definition it can reach
    insert.SetCurve(nullptr, false, ELEM_BLOCK_INSERT);
    EXPECT_FALSE(insert.CanExplode());

    CPointList points;
    for (auto p : {GkPoint{0, 0}, GkPoint{5, 3}, GkPoint{10, 0}, GkPoint{15, 4}})
        points.AddPoint(p.x, p.y, 1);
    CElement spline;
    ASSERT_TRUE(spline.SetSplineThroughPoints(&points));
    // Taken before the call, which turns the spline itself into a polyline.
    const double length = spline.GetLength();
    EXPECT_FALSE(spline.ExplodeToCurves(&out, nullptr, 0));
    EXPECT_EQ(spline.GetKind(), ELEM_POLYLINE);
    EXPECT_NEAR(spline.GetLength(), length, 1e-9);
}

class SamplingTest : public ::testing::Test
{
protected:
    ProgramTolerances tolerances;
};

TEST_F(SamplingTest, EvenSamplesByKind)
{
    CElement circle;
    circle.SetCircle(0, 0, 10);
    CPointList out;
    // On a circle n samples lie a full length / n apart and the first is one step in: 90, 180, 270
    // degrees, with the start point (10, 0) last.
    ASSERT_EQ(circle.SampleEvenly(out, 4), 4);
    const GkPoint expected[] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[size_t(i)]->x, expected[i].x, 1e-9);
        EXPECT_NEAR(out[size_t(i)]->y, expected[i].y, 1e-9);
    }

    CElement polyline;
    polyline.MakePolyline(0, 0);
    polyline.AddVertex(4, 0);
    polyline.AddVertex(4, 6);
    out.RemoveAll();
    // An open polyline includes both ends, so the step is length / (n - 1). Here 10 / 2 = 5, and 5
    // units along is (4, 1), one unit up the second leg.
    ASSERT_EQ(polyline.SampleEvenly(out, 3), 3);
    EXPECT_NEAR(out[1]->x, 4, 1e-12);
    EXPECT_NEAR(out[1]->y, 1, 1e-12);
    EXPECT_NEAR(out[2]->y, 6, 1e-12);

    // One sample is the start point (the step between points is undefined).
    out.RemoveAll();
    ASSERT_EQ(polyline.SampleEvenly(out, 1), 1);
    EXPECT_EQ(out[0]->x, 0);

    // A short element: n points on its chord.
    CElement tiny;
    tiny.MakeSegment({1, 1}, {1.5, 1}, ELEM_LINE);
    out.RemoveAll();
    ASSERT_EQ(tiny.SampleEvenly(out, 5), 5);
    // Five points over a length of 0.5 lie 0.125 apart, so the middle one is at 1.25.
    EXPECT_NEAR(out[2]->x, 1.25, 1e-12);

    // A dense airfoil: the samples lie a step apart along it.
    CElement airfoil;
    PolylineOf(airfoil, geomkit::DenseAirfoil(), true);
    out.RemoveAll();
    ASSERT_EQ(airfoil.SampleEvenly(out, 50), 50);
    // A closed polyline is also sampled from end to end, so the last sample falls back on the
    // first, unlike on the circle.
    EXPECT_NEAR(out[49]->x, out[0]->x, 1e-9);
}

TEST_F(SamplingTest, PointAtStationAndChordCount)
{
    CElement arc;
    arc.SetArc(10, 0, 10, kPi / 2, kPi / 2, 1); // from (10, 10) to (0, 0)
    arc.SetCurve(arc.DetachCurve(), false, ELEM_ARC);
    CPointListPoint p;
    // The argument acts as a distance in x from the start point: 0 gives the start, 5 the point on
    // the arc at x = 5, and 30, more than the arc's width of 10, stops at the end point.
    ASSERT_TRUE(arc.PointAtX(0, &p));
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 10, 1e-9);
    ASSERT_TRUE(arc.PointAtX(30, &p));
    EXPECT_NEAR(p.x, 0, 1e-9);
    ASSERT_TRUE(arc.PointAtX(5, &p));
    EXPECT_NEAR(std::hypot(p.x - 10, p.y), 10, 1e-9);
    EXPECT_NEAR(p.x, 5, 1e-9);

    CElement circle;
    circle.SetCircle(0, 0, 50);
    const int coarse = circle.CountChordPoints(0.5);
    const int fine = circle.CountChordPoints(0.02);
    EXPECT_GT(fine, coarse);
    // A chord of sagitta h spans 2·sqrt(2 r h): about 2π r / that many pieces.
    EXPECT_GE(fine, int(2 * kPi * 50 / (2 * std::sqrt(2 * 50 * 0.02))));
}

TEST_F(SamplingTest, EllipticalArcBecomesArcsEveryFortiethOfATurn)
{
    CElement arc;
    ASSERT_TRUE(arc.SetEllipticalArc(0, 0, 20, 10, 0.3, 0.1, 0.1 + kPi / 4, true, true));
    // The integrand is the speed of the ellipse's parametrisation. The rotation of 0.3 does not
    // change lengths and is left out.
    double length = 0; // of the true ellipse, Simpson's rule
    const int n = 2000;
    for (int i = 0; i <= n; ++i) {
        const double t = 0.1 + kPi / 4 * i / n;
        const double f = std::hypot(20 * std::sin(t), 10 * std::cos(t));
        // Simpson weights 1, 4, 2, ..., 4, 1 need an even n; the factor step / 3 follows after the
        // loop.
        length += f * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
    }
    length *= kPi / 4 / n / 3;
    ASSERT_TRUE(ConvertEllipticalArcToArcs(arc));
    EXPECT_EQ(arc.GetKind(), ELEM_POLYLINE);
    CSegmentList segments;
    arc.GetSegments(segments, false);
    // The sweep of π/4 is an eighth of a turn, five steps of a fortieth, so the accepted 10 or 11
    // segments mean about two arcs a step.
    EXPECT_GE(segments.size(), 10u);
    EXPECT_LE(segments.size(), 11u);
    EXPECT_NEAR(arc.GetLength(), length, 1e-4);
    CElement line;
    line.MakeSegment({0, 0}, {1, 0}, ELEM_LINE);
    EXPECT_FALSE(ConvertEllipticalArcToArcs(line));
}

TEST_F(SamplingTest, SmartShapeSides)
{
    CSmartShapeData data;
    for (auto p : {GkPoint{0, 0}, GkPoint{40, 0}, GkPoint{40, 20}, GkPoint{0, 20}})
        data.AddPoint(p.x, p.y, 1);
    // Every corner of the 40 by 20 rectangle is cut back by 4.
    for (int i = 0; i < 4; ++i)
        data.radiusX[i] = data.radiusY[i] = 4;
    data.pieceTypeA = data.pieceTypeB = 1;
    CElement shape;
    ASSERT_TRUE(shape.SetSmartShape(data));
    CElement b, l12, l30, a;
    ASSERT_TRUE(shape.SplitSmartShape(b, l12, l30, a));
    EXPECT_EQ(l12.GetKind(), ELEM_LINE);
    EXPECT_EQ(l30.GetKind(), ELEM_LINE);
    EXPECT_EQ(a.GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(b.GetKind(), ELEM_POLYLINE);
    CPointListPoint s, e;
    l12.GetEndPointXY(0, &s, l12.GetCurve(1));
    l12.GetEndPointXY(1, &e, l12.GetCurve(1));
    // The side from point 1 (40, 0) to point 2 (40, 20) loses 4 at each end and runs from (40, 4)
    // to (40, 16).
    EXPECT_NEAR(s.x, 40, 1e-9);
    EXPECT_NEAR(s.y, 4, 1e-9);
    EXPECT_NEAR(e.y, 16, 1e-9);

    CSmartShapeData three;
    for (auto p : {GkPoint{0, 0}, GkPoint{40, 0}, GkPoint{40, 20}})
        three.AddPoint(p.x, p.y, 1);
    CElement triangle;
    triangle.SetSmartShape(three);
    // The colour serves as a marker: a refused split of a three-point shape must leave its output
    // elements as they were.
    b.SetColor(9);
    EXPECT_FALSE(triangle.SplitSmartShape(b, l12, l30, a));
    EXPECT_EQ(b.GetColor(), 9);
}

} // namespace
