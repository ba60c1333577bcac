/*
 * Runs union and difference on planar regions, one pair at a time and over whole lists, and
 * compares the results with areas worked out by hand, with the membership of random points, or
 * with a slow step-by-step reference built here from the pairwise operations. The pairwise
 * operations snap their arguments in place, so tests that need the original shape build it again
 * or copy it first. Regions travel as bare pointers inside lists, which makes ownership part of
 * each test: clearing a list hands its regions on, while the smart pointers release what they
 * still hold. Each test sets its tolerances before it builds any geometry.
 */
#include "kernel/regions/GkBoolean.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkLoopBuild.h"

#include "geomkit/Builders.h"
#include "geomkit/Checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace gk_boolean_test {

using namespace geomkit;

namespace {

// An empty vector gives 0, which is the expected area when a region is subtracted from its equal.
double Area(const std::vector<GkRegion*>& regions)
{
    double area = 0;
    for (const GkRegion* r : regions)
        area += RegionArea(r);
    return area;
}

// The shapes are kept as functions and not as regions, because each operation changes its
// arguments and needs a fresh pair.
struct BoolCase {
    std::string name;
    std::function<GkRegion*()> a;
    std::function<GkRegion*()> b;
    double union_area;
    double difference_area;
    int union_regions;
    int difference_regions;
};

GkRegion* Square(double x0, double y0, double x1, double y1)
{
    return RegionOf({Rect(x0, y0, x1, y1)});
}

GkRegion* Disc(double x, double y, double r)
{
    return RegionOf({Circle({x, y}, r)});
}

// A square ring: the outer square with a clockwise square hole.
GkRegion* Ring(double x0, double y0, double x1, double y1, double inset)
{
    // The tests expect the first loop of a region to run counterclockwise and the others
    // clockwise, so the hole is turned round. Ring(0, 0, 6, 6, 2) has a hole from 2 to 4 and an
    // area of 36 - 4 = 32.
    GkLoop* hole = Rect(x0 + inset, y0 + inset, x1 - inset, y1 - inset);
    gk_loop_reverse(hole);
    return RegionOf({Rect(x0, y0, x1, y1), hole});
}

// Checks the union and difference of every case by area, by the number of
// regions, by one region per union piece being well formed, and by
// membership of random points: in a ∪ b exactly when in a or in b, in a − b
// exactly when in a and not in b.
TEST(GkBoolean, UnionAndDifferenceByArea_RegionsAndPointMembership)
{
    GkToleranceScope tolerances;
    const double pi = kPi;
    // The last four values are union area, difference area, union regions and difference regions.
    // Overlapping squares share 1, so 4 + 4 - 1 = 7 and 4 - 1 = 3. Two unit discs at distance 1
    // share a lens of 2π/3 - √3/2. The disc across the side has half its area outside, π · 0.25 /
    // 2 = π/8. The bar across the ring's hole covers 4, of which 2 lie in the hole: 32 + 2 = 34
    // and 32 - 2 = 30. Squares meeting at just a corner stay two regions.
    const std::vector<BoolCase> cases = {
        {"overlapping squares", [] { return Square(0, 0, 2, 2); }, [] { return Square(1, 1, 3, 3); }, 7, 3, 1,
         1},
        {"disjoint squares", [] { return Square(0, 0, 1, 1); }, [] { return Square(3, 0, 4, 1); }, 2, 1, 2,
         1},
        {"square with a smaller square inside", [] { return Square(0, 0, 4, 4); },
         [] { return Square(1, 1, 2, 2); }, 16, 15, 1, 1},
        {"squares sharing part of a side", [] { return Square(0, 0, 2, 2); },
         [] { return Square(2, 0.5, 4, 1.5); }, 6, 4, 1, 1},
        {"overlap along part of the bottom side", [] { return Square(0, 0, 2, 2); },
         [] { return Square(1, 0, 3, 1); }, 5, 3, 1, 1},
        {"a notch from the left side", [] { return Square(0, 0, 4, 4); }, [] { return Square(0, 1, 2, 3); },
         16, 12, 1, 1},
        {"identical squares", [] { return Square(0, 0, 2, 2); }, [] { return Square(0, 0, 2, 2); }, 4, 0, 1,
         0},
        {"squares touching at a corner", [] { return Square(0, 0, 1, 1); }, [] { return Square(1, 1, 2, 2); },
         2, 1, 2, 1},
        {"square minus a disc inside", [] { return Square(0, 0, 4, 4); }, [] { return Disc(2, 2, 1); }, 16,
         16 - pi, 1, 1},
        {"overlapping discs", [] { return Disc(0, 0, 1); }, [] { return Disc(1, 0, 1); },
         2 * pi - (2 * pi / 3 - std::sqrt(3.0) / 2), pi - (2 * pi / 3 - std::sqrt(3.0) / 2), 1, 1},
        {"disc across a square's side", [] { return Square(0, 0, 2, 2); }, [] { return Disc(2, 1, 0.5); },
         4 + pi / 8, 4 - pi / 8, 1, 1},
        {"ring and a square across its hole", [] { return Ring(0, 0, 6, 6, 2); },
         [] { return Square(1, 2.5, 5, 3.5); }, 34, 30, 1, 1},
        {"square filling a ring's hole", [] { return Ring(0, 0, 6, 6, 2); },
         [] { return Square(2, 2, 4, 4); }, 36, 32, 1, 1},
    };
    // The fixed seed makes failures repeatable. All cases draw from this one generator, so adding
    // or moving a case changes the points of those after it.
    std::mt19937 random(20240611);
    for (const BoolCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Membership is judged against untouched copies: the operation snaps its arguments.
        GkRegionPtr a0(c.a());
        GkRegionPtr b0(c.b());
        for (bool is_union : {true, false}) {
            SCOPED_TRACE(is_union ? "union" : "difference");
            GkRegionPtr a(c.a());
            GkRegionPtr b(c.b());
            GkRegionListPtr result(is_union ? gk_region_union(a.get(), b.get(), nullptr)
                                            : gk_region_difference(a.get(), b.get(), nullptr));
            ASSERT_TRUE(result);
            const std::vector<GkRegion*> regions = Regions(result.get());
            EXPECT_NEAR(Area(regions), is_union ? c.union_area : c.difference_area, 1e-9);
            EXPECT_EQ(static_cast<int>(regions.size()), is_union ? c.union_regions : c.difference_regions);
            for (const GkRegion* r : regions) {
                std::vector<GkLoop*> loops = Loops(r);
                ASSERT_FALSE(loops.empty());
                EXPECT_EQ(gk_loop_orientation(loops[0]), GK_LOOP_CCW);
                // Loop 0 is the outer boundary; every later loop is a hole and must run the
                // opposite way.
                for (size_t i = 1; i < loops.size(); ++i)
                    EXPECT_EQ(gk_loop_orientation(loops[i]), GK_LOOP_CW);
            }
            // The first loop of a encloses its holes, so its box stands for all of a; it is then
            // widened to take in b.
            GkBox box = Loops(a0.get())[0]->box;
            for (const GkLoop* l : Loops(b0.get())) {
                box.min.x = std::min(box.min.x, l->box.min.x);
                box.min.y = std::min(box.min.y, l->box.min.y);
                box.max.x = std::max(box.max.x, l->box.max.x);
                box.max.y = std::max(box.max.y, l->box.max.y);
            }
            // The margin of 0.5 makes some points fall outside both shapes, where the result must
            // not contain them either.
            std::uniform_real_distribution<double> ux(box.min.x - 0.5, box.max.x + 0.5);
            std::uniform_real_distribution<double> uy(box.min.y - 0.5, box.max.y + 0.5);
            int checked = 0;
            for (int k = 0; k < 600; ++k) {
                const GkPoint p{ux(random), uy(random)};
                const int in_a = Contains(a0.get(), p);
                const int in_b = Contains(b0.get(), p);
                const int in_r = ContainsAny(regions, p);
                // A negative answer means neither inside nor outside, so such a point cannot be
                // compared.
                if (in_a < 0 || in_b < 0 || in_r < 0)
                    continue;
                const bool expected = is_union ? (in_a || in_b) : (in_a && !in_b);
                EXPECT_EQ(in_r, expected ? 1 : 0) << "at " << p.x << ", " << p.y;
                ++checked;
            }
            // Without this limit a membership function that left every point undecided would pass
            // the test.
            EXPECT_GT(checked, 550);
        }
    }
}

// Counts over every loop, holes included, since the arcs of interest bound a hole.
int CountArcs(const std::vector<GkRegion*>& regions)
{
    int arcs = 0;
    for (const GkRegion* r : regions)
        for (const GkLoop* l : Loops(r))
            for (const GkEdge* e : Edges(l))
                arcs += e->curve->type == GK_TYPE_ARC ? 1 : 0;
    return arcs;
}

TEST(GkBoolean, ArcsStayArcsAndHolesKeepTheirNesting)
{
    GkToleranceScope tolerances;
    GkRegionPtr a(Square(0, 0, 4, 4));
    GkRegionPtr b(Disc(2, 2, 1));
    GkRegionListPtr result(gk_region_difference(a.get(), b.get(), nullptr));
    ASSERT_EQ(result->count, 1);
    const std::vector<GkRegion*> regions = Regions(result.get());
    ASSERT_EQ(regions[0]->loops->count, 2);
    EXPECT_EQ(gk_loop_orientation(Loops(regions[0])[1]), GK_LOOP_CW);
    // The hole must still consist of the disc's two arcs, neither split further nor replaced by
    // straight pieces.
    EXPECT_EQ(CountArcs(regions), 2);
    // A clockwise loop has a negative area, so the unit disc's hole counts -π.
    EXPECT_NEAR(gk_loop_area(Loops(regions[0])[1]), -kPi, 1e-12);
}

TEST(GkBoolean, ResultEdgesInheritTheirSourcesFlagsAndTags)
{
    GkToleranceScope tolerances;
    // Squares meeting along crossings (linked through their junctions) and
    // at one corner only (four ends at one point: chained as loose curves).
    struct Case {
        const char* name;
        double bx, by; // b's lower left corner; a is (0, 0) - (2, 2), b 2 wide
    } const cases[] = {{"overlapping", 1, 1}, {"touching at a corner", 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GkRegionPtr a(Square(0, 0, 2, 2));
        GkRegionPtr b(Square(c.bx, c.by, c.bx + 2, c.by + 2));
        // The two squares get different flags and tags, so each result edge shows which one it
        // came from.
        for (GkEdge* e : Edges(Loops(a.get())[0])) {
            e->flags = 0x10;
            e->curve->tag = 7;
        }
        for (GkEdge* e : Edges(Loops(b.get())[0])) {
            e->flags = 0x20;
            e->curve->tag = 9;
        }
        GkRegionListPtr result(gk_region_union(a.get(), b.get(), nullptr));
        ASSERT_NE(result, nullptr);
        int from_a = 0;
        int from_b = 0;
        for (GkRegion* region : Regions(result.get())) {
            for (const GkEdge* e : Edges(Loops(region)[0])) {
                // The midpoint identifies the source; an end point would not, because it can be a
                // crossing that lies on both squares.
                GkPoint m;
                gk_edge_mid_point(e, &m);
                const bool on_side = std::fabs(m.x) < 1e-9 || std::fabs(m.x - 2) < 1e-9 ||
                                     std::fabs(m.y) < 1e-9 || std::fabs(m.y - 2) < 1e-9;
                // Lying on the line of one of a's sides is not enough: b's edge from (2, 2) to (4,
                // 2) has its midpoint (3, 2) on the line y = 2, but x = 3 is beyond a.
                const bool on_a = on_side && m.x < 2 + 1e-9 && m.y < 2 + 1e-9;
                EXPECT_EQ(e->flags, on_a ? 0x10u : 0x20u) << m.x << ", " << m.y;
                EXPECT_EQ(e->curve->tag, on_a ? 7 : 9) << m.x << ", " << m.y;
                (on_a ? from_a : from_b)++;
            }
        }
        // In the overlapping case these are a's left and bottom sides, the lower half of its right
        // side and the left half of its top. In the corner case all four sides survive whole.
        EXPECT_EQ(from_a, 4);
        EXPECT_EQ(from_b, 4);
    }
}

TEST(GkBoolean, ShortEdgesAndNearCornersAreSnapped)
{
    GkToleranceScope tolerances; // ε = 1e-6
    // A square with a 5e-5 edge (< 100ε) at one corner: the edge goes and its neighbours meet.
    GkRegionPtr a(RegionOf({Polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 5e-5}})}));
    // B's corner lies 0.4ε from A's corner (2, 2).
    GkRegionPtr b(Square(1, 1, 2 + 0.4e-6, 2 - 0.2e-6));
    GkRegionListPtr result(gk_region_union(a.get(), b.get(), nullptr));
    ASSERT_EQ(result->count, 1);
    GkLoop* loop = Loops(Regions(result.get())[0])[0];
    // Both arguments are snapped in place: B's corner now is A's corner.
    GkPoint corner_a;
    GkPoint corner_b;
    // Edge 2 starts at the upper right corner in both squares, and dropping a's last, short edge
    // does not shift that index.
    gk_edge_start_point(Edges(Loops(a.get())[0])[2], &corner_a);
    gk_edge_start_point(Edges(Loops(b.get())[0])[2], &corner_b);
    // The corners must be equal to the last bit, not merely close: a tiny difference would leave
    // two points where the boundaries should share one.
    EXPECT_EQ(corner_a.x, corner_b.x);
    EXPECT_EQ(corner_a.y, corner_b.y);
    // A's corner has stayed at (2, 2), so it was B's corner that moved.
    EXPECT_NEAR(std::hypot(corner_a.x - 2, corner_a.y - 2), 0, 1e-12);
    bool corner = false;
    for (const GkEdge* e : Edges(loop)) {
        GkPoint p;
        gk_edge_start_point(e, &p);
        corner = corner || (p.x == corner_a.x && p.y == corner_a.y);
        EXPECT_FALSE(p.x == 0 && p.y == 5e-5);
    }
    EXPECT_TRUE(corner);
    // Five edges have become four, in the argument itself and not just in the result.
    EXPECT_EQ(Loops(a.get())[0]->edges->count, 4);
    // Before snapping, B reached 0.4e-6 beyond A's right side over a height of about 1. That
    // sliver of 4e-7 would exceed the limit of 1e-9, so the check also shows that it is gone.
    EXPECT_NEAR(gk_loop_area(loop), 4, 1e-9);
}

TEST(GkBoolean, ShortPartsOfArcsAreDropped)
{
    const AppTolerances tolerances; // ε = 1e-6, δ = 0.01
    // A corner rounded by the part 0..0.995 of a flat arc whose chord is just
    // over 100ε: the part itself is shorter than 100ε, and goes.
    GkCurve* arc = Bulge({0, 1.002e-4}, {0, 0}, 0.05);
    arc->end.t = 0.995;
    // The end parameter was written directly into the curve, so the stored box must be brought up
    // to date by hand.
    gk_curve_update_box(arc);
    GkPoint end;
    ASSERT_TRUE(gk_curve_end_point(arc, &end));
    GkCurve* whole = gk_curve_copy(arc);
    whole->end.t = 1;
    // These two conditions guard the setup: the whole arc is longer than 1e-4 and the part in use
    // is shorter. Only then does the test tell whether the part's own length decides.
    ASSERT_GT(gk_curve_length(whole), 1e-4);
    ASSERT_LT(gk_curve_length(arc), 1e-4);
    gk_curve_free(whole);
    // The first line starts where the shortened arc really ends, not at (0, 0), so the loop closes
    // exactly.
    GkRegionPtr a(RegionOf({LoopOf(
        {Line(end, {2, 0}), Line({2, 0}, {2, 2}), Line({2, 2}, {0, 2}), Line({0, 2}, {0, 1.002e-4}), arc})}));
    GkRegionPtr b(Square(1, 1, 3, 3));
    GkRegionListPtr result(gk_region_union(a.get(), b.get(), nullptr));
    ASSERT_TRUE(result);
    // Five edges went in, and the arc is the one that is missing afterwards.
    EXPECT_EQ(Loops(a.get())[0]->edges->count, 4);
    EXPECT_NEAR(Area(Regions(result.get())), 7, 1e-6);
}

// The closed conic is the sole edge of its loop, so an operation has to cut one edge against
// itself-contained ends rather than a chain of several.
GkRegion* Ellipse(double x, double y, double a, double b, double angle)
{
    const GkPoint c{x, y};
    return RegionOf({LoopOf({gk_conic_new(&c, a, b, angle)})});
}

GkRegion* ClosedCubic(std::vector<GkPoint> pts)
{
    return RegionOf(
        {LoopOf({gk_spline_new_closed(pts.data(), static_cast<int32_t>(pts.size()), GK_KNOTS_CENTRIPETAL)})});
}

// Splines are cut and kept as splines: the union and difference satisfy
// area(a ∪ b) = area(b) + area(a − b), and random points agree with membership.
TEST(GkBoolean, SplineBoundaries)
{
    // The kernel's own tolerances, under which spline areas are integrated to 10·δ.
    struct Case {
        // No areas are listed here, because the test compares the operations with each other and
        // needs no closed formula.
        std::string name;
        std::function<GkRegion*()> a;
        std::function<GkRegion*()> b;
    };
    const std::vector<Case> cases = {
        {"ellipse and square", [] { return Ellipse(0, 0, 3, 1.5, 0.3); }, [] { return Square(1, -1, 4, 1); }},
        {"square and ellipse", [] { return Square(-1, -1, 1, 1); },
         [] { return Ellipse(1, 0.5, 2, 0.8, 0); }},
        {"closed cubic and disc",
         [] {
             return ClosedCubic({{0, -2}, {3, 0}, {0, 2.5}, {-2, 0}});
         },
         [] { return Disc(2, 1, 1.2); }},
    };
    std::mt19937 random(99);
    // The range from -4 to 5 encloses every shape of the three cases, with room to spare for
    // points outside.
    std::uniform_real_distribution<double> u(-4, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three pairs are built from the same functions: one stays untouched to judge membership,
        // and each operation gets its own to snap.
        GkRegionPtr a0(c.a());
        GkRegionPtr b0(c.b());
        GkRegionPtr a1(c.a());
        GkRegionPtr b1(c.b());
        GkRegionPtr a2(c.a());
        GkRegionPtr b2(c.b());
        GkRegionListPtr uni(gk_region_union(a1.get(), b1.get(), nullptr));
        GkRegionListPtr dif(gk_region_difference(a2.get(), b2.get(), nullptr));
        ASSERT_EQ(uni->count, 1);
        ASSERT_GE(dif->count, 1);
        EXPECT_NEAR(Area(Regions(uni.get())), RegionArea(b0.get()) + Area(Regions(dif.get())), 1e-6);
        // The identity above would also hold if nothing had been cut at all, with a and b returned
        // whole. Requiring a loss of more than 0.1 rules that out.
        EXPECT_LT(Area(Regions(dif.get())), RegionArea(a0.get()) - 0.1);
        bool spline_kept = false;
        for (const GkRegion* r : Regions(uni.get()))
            for (const GkLoop* l : Loops(r))
                for (const GkEdge* e : Edges(l))
                    spline_kept = spline_kept || gk_type_is_spline(e->curve->type);
        // One spline edge is enough here; the squares and the disc contribute edges of other
        // types.
        EXPECT_TRUE(spline_kept);
        for (int k = 0; k < 300; ++k) {
            const GkPoint p{u(random), u(random)};
            const int in_a = Contains(a0.get(), p);
            const int in_b = Contains(b0.get(), p);
            const int in_u = ContainsAny(Regions(uni.get()), p);
            const int in_d = ContainsAny(Regions(dif.get()), p);
            if (in_a < 0 || in_b < 0 || in_u < 0 || in_d < 0)
                continue;
            // Both operations are judged at the same point, so a piece missing from one and kept
            // by the other shows up at once.
            EXPECT_EQ(in_u, (in_a || in_b) ? 1 : 0) << p.x << ", " << p.y;
            EXPECT_EQ(in_d, (in_a && !in_b) ? 1 : 0) << p.x << ", " << p.y;
        }
    }
}

TEST(GkBoolean, SmallHolesKeepTheirSign)
{
    GkToleranceScope tolerances; // δ = 0.01
    // A 0.05 × 0.05 hole has an area (0.0025) below δ; it still subtracts.
    GkRegionPtr a(Square(0, 0, 4, 4));
    GkRegionPtr b(Square(1, 1, 1.05, 1.05));
    GkRegionListPtr result(gk_region_difference(a.get(), b.get(), nullptr));
    ASSERT_EQ(result->count, 1);
    ASSERT_EQ(Regions(result.get())[0]->loops->count, 2);
    EXPECT_NEAR(gk_loop_area(Loops(Regions(result.get())[0])[1]), -0.0025, 1e-12);
    // The hole lowers the area to 15.9975; counted with the wrong sign it would raise it to
    // 16.0025.
    EXPECT_NEAR(Area(Regions(result.get())), 16 - 0.0025, 1e-12);
}

// A hole level with a thin spike of the outline, far from it: rays from the
// hole's points cross the spike's sides at a shallow angle, within δ of
// their lines. The hole stays a hole of the one region.
TEST(GkBoolean, AHoleLevelWithAShallowSpikeStaysAHole)
{
    const AppTolerances tolerances; // δ = 0.01
    GkRegionPtr a(RegionOf(
        {Polygon({{-400, 0}, {100, 0}, {100, 5}, {200, 5.005}, {100, 5.01}, {100, 10}, {-400, 10}})}));
    // A horizontal line at the hole's lower side, y = 5.0015, meets the spike's lower side at x =
    // 130, since that side rises by just 0.005 between x = 100 and x = 200.
    GkRegionPtr b(Square(-300.5, 5.0015, -299.5, 5.0025));
    GkRegionListPtr result(gk_region_difference(a.get(), b.get(), nullptr));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->count, 1);
    EXPECT_EQ(Regions(result.get())[0]->loops->count, 2);
    // The block is 500 × 10 = 5000, the spike adds a triangle of 100 · 0.01 / 2 = 0.5, and the
    // hole takes away 1 · 0.001.
    EXPECT_NEAR(Area(Regions(result.get())), 5000 + 0.5 - 0.001, 1e-9);
}

GkList* RegionList(std::initializer_list<GkRegion*> regions)
{
    // The list holds the bare pointers it is given. A subtraction empties its list, so the tests
    // then free just the list itself; a union leaves the regions with their owners.
    GkList* list = gk_list_new();
    for (GkRegion* r : regions)
        gk_list_append(list, r);
    return list;
}

TEST(GkBoolean, SubtractingAListMergesOverlappingSubtrahendsFirst)
{
    GkToleranceScope tolerances;
    GkRegionPtr a(Square(0, 0, 10, 10));
    // Two overlapping subtrahends and a separate one, partly outside a.
    GkList* list = RegionList({Square(1, 1, 4, 4), Square(3, 3, 6, 6), Square(8, 8, 12, 9)});
    GkRegionListPtr result(gk_region_subtract_list(a.get(), list, nullptr));
    // The call has taken the subtrahends out of the list, and the test must not touch them again.
    EXPECT_EQ(list->count, 0);
    gk_list_free(list);
    ASSERT_EQ(result->count, 1);
    // The first two squares cover 9 + 9 - 1 = 17. Of the third, 4 wide, only the 2 × 1 part up to
    // x = 10 lies in a, which leaves 100 - 17 - 2 = 81.
    EXPECT_NEAR(Area(Regions(result.get())), 100 - (9 + 9 - 1) - 2, 1e-9);
    // The merged pair is one hole; the third square reaches a's right side and becomes a notch in
    // the outer loop.
    EXPECT_EQ(Regions(result.get())[0]->loops->count, 2);
    // a is not changed.
    EXPECT_EQ(Loops(a.get())[0]->edges->count, 4);
    EXPECT_NEAR(RegionArea(a.get()), 100, 1e-12);

    // Cutting a region in two.
    GkList* bar = RegionList({Square(4, -1, 6, 11)});
    GkRegionListPtr halves(gk_region_subtract_list(a.get(), bar, nullptr));
    gk_list_free(bar);
    // The bar runs past a at the top and bottom and takes a strip 2 wide, leaving two halves of 4
    // × 10.
    EXPECT_EQ(halves->count, 2);
    EXPECT_NEAR(Area(Regions(halves.get())), 80, 1e-9);
}

TEST(GkBoolean, UnionWithAListMergesEachWithTheFirstRunningRegion)
{
    GkToleranceScope tolerances;
    GkRegionPtr a(Square(0, 0, 2, 2));
    // The second does not touch a and lies farther right, so the running
    // result's first region is then that one; the third, overlapping a ∪ b1
    // only, stays a region of its own.
    GkRegionPtr b1(Square(1, 1, 3, 3));
    GkRegionPtr b2(Square(10, 0, 11, 1));
    GkRegionPtr b3(Square(2.5, 2.5, 4, 4));
    GkList* list = RegionList({b1.get(), b2.get(), b3.get()});
    GkRegionListPtr result(gk_region_union_list(a.get(), list, nullptr));
    gk_list_free(list);
    const std::vector<GkRegion*> regions = Regions(result.get());
    ASSERT_EQ(regions.size(), 3u);
    // The overlap of b1 and b3, 0.5 × 0.5, is counted twice on purpose, since the two are not
    // merged here.
    EXPECT_NEAR(Area(regions), 7 + 1 + 2.25, 1e-9);
    EXPECT_NEAR(RegionArea(a.get()), 4, 1e-12);

    // The same b1 and b3 go into a second list, so the first call must have left them usable and
    // still owned by the test.
    GkList* overlapping = RegionList({b1.get(), b3.get()});
    GkRegionListPtr merged(gk_region_union_list(a.get(), overlapping, nullptr));
    gk_list_free(overlapping);
    // Without b2 the first running region is a ∪ b1 when b3 comes up, so this time b3 is merged
    // into it.
    ASSERT_EQ(merged->count, 1);
    EXPECT_NEAR(Area(Regions(merged.get())), 7 + 2.25 - 0.25, 1e-9);
}

// The list union against the fold it stands for, done here one union at a
// time: every region of the list united with the first running region only.
// Shapes scattered so that some touch nothing, some only a later first
// region, some lie in holes, one is listed twice and one has no loops; the
// same regions, in the same order, with the same areas.
TEST(GkBoolean, UnionWithAListGivesTheRegionsOfTheFold)
{
    // The first shape is the region the list is united with, and the rest form the list in the
    // order given. The index listed_again counts from that first shape.
    struct Layout {
        std::string name;
        std::function<std::vector<GkRegion*>(std::mt19937&)> shapes;
        int listed_again = -1; // a shape put in the list a second time, at its end
    };
    auto star = [](std::mt19937& random, GkPoint c, double r) {
        return RegionOf({Polygon(StarPoints(random, c, 16, 0.6 * r, r))});
    };
    const std::vector<Layout> layouts = {
        {"stars scattered at random",
         [&](std::mt19937& random) {
             std::uniform_real_distribution<double> at(0, 60);
             std::vector<GkRegion*> out;
             for (int i = 0; i < 40; ++i)
                 out.push_back(star(random, {at(random), at(random)}, 7));
             return out;
         }},
        {"a row of stars with gaps, left to right and back",
         [&](std::mt19937& random) {
             // Stars 12 apart with an outer radius of 8 can overlap their neighbours but not the
             // next but one, 24 away. Numbers 3 and 6 come late, after the stars on both sides of
             // their gaps.
             std::vector<GkRegion*> out;
             for (int i : {0, 1, 2, 4, 5, 7, 3, 6, 8, 9, 11, 10})
                 out.push_back(star(random, {12.0 * i, 0}, 8));
             return out;
         }},
        {"rings with shapes in their holes and across them",
         [&](std::mt19937& random) {
             // The first ring's hole runs from 3 to 17 and holds the square and the star. The
             // second ring overlaps the first, and its own hole holds a smaller ring with a square
             // inside that. The long bar crosses both large rings.
             std::vector<GkRegion*> out{Ring(0, 0, 20, 20, 3),  Square(8, 8, 12, 12),
                                        Ring(15, 5, 35, 25, 4), star(random, {10, 10}, 2),
                                        Square(-5, 9, 40, 11),  Ring(21, 11, 29, 19, 1),
                                        Square(24, 14, 26, 16)};
             return out;
         }},
        {"a region without loops and one listed twice",
         [&](std::mt19937& random) {
             // The star at (8, 0) is shape 2, the one listed a second time at the end.
             std::vector<GkRegion*> out{star(random, {0, 0}, 6), RegionOf(std::vector<GkLoop*>{}),
                                        star(random, {8, 0}, 6), star(random, {30, 0}, 6)};
             return out;
         },
         2},
        {"first region without loops",
         [&](std::mt19937& random) {
             // The running result starts out with no area, so the fold has to cope with an empty
             // first region from its very first step.
             std::vector<GkRegion*> out{RegionOf(std::vector<GkLoop*>{}), star(random, {0, 0}, 6),
                                        star(random, {30, 0}, 6), star(random, {8, 0}, 6)};
             return out;
         }},
    };
    // The second argument of the scope changes by a factor of 1000 between the runs, so agreement
    // must not hinge on one setting.
    for (const double factor : {10000.0, 10.0}) {
        const GkToleranceScope tolerances(1e-6, factor);
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(layout.name + ", factor " + std::to_string(factor));
            // Seeding anew for each layout gives the same shapes under both factors, whatever the
            // other layouts draw.
            std::mt19937 random(11);
            const std::vector<GkRegion*> shapes = layout.shapes(random);
            std::vector<GkRegion*> listed(shapes.begin() + 1, shapes.end());
            // The same pointer goes in twice, not a copy, so the list union meets one region
            // object at two places.
            if (layout.listed_again >= 0)
                listed.push_back(shapes[static_cast<size_t>(layout.listed_again)]);
            // The fold, on copies.
            std::vector<GkRegion*> fold{gk_region_copy(shapes[0])};
            for (GkRegion* shape : listed) {
                // Once nothing is left there is no first region to unite with, and reading fold[0]
                // would be invalid.
                if (fold.empty())
                    break;
                GkRegionPtr b(gk_region_copy(shape));
                // The listed region is the first argument and the running one the second; the
                // comparison below is by position, so keep this order.
                GkRegionListPtr united(gk_region_union(b.get(), fold[0], nullptr));
                ASSERT_TRUE(united);
                gk_region_free(fold[0]);
                std::vector<GkRegion*> next = Regions(united.get());
                // The pointers were copied out just before. Clearing the list stops its owner from
                // freeing regions that now belong to the fold.
                gk_list_clear(united.get());
                // The new pieces take the place of the old first region, ahead of the rest. With
                // running regions [A, B] and a union giving [P, Q], the next state is [P, Q, B].
                next.insert(next.end(), fold.begin() + 1, fold.end());
                fold.swap(next);
            }
            GkList* list = gk_list_new();
            for (GkRegion* shape : listed)
                gk_list_append(list, shape);
            GkRegionListPtr result(gk_region_union_list(shapes[0], list, nullptr));
            gk_list_free(list);
            ASSERT_TRUE(result);
            const std::vector<GkRegion*> regions = Regions(result.get());
            ASSERT_EQ(regions.size(), fold.size());
            for (size_t k = 0; k < fold.size(); ++k) {
                // Regions are compared by position, so a result in a different order fails. The
                // limit is relative to the expected area.
                EXPECT_NEAR(RegionArea(regions[k]), RegionArea(fold[k]),
                            1e-6 * std::fabs(RegionArea(fold[k])))
                    << k;
                EXPECT_EQ(regions[k]->loops->count, fold[k]->loops->count) << k;
            }
            for (GkRegion* r : fold)
                gk_region_free(r);
            // Freed through shapes and not through listed, which can hold one pointer twice.
            for (GkRegion* r : shapes)
                gk_region_free(r);
        }
    }
}

// Serves as the size by which the reference subtraction sorts its subtrahends; the edges of holes
// count too.
int EdgeCount(const GkRegion* region)
{
    int count = 0;
    for (const GkLoop* loop : Loops(region))
        count += loop->edges->count;
    return count;
}

// A list subtraction done literally, on copies: the smallest subtrahend is
// united with the first (by size) whose box meets its own, again and again
// until none meets another, and what is left is subtracted one subtrahend
// after the other from the pieces of a. Null when a difference fails.
std::unique_ptr<std::vector<GkRegion*>> LiteralSubtraction(const GkRegion* a,
                                                           const std::vector<GkRegion*>& subs)
{
    // The vector from Loops is a temporary, but the box lies in the loop itself, so the pointer
    // stays good as long as the region does.
    auto outer_box = [](const GkRegion* r) { return r->loops->count ? &Loops(r)[0]->box : nullptr; };
    // A region without loops meets nothing: it is never merged, and later it subtracts nothing.
    auto boxes_meet = [&](const GkRegion* r, const GkRegion* q) {
        return outer_box(r) && outer_box(q) && gk_box_overlap_tol(outer_box(r), outer_box(q));
    };
    std::vector<GkRegion*> pending;
    // The unions below snap their arguments and the loop frees them, so it works on copies and
    // leaves the caller's regions alone.
    for (const GkRegion* r : subs)
        pending.push_back(gk_region_copy(r));
    std::vector<GkRegion*> merged;
    while (pending.size() > 1) {
        // Sorted again in every round, because a merged region has a new edge count. The stable
        // sort keeps equal sizes in their present order, so the run is repeatable.
        std::stable_sort(pending.begin(), pending.end(),
                         [](const GkRegion* x, const GkRegion* y) { return EdgeCount(x) < EdgeCount(y); });
        GkRegion* r = pending.front();
        bool joined = false;
        for (size_t k = 1; k < pending.size() && !joined; ++k) {
            if (!boxes_meet(r, pending[k]))
                continue;
            GkRegionListPtr both(gk_list_new());
            gk_region_union(r, pending[k], both.get());
            std::vector<GkRegion*> united = Regions(both.get());
            // Two regions mean that the boxes met but the shapes did not join, and none means that
            // the union gave nothing. Either way both operands stay and the next candidate is
            // tried, while the list's owner disposes of the two pieces.
            if (united.size() == 2 || united.empty())
                continue;
            gk_list_clear(both.get());
            gk_region_free(pending[k]);
            gk_region_free(r);
            // The later element goes first; erasing the front would move it from position k to k -
            // 1.
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(k));
            pending.erase(pending.begin());
            // A single region goes back to be merged further. Three or more pieces count as
            // finished and are not tried against the others again.
            if (united.size() == 1)
                pending.insert(pending.begin(), united[0]);
            else
                merged.insert(merged.end(), united.begin(), united.end());
            joined = true;
        }
        // No other region joined with r, so it is final. Each round thus removes at least one
        // entry from pending, and the loop ends.
        if (!joined) {
            merged.push_back(r);
            pending.erase(pending.begin());
        }
    }
    // The loop stops with at most one region left, which has no partner and still has to be
    // subtracted.
    merged.insert(merged.end(), pending.begin(), pending.end());
    auto working = std::make_unique<std::vector<GkRegion*>>(1, gk_region_copy(a));
    bool failed = false;
    for (GkRegion* b : merged) {
        std::vector<GkRegion*> next;
        for (GkRegion* r : *working) {
            // After a failure the remaining pieces are carried over unchanged, so that all of them
            // are still in working when it is released.
            if (failed || !boxes_meet(r, b)) {
                next.push_back(r);
                continue;
            }
            GkRegionListPtr pieces(gk_list_new());
            failed = gk_region_difference(r, b, pieces.get()) == nullptr;
            gk_region_free(r);
            for (GkRegion* piece : Regions(pieces.get()))
                next.push_back(piece);
            // The pieces now belong to next; clearing the list keeps its owner from freeing them.
            gk_list_clear(pieces.get());
        }
        working->swap(next);
        gk_region_free(b);
    }
    // Partial pieces are of no use to the comparison, so they are freed, and null stands for the
    // failure. An empty vector means something else: a was covered completely.
    if (failed) {
        for (GkRegion* r : *working)
            gk_region_free(r);
        return nullptr;
    }
    return working;
}

// The list subtraction against the literal one: overlapping subtrahends,
// disjoint holes, shapes in a subtrahend's hole, subtrahends that only
// touch, that cut a apart or reach outside it, one without loops, and one
// covering a. The same number of regions with the same areas and loops.
TEST(GkBoolean, SubtractingAListGivesTheRegionsOfTheLiteralSubtraction)
{
    // The region a has its own function, because both factors need it fresh.
    struct Layout {
        std::string name;
        std::function<GkRegion*()> a;
        std::function<std::vector<GkRegion*>(std::mt19937&)> subtrahends;
    };
    auto star = [](std::mt19937& random, GkPoint c, double r) {
        return RegionOf({Polygon(StarPoints(random, c, 16, 0.6 * r, r))});
    };
    const std::vector<Layout> layouts = {
        {"overlapping stars scattered at random", [] { return Square(0, 0, 60, 60); },
         [&](std::mt19937& random) {
             // Centres between -5 and 65 put some stars partly or wholly outside the 60 × 60
             // square.
             std::uniform_real_distribution<double> at(-5, 65);
             std::vector<GkRegion*> out;
             for (int i = 0; i < 70; ++i)
                 out.push_back(star(random, {at(random), at(random)}, 6));
             return out;
         }},
        {"disjoint holes in a ring", [] { return Ring(0, 0, 100, 100, 10); },
         [&](std::mt19937& random) {
             std::vector<GkRegion*> out;
             // The centres are 5, 27.5, 50, 72.5 and 95 in each direction. The 16 outer stars fit
             // into the ring's wall, which is 10 wide; the 9 inner ones lie in its hole and must
             // change nothing.
             for (int i = 0; i < 5; ++i)
                 for (int j = 0; j < 5; ++j)
                     out.push_back(star(random, {5.0 + 22.5 * i, 5.0 + 22.5 * j}, 4));
             return out;
         }},
        {"bars cutting a apart, rings with shapes in their holes", [] { return Square(0, 0, 50, 50); },
         [&](std::mt19937& random) {
             // The upright bar and the level one cross and cut a into four. The level bar also
             // runs through the ring and the square in its hole, so these join up as the merging
             // goes on.
             std::vector<GkRegion*> out{Square(10, -5, 12, 55),    Ring(20, 20, 40, 40, 4),
                                        Square(28, 28, 32, 32),    Square(-5, 30, 55, 31),
                                        star(random, {45, 45}, 4), Square(13, 5, 15, 7)};
             return out;
         }},
        {"squares touching at corners and along sides", [] { return Square(0, 0, 30, 30); },
         [&](std::mt19937&) {
             // The first three squares touch one another only at the corners (10, 10) and (15,
             // 10), the third and fourth share the side x = 20, and the fifth stands alone. The
             // last region is empty.
             std::vector<GkRegion*> out{Square(5, 5, 10, 10),  Square(10, 10, 15, 15),
                                        Square(15, 5, 20, 10), Square(20, 5, 25, 10),
                                        Square(5, 20, 10, 25), RegionOf(std::vector<GkLoop*>{})};
             return out;
         }},
        {"a subtrahend whose boundary stops short of its start", [] { return Square(-5, -5, 30, 30); },
         [&](std::mt19937&) {
             // The last line ends at (0, 0.02) and not at (0, 0). The second square overlaps this
             // one, so the two are tried as a pair for merging.
             std::vector<GkRegion*> out{
                 RegionOf({LoopOf({Line({0, 0}, {10, 0}), Line({10, 0}, {10, 10}), Line({10, 10}, {0, 10}),
                                   Line({0, 10}, {0, 0.02})})}),
                 Square(5, 5, 15, 15)};
             return out;
         }},
        {"a subtrahend covering a", [] { return Square(0, 0, 10, 10); },
         [&](std::mt19937& random) {
             // The second square covers a with a margin of 1, so nothing must be left, and the
             // star and the far square make no difference.
             std::vector<GkRegion*> out{star(random, {5, 5}, 3), Square(-1, -1, 11, 11),
                                        Square(20, 20, 21, 21)};
             return out;
         }},
    };
    for (const double factor : {10000.0, 10.0}) {
        const GkToleranceScope tolerances(1e-6, factor);
        for (const Layout& layout : layouts) {
            SCOPED_TRACE(layout.name + ", factor " + std::to_string(factor));
            std::mt19937 random(7);
            GkRegionPtr a(layout.a());
            const std::vector<GkRegion*> subs = layout.subtrahends(random);
            // The reference must run first: it copies the subtrahends, whereas the list
            // subtraction below takes them over.
            std::unique_ptr<std::vector<GkRegion*>> literal = LiteralSubtraction(a.get(), subs);
            GkList* list = gk_list_new();
            for (GkRegion* r : subs)
                gk_list_append(list, r);
            GkRegionListPtr result(gk_region_subtract_list(a.get(), list, nullptr));
            EXPECT_EQ(list->count, 0);
            gk_list_free(list);
            // A failure is a failure of both.
            ASSERT_EQ(result != nullptr, literal != nullptr);
            if (!literal)
                continue;
            std::vector<GkRegion*> regions = Regions(result.get());
            ASSERT_EQ(regions.size(), literal->size());
            // The two methods may produce their pieces in different orders, so both are sorted by
            // area before they are paired up.
            auto by_area = [](const GkRegion* x, const GkRegion* y) { return RegionArea(x) < RegionArea(y); };
            std::sort(regions.begin(), regions.end(), by_area);
            std::sort(literal->begin(), literal->end(), by_area);
            for (size_t k = 0; k < regions.size(); ++k) {
                const double expected = RegionArea((*literal)[k]);
                EXPECT_NEAR(RegionArea(regions[k]), expected, 1e-6 * std::fabs(expected)) << k;
                EXPECT_EQ(regions[k]->loops->count, (*literal)[k]->loops->count) << k;
            }
            // The vector holds bare pointers and frees none of them, unlike the result, whose
            // owner releases its regions.
            for (GkRegion* r : *literal)
                gk_region_free(r);
        }
    }
}

} // namespace

TEST(GkBoolean, AResultThatLosesAllItsAreaIsAFailure)
{
    const GkToleranceScope tolerances;
    // The first square's boundary stops 20 µm short of its start: it has an
    // area, but its pieces cannot close up into any result loop.
    auto open_square = [] {
        return RegionOf({LoopOf({Line({0, 0}, {10, 0}), Line({10, 0}, {10, 10}), Line({10, 10}, {0, 10}),
                                 Line({0, 10}, {0, 0.02})})});
    };
    for (const bool is_union : {true, false}) {
        SCOPED_TRACE(is_union ? "union" : "difference");
        std::unique_ptr<GkRegion, decltype(&gk_region_free)> a(open_square(), gk_region_free);
        std::unique_ptr<GkRegion, decltype(&gk_region_free)> b(Square(5, 5, 15, 15), gk_region_free);
        // The result is kept as a bare pointer, so a list returned against expectation has to be
        // freed by hand, regions included.
        GkList* result = is_union ? gk_region_union(a.get(), b.get(), nullptr)
                                  : gk_region_difference(a.get(), b.get(), nullptr);
        // A failure, never an empty success.
        EXPECT_FALSE(result);
        if (result)
            gk_list_free_with(result, [](void* r) { gk_region_free(static_cast<GkRegion*>(r)); });
    }
    // A difference that covers its first region entirely is empty, and a success.
    std::unique_ptr<GkRegion, decltype(&gk_region_free)> inner(Square(2, 2, 4, 4), gk_region_free);
    std::unique_ptr<GkRegion, decltype(&gk_region_free)> outer(Square(0, 0, 10, 10), gk_region_free);
    GkList* empty = gk_region_difference(inner.get(), outer.get(), nullptr);
    // Success and failure differ in the pointer, not in the count: an empty difference is a list
    // with no items, a failed one is null.
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->count, 0);
    gk_list_free(empty);
}

} // namespace gk_boolean_test
