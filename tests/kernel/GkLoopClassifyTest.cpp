/*
 * Tests whether a point is inside, outside or on a boundary, first for a bare list of curves and
 * then for a loop with an orientation. Most cases aim at rays that are hard to count: along an
 * edge, through a vertex, tangent to an arc or nearly parallel to a side. ExpectClassified turns a
 * loop into a curve list and runs a table of points against it. The loop test at the end adds the
 * rule that a clockwise loop swaps the two sides.
 */
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkLoop.h"

#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gk_loop_classify_test {

using namespace geomkit;

namespace {

// The loop's edge curves as a plain list (the list owns nothing).
struct CurvesOf {
    // Takes only the curve of each edge and drops the edge's direction. The curves stay with the
    // loop, so the loop must outlive this object.
    explicit CurvesOf(const GkLoop* loop) : list(gk_list_new())
    {
        for (GkEdge* edge : Edges(loop))
            gk_list_append(list, edge->curve);
    }
    ~CurvesOf() { gk_list_free(list); }
    GkList* list;
};

// A labelled point and the GK_POINT_ value it should get; the label shows up in the failure
// message.
struct PointCase {
    std::string name;
    GkPoint point;
    int32_t expected;
};

// Checks all points against one list. The list carries no edge directions, so the results here say
// nothing about the loop's orientation.
void ExpectClassified(const GkLoop* loop, const std::vector<PointCase>& cases)
{
    CurvesOf curves(loop);
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gk_curves_point_inside(curves.list, &c.point), c.expected);
    }
}

TEST(GkClassify, PolygonVerticesEdgesAndRaysAlongEdges)
{
    GkToleranceScope tolerances; // ε = 1e-6
    // An L: the ray from y = 1 runs along the edge (3,1)-(1,1); rays from y = 0
    // and y = 2 along the bottom and top edges.
    GkLoopPtr ell(Polygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {0, 2}}));
    // The band that counts as on the edge is 10ε = 1e-5 wide: 5e-6 beyond x = 3 is still on, while
    // 1e-4 is ten times too far.
    ExpectClassified(ell.get(), {
                                    {"inside, ray along an edge", {0.5, 1}, GK_POINT_INSIDE},
                                    {"outside, ray along an edge", {-1, 1}, GK_POINT_OUTSIDE},
                                    {"outside level with the bottom", {-1, 0}, GK_POINT_OUTSIDE},
                                    {"outside level with the top", {-1, 2}, GK_POINT_OUTSIDE},
                                    {"inside the foot", {2.5, 0.5}, GK_POINT_INSIDE},
                                    {"in the notch", {2, 1.5}, GK_POINT_OUTSIDE},
                                    {"on an edge", {2, 1}, GK_POINT_ON},
                                    {"on a vertex", {1, 1}, GK_POINT_ON},
                                    {"within 10ε of an edge", {3 + 5e-6, 0.5}, GK_POINT_ON},
                                    {"just off an edge", {3 + 1e-4, 0.5}, GK_POINT_OUTSIDE},
                                });
    // The ray through two vertices of a diamond.
    GkLoopPtr diamond(Polygon({{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
    // A vertex on the ray belongs to two edges. From the centre it has to count as one crossing,
    // from (-2, 0) the two vertices as an entry and an exit, and the top vertex, merely touched,
    // as no crossing.
    ExpectClassified(diamond.get(), {
                                        {"centre, ray through a vertex", {0, 0}, GK_POINT_INSIDE},
                                        {"left, ray through two vertices", {-2, 0}, GK_POINT_OUTSIDE},
                                        {"level with the top vertex", {-0.5, 1}, GK_POINT_OUTSIDE},
                                    });
}

TEST(GkClassify, OnAnEdgeEvenWhenAnEarlierCurveIsAmbiguous)
{
    GkToleranceScope tolerances;
    // The first edges meet at (2, 1), level with the point, which lies on the last edge.
    GkLoopPtr loop(Polygon({{2, 0}, {2.5, 1}, {2, 2}, {0, 2}, {0, 0}}));
    // The ray from (0, 1) runs into the vertex (2.5, 1) shared by the first two edges. The point
    // lies on the edge from (0, 2) to (0, 0), which comes later in the list, so an ambiguous hit
    // must not stop the search for it.
    ExpectClassified(loop.get(), {{"on the last edge", {0, 1}, GK_POINT_ON}});
}

TEST(GkClassify, RaysCrossingALongEdgeAtAShallowAngle)
{
    const AppTolerances tolerances; // δ = 0.01
    // A long box with a thin spike to the right whose sides climb 0.005 over
    // 100: a ray from far left level with the spike crosses a side within δ
    // of that side's line, though its start lies farther than δ from it.
    GkLoopPtr spiked(
        Polygon({{-400, 0}, {100, 0}, {100, 5}, {200, 5.005}, {100, 5.01}, {100, 10}, {-400, 10}}));
    // The lower side climbs 5e-5 per unit, so the ray at y = 5.002 crosses it at x = 100 + 0.002 /
    // 5e-5 = 140. At x = -300 that side's line is down at 4.98, 0.022 from the start point. From x
    // = -500 the ray also crosses the left side, which makes two crossings. The point (150, 5.005)
    // is only 0.0025 above the lower side and still has to count as inside, not on.
    ExpectClassified(spiked.get(),
                     {
                         {"inside, ray across the spike's lower side", {-300, 5.002}, GK_POINT_INSIDE},
                         {"inside, ray across its upper side", {-300, 5.008}, GK_POINT_INSIDE},
                         {"outside, ray across the box and the spike", {-500, 5.002}, GK_POINT_OUTSIDE},
                         {"inside the spike", {150, 5.005}, GK_POINT_INSIDE},
                         {"inside, ray below the spike", {-300, 4.99}, GK_POINT_INSIDE},
                     });
}

TEST(GkClassify, ArcsAndPolylines)
{
    GkToleranceScope tolerances;
    GkLoopPtr circle(Circle({0, 0}, 1));
    // The tangent ray at y = 1 touches the circle without entering it, so the touch must not count
    // as a single crossing.
    ExpectClassified(circle.get(), {
                                       {"centre", {0, 0}, GK_POINT_INSIDE},
                                       {"ray through the seam", {-0.5, 0}, GK_POINT_INSIDE},
                                       {"ray tangent at the top", {-3, 1}, GK_POINT_OUTSIDE},
                                       {"on the circle", {0, -1}, GK_POINT_ON},
                                       {"outside right", {2, 0}, GK_POINT_OUTSIDE},
                                   });
    const GkPoint pts[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    GkCurve* poly = gk_polyline_new_from_points(pts, 4);
    const GkPoint mid{-1, 1.5};
    const GkPoint back{0, 0};
    // The arc runs from (0, 3) through mid back to (0, 0) and closes the polyline. It bulges out
    // to x = -1, so (-0.5, 1.5) is inside only if the arc itself is tested and not its chord.
    gk_polyline_append_arc3(poly, &mid, &back);
    GkLoopPtr polyline(LoopOf({poly}));
    ExpectClassified(polyline.get(), {
                                         {"inside the bulge", {-0.5, 1.5}, GK_POINT_INSIDE},
                                         {"on the top side", {2, 3}, GK_POINT_ON},
                                         {"beyond the bulge", {-2, 1}, GK_POINT_OUTSIDE},
                                         {"ray along the bottom side", {-3, 0}, GK_POINT_OUTSIDE},
                                     });
}

TEST(GkClassify, SplineBoundary)
{
    GkToleranceScope tolerances;
    const GkPoint c{10, 0};
    GkLoopPtr ellipse(LoopOf({gk_conic_new(&c, 3, 1, 0.5)}));
    // The point (13.5, 1.5) is about 3.8 from the centre, beyond the larger half axis of 3. The
    // ray from (5, 0) passes through the whole ellipse and crosses it twice.
    ExpectClassified(ellipse.get(), {
                                        {"centre", {10, 0}, GK_POINT_INSIDE},
                                        {"beyond the major axis", {13.5, 1.5}, GK_POINT_OUTSIDE},
                                        {"left of it", {5, 0}, GK_POINT_OUTSIDE},
                                    });
}

TEST(GkClassify, EmptyListIsOutside)
{
    GkList* empty = gk_list_new();
    const GkPoint p{0, 0};
    // With no curves there is nothing to cross and nothing to lie on.
    EXPECT_EQ(gk_curves_point_inside(empty, &p), GK_POINT_OUTSIDE);
    gk_list_free(empty);
}

TEST(GkClassify, AmbiguousRaysEndOnTheBoundaryAfterAFullTurn)
{
    // Radial segments from the point, one on every ray the turning test
    // tries for more than a full turn: every pass meets an end.
    const double step = 0.03665191429188093;
    GkList* curves = gk_list_new();
    // 200 steps of about 0.0367 rad cover 7.33 rad, more than the 6.28 of a full turn.
    for (int k = 0; k < 200; ++k) {
        // The angle is negative because the ray turns clockwise.
        const double a = -k * step;
        gk_list_append(curves, Line({std::cos(a), std::sin(a)}, {2 * std::cos(a), 2 * std::sin(a)}));
    }
    // The point is at distance 1 from the nearest end of each segment, so the ON below is the
    // answer when no ray decides, not a real contact.
    const GkPoint p{0, 0};
    EXPECT_EQ(gk_curves_point_inside(curves, &p), GK_POINT_ON);
    // Unlike in CurvesOf, no loop holds these curves, so they are freed with the list.
    gk_list_free_with(curves, gk_curve_free);
}

TEST(GkClassify, LoopSideFollowsTheOrientation)
{
    GkToleranceScope tolerances;
    GkLoopPtr square(Rect(0, 0, 2, 2));
    gk_loop_reverse(square.get()); // clockwise
    const GkPoint inside{1, 1};
    const GkPoint outside{3, 1};
    const GkPoint on{2, 1};
    // For a clockwise loop the answer is swapped: (1, 1) lies within the square but counts as
    // outside, as it would for a hole. A point on the boundary stays ON either way.
    EXPECT_EQ(gk_loop_point_side(square.get(), &inside), GK_POINT_OUTSIDE);
    EXPECT_EQ(gk_loop_point_side(square.get(), &outside), GK_POINT_INSIDE);
    EXPECT_EQ(gk_loop_point_side(square.get(), &on), GK_POINT_ON);
    gk_loop_reverse(square.get());
    EXPECT_EQ(gk_loop_point_side(square.get(), &inside), GK_POINT_INSIDE);
    EXPECT_EQ(gk_loop_point_side(square.get(), &outside), GK_POINT_OUTSIDE);

    // An open chain counts as not counter-clockwise.
    GkLoopPtr open(LoopOf({Line({0, 0}, {2, 0}), Line({2, 0}, {2, 2}), Line({2, 2}, {0, 2})}));
    // The ray from (1, 1) crosses the side x = 2 once, so the curves alone would say inside; the
    // open chain is treated like a clockwise loop and the answer is swapped.
    EXPECT_EQ(gk_loop_point_side(open.get(), &inside), GK_POINT_OUTSIDE);
    EXPECT_EQ(gk_loop_point_side(open.get(), &outside), GK_POINT_INSIDE);
}

} // namespace

} // namespace gk_loop_classify_test
