// The named shapes of the test kit: each loads through the DXF reader into
// the regions it draws, and offsets of every loop keep the reversal property
// (the reversed loop offset by the negated distance gives the same shape).

#include "geomkit/Builders.h"
#include "geomkit/Checks.h"
#include "geomkit/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gk_shape_corpus_test {

using namespace geomkit;

namespace {

struct Expected {
    const char* name;
    int regions;
    int loops; // of all regions
    // Zero means that no exact value is given and only a positive area is required. Otherwise it
    // follows from the drawing: 3600 - 144π is a 60 by 60 square less a circle of radius 12.
    double area;
};

// Hole areas are negative: each region's loops are oriented outer
// counter-clockwise, holes clockwise.
const Expected kShapes[] = {
    {"square_with_hole", 1, 2, 3600 - kPi * 144},
    {"airfoil", 1, 1, 0},
    {"wavy_ring", 1, 2, 0},
    {"traced_outline", 1, 1, 0},
    {"arcs_and_lines", 1, 2, 80 * 40 - (4 - kPi) * 64 - (40 * 10 + kPi * 25)},
};

// Flattens the regions into one row of loops, in list order. The pointers are borrowed, so the
// region list has to outlive the result.
std::vector<GkLoop*> AllLoops(const GkList* regions)
{
    std::vector<GkLoop*> out;
    for (GkRegion* region : Regions(regions))
        for (GkLoop* loop : Loops(region))
            out.push_back(loop);
    return out;
}

} // namespace

TEST(GkShapeCorpus, EveryShapeLoadsIntoItsRegions)
{
    AppTolerances tolerances;
    // Keeps the table complete: a shape added to the kit without a row here fails at once.
    ASSERT_EQ(ShapeNames().size(), std::size(kShapes));
    for (const Expected& e : kShapes) {
        std::string error;
        GkRegionListPtr regions = LoadShape(e.name, &error);
        ASSERT_TRUE(regions) << error;
        EXPECT_EQ(Regions(regions.get()).size(), static_cast<size_t>(e.regions)) << e.name;
        const std::vector<GkLoop*> loops = AllLoops(regions.get());
        EXPECT_EQ(loops.size(), static_cast<size_t>(e.loops)) << e.name;
        double area = 0;
        for (GkRegion* region : Regions(regions.get()))
            area += RegionArea(region);
        // Holes count negative, so a positive sum also shows that the outer loops outweigh them
        // and run counter-clockwise.
        EXPECT_GT(area, 0) << e.name;
        // The tolerance is relative: for the square with its hole, area about 3147.6, it allows
        // roughly 0.003.
        if (e.area > 0) {
            EXPECT_NEAR(area, e.area, 1e-6 * e.area) << e.name;
        }
    }
}

TEST(GkShapeCorpus, SquareWithHoleHoldsExactlyTheRingBetween)
{
    AppTolerances tolerances;
    GkRegionListPtr regions = LoadShape("square_with_hole");
    ASSERT_TRUE(regions);
    const std::vector<GkLoop*> loops = AllLoops(regions.get());
    // Reaches 5 beyond the square on each side, so points outside are sampled too and a loop that
    // is too large is noticed.
    const GkBox around{{-5, -5}, {65, 65}};
    const Verdict v = MembershipAgrees(loops, around, 29, 0.05, [](const GkPoint& p) {
        const bool in_square = p.x > 0 && p.x < 60 && p.y > 0 && p.y < 60;
        return in_square && std::hypot(p.x - 30, p.y - 30) > 12;
    });
    EXPECT_TRUE(v) << v.why;
    // Relies on the outer loop coming first in the list. Its area is 60 · 60 and its perimeter 4 ·
    // 60; the hole does not enter into either.
    const Verdict m = MeasuresMatch(loops[0], 3600, 240, GkBox{{0, 0}, {60, 60}}, 1e-9);
    EXPECT_TRUE(m) << m.why;
}

TEST(GkShapeCorpus, OffsetsOfReversedLoopsByNegatedDistancesAreTheSame)
{
    AppTolerances tolerances;
    for (const std::string& name : ShapeNames()) {
        GkRegionListPtr regions = LoadShape(name);
        ASSERT_TRUE(regions) << name;
        for (GkLoop* loop : AllLoops(regions.get())) {
            // Both signs are used, so every loop is offset to either side.
            for (const double d : {2.0, -1.0, 0.25}) {
                const Verdict v = OffsetReversalSymmetric(loop, d, 1e-3);
                EXPECT_TRUE(v) << name << ": " << v.why;
            }
        }
    }
}

// Guards the helpers the other tests lean on: a check that accepted everything would make those
// tests pass without meaning, so each helper is also given input it has to reject.
TEST(GkShapeCorpus, ChecksTellDifferentShapesApart)
{
    AppTolerances tolerances;
    GkLoopPtr square(Rect(0, 0, 10, 10));
    GkLoopListPtr grown(gk_loop_offset(square.get(), 1, nullptr, nullptr));
    GkLoopListPtr shrunk(gk_loop_offset(square.get(), -1, nullptr, nullptr));
    ASSERT_TRUE(grown && shrunk);
    EXPECT_FALSE(SameShape(LoopItems(grown.get()), LoopItems(shrunk.get()), 1e-3));
    EXPECT_TRUE(SameShape(LoopItems(grown.get()), LoopItems(grown.get()), 1e-3));

    const std::vector<GkLoop*> loops = {square.get()};
    const GkBox around{{-1, -1}, {11, 11}};
    EXPECT_TRUE(MembershipAgrees(loops, around, 12, 0.05, [](const GkPoint& p) {
        return p.x > 0 && p.x < 10 && p.y > 0 && p.y < 10;
    }));
    // This rule leaves out the bounds on y, so it claims points such as (5, -0.5) that the square
    // does not hold, and the check must notice.
    EXPECT_FALSE(
        MembershipAgrees(loops, around, 12, 0.05, [](const GkPoint& p) { return p.x > 0 && p.x < 10; }));
    // Area and box are right and only the perimeter is wrong, 41 instead of 40, so one bad measure
    // has to be enough for a rejection.
    EXPECT_FALSE(MeasuresMatch(square.get(), 100, 41, GkBox{{0, 0}, {10, 10}}, 1e-9));
}

// Each shape's first region joined with and cut by a disc over part of it:
// at sampled points the result holds exactly what the operation says.
TEST(GkShapeCorpus, BooleansWithADiscHoldTheRightPoints)
{
    AppTolerances tolerances;
    for (const std::string& name : ShapeNames()) {
        for (const bool is_union : {true, false}) {
            SCOPED_TRACE(name + (is_union ? " union" : " difference"));
            GkRegionListPtr shape = LoadShape(name);
            // A second copy of the shape, like the second disc below, answers what the result
            // should contain, so the expectation does not depend on what the operation does to its
            // operands.
            GkRegionListPtr reference = LoadShape(name);
            ASSERT_TRUE(shape && reference);
            GkRegion* a = Regions(shape.get())[0];
            const GkRegion* a0 = Regions(reference.get())[0];
            const GkBox box = LoopExtents(Loops(a)[0]);
            // Placed off centre so that the disc crosses the outline. For the 60 by 60 square the
            // centre is (42, 36) and r is 0.3 · 60 + 1 = 19, so it reaches x = 61, past the right
            // side, and cuts the hole as well.
            const GkPoint c{box.min.x + 0.7 * (box.max.x - box.min.x),
                            box.min.y + 0.6 * (box.max.y - box.min.y)};
            const double r = 0.3 * std::min(box.max.x - box.min.x, box.max.y - box.min.y) + 1;
            GkRegionPtr disc(RegionOf({Circle(c, r)}));
            GkRegionPtr disc0(RegionOf({Circle(c, r)}));
            GkRegionListPtr result(is_union ? gk_region_union(a, disc.get(), nullptr)
                                            : gk_region_difference(a, disc.get(), nullptr));
            ASSERT_TRUE(result);
            const std::vector<GkLoop*> loops = AllLoops(result.get());
            GkBox around = box;
            // The disc can stick out of the shape's box, and a union then holds points there that
            // need sampling.
            gk_box_grow(&around, r);
            const Verdict v = MembershipAgrees(loops, around, 40, 0.02, [&](const GkPoint& p) {
                const bool in_a = Contains(a0, p) == 1;
                const bool in_disc = Contains(disc0.get(), p) == 1;
                return is_union ? in_a || in_disc : in_a && !in_disc;
            });
            EXPECT_TRUE(v) << v.why;
        }
    }
}

} // namespace gk_shape_corpus_test
