/*
 * Checks the operations that tidy, close, reverse and flatten a polyline element in place. A test
 * fills a CElement from rows of x, y and bulge, runs one operation and reads the vertices back to
 * compare them with rows worked out by hand, or measures length, area or distance where the
 * outline is dense. A bulge is the tangent of a quarter of the sweep of the segment that leaves
 * its vertex, 0 for a straight one, and its sign gives the turning direction. Several operations
 * return whether they changed anything, so the tests also run them on shapes that must stay as
 * they are.
 */
#include "EntityOpsTestSupport.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/EntityOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

void ExpectVertices(CElement& e, const std::vector<GkVertex>& expected)
{
    std::vector<GkVertex> v = VerticesOf(e);
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(v.size(), expected.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(v[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(v[i].y, expected[i].y, 1e-12) << i;
        // The last vertex starts no segment, so its bulge means nothing and is not compared.
        if (i + 1 < v.size()) {
            EXPECT_NEAR(v[i].bulge, expected[i].bulge, 1e-12) << i;
        }
    }
}

TEST(PolylineCleanup, ReversalSwapsVerticesAndNegatesBulges)
{
    CElement two, three;
    SetPolyline(two, {{0, 0, 0.5}, {10, 0, 0}});
    ReverseCurve(&two, nullptr);
    ExpectVertices(two, {{10, 0, -0.5}, {0, 0, 0}});
    SetPolyline(three, {{0, 0, 0.5}, {10, 0, -0.25}, {10, 10, 0}});
    three.ReversePoints();
    // A bulge moves to the vertex at the other end of its segment and changes sign: 0.5 and -0.25
    // become 0.25 and -0.5, with the unused 0 still last.
    ExpectVertices(three, {{10, 10, 0.25}, {10, 0, -0.5}, {0, 0, 0}});
    // Twice gives back the dense airfoil exactly, and the area's sign flips in between.
    CElement airfoil, original;
    SetDenseAirfoil(airfoil);
    SetDenseAirfoil(original);
    const double area = CurveSignedArea(&airfoil, airfoil.GetCurve(1), false);
    ReverseCurve(&airfoil, nullptr);
    EXPECT_NEAR(CurveSignedArea(&airfoil, airfoil.GetCurve(1), false), -area, 1e-9);
    ReverseCurve(&airfoil, nullptr);
    ExpectVertices(airfoil, VerticesOf(original));
    // The reversed copy leaves the element as it is.
    GkCurvePtr copy(three.ReversedPolylineCopy());
    std::vector<GkVertex> v;
    ASSERT_TRUE(PolylineVertices(copy.get(), v));
    // The element was reversed above and starts at (10, 10), so a copy starting at x = 0 together
    // with an element still starting at 10 shows that only the copy was turned.
    EXPECT_EQ(v.front().x, 0);
    EXPECT_EQ(VerticesOf(three).front().x, 10);
}

TEST(PolylineCleanup, CoincidentVertices)
{
    CElement e;
    SetPolyline(e, {{0, 0, 0}, {5, 0, 0}, {5 + 5e-8, 0, 0}, {5, -5e-8, 0.3}, {10, 0, 0}});
    EXPECT_TRUE(e.RemoveDuplicateVertices());
    // Of the three vertices around (5, 0) the last survives with its bulge of 0.3, so the arc that
    // leaves the group is kept. The 1e-12 bound can tell -5e-8 from 0.
    ExpectVertices(e, {{0, 0, 0}, {5, -5e-8, 0.3}, {10, 0, 0}});
    EXPECT_FALSE(e.RemoveDuplicateVertices());
    CElement collapsed;
    SetPolyline(collapsed, {{3, 4, 0}, {3, 4, 0}});
    EXPECT_TRUE(collapsed.RemoveDuplicateVertices());
    // With both vertices in one place no segment is left, and the element turns into a point.
    EXPECT_EQ(collapsed.GetKind(), ELEM_POINT);
    EXPECT_EQ(collapsed.GetPointSize(), 5.0);
}

TEST(PolylineCleanup, CollinearRunsMerge)
{
    struct Case {
        const char* name;
        std::vector<GkVertex> input;
        // The count includes the repeated closing vertex, so a clean rectangle has 5.
        size_t expectedVertices;
    } cases[] = {
        {"rectangle of eight sides",
         {{0, 0, 0},
          {5, 0, 0},
          {10, 0, 0},
          {10, 5, 0},
          {10, 10, 0},
          {5, 10, 0},
          {0, 10, 0},
          {0, 5, 0},
          {0, 0, 0}},
         5},
        {"rectangle starting mid-side",
         {{5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {2, 0, 0}, {5, 0, 0}},
         5},
        {"three segments stay", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {15, 0, 0}}, 4},
        {"an arc breaks the run",
         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0.4}, {15, 0, 0}, {20, 0, 0}, {25, 0, 0}},
         4},
        {"a spike back is no collinear run", {{0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 5, 0}, {4, 10, 0}}, 4},
    };
    // The rectangle that starts mid-side has 7 vertices. Dropping only (2, 0) would leave 6, so
    // reaching 5 also needs the run across the closing joint merged. In the arc case (5, 0) and
    // (20, 0) go, while both ends of the arc stay.
    for (const Case& c : cases) {
        CElement e;
        SetPolyline(e, c.input);
        e.SimplifyCollinear(0.01);
        EXPECT_EQ(VerticesOf(e).size(), c.expectedVertices) << c.name;
    }
}

TEST(PolylineCleanup, CollinearMergeKeepsDenseOutlinesWithinTolerance)
{
    for (int shape = 0; shape < 2; ++shape) {
        CElement e, original;
        if (shape == 0) {
            SetDenseAirfoil(e);
            SetDenseAirfoil(original);
        } else {
            SetPolyline(e, Straight(geomkit::WavyRing(2000), true));
            SetPolyline(original, Straight(geomkit::WavyRing(2000), true));
        }
        const double tolerance = 0.02;
        e.SimplifyCollinear(tolerance);
        EXPECT_LE(VerticesOf(e).size(), VerticesOf(original).size());
        EXPECT_TRUE(e.IsClosed());
        // Each original vertex is measured against the simplified curve, so a dropped vertex may
        // lie off the new outline by no more than the tolerance. The ASSERT stops at the first
        // miss instead of reporting thousands.
        for (const GkVertex& v : VerticesOf(original))
            ASSERT_LE(DistanceToCurve(e, v.x, v.y), tolerance + 1e-9) << shape;
        EXPECT_NEAR(e.GetArea(), original.GetArea(), original.GetArea() * 1e-3);
    }
}

TEST(PolylineCleanup, ShortZigzagsGo)
{
    CElement e;
    // A spike out and back at x = 10 inside a straight run.
    SetPolyline(e, {{0, 0, 0}, {10, 0, 0}, {10.004, 5, 0}, {10.008, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // The two legs of the spike stand 0.008 apart at the foot, under the width of 0.02. Both far
    // vertices go, and the run continues from (10, 0).
    EXPECT_TRUE(e.RemoveShortZigzags(0.02));
    ExpectVertices(e, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
    // A pair cut across the closing joint leaves the outline closed.
    CElement closed;
    SetPolyline(closed,
                {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0.005, 0, 0}, {0.005, 8, 0}, {0, 0, 0}});
    EXPECT_TRUE(closed.RemoveShortZigzags(0.02));
    EXPECT_TRUE(closed.IsClosed());
    CElement plain;
    SetPolyline(plain, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    EXPECT_FALSE(plain.RemoveShortZigzags(0.02));
}

TEST(PolylineCleanup, Closing)
{
    CElement open;
    SetPolyline(open, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0.001, 0.002, 0}});
    // The last vertex is about 0.0022 from the first and is moved onto it, so the count stays at
    // 4.
    ASSERT_TRUE(open.CloseCurve(1));
    EXPECT_TRUE(open.IsClosed());
    ExpectVertices(open, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 0, 0}});
    EXPECT_FALSE(open.CloseCurve(1)); // already closed
    CElement line;
    line.SetLine(0, 0, 1, 1);
    // The detached curve goes straight back into the element as a plain line, which has no outline
    // to close.
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    EXPECT_FALSE(line.CloseCurve(0));
    CElement segment;
    SetPolyline(segment, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Here the gap is about 14.1, and the closing adds a vertex instead of moving one.
    ASSERT_TRUE(segment.CloseWithSegment());
    EXPECT_EQ(VerticesOf(segment).size(), 4u);
    // A closing arc sweeping 3π/2 becomes the other way round the same circle.
    CElement arcs;
    // A sweep of 3π/2 gives the bulge tan(3π/8), about 2.414. The rest of the circle sweeps π/2
    // the other way, with the bulge -tan(π/8), which is -1/b, about -0.414.
    const double b = std::tan(3 * std::numbers::pi / 8);
    SetPolyline(arcs, {{0, 0, 0}, {10, 0, b}, {0, 0, 0}});
    const double before = arcs.GetLength();
    ASSERT_TRUE(arcs.FixClosingArc());
    EXPECT_NEAR(VerticesOf(arcs)[1].bulge, -1 / b, 1e-12);
    // The radius is the chord over twice the sine of half the sweep, 10 / 1.414 = 7.071. The
    // length falls by r * π, from about 43.32 to 21.11.
    const double r = 10 / (2 * std::sin(3 * std::numbers::pi / 4));
    EXPECT_NEAR(arcs.GetLength(), before - r * 3 * std::numbers::pi / 2 + r * std::numbers::pi / 2, 1e-9);
}

TEST(PolylineCleanup, TangentArcsEaseByAtMostOnePercent)
{
    // The scope object puts the changed copy in force, so it has to stay alive until the last
    // check.
    CProgramContext values = ProgramContext();
    values.PickTolerance = 0.02;
    CProgramContextScope scope(values);
    // Straight, tangent quarter arc, straight.
    const double q = std::tan(std::numbers::pi / 8);
    CElement e;
    SetPolyline(e, {{0, 0, 0}, {10, 0, q}, {20, 10, 0}, {20, 20, 0}, {0, 20, 0}});
    EXPECT_TRUE(e.EaseTangentArcs(0.016));
    const double eased = VerticesOf(e)[1].bulge;
    EXPECT_LT(eased, q);
    // q is the bulge of a quarter circle, about 0.4142, so the eased value must lie between about
    // 0.4101 and that.
    EXPECT_GE(eased, 0.99 * q - 1e-15);
    CElement sharp;
    SetPolyline(sharp, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
    // Without arcs there is nothing to ease, and the call reports no change.
    EXPECT_FALSE(sharp.EaseTangentArcs(0.016));
}

TEST(PolylineCleanup, SelfLoopsAreCut)
{
    CElement e;
    // A run along x with a small loop at x = 10 (the path crosses itself at (10, 0)).
    SetPolyline(e, {{0, 0, 0}, {12, 0, 0}, {12, 2, 0}, {10, 2, 0}, {10, -3, 0}, {20, -3, 0}});
    EXPECT_TRUE(e.RemoveSelfLoops());
    // The three loop vertices (12, 0), (12, 2) and (10, 2) give way to the crossing point itself.
    ExpectVertices(e, {{0, 0, 0}, {10, 0, 0}, {10, -3, 0}, {20, -3, 0}});
    CElement square;
    SetPolyline(square, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    // The shared start and end of a closed outline must not be taken for a crossing.
    EXPECT_FALSE(square.RemoveSelfLoops());
    EXPECT_EQ(VerticesOf(square).size(), 5u);
}

TEST(PolylineCleanup, FlatteningStaysWithinTheChordTolerance)
{
    CElement e;
    SetPolyline(e, {{0, 0, 0}, {10, 0, 1.0}, {10, 20, 0}});
    CPointList points;
    // The points are taken first, because FlattenArcs changes the element and leaves no arcs to
    // flatten. Both ways must give the same number of vertices.
    ASSERT_TRUE(e.FlattenArcsToPoints(0.01, &points, 3));
    ASSERT_TRUE(e.FlattenArcs(0.01));
    EXPECT_TRUE(e.IsAllStraight());
    const auto v = VerticesOf(e);
    EXPECT_EQ(points.size(), v.size());
    EXPECT_GT(v.size(), 10u);
    // The bulge of 1 is a half circle of radius 10 around (10, 10). Vertex 0 at the origin is off
    // that circle, so the loop starts at 1. The middle of a chord may lie at most 0.01 inside the
    // circle, which takes at least 36 chords for the half turn.
    for (size_t i = 1; i < v.size(); ++i) {
        EXPECT_NEAR(std::hypot(v[i].x - 10, v[i].y - 10), 10, 1e-9);
        const double mx = (v[i].x + v[i - 1].x) / 2, my = (v[i].y + v[i - 1].y) / 2;
        EXPECT_LE(10 - std::hypot(mx - 10, my - 10), 0.01 + 1e-9);
    }
    // The 3 passed to FlattenArcsToPoints comes back as the flag of the first point.
    EXPECT_EQ(points[0]->flag, 3);
    CElement line;
    line.SetLine(0, 0, 5, 5);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    // Turning a line into a polyline changes its kind and keeps its two ends as the vertices.
    ASSERT_TRUE(line.ConvertToPolyline());
    EXPECT_EQ(line.GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(VerticesOf(line).size(), 2u);
}

} // namespace
