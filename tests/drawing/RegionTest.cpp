/*
 * Checks regions, elements that hold one closed outer loop and any number of hole loops, from
 * construction through editing, copying and storage. Tests mostly build a square with the shared
 * helpers, cut holes with AddRegionBoundary, then compare areas, loop vertices or record bytes
 * with values worked out by hand. GetCurve(1) gives the outer loop, while holes are elements of
 * their own, reached by index from 0; loop lookups report the outer loop as -1. Each test builds
 * its own elements, so none depends on another having run.
 */
#include "DrawingTestSupport.h"
#include "RegionTestSupport.h"

#include "drawing/element/RegionPayload.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

// Runs the element reader over a record held in memory and hands back its status, so that a test
// can tell Ok from Damaged.
CElement::RecordStatus ReadBack(const std::string& bytes, CElement& into)
{
    CMioMemFile file{std::string_view(bytes)};
    file.m_bDiskImage = 1;
    return into.ReadRecord(&file, CDDKCurves::kBodyVersion, 0);
}

// Copies a loop's vertices out, the closing one included, so a square gives five entries and not
// four. The copy also stays usable after a later edit of the curve.
std::vector<GkVertex> Vertices(const GkCurve* curve)
{
    std::vector<GkVertex> out;
    auto* data = static_cast<const GkPolylineData*>(curve->data);
    for (int32_t i = 0; i < gk_polyline_vertex_count(curve); ++i)
        out.push_back(data->vertices[i]);
    return out;
}

} // namespace

TEST(Region, CircleBecomesTwoHalfArcsFromAngleZero)
{
    CElement circle;
    ASSERT_TRUE(circle.SetCircle(5, 5, 2));
    CElement region;
    ASSERT_TRUE(region.MakeRegion(&circle, true, false, nullptr));
    EXPECT_EQ(region.GetKind(), ELEM_REGION);
    ASSERT_NE(region.GetRegionData(), nullptr);
    // Centre (5, 5) and radius 2 put angle zero at (7, 5) and the opposite point at (3, 5). Two
    // arcs need three vertices, the last repeating the first.
    const std::vector<GkVertex> v = Vertices(region.GetCurve(1));
    ASSERT_EQ(v.size(), 3u);
    EXPECT_NEAR(v[0].x, 7, 1e-9);
    EXPECT_NEAR(v[0].y, 5, 1e-9);
    EXPECT_NEAR(v[1].x, 3, 1e-9);
    // Bulge is the tangent of a quarter of the arc's angle: 180 / 4 = 45 degrees, whose tangent is
    // 1.
    EXPECT_NEAR(v[0].bulge, 1.0, 1e-9); // a counter-clockwise half circle
    EXPECT_NEAR(v[1].bulge, 1.0, 1e-9);
    EXPECT_EQ(v[2].x, v[0].x);
    EXPECT_NEAR(region.GetArea(), std::acos(-1.0) * 4, 1e-6);
}

TEST(Region, OpenKindsAreRefusedAndClearTheElement)
{
    CElement line, arc;
    line.SetLine(0, 0, 10, 0);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    ASSERT_TRUE(arc.SetArc(0, 0, 5, 0, 1, 1));
    for (CElement* source : {&line, &arc}) {
        CElement region;
        // The target starts as a good region, so the checks below show that a refused source also
        // wipes what was there before: the kind falls to 0 and the curve to null.
        ASSERT_TRUE(MakeSquareRegion(region, 10));
        EXPECT_FALSE(region.MakeRegion(source, true, false, nullptr));
        EXPECT_EQ(region.GetKind(), 0);
        EXPECT_EQ(region.GetCurve(1), nullptr);
    }
}

TEST(Region, HolesAreValidatedAgainstBoundaryAndEachOther)
{
    struct Case {
        const char* name;
        double x, y, side;
        bool accepted;
    };
    // The region is (0,0)-(100,100) with a hole (20,20)-(40,40).
    const Case cases[] = {
        {"inside, apart", 60, 60, 10, true},
        {"touching the outer boundary", 90, 50, 10, false},
        {"crossing the outer boundary", 95, 50, 10, false},
        {"outside", 120, 10, 5, false},
        {"containing the hole", 10, 10, 40, false},
        {"inside the hole", 25, 25, 5, false},
        {"crossing the hole", 35, 35, 10, false},
    };
    for (const Case& c : cases) {
        CElement region;
        ASSERT_TRUE(MakeSquareRegion(region, 100));
        CElement first;
        MakeSquareOutline(first, 20, 20, 20);
        ASSERT_TRUE(region.AddRegionBoundary(&first, true, false, nullptr));
        CElement candidate;
        MakeSquareOutline(candidate, c.x, c.y, c.side);
        EXPECT_EQ(region.AddRegionBoundary(&candidate, true, false, nullptr), c.accepted) << c.name;
        // A refused candidate must leave the count at the one hole added before it.
        EXPECT_EQ(region.GetRegionBoundaryCount(), c.accepted ? 2 : 1) << c.name;
        // Without validation anything closed is taken.
        EXPECT_TRUE(region.AddRegionBoundary(&candidate, false, false, nullptr)) << c.name;
        // Even the accepted candidate ends in an invalid region, because the unvalidated call adds
        // the same outline a second time and the two copies coincide.
        EXPECT_EQ(region.IsValidRegion(), false) << c.name;
    }
}

TEST(Region, InsideTestAndNearestBoundary)
{
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 100));
    CElement hole;
    MakeSquareOutline(hole, 40, 40, 20);
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    EXPECT_TRUE(region.IsValidRegion());
    EXPECT_TRUE(region.IsInsideRegion({10, 10}));
    EXPECT_FALSE(region.IsInsideRegion({50, 50}));
    EXPECT_FALSE(region.IsInsideRegion({150, 50}));
    // From (2, 50) the outer edge is 2 away and the hole's edge at x = 40 is 38 away, so the
    // answer is -1. From (45, 50) the hole is nearer, 5 against 45.
    EXPECT_EQ(region.FindNearestRegionBoundary(2, 50), -1);
    EXPECT_EQ(region.FindNearestRegionBoundary(45, 50), 0);
}

TEST(Region, InteriorPointAvoidsAHoleAtTheCentre)
{
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 100));
    EXPECT_NEAR(region.GetRegionInteriorPoint().x, 50, 1e-9); // the centre while it is inside
    CElement hole;
    MakeSquareOutline(hole, 30, 30, 40);
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    // A new hole must invalidate the point worked out above, since (50, 50) now lies in the hole
    // from 30 to 70. This is checked before the next getter call, which has to find another point.
    EXPECT_FALSE(region.GetRegionData()->IsInteriorPointValid());
    const CPointListPoint p = region.GetRegionInteriorPoint();
    // Midway between the two leftmost crossings of y = 50: x = 0 and x = 30.
    EXPECT_NEAR(p.x, 15, 1e-9);
    EXPECT_NEAR(p.y, 50, 1e-9);
    EXPECT_EQ(p.flag, 1);
    CElement other;
    // An element that was never made a region still answers with a point whose flag is 1.
    EXPECT_EQ(other.GetRegionInteriorPoint().flag, 1);
}

TEST(Region, OrientationMakesOuterCounterClockwiseAndHolesClockwise)
{
    CElement outline;
    MakeClosedPolyline(outline, {{0, 0}, {0, 50}, {50, 50}, {50, 0}}); // clockwise
    CElement region;
    ASSERT_TRUE(region.MakeRegion(&outline, true, false, nullptr));
    CElement hole;
    MakeSquareOutline(hole, 10, 10, 10); // counter-clockwise
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    // Both loops start with the wrong direction, so each one has to be turned for the checks below
    // to pass.
    region.OrientRegion();
    EXPECT_FALSE(region.IsClockwise(region.GetCurve(1)));
    EXPECT_TRUE(region.GetRegionBoundary(0)->IsClockwise(region.GetRegionBoundary(0)->GetCurve(1)));
    EXPECT_EQ(region.GetKind(), ELEM_REGION);
    // 50 * 50 - 10 * 10 = 2400: the hole is taken off whatever way the loops run.
    EXPECT_NEAR(region.GetArea(), 2400, 1e-9);
}

TEST(Region, SettersClampAndOtherKindsAnswerDefaults)
{
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 10));
    region.SetRegionTransparency(250);
    EXPECT_EQ(region.GetRegionTransparency(), 100);
    CElement line;
    line.SetLine(0, 0, 1, 1);
    // On a line the setter has no effect: the getter still gives 255, a value no region can report
    // since theirs stop at 100.
    line.SetRegionTransparency(10);
    EXPECT_EQ(line.GetRegionTransparency(), 255);
    EXPECT_EQ(line.GetRegionFillColor(), 0xFFFF);
    EXPECT_EQ(line.GetRegionHatch(), -1);
    EXPECT_EQ(line.GetRegionHatchScale(), 1.0);
    EXPECT_EQ(line.GetRegionHatchAngle(), 1.0);
    EXPECT_EQ(line.GetRegionBoundary(0), nullptr);
}

TEST(Region, CopyingARegionWithoutHolesDropsTheTargetsHoles)
{
    CElement plain, holed;
    ASSERT_TRUE(MakeSquareRegion(plain, 10));
    ASSERT_TRUE(MakeSquareRegion(holed, 100));
    CElement hole;
    MakeSquareOutline(hole, 10, 10, 10);
    ASSERT_TRUE(holed.AddRegionBoundary(&hole, true, false, nullptr));
    CElement copy;
    copy.Copy(holed);
    EXPECT_EQ(copy.GetRegionBoundaryCount(), 1);
    // Different pointers show that the copy has a hole element of its own, so editing one region
    // leaves the other's hole alone.
    EXPECT_NE(copy.GetRegionBoundary(0), holed.GetRegionBoundary(0));
    *copy.GetRegionData() = *plain.GetRegionData();
    EXPECT_EQ(copy.GetRegionBoundaryCount(), 0);
    EXPECT_EQ(copy.GetRegionData()->holes, nullptr);
}

TEST(Region, RecordRoundTripsAndIgnoresTheSpareByte)
{
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 100));
    // The holes span x from 10 to 30 and from 60 to 80, far enough apart to pass validation.
    for (double x : {10.0, 60.0}) {
        CElement hole;
        MakeSquareOutline(hole, x, 10, 20);
        ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    }
    region.SetRegionFillColor(3);
    region.SetRegionTransparency(40);
    region.SetRegionHatch(2);
    region.SetRegionHatchScale(2.5);
    region.SetRegionHatchAngle(0.25);
    region.GetRegionData()->showOutline = 0;
    region.SetRegionInteriorPoint({5, 5, 1}, true);
    ASSERT_TRUE(region.IsValidRegion());
    const std::string bytes = RecordBytes(region, 1);
    CElement back;
    ASSERT_EQ(ReadBack(bytes, back), CElement::RecordStatus::Ok);
    // Writing the element again and comparing bytes covers every stored field, including those the
    // getters below don't ask about.
    EXPECT_EQ(FirstDifference(RecordBytes(back, 1), bytes), "");
    EXPECT_EQ(back.GetKind(), ELEM_REGION);
    EXPECT_EQ(back.GetRegionBoundaryCount(), 2);
    EXPECT_EQ(back.GetRegionBoundary(1)->GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(back.GetRegionTransparency(), 40);
    EXPECT_EQ(back.GetRegionHatch(), 2);
    EXPECT_EQ(back.GetRegionData()->showOutline, 0);
    EXPECT_TRUE(back.IsValidRegion());

    // Header 20, attachment byte 1, then x, y, flag, colour: the spare byte
    // follows the transparency at 20 + 1 + 17 + 2 + 1.
    std::string changed = bytes;
    // 20 + 1 + 17 + 2 + 1 = 41, where the 17 are two eight-byte coordinates and a flag byte.
    // Writing the record again gives the original bytes, so the changed value isn't carried along.
    changed[41] = char(0x7F);
    CElement again;
    ASSERT_EQ(ReadBack(changed, again), CElement::RecordStatus::Ok);
    EXPECT_EQ(RecordBytes(again, 1), bytes);
}

TEST(Region, AHugeHoleCountFailsBeforeAllocating)
{
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 10));
    std::string bytes = RecordBytes(region, 1);
    // The hole count is the last four bytes of a region without holes.
    bytes.replace(bytes.size() - 4, 4, std::string("\xff\xff\xff\x7f", 4));
    CElement back;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ReadBack(bytes, back), CElement::RecordStatus::Damaged);
    // The written count is 2147483647, the largest a signed 32-bit integer holds. The time limit
    // catches a reader that works through such a count before it notices that the data has ended.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(Region, VerticesAreNumberedOverAllLoops)
{
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 100)); // 4 segments, vertices 0-4
    CElement hole;
    MakeSquareOutline(hole, 10, 10, 20); // segments 4-7
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    int loop = 0, first = 0;
    GkCurve* curve = nullptr;
    // Numbers advance by segments, so the hole also starts at 4. The outer loop's closing vertex
    // has that number too, and the outer loop wins the lookup.
    ASSERT_TRUE(region.FindRegionVertexLoop(4, &loop, &curve, &first));
    EXPECT_EQ(loop, -1); // the closing vertex belongs to the outer loop
    ASSERT_TRUE(region.FindRegionSegmentLoop(4, &loop, &curve, &first));
    EXPECT_EQ(loop, 0);
    EXPECT_EQ(first, 4);
    EXPECT_FALSE(region.FindRegionSegmentLoop(8, &loop, &curve, &first));

    // Global 5 is the hole's second vertex; removing the outer loop's first
    // moves its closing vertex along.
    ASSERT_TRUE(region.RemoveRegionVertex(5, true));
    const std::vector<GkVertex> v = Vertices(region.GetRegionBoundary(0)->GetCurve(1));
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1].x, 30);
    EXPECT_EQ(v[1].y, 30);
    ASSERT_TRUE(region.RemoveRegionVertex(0, false));
    const std::vector<GkVertex> outer = Vertices(region.GetCurve(1));
    ASSERT_EQ(outer.size(), 4u);
    EXPECT_EQ(outer.front().x, 100);
    EXPECT_EQ(outer.back().x, 100);
    EXPECT_EQ(outer.back().y, 0);
    ASSERT_TRUE(region.InsertRegionVertex(50, -10, 0, -1, false));
    EXPECT_EQ(gk_polyline_vertex_count(region.GetCurve(1)), 5);
}

TEST(Region, ScalingTakesTheHolesAlong)
{
    CElement region;
    ASSERT_TRUE(MakeSquareRegion(region, 100));
    CElement hole;
    MakeSquareOutline(hole, 10, 10, 20);
    ASSERT_TRUE(region.AddRegionBoundary(&hole, true, false, nullptr));
    ASSERT_TRUE(region.Scale({0, 0}, 2.0));
    // Factor 2 turns side 100 into 200 and the hole's side 20 into 40, giving 40000 - 1600 =
    // 38400. A hole left unscaled would give 39600.
    EXPECT_NEAR(region.GetArea(), 200 * 200 - 40 * 40, 1e-6);
    CDoubleRect box;
    region.GetRegionBoundary(0)->GetBoundingRect(box);
    EXPECT_NEAR(box.left, 20, 1e-12);
    EXPECT_NEAR(box.right, 60, 1e-12);
    EXPECT_TRUE(region.IsValidRegion());
}
