/*
 * Exercises closed and open edge loops through the kernel's C-style calls: closure, reversal,
 * signed area, orientation, length, rightmost point and copying. Builder helpers make each loop, a
 * smart pointer holds it, and tests then read its edges, flags and joints directly or compare
 * measured values with ones worked out by hand. Edge order and edge direction are the state that
 * matters throughout: reversing changes both, and area sign, joints and positions must follow.
 * Tests that open a tolerance scope depend on its distance tolerance, while the area and spline
 * tests run at the kernel's own.
 */
#include "kernel/regions/GkLoop.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/regions/GkRegion.h"

#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace gk_loop_test {

using namespace geomkit;

namespace {

TEST(GkLoop, ClosureIsAPerCoordinateTestAtTheDistanceTolerance)
{
    GkToleranceScope tolerances; // δ = 0.01
    GkLoopPtr circle(Circle({3, 4}, 2));
    EXPECT_EQ(circle->closed, 1);

    // The end misses the start by 0.02 in x only: open.
    GkLoopPtr open(LoopOf({Line({0, 0}, {1, 0}), Line({1, 0}, {1, 1}), Line({1, 1}, {0.02, 0})}));
    EXPECT_EQ(open->closed, 0);
    // Recomputing the flag on an unchanged loop has to return the value that was stored when the
    // loop was built.
    EXPECT_EQ(gk_loop_update_closed(open.get()), 0);
    // Within δ on both coordinates: closed.
    GkLoopPtr near(LoopOf({Line({0, 0}, {1, 0}), Line({1, 0}, {1, 1}), Line({1, 1}, {0.005, -0.005})}));
    EXPECT_EQ(near->closed, 1);
    // The box holds every edge.
    EXPECT_DOUBLE_EQ(circle->box.min.x, 1);
    // Centre (3, 4) with radius 2 puts the left side of the box at 3 - 2 = 1 and its top at 4 + 2
    // = 6, so the box follows the arcs and not just their end points.
    EXPECT_DOUBLE_EQ(circle->box.max.y, 6);

    // Neighbours wrap round only on a closed loop.
    std::vector<GkEdge*> edges = Edges(open.get());
    EXPECT_EQ(gk_loop_prev_edge(edges[0]), nullptr);
    EXPECT_EQ(gk_loop_next_edge(edges[2]), nullptr);
    EXPECT_EQ(gk_loop_next_edge(edges[0]), edges[1]);
    std::vector<GkEdge*> round = Edges(near.get());
    EXPECT_EQ(gk_loop_prev_edge(round[0]), round[2]);
    EXPECT_EQ(gk_loop_next_edge(round[2]), round[0]);
}

TEST(GkLoop, ReversingTwiceRestoresOrderDirectionsAndJoints)
{
    GkLoopPtr loop(Rect(0, 0, 2, 1));
    std::vector<GkEdge*> before = Edges(loop.get());
    // Entry i is the joint at the end of edge i, so the last one sits at the vertex where the loop
    // closes. All four kinds differ, which makes a joint that lands on the wrong edge visible.
    const int32_t joints[4] = {GK_JOINT_CONVEX, GK_JOINT_TANGENT, GK_JOINT_CONCAVE, GK_JOINT_NONE};
    for (int i = 0; i < 4; ++i) {
        before[i]->end_joint = joints[i];
        // The numbers 100 to 103 travel with the joints, so the data can be traced separately from
        // the kind, which reversal may change.
        before[i]->end_joint_data[0] = 100 + i;
    }
    gk_loop_reverse(loop.get());
    std::vector<GkEdge*> reversed = Edges(loop.get());
    ASSERT_EQ(reversed.size(), 4u);
    // New order e3 e2 e1 e0; each edge now ends where its old predecessor ended.
    EXPECT_EQ(reversed[0], before[3]);
    EXPECT_EQ(reversed[0]->direction, -1);
    // Walking the other way turns left bends into right bends, so convex and concave swap while
    // tangent and none stay as they are. The data 102 confirms that the joint came from e2.
    EXPECT_EQ(reversed[0]->end_joint, GK_JOINT_CONVEX); // was e2's concave joint
    EXPECT_EQ(reversed[0]->end_joint_data[0], 102u);
    EXPECT_EQ(reversed[1]->end_joint, GK_JOINT_TANGENT); // e1's tangent joint
    EXPECT_EQ(reversed[2]->end_joint, GK_JOINT_CONCAVE); // e0's convex joint
    EXPECT_EQ(reversed[3]->end_joint, GK_JOINT_NONE);    // e3's joint, across the closing vertex
    EXPECT_EQ(reversed[3]->end_joint_data[0], 103u);
    // The 2 by 1 rectangle has area +2 counter-clockwise, so after one reversal the sign must be
    // negative.
    EXPECT_LT(gk_loop_area(loop.get()), 0);

    gk_loop_reverse(loop.get());
    std::vector<GkEdge*> again = Edges(loop.get());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(again[i], before[i]);
        EXPECT_EQ(again[i]->direction, 1);
        EXPECT_EQ(again[i]->end_joint, joints[i]);
        EXPECT_EQ(again[i]->end_joint_data[0], static_cast<uint64_t>(100 + i));
    }

    // With a single edge there is no other edge to hand the joint to: it stays where it is and
    // only its kind is swapped.
    GkLoopPtr single(LoopOf({Line({0, 0}, {1, 0})}));
    Edges(single.get())[0]->end_joint = GK_JOINT_CONVEX;
    gk_loop_reverse(single.get());
    EXPECT_EQ(Edges(single.get())[0]->direction, -1);
    EXPECT_EQ(Edges(single.get())[0]->end_joint, GK_JOINT_CONCAVE);
    GkPoint start;
    // The edge now runs against its curve, so the loop starts at the curve's end, (1, 0).
    ASSERT_TRUE(gk_loop_start_point(single.get(), &start));
    EXPECT_DOUBLE_EQ(start.x, 1);
}

// One row of the area table. The function builds a fresh loop that the caller must own, and an
// area of NAN asks the test to work out the expected value by sampling the curve.
struct AreaCase {
    std::string name;
    std::function<GkLoop*()> make;
    double area;
};

// Builds a loop from one circle curve limited to t0..t1. The parameter covers half a turn per
// unit, so 0..2 is the whole circle. The start index is t0 cut to an integer, for example 0 for
// 0.5 and 1 for 1.0.
GkLoop* FullCircleArc(GkPoint c, double r, double t0, double t1)
{
    GkCurve* circle = gk_circle_new(&c, r);
    circle->start = GkCurveParam{t0, static_cast<int32_t>(t0)};
    gk_curve_set_end_t(circle, t1);
    return LoopOf({circle});
}

TEST(GkLoop, SignedAreaOfEveryCurveKind)
{
    // Coordinate products out here reach 1e12, where neighbouring doubles are about 1.2e-4 apart,
    // while the test allows an error of only 1e-9 for these loops. Rounding in products taken
    // about the origin could therefore swamp the result for the small circle.
    const double far = 1e6;
    // A circle segment's area: r²/2·(θ - sin θ).
    auto segment = [](double r, double theta) { return r * r / 2 * (theta - std::sin(theta)); };
    const std::vector<AreaCase> cases = {
        {"unit square", [] { return Rect(0, 0, 1, 1); }, 1.0},
        {"unit square far away", [far] { return Rect(far, -far, far + 1, -far + 1); }, 1.0},
        {"circle of two arcs",
         [] {
             return Circle({5, -2}, 3);
         },
         kPi * 9},
        {"circle far away",
         [far] {
             return Circle({far, far}, 0.5);
         },
         kPi * 0.25},
        {"one full-circle arc 0..2",
         [] {
             return FullCircleArc({1, 1}, 2, 0, 2);
         },
         kPi * 4},
        // Half of the circle from its left point across the seam at t = 1,
        // closed by its diameter.
        {"arc range across 1",
         [] {
             const GkPoint origin{0, 0};
             GkCurve* arc = gk_circle_new(&origin, 1.0);
             // At half a turn per unit, t = 0.5 is (0, 1) and t = 1.5 is (0, -1). The line then
             // leads back up the diameter, enclosing half of the unit disc counter-clockwise.
             arc->start = GkCurveParam{0.5, 0};
             gk_curve_set_end_t(arc, 1.5);
             return LoopOf({arc, Line({0, -1}, {0, 1})});
         },
         kPi / 2},
        {"stored part and complement from 1",
         [] {
             const GkPoint origin{0, 0};
             GkCurve* arc = gk_circle_new(&origin, 1.0);
             // The range 1..2 is the lower half, from (-1, 0) through (0, -1) to (1, 0). Its start
             // index is 1 because the range begins in the circle's second half.
             arc->start = GkCurveParam{1.0, 1};
             gk_curve_set_end_t(arc, 2.0);
             return LoopOf({arc, Line({1, 0}, {-1, 0})});
         },
         kPi / 2},
        {"square with a bulged side (edge against its arc)",
         [&] {
             GkLoop* loop = Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}});
             // Replace the right side by a quarter-sweep arc bulging outwards, run backwards.
             GkEdge* right = Edges(loop)[1];
             // A bulge is the tangent of a quarter of the sweep, so a quarter turn gives tan(π/8),
             // negative for clockwise. The chord of length 2 then has radius √2, and the segment
             // adds π/2 - 1, for a total of about 4.571.
             gk_edge_set_curve(right, Bulge({2, 2}, {2, 0}, -std::tan(kPi / 8)));
             // The new curve runs from (2, 2) down to (2, 0), so the edge must go against it to
             // start where the bottom side ends. Without this the loop would no longer join up.
             right->direction = -1;
             return loop;
         },
         4.0 + segment(std::sqrt(2.0), kPi / 2)},
        {"conic ellipse",
         [] {
             const GkPoint c{10, -3};
             // The half axes are 4 and 1.5, so the area is π·4·1.5 wherever the centre lies and
             // however the ellipse is turned.
             return LoopOf({gk_conic_new(&c, 4, 1.5, 0.3)});
         },
         kPi * 4 * 1.5},
        {"closed cubic spline (against its dense polygon)",
         [] {
             const GkPoint pts[5] = {{0, -1}, {2, 0.5}, {0.5, 3}, {-1.5, 1}, {-1, -0.5}};
             return LoopOf({gk_spline_new_closed(pts, 5, GK_KNOTS_CENTRIPETAL)});
         },
         NAN},
        {"square with a zero-radius corner edge",
         [] {
             const GkPoint corner{1, 0};
             const GkPoint in{1, 0};
             const GkPoint out{0, 1};
             // The corner edge begins and ends at (1, 0), so it adds a fifth edge but no area, and
             // the sides around it still meet.
             return LoopOf({Line({0, 0}, {1, 0}), gk_corner_new(&corner, &in, &out), Line({1, 0}, {1, 1}),
                            Line({1, 1}, {0, 1}), Line({0, 1}, {0, 0})});
         },
         1.0},
        {"clockwise polyline with a half-circle bulge",
         [] {
             const GkPoint pts[3] = {{0, 0}, {0, 2}, {2, 2}};
             GkCurve* poly = gk_polyline_new_from_points(pts, 3);
             const GkPoint middle{3, 1};
             const GkPoint end{2, 0};
             const GkPoint back{0, 0};
             // The arc goes from the last point (2, 2) through (3, 1) to (2, 0), a half circle of
             // radius 1. It adds π/2 to the square's 4, and the clockwise order makes the sum
             // negative.
             gk_polyline_append_arc3(poly, &middle, &end);
             gk_polyline_append_point(poly, &back);
             return LoopOf({poly});
         },
         -(4 + kPi / 2)},
    };
    // The kernel's own tolerances: splines are integrated to 10·δ.
    for (const AreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        GkLoopPtr loop(c.make());
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->closed, 1);
        double area = c.area;
        // NAN compares unequal even to itself, so the marker can only be recognised with isnan.
        if (std::isnan(area)) {
            // The shoelace area of 20000 points along the single curve.
            const GkCurve* curve = Edges(loop.get())[0]->curve;
            area = 0;
            GkPoint prev;
            GkCurveParam p0 = curve->start;
            gk_curve_eval_point(curve, &p0, &prev);
            for (int i = 1; i <= 20000; ++i) {
                GkCurveParam p{curve->start.t + (curve->end.t - curve->start.t) * i / 20000,
                               curve->start.index};
                GkPoint at;
                gk_curve_eval_point(curve, &p, &at);
                // Each step adds the signed triangle formed by the origin and two neighbouring
                // samples. The sum equals the enclosed area only because the curve returns to its
                // start.
                area += 0.5 * (prev.x * at.y - prev.y * at.x);
                prev = at;
            }
        }
        // The sampled polygon only approximates the spline, so that case gets 1e-6 instead of
        // 1e-9. The bound grows with the area but never drops below the value for area 1: 9π,
        // about 28.3, allows 2.8e-8.
        const double allowed = (std::isnan(c.area) ? 1e-6 : 1e-9) * std::max(1.0, std::fabs(area));
        EXPECT_NEAR(gk_loop_area(loop.get()), area, allowed);
        // Reversal must flip the sign and keep the size, which also runs each curve kind through
        // its backwards branch.
        gk_loop_reverse(loop.get());
        EXPECT_NEAR(gk_loop_area(loop.get()), -area, allowed);
    }
}

TEST(GkLoop, OrientationAndOrienting)
{
    GkToleranceScope tolerances;
    GkLoopPtr square(Rect(0, 0, 1, 1));
    EXPECT_EQ(gk_loop_orientation(square.get()), GK_LOOP_CCW);
    gk_loop_orient(square.get(), 0);
    EXPECT_EQ(gk_loop_orientation(square.get()), GK_LOOP_CW);
    // The loop is already clockwise, so asking for 0 again must change nothing; an unconditional
    // reversal would turn it back.
    gk_loop_orient(square.get(), 0);
    EXPECT_EQ(gk_loop_orientation(square.get()), GK_LOOP_CW);
    gk_loop_orient(square.get(), 1);
    EXPECT_EQ(gk_loop_orientation(square.get()), GK_LOOP_CCW);

    // A closed loop without area: there and back along one segment.
    GkLoopPtr flat(LoopOf({Line({0, 0}, {1, 0}), Line({1, 0}, {0, 0})}));
    EXPECT_EQ(gk_loop_orientation(flat.get()), GK_LOOP_NO_AREA);
    // Reversal brings the last edge to the front, so comparing the first edge's pointer reveals
    // whether the loop was turned.
    GkEdge* first = Edges(flat.get())[0];
    gk_loop_orient(flat.get(), 0);
    EXPECT_EQ(Edges(flat.get())[0], first);
    // A loop without area does not count as counter-clockwise, so asking for 1 reverses it,
    // whereas asking for 0 above left it alone.
    gk_loop_orient(flat.get(), 1);
    EXPECT_NE(Edges(flat.get())[0], first);

    // An open chain is left alone whatever is asked.
    GkLoopPtr open(LoopOf({Line({0, 0}, {1, 0}), Line({1, 0}, {1, 1})}));
    EXPECT_EQ(gk_loop_orientation(open.get()), GK_LOOP_NO_AREA);
    first = Edges(open.get())[0];
    gk_loop_orient(open.get(), 1);
    EXPECT_EQ(Edges(open.get())[0], first);
}

TEST(GkLoop, LengthBetweenPositions)
{
    GkLoopPtr loop(Rect(0, 0, 4, 2)); // sides 4, 2, 4, 2
    std::vector<GkEdge*> e = Edges(loop.get());
    // A null start means the loop's beginning and a null end means its end, which gives the whole
    // perimeter, 4 + 2 + 4 + 2.
    EXPECT_DOUBLE_EQ(gk_loop_length_between(loop.get(), nullptr, nullptr), 12);
    const GkLoopPos a{e[0], {0.25, 1}};
    const GkLoopPos b{e[0], {0.75, 1}};
    EXPECT_DOUBLE_EQ(gk_loop_length_between(loop.get(), &a, &b), 2);
    const GkLoopPos c{e[2], {0.5, 1}};
    // From a, 3 remain on the first side, then 2 for the whole second side and half of the third,
    // 2, which makes 7.
    EXPECT_DOUBLE_EQ(gk_loop_length_between(loop.get(), &a, &c), 3 + 2 + 2);
    // `to` before `from`: from `from` to the loop's end.
    EXPECT_DOUBLE_EQ(gk_loop_length_between(loop.get(), &c, &a), 2 + 2);
    EXPECT_DOUBLE_EQ(gk_loop_length_between(loop.get(), nullptr, &c), 4 + 2 + 2);

    // A backwards edge measures from its start (the curve's end).
    e[1]->direction = -1;
    // The curve now runs from (4, 2) down to (4, 0), but with direction -1 the edge still climbs
    // from (4, 0), so the loop keeps its shape.
    gk_edge_set_curve(e[1], Line({4, 2}, {4, 0}));
    const GkLoopPos d{e[1], {0.25, 1}}; // 1.5 from the edge's start at (4, 0)
    EXPECT_DOUBLE_EQ(gk_loop_length_between(loop.get(), nullptr, &d), 4 + 1.5);
}

TEST(GkLoop, LargestXKeepsTheFirstPlaceAlongTheLoop)
{
    GkToleranceScope tolerances;
    // Two vertices at x = 3; the first along the loop wins.
    GkLoopPtr loop(Polygon({{0, 0}, {3, 1}, {1, 2}, {3, 3}, {0, 4}}));
    GkLoopPos pos;
    EXPECT_DOUBLE_EQ(gk_loop_max_x(loop.get(), &pos), 3);
    EXPECT_EQ(pos.edge, Edges(loop.get())[0]);
    // The vertex (3, 1) is both the end of the first edge and the start of the second. The earlier
    // of the two places is reported, hence t = 1 on the first edge.
    EXPECT_DOUBLE_EQ(pos.param.t, 1);

    // The rightmost point of an arc inside its range.
    GkLoopPtr circle(Circle({1, 1}, 2));
    EXPECT_DOUBLE_EQ(gk_loop_max_x(circle.get(), &pos), 3);
    GkPoint at;
    // The value and the position are separate results, so evaluating the curve at the position
    // checks that they agree.
    ASSERT_TRUE(gk_curve_eval_point(pos.edge->curve, &pos.param, &at));
    EXPECT_NEAR(at.x, 3, 1e-12);
    EXPECT_NEAR(at.y, 1, 1e-12);

    // A circle stored from its left point: the rightmost point lies on the complement.
    GkLoopPtr left(LoopOf({Bulge({-1, 0}, {1, 0}, 1.0), Bulge({1, 0}, {-1, 0}, 1.0)}));
    // After reversal both edges run against their curves. That changes the order of the walk but
    // not the points on the loop, so the largest x is still 1.
    gk_loop_reverse(left.get());
    EXPECT_DOUBLE_EQ(gk_loop_max_x(left.get(), &pos), 1);
}

TEST(GkLoop, LargestXOfSplines)
{
    // The kernel's own tolerances: the Bernstein search stops at δ.
    GkLoopPos pos;
    GkPoint at;
    const GkPoint c{1, 2};
    GkLoopPtr ellipse(LoopOf({gk_conic_new(&c, 3, 1, 0)}));
    EXPECT_NEAR(gk_loop_max_x(ellipse.get(), &pos), 4, 1e-9);
    const GkPoint kite[4] = {{0, -1}, {1, 0.5}, {0, 3}, {-1, 0}};
    GkLoopPtr cubic(LoopOf({gk_spline_new_closed(kite, 4, GK_KNOTS_CENTRIPETAL)}));
    const double cubic_x = gk_loop_max_x(cubic.get(), &pos);
    ASSERT_TRUE(gk_curve_eval_point(pos.edge->curve, &pos.param, &at));
    EXPECT_NEAR(at.x, cubic_x, 1e-9);
    const GkCurve* curve = Edges(cubic.get())[0]->curve;
    double sampled = -1e300;
    for (int i = 0; i <= 4000; ++i) {
        GkCurveParam p{curve->start.t + (curve->end.t - curve->start.t) * i / 4000, curve->start.index};
        ASSERT_TRUE(gk_curve_eval_point(curve, &p, &at));
        sampled = std::max(sampled, at.x);
    }
    // The kite's rightmost point has x = 1, but the curve passes through it at a slant and swings
    // further out. An answer of exactly 1 would mean only the given points had been examined.
    EXPECT_GT(cubic_x, 1.0);
    EXPECT_NEAR(cubic_x, sampled, 1e-6);
    // Samples lie on the curve and cannot pass its true maximum, so the search may fall below them
    // by no more than rounding. The looser check before it allows for the peak lying between two
    // samples.
    EXPECT_GE(cubic_x, sampled - 1e-12);
}

TEST(GkLoop, CopiesKeepTheirSources)
{
    GkRegionPtr region(RegionOf({Rect(0, 0, 4, 4), Rect(1, 1, 2, 2)}));
    region->tag = 7;
    Edges(Loops(region.get())[0])[2]->flags = 0x40;
    Loops(region.get())[0]->flags = GK_LOOP_GAPS_CLOSED;
    GkRegionPtr copy(gk_region_copy(region.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->tag, 7);
    EXPECT_EQ(copy->source, region.get());
    GkRegionPtr copy2(gk_region_copy(copy.get()));
    // A copy of a copy names the first region as its source, not the copy in between, and the same
    // holds for the loops and edges below.
    EXPECT_EQ(copy2->source, region.get());
    std::vector<GkLoop*> loops = Loops(copy2.get());
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0]->region, copy2.get());
    EXPECT_EQ(loops[0]->source, Loops(region.get())[0]);
    EXPECT_EQ(loops[0]->flags, GK_LOOP_GAPS_CLOSED);
    EXPECT_EQ(Edges(loops[0])[2]->flags, 0x40u);
    EXPECT_EQ(Edges(loops[0])[2]->source, Edges(Loops(region.get())[0])[2]);
    EXPECT_EQ(Edges(loops[0])[2]->loop, loops[0]);
    // The edge's curve is duplicated as well, so changing the copy's geometry leaves the original
    // alone.
    EXPECT_NE(Edges(loops[0])[2]->curve, Edges(Loops(region.get())[0])[2]->curve);

    // A range of edges; a first edge not in the loop copies nothing.
    GkLoop* source = Loops(region.get())[0];
    std::vector<GkEdge*> e = Edges(source);
    // Both ends of the range are included, giving two edges. They run from (4, 0) to (0, 4), so
    // the part is open although its source is closed.
    GkLoopPtr part(gk_loop_copy_range(source, e[1], e[2]));
    EXPECT_EQ(part->edges->count, 2);
    EXPECT_EQ(part->closed, 0);
    // The last edge given belongs to the other loop and is never met, so copying goes on to the
    // end of this one and takes the third and fourth edges.
    GkLoopPtr tail(gk_loop_copy_range(source, e[2], Edges(Loops(region.get())[1])[0]));
    EXPECT_EQ(tail->edges->count, 2);
    GkLoopPtr none(gk_loop_copy_range(source, Edges(Loops(region.get())[1])[0], nullptr));
    EXPECT_EQ(none->edges->count, 0);
}

} // namespace

} // namespace gk_loop_test
