/*
 * Tests the offset of whole loops and of regions with holes. Loops are built from points or arcs,
 * offset by a signed distance, and compared by area, length, edge types and number of loops with
 * values worked out by hand. Positive distances lie to the right of travel, so they grow a
 * counter-clockwise loop and shrink a clockwise one, and holes run clockwise so that one distance
 * serves a whole region. Further tests run the offset at a fine and a coarse tolerance, or as
 * separate stages, and compare the results. Result loops and edges point back to their sources, so
 * a source has to outlive their use.
 */
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkOwned.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegion.h"

#include "GkOffsetTestSupport.h"
#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <string>
#include <vector>

namespace gk_offset_loop_test {

using namespace gkoffset_test;

namespace {

using LoopPtr = GkLoopPtr;

using LoopListPtr = GkLoopListPtr;

using RegionListPtr = GkRegionListPtr;

// The pointer may be empty, which stands for no options record at all; unique_ptr does not call
// the deleter then.
struct OptionsFree {
    void operator()(GkOffsetOptions* options) const { gk_offset_options_free(options); }
};
using OptionsPtr = std::unique_ptr<GkOffsetOptions, OptionsFree>;

// The rectangle's corners and its first corner again: a closed chain.
std::vector<GkPoint> Rect(double x0, double y0, double x1, double y1, bool ccw = true)
{
    std::vector<GkPoint> points = geomkit::RectPoints(x0, y0, x1, y1, ccw);
    points.push_back(points.front());
    return points;
}

// The index counts from 0 and has to be below the list's count, so the tests check the count
// first. The loop still belongs to the list.
GkLoop* LoopAt(GkList* list, int index)
{
    GkNode* node = gk_list_first(list);
    for (int i = 0; node && i < index; ++i)
        node = gk_node_next(node);
    return static_cast<GkLoop*>(gk_node_data(node));
}

// The comparison counts as 0 or 1, so the sum is the number of edges whose curve has this type.
int CountEdges(const GkLoop* loop, int32_t type)
{
    int n = 0;
    for (GkNode* node = gk_list_first(loop->edges); node; node = gk_node_next(node))
        n += static_cast<GkEdge*>(gk_node_data(node))->curve->type == type;
    return n;
}

TEST(GkOffsetLoop, SquareInEveryCornerMode)
{
    struct Case {
        const char* name;
        double distance;
        int32_t mode; // -1: no options record
        double area;
        int arcs;
    };
    // Outwards by 1, sharp corners give the full 12 × 12 square. The bevel touches the round
    // corner's arc at its middle instead of joining the arc's ends: it cuts off a triangle of
    // height √2 - 1 and area 3 - 2√2 at each corner, and 144 - 4(3 - 2√2) = 132 + 8√2. Inwards the
    // sides just cross, so the mode makes no difference and 8 × 8 is left.
    const Case cases[] = {
        {"round", 1, -1, 140 + kPi, 4}, {"round record", 1, 0, 140 + kPi, 4},
        {"sharp", 1, 1, 144, 0},        {"bevel", 1, 2, 132 + 8 * std::sqrt(2.0), 0},
        {"shrunk round", -1, 0, 64, 0}, {"shrunk sharp", -1, 1, 64, 0},
        {"shrunk bevel", -1, 2, 64, 0},
    };
    for (const Case& c : cases) {
        LoopPtr square(geomkit::Chain(Rect(0, 0, 10, 10)));
        // Mode -1 passes no record, which must give the same loop as a record with mode 0.
        OptionsPtr options(c.mode >= 0 ? gk_offset_options_set(nullptr, c.mode) : nullptr);
        LoopListPtr out(gk_loop_offset(square.get(), c.distance, options.get(), nullptr));
        ASSERT_TRUE(out) << c.name;
        ASSERT_EQ(out->count, 1) << c.name;
        GkLoop* loop = LoopAt(out.get(), 0);
        EXPECT_TRUE(loop->closed) << c.name;
        EXPECT_EQ(gk_loop_orientation(loop), GK_LOOP_CCW) << c.name;
        EXPECT_NEAR(gk_loop_area(loop), c.area, 1e-9) << c.name;
        EXPECT_EQ(CountEdges(loop, GK_TYPE_ARC), c.arcs) << c.name;
        EXPECT_EQ(loop->sides ? loop->sides->count : 0, 0) << c.name;
        EXPECT_EQ(loop->source, square.get()) << c.name;
        // A result edge's source is an edge of the offset loop or nothing,
        // never a working edge freed on the way.
        std::set<const GkEdge*> sources;
        gk_list_for_each(square->edges, [&](void* e) { sources.insert(static_cast<const GkEdge*>(e)); });
        gk_list_for_each(loop->edges, [&](void* e) {
            const GkEdge* source = static_cast<const GkEdge*>(e)->source;
            EXPECT_TRUE(!source || sources.count(source)) << c.name;
        });
    }
}

TEST(GkOffsetLoop, ClockwiseRectangleShrinksAndGrows)
{
    // Clockwise: a positive distance lies inside.
    LoopPtr rect(geomkit::Chain(Rect(0, 0, 20, 6, false)));
    // Clockwise loops have a negative area, and the result must keep the direction. Inwards by 1
    // leaves 18 × 4.
    LoopListPtr in(gk_loop_offset(rect.get(), 1, nullptr, nullptr));
    ASSERT_EQ(in->count, 1);
    EXPECT_NEAR(gk_loop_area(LoopAt(in.get(), 0)), -(18 * 4), 1e-9);
    // Outwards by 2 adds a strip of 2 along the perimeter of 52 and four quarter discs of radius
    // 2, 4π together, to the area of 120.
    LoopListPtr out(gk_loop_offset(rect.get(), -2, nullptr, nullptr));
    ASSERT_EQ(out->count, 1);
    EXPECT_NEAR(gk_loop_area(LoopAt(out.get(), 0)), -(120 + 2 * 52 + 4 * kPi), 1e-9);
}

TEST(GkOffsetLoop, VanishingOffsetsGiveNothing)
{
    // Half the side is 5, so at 6 the opposite sides have passed each other. The moved sides would
    // form a square turned inside out, which must not be returned; the answer is an empty list,
    // not null.
    LoopPtr square(geomkit::Chain(Rect(0, 0, 10, 10)));
    LoopListPtr gone(gk_loop_offset(square.get(), -6, nullptr, nullptr));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->count, 0);
    // Width 2 shrunk by 1.5 from both sides.
    LoopPtr thin(geomkit::Chain(Rect(0, 0, 30, 2)));
    LoopListPtr none(gk_loop_offset(thin.get(), -1.5, nullptr, nullptr));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->count, 0);
    // A list passed in comes back as it was.
    GkList* given = gk_list_new();
    // The function returns the list it was given, so the list has one owner here and is freed once
    // by hand, not by a LoopListPtr.
    EXPECT_EQ(gk_loop_offset(square.get(), -5.5, nullptr, given), given);
    EXPECT_EQ(given->count, 0);
    gk_list_free(given);
}

TEST(GkOffsetLoop, ZeroDistanceCopies)
{
    LoopPtr square(geomkit::Chain(Rect(0, 0, 10, 10)));
    LoopListPtr out(gk_loop_offset(square.get(), 0, nullptr, nullptr));
    ASSERT_EQ(out->count, 1);
    EXPECT_NEAR(gk_loop_area(LoopAt(out.get(), 0)), 100, 1e-12);
    // The copy must be a loop of its own: the source and the result list are freed separately.
    EXPECT_NE(LoopAt(out.get(), 0), square.get());
}

// An open loop gets its offset on one side, without caps or a way back, so a single edge comes
// out. To the right of +x is -y, hence y = -d at both ends.
TEST(GkOffsetLoop, OpenLineOffsetsToEitherSide)
{
    for (const double d : {1.0, -1.0}) {
        LoopPtr open(geomkit::Chain({{0, 0}, {10, 0}}));
        LoopListPtr out(gk_loop_offset(open.get(), d, nullptr, nullptr));
        ASSERT_EQ(out->count, 1) << d;
        GkLoop* loop = LoopAt(out.get(), 0);
        EXPECT_FALSE(loop->closed);
        ASSERT_EQ(loop->edges->count, 1) << d;
        GkPoint s, e;
        gk_loop_start_point(loop, &s);
        gk_loop_end_point(loop, &e);
        EXPECT_NEAR(s.x, 0, 1e-9);
        EXPECT_NEAR(s.y, -d, 1e-9);
        EXPECT_NEAR(e.x, 10, 1e-9);
        EXPECT_NEAR(e.y, -d, 1e-9);
    }
}

TEST(GkOffsetLoop, OpenPolylineWithConcaveCornerIsTrimmed)
{
    // An L turning left; its right-hand offset goes round the corner, its left-hand one is cut short.
    LoopPtr open(geomkit::Chain({{0, 0}, {10, 0}, {10, 10}}));
    LoopListPtr right(gk_loop_offset(open.get(), 1, nullptr, nullptr));
    ASSERT_EQ(right->count, 1);
    // Outside, both lines keep their length of 10 and a quarter circle of radius 1 joins them: 20
    // + π/2.
    EXPECT_NEAR(gk_loop_length_between(LoopAt(right.get(), 0), nullptr, nullptr), 20 + kPi / 2, 1e-9);
    LoopListPtr left(gk_loop_offset(open.get(), -1, nullptr, nullptr));
    ASSERT_EQ(left->count, 1);
    // Inside, the lines are cut where they cross, 1 short of the corner each: 9 + 9.
    EXPECT_NEAR(gk_loop_length_between(LoopAt(left.get(), 0), nullptr, nullptr), 18, 1e-9);
}

// A dense open arc of 2,000 lines turning left, at the kernel's own tolerance:
// each side's offset is one open piece as long as the lines, plus (outside)
// or minus (inside) 2d·tan(turn/2) at each joint, within δ.
TEST(GkOffsetLoop, DenseOpenArcOffsetsAsLongAsTheirSides)
{
    const GkToleranceScope tolerances(1e-6, 10);
    const int n = 2000;
    const double radius = 50;
    std::vector<GkPoint> points;
    // One point more than there are lines, as the arc is open; that leaves n - 1 joints between
    // them.
    for (int k = 0; k <= n; ++k) {
        const double a = kPi * k / n;
        points.push_back(GkPoint{radius * std::cos(a), radius * std::sin(a)});
    }
    const double side = 2 * radius * std::sin(kPi / (2 * n));
    const double turn = kPi / n;
    LoopPtr open(geomkit::Chain(points));
    for (const double d : {1.0, -1.0}) {
        LoopListPtr out(gk_loop_offset(open.get(), d, nullptr, nullptr));
        ASSERT_TRUE(out) << d;
        ASSERT_EQ(out->count, 1) << d;
        // In numbers, the lines add up to about 157.08 and the joints to about 3.14, so the
        // lengths are about 160.22 outside and 153.94 inside.
        const double expected = n * side + (n - 1) * 2 * d * std::tan(turn / 2);
        EXPECT_NEAR(gk_loop_length_between(LoopAt(out.get(), 0), nullptr, nullptr), expected,
                    gk_get_distance_tolerance())
            << d;
    }
}

TEST(GkOffsetLoop, LShapeTrimsConcaveAndRoundsConvexCorners)
{
    const std::vector<GkPoint> l = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}};
    LoopPtr shape(geomkit::Chain(l));
    LoopListPtr grown(gk_loop_offset(shape.get(), 1, nullptr, nullptr));
    ASSERT_EQ(grown->count, 1);
    // The L has area 64, perimeter 40, five convex corners and one concave. Growing by 1 adds 40
    // for the strips and five quarter discs, and takes off the 1 × 1 square where the two strips
    // at the concave corner overlap: 103 + 5π/4.
    EXPECT_NEAR(gk_loop_area(LoopAt(grown.get(), 0)), 103 + 5 * kPi / 4, 1e-9);
    LoopListPtr shrunk(gk_loop_offset(shape.get(), -1, nullptr, nullptr));
    ASSERT_EQ(shrunk->count, 1);
    // Shrinking swaps the roles. The strips take 40, but overlap by 1 × 1 at the five convex
    // corners, while the concave corner now loses a quarter disc: 64 - 40 + 5 - π/4.
    EXPECT_NEAR(gk_loop_area(LoopAt(shrunk.get(), 0)), 29 - kPi / 4, 1e-9);
}

TEST(GkOffsetLoop, NeckSplitsIntoTwoLoops)
{
    // Two 10×10 squares joined by a neck 2 wide: shrinking by 1.5 parts them.
    // Each part is the 7×7 square plus the sliver that reaches towards the
    // neck between the arcs of radius 1.5 about the neck's corners.
    const std::vector<GkPoint> dumbbell = {{0, 0},   {10, 0}, {10, 4}, {14, 4},  {14, 0}, {24, 0}, {24, 10},
                                           {14, 10}, {14, 6}, {10, 6}, {10, 10}, {0, 10}, {0, 0}};
    LoopPtr shape(geomkit::Chain(dumbbell));
    LoopListPtr out(gk_loop_offset(shape.get(), -1.5, nullptr, nullptr));
    ASSERT_EQ(out->count, 2);
    // Half a sliver lies between the square's edge, 1.5 from the neck's corner, and the arc about
    // that corner, over a height of 1 up to the neck's middle. It is 1.5 × 1 less the integral of
    // √(2.25 - u²) from 0 to 1, which is the bracket. The whole sliver is about 0.24.
    const double sliver = 2 * (1.5 - (0.5 * std::sqrt(1.25) + 1.125 * std::asin(2.0 / 3.0)));
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(gk_loop_area(LoopAt(out.get(), i)), 49 + sliver, 1e-9);
}

TEST(GkOffsetLoop, NegativeDistanceLeavesTheSourceAsItWas)
{
    LoopPtr square(geomkit::Chain(Rect(0, 0, 10, 10)));
    // The edges are remembered by address, so an edge replaced by an equal copy, moved within the
    // list or turned round would show up as well as a changed shape.
    std::vector<GkEdge*> before;
    for (GkNode* node = gk_list_first(square->edges); node; node = gk_node_next(node))
        before.push_back(static_cast<GkEdge*>(gk_node_data(node)));
    LoopListPtr out(gk_loop_offset(square.get(), -2, nullptr, nullptr));
    size_t i = 0;
    for (GkNode* node = gk_list_first(square->edges); node; node = gk_node_next(node), ++i) {
        ASSERT_LT(i, before.size());
        EXPECT_EQ(gk_node_data(node), before[i]);
        EXPECT_EQ(before[i]->direction, 1);
    }
    // The loop above would pass if edges had gone missing from the end; this makes sure that none
    // did.
    EXPECT_EQ(i, before.size());
    EXPECT_NEAR(gk_loop_area(square.get()), 100, 1e-12);
}

TEST(GkOffsetLoop, DenseSourceOutlineKeepsItsEdges)
{
    // The offset works on a simplified copy of an outline of nearly flat
    // arcs: the caller's arcs (longer than the clean-up's 100 δ) stay arcs
    // and its edges stay where they were.
    const GkToleranceScope tolerances(1e-6, 10000);
    // 400 chords on radius 100 are about 1.57 long, more than 100 δ = 1, and with a bulge of 0.001
    // the arcs rise less than 0.001 above them: nearly flat, but too long to be cleaned up.
    const int n = 400;
    std::vector<GkPoint> ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.14159265358979323846 * k / n;
        ring.push_back(GkPoint{100 * std::cos(a), 100 * std::sin(a)});
    }
    auto scalloped = [&] {
        GkList* edges = gk_list_new();
        for (int k = 0; k < n; ++k)
            gk_list_append(edges,
                           gk_edge_new(nullptr, gk_arc_new_bulge(&ring[k], &ring[(k + 1) % n], 0.001), 1));
        return gk_loop_new(nullptr, edges);
    };
    LoopPtr loop(scalloped());
    const double area = gk_loop_area(loop.get());
    LoopListPtr out(gk_loop_offset(loop.get(), 1, nullptr, nullptr));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->count, 1);
    // As exact as the offset at the kernel's own tolerance, which keeps every arc.
    double exact = 0;
    {
        // The finer tolerance is confined to this block. The outline is built afresh inside it, so
        // that nothing made at the coarse tolerance enters the reference.
        const GkToleranceScope fine(1e-6, 10);
        LoopPtr other(scalloped());
        LoopListPtr reference(gk_loop_offset(other.get(), 1, nullptr, nullptr));
        ASSERT_TRUE(reference);
        ASSERT_EQ(reference->count, 1);
        exact = gk_loop_area(static_cast<GkLoop*>(gk_list_first_item(reference.get())));
    }
    // The outline is about 2π × 100 ≈ 628 long. Straying by δ = 0.01 along the whole of it would
    // change the area by about 630 × 0.01.
    EXPECT_NEAR(gk_loop_area(static_cast<GkLoop*>(gk_list_first_item(out.get()))), exact, 630 * 0.01);
    EXPECT_EQ(loop->edges->count, n);
    for (GkNode* node = gk_list_first(loop->edges); node; node = gk_node_next(node))
        EXPECT_EQ(static_cast<GkEdge*>(gk_node_data(node))->curve->type, GK_TYPE_ARC);
    EXPECT_NEAR(gk_loop_area(loop.get()), area, 1e-9);
}

TEST(GkOffsetLoop, ScallopedOutlineIsOffsetWithinTheTolerance)
{
    // Arcs bulging by ±0.05 on chords of 0.63: at the design tolerance each
    // half lies within δ/2 of its chord, and the offset may take the halves'
    // chords for them; both ways round every end and middle of its edges
    // stays within δ of the exact offset (at the kernel's own tolerance).
    const int n = 1000;
    std::vector<GkPoint> ring;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * 3.14159265358979323846 * k / n;
        ring.push_back(GkPoint{100 * std::cos(a), 100 * std::sin(a)});
    }
    // Builds the outline anew at the tolerance in force and returns its offset. The source loop is
    // freed on return, so the result may be measured, but the source pointers in it must not be
    // followed.
    auto offset = [&](double d) {
        GkList* edges = gk_list_new();
        for (int k = 0; k < n; ++k)
            gk_list_append(
                edges, gk_edge_new(nullptr,
                                   gk_arc_new_bulge(&ring[k], &ring[(k + 1) % n], k % 2 ? 0.05 : -0.05), 1));
        LoopPtr loop(gk_loop_new(nullptr, edges));
        LoopListPtr out(gk_loop_offset(loop.get(), d, nullptr, nullptr));
        EXPECT_TRUE(out && out->count == 1);
        // The lambda returns a value, so a fatal assertion cannot be used in it. An empty pointer
        // goes back instead, and the caller asserts on that.
        if (!out || out->count != 1)
            return LoopPtr();
        LoopPtr result(static_cast<GkLoop*>(gk_list_first_item(out.get())));
        // Taking the loop out of the list leaves the result pointer as its one owner; otherwise
        // the list would free it as well.
        gk_list_remove_first(out.get());
        return result;
    };
    for (const double d : {1.0, -1.0}) {
        SCOPED_TRACE(d);
        LoopPtr exact;
        {
            const GkToleranceScope fine(1e-6, 10);
            exact = offset(d);
        }
        const GkToleranceScope design(1e-6, 10000);
        LoopPtr made = offset(d);
        ASSERT_TRUE(exact && made);
        double farthest = 0;
        for (GkNode* node = gk_list_first(made->edges); node; node = gk_node_next(node)) {
            const GkCurve* c = static_cast<GkEdge*>(gk_node_data(node))->curve;
            // The start and the middle are enough: the loop is closed, so an edge's end is met
            // again as the start of its neighbour.
            for (const double f : {0.0, 0.5}) {
                GkCurveParam t{c->start.t + f * (c->end.t - c->start.t), 0};
                GkPoint p;
                GkPoint foot;
                ASSERT_TRUE(gk_curve_eval_point(c, &t, &p));
                ASSERT_TRUE(gk_loop_nearest_point(exact.get(), &p, true, nullptr, &foot));
                farthest = std::max(farthest, std::hypot(p.x - foot.x, p.y - foot.y));
            }
        }
        EXPECT_LE(farthest, 0.01);
    }
}

TEST(GkOffsetLoop, StagesMakeTheLoopsOfTheLoopOffset)
{
    // The loop offset plans its chains without copying the source edges; the
    // stage functions copy them. Both must give the same loops.
    auto wavy = []() {
        GkList* edges = gk_list_new();
        const int n = 40;
        for (int k = 0; k < n; ++k) {
            auto at = [=](int i) {
                const double a = 2 * kPi * i / n;
                const double r = 10 * (1 + 0.1 * std::sin(5 * a));
                return GkPoint{r * std::cos(a), r * std::sin(a)};
            };
            const GkPoint a = at(k);
            const GkPoint b = at((k + 1) % n);
            gk_list_append(edges, gk_edge_new(nullptr, gk_arc_new_bulge(&a, &b, k % 2 ? 0.2 : -0.2), 1));
        }
        return gk_loop_new(nullptr, edges);
    };
    // One polyline edge round a square: a chain that closes on itself.
    auto polyline_square = []() {
        const std::vector<GkPoint> square = Rect(0, 0, 10, 10);
        GkList* edges = gk_list_new();
        gk_list_append(edges, gk_edge_new(nullptr, gk_polyline_new_from_points(square.data(), 5), 1));
        return gk_loop_new(nullptr, edges);
    };
    const std::vector<GkPoint> l = {{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}, {0, 0}};
    // The shape of the neck test the other way round, so that +1.5 is the distance that shrinks it
    // and parts it in two.
    const std::vector<GkPoint> dumbbell_cw = {{0, 0},   {0, 10},  {10, 10}, {10, 6}, {14, 6},
                                              {14, 10}, {24, 10}, {24, 0},  {14, 0}, {14, 4},
                                              {10, 4},  {10, 0},  {0, 0}};
    struct Case {
        const char* name;
        GkLoop* loop;
        double distance;
        int32_t mode;
    };
    const Case cases[] = {
        {"L grown, round", geomkit::Chain(l), 1, GK_CORNER_ROUND},
        {"L grown, sharp", geomkit::Chain(l), 1, GK_CORNER_SHARP},
        {"L grown, bevel", geomkit::Chain(l), 1, GK_CORNER_BEVEL},
        {"clockwise dumbbell shrunk apart", geomkit::Chain(dumbbell_cw), 1.5, GK_CORNER_ROUND},
        {"open L", geomkit::Chain({{0, 0}, {10, 0}, {10, 10}, {3, 12}}), 1, GK_CORNER_ROUND},
        {"wavy arcs grown", wavy(), 1, GK_CORNER_ROUND},
        {"wavy arcs, other side", wavy(), 0.8, GK_CORNER_SHARP},
        {"polyline square grown, bevel", polyline_square(), 1, GK_CORNER_BEVEL},
        {"polyline square grown, sharp", polyline_square(), 0.4, GK_CORNER_SHARP},
    };
    for (const Case& c : cases) {
        LoopPtr loop(c.loop);
        OptionsPtr options(gk_offset_options_set(nullptr, c.mode));
        LoopListPtr direct(gk_loop_offset(loop.get(), c.distance, options.get(), nullptr));
        // The stages have to run in this order: the copied edges are joined into chains, the
        // chains are offset, the offsets are trimmed in place against the source loop, and what is
        // left is stitched into loops.
        GkList* chains = gk_loop_offset_chains(loop.get(), gk_loop_offset_copy_edges(loop.get()));
        ASSERT_TRUE(chains) << c.name;
        GkList* offsets = gk_chains_offset(chains, c.distance, options.get());
        ASSERT_TRUE(offsets) << c.name;
        gk_offset_trim_chains(loop.get(), c.distance, options.get(), offsets);
        LoopListPtr staged(gk_list_new());
        gk_offset_stitch_chains(offsets, staged.get());
        // The trimmed chains go before the comparison, so the stitched loops must stand without
        // them.
        gk_list_free_with(offsets, [](void* chain) { gk_loop_free(static_cast<GkLoop*>(chain)); });
        ASSERT_TRUE(direct && staged) << c.name;
        // Without this, two empty lists would agree and the case would show nothing.
        ASSERT_GT(direct->count, 0) << c.name;
        ASSERT_EQ(direct->count, staged->count) << c.name;
        for (int i = 0; i < direct->count; ++i) {
            const GkLoop* a = LoopAt(direct.get(), i);
            const GkLoop* b = LoopAt(staged.get(), i);
            EXPECT_EQ(a->edges->count, b->edges->count) << c.name;
            EXPECT_EQ(a->closed, b->closed) << c.name;
            // The areas may differ by rounding in the sum, but the start points below must be
            // identical. Both ways therefore have to give the loops in the same order and begin
            // them at the same place.
            EXPECT_NEAR(gk_loop_area(a), gk_loop_area(b), 1e-12) << c.name;
            GkPoint sa;
            GkPoint sb;
            ASSERT_TRUE(gk_loop_start_point(a, &sa) && gk_loop_start_point(b, &sb)) << c.name;
            EXPECT_EQ(sa.x, sb.x) << c.name;
            EXPECT_EQ(sa.y, sb.y) << c.name;
        }
    }
}

TEST(GkOffsetLoop, ArcsStayArcs)
{
    // A disc of two half circles grown and shrunk.
    const GkPoint c{0, 0};
    GkList* edges = gk_list_new();
    const GkPoint a{5, 0}, b{-5, 0};
    // A bulge of 1 is a half circle to the right of its chord, so the two arcs make a
    // counter-clockwise disc of radius 5.
    gk_list_append(edges, gk_edge_new(nullptr, gk_arc_new_bulge(&a, &b, 1), 1));
    gk_list_append(edges, gk_edge_new(nullptr, gk_arc_new_bulge(&b, &a, 1), 1));
    LoopPtr disc(gk_loop_new(nullptr, edges));
    (void)c;
    for (const double d : {2.0, -2.0}) {
        LoopListPtr out(gk_loop_offset(disc.get(), d, nullptr, nullptr));
        ASSERT_EQ(out->count, 1) << d;
        GkLoop* loop = LoopAt(out.get(), 0);
        // The halves stay joined without lines or flattened pieces between them. The radii are 7
        // and 3, so the areas are 49π and 9π.
        EXPECT_EQ(CountEdges(loop, GK_TYPE_ARC), loop->edges->count) << d;
        EXPECT_NEAR(gk_loop_area(loop), kPi * (5 + d) * (5 + d), 1e-9) << d;
    }
    LoopListPtr gone(gk_loop_offset(disc.get(), -5.5, nullptr, nullptr));
    EXPECT_EQ(gone->count, 0);
}

// The outer loop runs counter-clockwise and the hole clockwise, so the region lies to the left of
// both, and a positive distance grows the one and shrinks the other. The region takes the loops
// over, and the caller frees the region.
GkRegion* SquareWithHole(double hx0, double hy0, double hx1, double hy1)
{
    GkList* loops = gk_list_new();
    gk_list_append(loops, geomkit::Chain(Rect(0, 0, 10, 10)));
    gk_list_append(loops, geomkit::Chain(Rect(hx0, hy0, hx1, hy1, false)));
    return gk_region_new(loops);
}

TEST(GkOffsetRegion, HoleShrinksGrowsAndVanishes)
{
    struct Case {
        double distance;
        int loops;
        double area;
    };
    // At 1 the square grows to 140 + π and the 4 × 4 hole shrinks to 2 × 2. At -1 the square
    // shrinks to 64 and the hole grows to 16 + 16 + π. At 3 the hole is gone, as half its side is
    // only 2, and the grown square is left alone.
    const Case cases[] = {
        {1, 2, 140 + kPi - 4},
        {-1, 2, 64 - (32 + kPi)},
        {3, 1, 100 + 40 * 3 + 9 * kPi},
    };
    for (const Case& c : cases) {
        GkRegion* region = SquareWithHole(3, 3, 7, 7);
        RegionListPtr out(gk_regions_offset(region, c.distance, nullptr, nullptr));
        ASSERT_EQ(out->count, 1) << c.distance;
        const GkRegion* r = static_cast<GkRegion*>(gk_list_first_item(out.get()));
        EXPECT_EQ(r->loops->count, c.loops) << c.distance;
        EXPECT_NEAR(geomkit::RegionArea(r), c.area, 1e-9) << c.distance;
        // The outer loop is expected to come first in a region's list.
        EXPECT_EQ(gk_loop_orientation(static_cast<GkLoop*>(gk_list_first_item(r->loops))), GK_LOOP_CCW);
        gk_region_free(region);
    }
}

TEST(GkOffsetRegion, GrownHoleCutsTheOuterLoop)
{
    // The hole near a corner grows past the shrunk outer loop: one L-shaped boundary remains.
    GkRegion* region = SquareWithHole(1, 1, 5, 5);
    RegionListPtr out(gk_regions_offset(region, -2, nullptr, nullptr));
    ASSERT_EQ(out->count, 1);
    const GkRegion* r = static_cast<GkRegion*>(gk_list_first_item(out.get()));
    EXPECT_EQ(r->loops->count, 1);
    // The outer square shrinks to 2..8, of area 36. The hole grows to reach 7 with a round corner
    // of radius 2 and covers 5 × 5 less 4 - π of that, 21 + π, so 15 - π remains.
    EXPECT_NEAR(geomkit::RegionArea(r), 15 - kPi, 1e-9);
    gk_region_free(region);
}

// Given no record, the function makes one without a list of distances. Given a record, it changes
// the mode in place and returns the same pointer, so there is one record to free at the end.
TEST(GkOffsetLoop, OptionsRecord)
{
    GkOffsetOptions* options = gk_offset_options_set(nullptr, 1);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->corner_mode, 1);
    EXPECT_EQ(options->distances, nullptr);
    EXPECT_EQ(gk_offset_options_set(options, 2), options);
    EXPECT_EQ(options->corner_mode, 2);
    gk_offset_options_free(options);
}

} // namespace

} // namespace gk_offset_loop_test
