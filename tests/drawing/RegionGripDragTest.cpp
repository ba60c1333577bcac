/*
 * Drags vertices and segment midpoints of regions with MoveGrip and checks that the loops follow,
 * stay closed and remain valid, or that a refused drag changes nothing. Tests take a snapshot with
 * Loops, move a grip, take another and compare the two with SameLoops; GeosArea gives an
 * independent area to hold against the region's own. Grip numbers run on from the outline into the
 * hole, so each case also names the loop and the local vertices it expects to move. A
 * ProgramTolerance at the top of each test fixes the tolerance while it runs.
 */
#include "DrawingTestSupport.h"
#include "RegionTestSupport.h"

#include "core/ProgramContext.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/geos/GeosContext.h"
#include "geomkit/Geos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Loop = std::vector<GkVertex>;

// Copies the vertices, so a snapshot does not change with the region. The curve must be a
// polyline, as the cast is not checked.
Loop Vertices(const GkCurve* curve)
{
    Loop out;
    auto* data = static_cast<const GkPolylineData*>(curve->data);
    for (int32_t i = 0; i < gk_polyline_vertex_count(curve); ++i)
        out.push_back(data->vertices[i]);
    return out;
}

// Outline first, then every hole.
std::vector<Loop> Loops(CElement& region)
{
    std::vector<Loop> out{Vertices(region.GetCurve(1))};
    for (int i = 0; i < region.GetRegionBoundaryCount(); ++i)
        out.push_back(Vertices(region.GetRegionBoundary(i)->GetCurve(1)));
    return out;
}

// The area GEOS gives the straight loops as outline and holes.
double GeosArea(const std::vector<Loop>& loops)
{
    // Uses only the corner points and ignores bulges, so the result holds for straight loops
    // alone. There must be at least one loop, and each must be closed, since GEOS rejects open
    // rings.
    GEOSContextHandle_t geos = GeosHandle();
    std::vector<GEOSGeometry*> rings;
    for (const Loop& loop : loops) {
        std::vector<double> xy;
        for (const GkVertex& v : loop) {
            xy.push_back(v.x);
            xy.push_back(v.y);
        }
        rings.push_back(geomkit::Ring(geos, xy));
    }
    // The first ring is the shell and the rest are holes, whose area GEOS subtracts. The polygon
    // takes ownership of the rings, so they must not be destroyed separately.
    GeosGeometryPtr polygon(
        GEOSGeom_createPolygon_r(geos, rings[0], rings.data() + 1, unsigned(rings.size() - 1)));
    double area = 0;
    GEOSArea_r(geos, polygon.get(), &area);
    return area;
}

// Compares exactly, without a tolerance: vertices that a drag does not touch must keep their very
// values, and a refused drag must leave no rounding behind.
bool SameLoops(const std::vector<Loop>& a, const std::vector<Loop>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (a[k].size() != b[k].size())
            return false;
        for (size_t i = 0; i < a[k].size(); ++i)
            if (a[k][i].x != b[k][i].x || a[k][i].y != b[k][i].y || a[k][i].bulge != b[k][i].bulge)
                return false;
    }
    return true;
}

// The square (0, 0)-(100, 100) with the hole (20, 20)-(40, 40): vertices
// 0..4 are the outline's, 5..8 the hole's second to last; segments 0..3
// are the outline's, 4..7 the hole's.
void MakeRegionWithHole(CElement& region)
{
    // The area is 100 * 100 - 20 * 20 = 9600 before any drag.
    ASSERT_TRUE(MakeSquareRegion(region, 100));
    CElement hole;
    MakeSquareOutline(hole, 20, 20, 20);
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
}

// Holds the tolerance at 0.02 for its lifetime and puts the former value back at the end, also
// when an ASSERT leaves the test early. Declare it before building regions, so that they are made
// under the same tolerance.
struct ProgramTolerance {
    ProgramTolerance() : saved(ProgramContext().GeometricTolerance)
    {
        ProgramContext().GeometricTolerance = 0.02;
    }
    ~ProgramTolerance() { ProgramContext().GeometricTolerance = saved; }
    double saved;
};

} // namespace

TEST(RegionGripDrag, LoopsFollowTheGripAndStayClosed)
{
    ProgramTolerance tolerance;
    struct Case {
        const char* name;
        int vertex;  // type 1 index, or -1
        int segment; // type 2 index, or -1
        double x, y;
        int loop;               // 0 the outline, 1 the hole
        std::vector<int> moved; // vertices of that loop now at the expected point
        double ex, ey;          // where they are expected
    };
    // A hole vertex has local number = grip number - 4, so grip 6 is local 2 and grip 8 is local
    // 4. The hole's local 0 has no grip number of its own, because it coincides with the last one
    // and moves with it.
    const Case cases[] = {
        {"outline vertex", 1, -1, 110, -10, 0, {1}, 110, -10},
        {"outline's last vertex takes the first along", 4, -1, -5, -7, 0, {0, 4}, -5, -7},
        {"outline's first vertex takes the last along", 0, -1, 3, 4, 0, {0, 4}, 3, 4},
        {"hole vertex", 6, -1, 45, 47, 1, {2}, 45, 47},
        {"hole's last vertex takes its first along", 8, -1, 15, 16, 1, {0, 4}, 15, 16},
    };
    for (const Case& c : cases) {
        CElement region;
        MakeRegionWithHole(region);
        std::vector<Loop> expected = Loops(region);
        // Starts from the loops before the drag and changes just the listed vertices, so a move of
        // any other vertex fails the comparison too.
        for (int i : c.moved) {
            expected[size_t(c.loop)][size_t(i)].x = c.ex;
            expected[size_t(c.loop)][size_t(i)].y = c.ey;
        }
        region.MoveGrip(c.x, c.y, c.vertex, c.segment, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        const std::vector<Loop> after = Loops(region);
        EXPECT_TRUE(SameLoops(after, expected)) << c.name;
        EXPECT_EQ(region.GetKind(), ELEM_REGION) << c.name;
        EXPECT_TRUE(region.IsValidRegion()) << c.name;
        EXPECT_NEAR(region.GetArea(), GeosArea(after), 0.01) << c.name;
        // The loop's box follows its new vertex.
        const GkBox box = (c.loop == 0 ? region : *region.GetRegionBoundary(0)).GetCurve(1)->box;
        // The box is kept with the curve, so a drag that changed vertices without renewing it
        // would leave the new point outside.
        EXPECT_TRUE(box.min.x <= c.ex && c.ex <= box.max.x && box.min.y <= c.ey && c.ey <= box.max.y)
            << c.name;
    }
}

TEST(RegionGripDrag, SegmentMidpointsMoveTheirSegmentOnTheRightLoop)
{
    ProgramTolerance tolerance;
    struct Case {
        const char* name;
        int segment;
        double dx, dy;
        int loop;
        std::vector<int> moved;
    };
    // Segment n joins local vertices n and n + 1, and hole segments start at 4: segment 5 is the
    // hole's local 1 and moves vertices 1 and 2. Segments that touch the closing point move both
    // of its copies, which makes three vertices.
    const Case cases[] = {
        {"outline's first segment takes the closing vertex along", 0, 0, -10, 0, {0, 1, 4}},
        {"outline's last segment takes the first vertex along", 3, -10, 0, 0, {3, 4, 0}},
        {"hole segment", 5, 5, 0, 1, {1, 2}},
    };
    for (const Case& c : cases) {
        CElement region;
        MakeRegionWithHole(region);
        std::vector<Loop> expected = Loops(region);
        for (int i : c.moved) {
            expected[size_t(c.loop)][size_t(i)].x += c.dx;
            expected[size_t(c.loop)][size_t(i)].y += c.dy;
        }
        // Fills the grip cache with one midpoint per segment, 4 for the outline and 4 for the
        // hole; it has to run before the cache is read.
        region.BuildSecondaryGrips(nullptr);
        ASSERT_EQ(region.GripCache().size(), 8u);
        // Taken as a copy, so it does not depend on what the drag does to the cache. MoveGrip
        // expects the target position, hence midpoint plus offset.
        const CPointListPoint mid = *region.GripCache()[size_t(c.segment)];
        region.MoveGrip(mid.x + c.dx, mid.y + c.dy, -1, c.segment, nullptr, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
        const std::vector<Loop> after = Loops(region);
        EXPECT_TRUE(SameLoops(after, expected)) << c.name;
        EXPECT_NEAR(region.GetArea(), GeosArea(after), 0.01) << c.name;
    }
}

TEST(RegionGripDrag, InvalidResultLeavesTheRegionExactlyAsItWas)
{
    ProgramTolerance tolerance;
    struct Case {
        const char* name;
        int vertex, segment;
        double x, y;
    };
    // Each target breaks a rule for regions: for example, the hole corner sent to x = 150 lies
    // beyond the outline, which ends at x = 100.
    const Case cases[] = {
        {"outline crosses itself", 1, -1, -50, 50},
        {"hole vertex outside the outline", 6, -1, 150, 30},
        {"hole segment across the outline", -1, 5, 140, 30},
        {"outline segment across the hole", -1, 0, 50, 30},
    };
    for (const Case& c : cases) {
        CElement region;
        MakeRegionWithHole(region);
        // A non-default colour shows whether a refused drag also keeps the region's attributes and
        // not just its loops.
        region.SetRegionFillColor(3);
        const std::vector<Loop> before = Loops(region);
        const double area = region.GetArea();
        region.MoveGrip(c.x, c.y, c.vertex, c.segment, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(SameLoops(Loops(region), before)) << c.name;
        EXPECT_EQ(region.GetKind(), ELEM_REGION) << c.name;
        EXPECT_EQ(region.GetRegionFillColor(), 3) << c.name;
        // Exact on purpose: the area must be the old value, not one computed anew that is merely
        // close.
        EXPECT_EQ(region.GetArea(), area) << c.name;
    }
}

TEST(RegionGripDrag, ArcLoopsKeepTheirMidpointsOverTheDrag)
{
    ProgramTolerance tolerance;
    CElement circle;
    ASSERT_TRUE(circle.SetCircle(0, 0, 10));
    CElement region;
    ASSERT_TRUE(region.MakeRegion(&circle, true, false, nullptr));
    // Two half circles from (10, 0) over (0, 10) and (0, -10).
    CPointCache cache;
    // The slot must exist and be current before the first move. The same cache is passed to both
    // moves, as in one drag that goes on.
    cache.AddSlot();
    cache.current = 0;
    // Two steps, because an arc rebuilt from the previous step instead of from the start could
    // drift a little with each move.
    for (double x : {12.0, 14.0})
        region.MoveGrip(x, 0, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, &cache);
    const Loop v = Vertices(region.GetCurve(1));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].x, 14, 1e-9);
    // Vertices 0 and 2 are the two ends of the closed loop and must be equal, not just near.
    EXPECT_EQ(v[2].x, v[0].x);
    EXPECT_EQ(v[2].y, v[0].y);
    EXPECT_NEAR(v[1].x, -10, 1e-9);
    // Both arcs still pass where they did when the drag began.
    for (auto [x, y] : {std::pair{0.0, 10.0}, {0.0, -10.0}})
        EXPECT_TRUE(region.HitTest(x, y, 0.01, false)) << x << ' ' << y;
    EXPECT_TRUE(region.IsValidRegion());
}

// A dense wavy outline with a dense hole: every accepted drag keeps the
// area GEOS gives the new loops; a vertex pulled into the hole is refused.
TEST(RegionGripDrag, DenseLoopsAgreeWithGeos)
{
    ProgramTolerance tolerance;
    constexpr double kPi = std::numbers::pi;
    auto ring = [](CElement& e, int n, double r, double wave, int lobes, double cx) {
        for (int i = 0; i <= n; ++i) {
            // The remainder makes the last angle exactly 0 again, so the closing vertex equals the
            // first one bit for bit; computing with 2 * pi would leave a rounding gap.
            const double t = 2 * kPi * (i % n) / n;
            const double rr = r + wave * std::sin(lobes * t);
            const double x = cx + rr * std::cos(t), y = rr * std::sin(t);
            if (i == 0)
                e.MakePolyline(x, y);
            else
                e.AddVertex(x, y);
        }
    };
    // The outline's radius runs from 44 to 56. The hole's runs from 8.5 to 11.5 round (12, 0), so
    // it starts well inside.
    CElement outline, hole;
    ring(outline, 720, 50, 6, 9, 0);
    ring(hole, 90, 10, 1.5, 5, 12);
    CElement region;
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    ASSERT_NEAR(region.GetArea(), GeosArea(Loops(region)), 0.01);
    // Subtracting 720 from a hole vertex's number gives its local index, so holeFirst + 90 is the
    // closing vertex. Segments begin one lower: the outline has 0 to 719, and 720 + 45 is the
    // hole's local segment 45.
    const int holeFirst = 720; // global numbers of the hole's vertices are 721..810
    struct Drag {
        int vertex, segment;
        double x, y; // a segment's midpoint moves by (x, y)
        bool accepted;
    };
    // The drags build on each other, as they share one region. The two refused ones send an
    // outline vertex to (12, 0), the centre of the hole, and a hole vertex to x = 80, beyond the
    // outline.
    const Drag drags[] = {
        {100, -1, 70, 40, true},
        {0, -1, 62, -3, true},
        {holeFirst + 30, -1, 6.5, 9.5, true},
        {-1, 200, -1, 3, true},
        {-1, 720 + 45, -0.5, 0, true},
        {360, -1, 12, 0, false},
        {holeFirst + 90, -1, 80, 0, false},
    };
    for (const Drag& d : drags) {
        const std::vector<Loop> before = Loops(region);
        double x = d.x, y = d.y;
        if (d.segment >= 0) {
            region.BuildSecondaryGrips(nullptr);
            ASSERT_LT(d.segment, int(region.GripCache().size()));
            x += region.GripCache()[size_t(d.segment)]->x;
            y += region.GripCache()[size_t(d.segment)]->y;
        }
        region.MoveGrip(x, y, d.vertex, d.segment, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        const std::vector<Loop> after = Loops(region);
        // A refused drag is recognised by loops that are exactly unchanged. The checks after it
        // apply to both outcomes.
        EXPECT_EQ(!SameLoops(after, before), d.accepted) << d.vertex << ' ' << d.segment;
        EXPECT_TRUE(region.IsValidRegion()) << d.vertex << ' ' << d.segment;
        EXPECT_NEAR(region.GetArea(), GeosArea(after), 0.01) << d.vertex << ' ' << d.segment;
        for (const Loop& loop : after) {
            EXPECT_EQ(loop.front().x, loop.back().x);
            EXPECT_EQ(loop.front().y, loop.back().y);
        }
    }
}
