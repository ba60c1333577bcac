/*
 * Tests how an unordered list of curves becomes closed loops and regions. A test fills a GkList,
 * passes it to gk_loops_build for a list of regions or to gk_regions_build for a single one, and
 * checks edges, signed areas and nesting. Curves move from the input list into the result, so what
 * remains after the call decides how the list is freed: gk_list_free where it is expected to be
 * empty, gk_list_free_with where curves may still be in it.
 */
#include "kernel/regions/GkLoopBuild.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/regions/GkLoop.h"

#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace gk_loop_build_test {

using namespace geomkit;

namespace {

// Keeps the given order, which matters to tests that depend on which curve comes first.
GkList* CurveList(std::initializer_list<GkCurve*> curves)
{
    GkList* list = gk_list_new();
    for (GkCurve* c : curves)
        gk_list_append(list, c);
    return list;
}

// Appends the four sides counter-clockwise from (x0, y0), given x0 < x1 and y0 < y1. Neighbouring
// sides share exactly equal corners, so the builder has no gap to bridge.
void AppendRect(GkList* list, double x0, double y0, double x1, double y1)
{
    gk_list_append(list, Line({x0, y0}, {x1, y0}));
    gk_list_append(list, Line({x1, y0}, {x1, y1}));
    gk_list_append(list, Line({x1, y1}, {x0, y1}));
    gk_list_append(list, Line({x0, y1}, {x0, y0}));
}

TEST(GkLoopBuild, SquareFromLinesInAnyOrderAndDirection)
{
    GkToleranceScope tolerances;
    const GkPoint corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Has to start sorted: std::next_permutation reaches all 24 orders only from the first one,
    // and returns false after the last.
    std::vector<int> order{0, 1, 2, 3};
    int runs = 0;
    do {
        // Bit k of flips swaps the ends of side k, so flips = 5 reverses sides 0 and 2.
        for (int flips = 0; flips < 16; ++flips) {
            SCOPED_TRACE(testing::Message()
                         << "order " << order[0] << order[1] << order[2] << order[3] << " flips " << flips);
            GkList* curves = gk_list_new();
            for (int k : order) {
                GkPoint a = corners[k];
                GkPoint b = corners[(k + 1) % 4];
                if (flips & (1 << k))
                    std::swap(a, b);
                gk_list_append(curves, Line(a, b));
            }
            GkRegionListPtr regions(gk_loops_build(curves, nullptr, 0.1, nullptr));
            // The builder has taken the curves over, so gk_list_free below only has to release the
            // list.
            EXPECT_EQ(curves->count, 0);
            gk_list_free(curves);
            ASSERT_EQ(regions->count, 1);
            GkRegion* region = Regions(regions.get())[0];
            ASSERT_EQ(region->loops->count, 1);
            GkLoop* loop = Loops(region)[0];
            EXPECT_EQ(loop->closed, 1);
            EXPECT_EQ(loop->edges->count, 4);
            // The area is +1 for each order and flip, so the loop runs counter-clockwise however
            // its sides were drawn.
            EXPECT_NEAR(gk_loop_area(loop), 1, 1e-12);
            EXPECT_EQ(loop->region, region);
            ++runs;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(runs, 24 * 16);

    // The first curve starts the chain with direction +1.
    GkList* curves = CurveList({Line({0, 1}, {0, 0}), Line({1, 0}, {1, 1}), Line({0, 0}, {1, 0})});
    // Appended last but passed as the starting curve below, so the result cannot come from its
    // place in the list. From (1,1) to (0,1) it already runs counter-clockwise.
    GkCurve* first = Line({1, 1}, {0, 1});
    gk_list_append(curves, first);
    GkRegion* region = gk_regions_build(curves, first, 0.1);
    ASSERT_TRUE(region);
    int32_t direction = 0;
    for (GkEdge* edge : Edges(Loops(region)[0]))
        if (edge->curve == first)
            direction = edge->direction;
    EXPECT_EQ(direction, 1);
    gk_region_free(region);
    gk_list_free(curves);
}

TEST(GkLoopBuild, WholeCircleBecomesTwoHalves)
{
    GkToleranceScope tolerances;
    const GkPoint c{3, 4};
    GkList* curves = CurveList({gk_circle_new(&c, 2)});
    GkRegionListPtr regions(gk_loops_build(curves, nullptr, 0.1, nullptr));
    gk_list_free(curves);
    ASSERT_EQ(regions->count, 1);
    GkLoop* loop = Loops(Regions(regions.get())[0])[0];
    // The input is one closed curve, yet the loop gets two edges; the area π·2² shows that
    // together they still cover the whole circle.
    EXPECT_EQ(loop->edges->count, 2);
    EXPECT_EQ(loop->closed, 1);
    EXPECT_NEAR(gk_loop_area(loop), kPi * 4, 1e-9);
}

TEST(GkLoopBuild, HolesAndIslandsNest)
{
    GkToleranceScope tolerances;
    GkList* curves = gk_list_new();
    // The hole comes before its outer loop, so nesting has to come from the geometry and not from
    // the input order.
    AppendRect(curves, 2, 2, 8, 8);   // hole
    AppendRect(curves, 0, 0, 10, 10); // outer
    AppendRect(curves, 4, 4, 6, 6);   // island in the hole
    const GkPoint c{20, 5};
    gk_list_append(curves, gk_circle_new(&c, 3)); // a separate disc, farther right
    GkRegionListPtr regions(gk_loops_build(curves, nullptr, 0.1, nullptr));
    gk_list_free(curves);
    std::vector<GkRegion*> r = Regions(regions.get());
    ASSERT_EQ(r.size(), 3u);
    // Farther right first: the disc, the square with its hole, the island.
    EXPECT_NEAR(RegionArea(r[0]), kPi * 9, 1e-9);
    // The outer loop comes first with its positive area 10 × 10. The hole follows clockwise, so
    // its 6 × 6 counts as -36.
    ASSERT_EQ(r[1]->loops->count, 2);
    EXPECT_NEAR(gk_loop_area(Loops(r[1])[0]), 100, 1e-9);
    EXPECT_NEAR(gk_loop_area(Loops(r[1])[1]), -36, 1e-9);
    EXPECT_EQ(gk_loop_orientation(Loops(r[1])[1]), GK_LOOP_CW);
    ASSERT_EQ(r[2]->loops->count, 1);
    EXPECT_NEAR(RegionArea(r[2]), 4, 1e-9);
}

TEST(GkLoopBuild, OneRegionGivesBackWhatLiesOutside)
{
    GkToleranceScope tolerances;
    GkList* curves = gk_list_new();
    AppendRect(curves, -20, 0, -18, 2); // outside the outer loop
    AppendRect(curves, 0, 0, 10, 10);   // outer
    AppendRect(curves, 2, 2, 4, 4);     // hole
    std::vector<GkCurve*> outside;
    // Remembers the pointers of the first four curves, the outside square, before the call changes
    // the list. The check below compares pointers, so the very same curves must come back.
    for (GkNode* n = curves->head; n && outside.size() < 4; n = n->next)
        outside.push_back(static_cast<GkCurve*>(n->item));
    GkRegion* region = gk_regions_build(curves, nullptr, 0.1);
    ASSERT_TRUE(region);
    ASSERT_EQ(region->loops->count, 2);
    EXPECT_NEAR(gk_loop_area(Loops(region)[0]), 100, 1e-9);
    EXPECT_NEAR(gk_loop_area(Loops(region)[1]), -4, 1e-9);
    // The outside square's four curves are back in the list, in edge order.
    ASSERT_EQ(curves->count, 4);
    std::vector<GkCurve*> back;
    for (GkNode* n = curves->head; n; n = n->next)
        back.push_back(static_cast<GkCurve*>(n->item));
    for (GkCurve* c : outside)
        EXPECT_NE(std::find(back.begin(), back.end(), c), back.end());
    // The region holds the eight curves it used and the list the four that came back, so both are
    // freed with their contents.
    gk_region_free(region);
    gk_list_free_with(curves, gk_curve_free);
}

TEST(GkLoopBuild, OpenChainsMakeNoRegion)
{
    GkToleranceScope tolerances;
    // The gap from (1,0) to (1.5,0) is 0.5, five times the tolerance of 0.1, and the ends at (0,1)
    // and (0,0) lie 1 apart, so the chain cannot close.
    GkList* curves = CurveList({Line({0, 0}, {1, 0}), Line({1.5, 0}, {1.5, 1}), Line({1.5, 1}, {0, 1})});
    GkRegionListPtr regions(gk_loops_build(curves, nullptr, 0.1, nullptr));
    EXPECT_EQ(regions->count, 0);
    // The curves leave the list even though no region came of them.
    EXPECT_EQ(curves->count, 0);
    gk_list_free(curves);

    GkList* empty = gk_list_new();
    // For an empty list the two builders differ: this one returns null, while gk_loops_build
    // returns a list with no regions.
    EXPECT_EQ(gk_regions_build(empty, nullptr, 0.1), nullptr);
    GkRegionListPtr none(gk_loops_build(empty, nullptr, 0.1, nullptr));
    EXPECT_EQ(none->count, 0);
    gk_list_free(empty);
}

TEST(GkLoopBuild, TiesGoToTheEarlierCurve)
{
    GkToleranceScope tolerances;
    // Both later curves start at the first one's end.
    GkCurve* first = Line({0, 0}, {1, 0});
    GkCurve* up = Line({1, 0}, {1, 1});
    GkCurve* down = Line({1, 0}, {1, -1});
    // up and down are both at distance 0 from the end of first, so only their order in the list
    // can decide between them.
    GkList* curves = CurveList({first, up, down});
    // Here the result is a region although the curves form no closed loop; gk_loops_build gives no
    // region for open chains.
    GkRegion* region = gk_regions_build(curves, nullptr, 0.1);
    ASSERT_TRUE(region);
    GkLoop* chain = nullptr;
    for (GkLoop* loop : Loops(region))
        if (Edges(loop)[0]->curve == first)
            chain = loop;
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->edges->count, 2);
    EXPECT_EQ(Edges(chain)[1]->curve, up);
    gk_region_free(region);
    // The test does not fix whether down ends up in the region or in the list; freeing both with
    // their contents covers either case.
    gk_list_free_with(curves, gk_curve_free);
}

TEST(GkLoopBuild, PolylinesAndGapsWithinTolerance)
{
    GkToleranceScope tolerances;
    // A closed polyline: one closed loop of its segments.
    const GkPoint pts[5] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}, {0, 0}};
    // The fifth point repeats the first, which makes four segments and a closed loop; the same
    // points without it give three segments and an open chain below.
    GkCurvePtr closed(gk_polyline_new_from_points(pts, 5));
    GkLoopPtr loop(gk_loop_from_polyline(nullptr, closed.get()));
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->closed, 1);
    EXPECT_EQ(loop->edges->count, 4);
    EXPECT_NEAR(gk_loop_area(loop.get()), 12, 1e-12);
    GkCurvePtr open(gk_polyline_new_from_points(pts, 4));
    GkLoopPtr chain(gk_loop_from_polyline(nullptr, open.get()));
    EXPECT_EQ(chain->closed, 0);
    EXPECT_EQ(chain->edges->count, 3);

    // A polyline in the input list is taken apart; the gap to the closing
    // arc (0.05 < tolerance) is closed exactly.
    GkCurve* poly = gk_polyline_new_from_points(pts, 4);
    // The arc ends exactly at the polyline's start (0,0), while the polyline's end (0,3) misses
    // the arc's start by 0.05. Three segments and the arc make the four edges expected below.
    GkList* curves = CurveList({Bulge({0, 3.05}, {0, 0}, 0.2), poly});
    GkRegionListPtr regions(gk_loops_build(curves, nullptr, 0.1, nullptr));
    gk_list_free(curves);
    ASSERT_EQ(regions->count, 1);
    GkLoop* built = Loops(Regions(regions.get())[0])[0];
    EXPECT_EQ(built->edges->count, 4);
    std::vector<GkEdge*> e = Edges(built);
    for (size_t i = 0; i < e.size(); ++i) {
        GkPoint end;
        GkPoint next;
        gk_edge_end_point(e[i], &end);
        // The modulo also compares the last edge's end with the first edge's start, so the closing
        // joint is checked too.
        gk_edge_start_point(e[(i + 1) % e.size()], &next);
        EXPECT_NEAR(std::hypot(end.x - next.x, end.y - next.y), 0, 1e-12) << i;
    }
}

TEST(GkLoopBuild, ManyShuffledSegments)
{
    GkToleranceScope tolerances;
    // A star polygon of 3000 vertices plus a square hole, shuffled and half reversed.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> radius(50, 100);
    const int n = 3000;
    std::vector<GkPoint> pts(n);
    for (int i = 0; i < n; ++i) {
        // The angle grows with i, so the polygon cannot cross itself whatever the radii. With
        // radii of at least 50 it stays clear of the hole, whose corners are about 14.1 from the
        // origin.
        const double a = 2 * kPi * i / n;
        const double r = radius(random);
        pts[i] = GkPoint{r * std::cos(a), r * std::sin(a)};
    }
    std::vector<GkCurve*> lines;
    double area = 0;
    for (int i = 0; i < n; ++i) {
        const GkPoint a = pts[i];
        const GkPoint b = pts[(i + 1) % n];
        // Sums the signed triangles from the origin to each side, using a and b before a line may
        // be reversed, so the reference area does not depend on the random directions.
        area += 0.5 * (a.x * b.y - a.y * b.x);
        lines.push_back(random() % 2 ? Line(a, b) : Line(b, a));
    }
    GkList* curves = gk_list_new();
    AppendRect(curves, -10, -10, 10, 10);
    std::shuffle(lines.begin(), lines.end(), random);
    for (GkCurve* c : lines)
        gk_list_append(curves, c);
    // The tolerance is far below the shortest possible side, about 2π·50/3000 ≈ 0.105, so only
    // ends that truly coincide can be joined.
    GkRegionListPtr regions(gk_loops_build(curves, nullptr, 1e-5, nullptr));
    gk_list_free(curves);
    ASSERT_EQ(regions->count, 1);
    GkRegion* region = Regions(regions.get())[0];
    ASSERT_EQ(region->loops->count, 2);
    EXPECT_EQ(Loops(region)[0]->edges->count, n);
    // The hole takes away 20 × 20 = 400.
    EXPECT_NEAR(RegionArea(region), area - 400, 1e-6);
}

} // namespace

} // namespace gk_loop_build_test
