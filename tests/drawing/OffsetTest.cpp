/*
 * Tests offsetting of circles, lines, arcs, polylines and regions, with results judged by exact
 * lengths and areas or by GEOS buffering the same shape. A test builds an element, offsets it into
 * a CDDKCurves and measures what arrives there; Offset replaces what that list held. The sign
 * differs by kind: a positive distance grows circles and counter-clockwise outlines and moves
 * lines to the right of their direction, but in Offset it shrinks a region, which
 * OffsetRegionAppend would grow.
 */
#include "GeometryOpsSupport.h"

#include "core/Segment.h"
#include "drawing/element/RegionOffset.h"
#include "drawing/geos/GeosContext.h"
#include "geomkit/Geos.h"

#include <cmath>
#include <numbers>
#include <random>

namespace {

// Area of the polygon buffered by d, with loops[0] as the outline and the others as holes; a
// negative d shrinks it. At least one loop is needed, and none may be empty, as the first point is
// read to close the ring.
double GeosBufferArea(const std::vector<std::vector<GkPoint>>& loops, double d)
{
    GEOSContextHandle_t geos = GeosHandle();
    std::vector<GEOSGeometry*> rings;
    for (const auto& points : loops) {
        std::vector<double> xy;
        for (const GkPoint& p : points) {
            xy.push_back(p.x);
            xy.push_back(p.y);
        }
        xy.push_back(points[0].x);
        xy.push_back(points[0].y);
        rings.push_back(geomkit::Ring(geos, xy));
    }
    // The polygon takes ownership of the rings, holes included, so they are not destroyed here;
    // the vector still owns just the pointer array.
    GeosGeometryPtr polygon(
        GEOSGeom_createPolygon_r(geos, rings[0], rings.data() + 1, unsigned(rings.size() - 1)));
    // Round joins at 64 segments a quarter: within 1e-4 of the true offset at these sizes.
    GeosGeometryPtr buffer(GEOSBuffer_r(geos, polygon.get(), d, 64));
    double area = 0;
    GEOSArea_r(geos, buffer.get(), &area);
    return area;
}

// Closed length: the modulo adds the side from the last point back to the first. The tests
// multiply it by 0.02, which allows the area an error equal to a mean shift of the boundary by
// 0.02.
double Perimeter(const std::vector<GkPoint>& points)
{
    double sum = 0;
    for (size_t i = 0; i < points.size(); ++i)
        sum += std::hypot(points[(i + 1) % points.size()].x - points[i].x,
                          points[(i + 1) % points.size()].y - points[i].y);
    return sum;
}

class OffsetTest : public ::testing::Test
{
protected:
    ProgramTolerances tolerances;
    TestRegionKind regions;
};

TEST_F(OffsetTest, CircleConstructionLineAndRaySides)
{
    CDDKCurves out;
    CElement circle;
    circle.SetCircle(1, 2, 10);
    ASSERT_TRUE(circle.Offset(&out, 2.5, true));
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetAt(0)->GetKind(), ELEM_CIRCLE);
    EXPECT_NEAR(out.GetAt(0)->GetLength(), 2 * std::numbers::pi * 12.5, 1e-9);
    // Radius 10 - 10 = 0 leaves no circle: the call fails, and the earlier result is gone from the
    // list.
    EXPECT_FALSE(circle.Offset(&out, -10, true));
    EXPECT_EQ(out.GetCount(), 0);

    for (int16_t kind : {ELEM_XLINE, ELEM_RAY}) {
        CElement line;
        line.MakeSegment({0, 0}, {10, 0}, kind);
        ASSERT_TRUE(line.Offset(&out, 3, true));
        ASSERT_EQ(out.GetCount(), 1);
        CPointListPoint p;
        out.GetAt(0)->GetEndPointXY(0, &p, out.GetAt(0)->GetCurve(1));
        EXPECT_NEAR(p.y, -3, 1e-12) << "right of the direction of travel";
        EXPECT_EQ(out.GetAt(0)->GetKind(), kind);
        ASSERT_TRUE(line.Offset(&out, -3, true));
        out.GetAt(0)->GetEndPointXY(0, &p, out.GetAt(0)->GetCurve(1));
        EXPECT_NEAR(p.y, 3, 1e-12);
    }
}

TEST_F(OffsetTest, RegionAtZeroDistanceIsCopiedOrSplitIntoItsLoops)
{
    CElement region;
    RegionOf(region, {geomkit::RectPoints(0, 0, 20, 10), geomkit::RectPoints(5, 2, 8, 4, false)});
    region.SetColor(3);
    CDDKCurves out;
    ASSERT_TRUE(region.OffsetRegionAppend(&out, 0, 0));
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetAt(0)->GetKind(), ELEM_REGION);
    EXPECT_EQ(out.GetAt(0)->GetColor(), 3);
    out.RemoveAll();
    // OffsetRegionAppend at 0 kept the region whole; OffsetRegion turns outline and hole into two
    // closed polylines, both with the region's colour.
    ASSERT_TRUE(region.OffsetRegion(&out, 0, 0));
    ASSERT_EQ(out.GetCount(), 2);
    for (CElement* e : out) {
        EXPECT_EQ(e->GetKind(), ELEM_POLYLINE);
        EXPECT_TRUE(e->IsClosed());
        EXPECT_EQ(e->GetColor(), 3);
    }
}

TEST_F(OffsetTest, DenseAirfoilRegionGrowsAndShrinksAsGeosBuffersIt)
{
    const std::vector<GkPoint> airfoil = geomkit::DenseAirfoil();
    // A lightening hole inside the thick part.
    const std::vector<GkPoint> hole = geomkit::RectPoints(60, -8, 120, 8, false);
    CElement region;
    RegionOf(region, {airfoil, hole});
    const double bound = 0.02 * (Perimeter(airfoil) + Perimeter(hole));
    for (double d : {1.0, 0.3, -0.3, -1.0}) {
        CDDKCurves out;
        EXPECT_TRUE(region.OffsetRegionAppend(&out, d, 0)) << d;
        ASSERT_EQ(out.GetCount(), 1) << d;
        // Both loops must survive: at 1.0 the 60 by 16 hole still measures 58 by 14.
        ASSERT_EQ(CurvesOf(*out.GetAt(0)).size(), 2u) << d;
        EXPECT_NEAR(ListArea(out), GeosBufferArea({airfoil, hole}, d), bound) << d;
    }
    // Offset takes the region inwards for a positive distance.
    CDDKCurves inwards;
    ASSERT_TRUE(region.Offset(&inwards, 0.5, true));
    EXPECT_NEAR(ListArea(inwards), GeosBufferArea({airfoil, hole}, -0.5), bound);
}

// A width of 4 leaves nothing at 2.5 from either side. An empty list with a true return is the
// expected answer, so a caller cannot take true to mean that something was added.
TEST_F(OffsetTest, RegionShrunkPastItsHalfWidthVanishesAndIsAccepted)
{
    CElement region;
    RegionOf(region, {geomkit::RectPoints(0, 0, 30, 4)});
    CDDKCurves out;
    EXPECT_TRUE(region.OffsetRegionAppend(&out, -2.5, 0));
    EXPECT_EQ(out.GetCount(), 0);
}

TEST_F(OffsetTest, ResultRefusedByTheAreaTestIsKeptButReportedAsFailure)
{
    // A hole that closes while the region grows gains more area than the
    // area test expects (it counts the hole's shrink as -pi d^2): every try
    // is refused. The result is still the right offset and is appended.
    CElement region;
    RegionOf(region, {geomkit::RectPoints(0, 0, 40, 40), geomkit::RectPoints(19.5, 19.5, 20.5, 20.5, false)});
    CDDKCurves out;
    EXPECT_FALSE(region.OffsetRegionAppend(&out, 5, 0));
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(CurvesOf(*out.GetAt(0)).size(), 1u);
    // Sides of 40 moved out by 5 add 160 * 5 = 800 and the four rounded corners make one circle of
    // radius 5, about 78.5; the hole has closed, so the area is about 2478.5.
    EXPECT_NEAR(ListArea(out), 1600 + 160 * 5 + std::numbers::pi * 25, 0.02 * 200);
    // Offset reports what it appended.
    EXPECT_TRUE(region.Offset(&out, -5, true));
    EXPECT_EQ(out.GetCount(), 1);
}

// These tolerances are global to the kernel, so a value left behind by one offset would affect
// later geometry. The odd values make a reset to defaults visible, and the comparison is exact
// because they must be put back unchanged.
TEST_F(OffsetTest, KernelTolerancesAreThoseOfBeforeAfterEveryOffset)
{
    gk_set_tolerance_factor(1234);
    gk_set_zero_tolerance(3e-6);
    std::mt19937 random(3);
    const std::vector<GkPoint> star = geomkit::StarPoints(random, GkPoint{0, 0}, 40, 20, 30);
    CElement polyline, region;
    PolylineOf(polyline, star, true);
    RegionOf(region, {star});
    CDDKCurves out;
    polyline.Offset(&out, 1.5, true);
    EXPECT_EQ(gk_get_tolerance_factor(), 1234);
    EXPECT_EQ(gk_get_zero_tolerance(), 3e-6);
    region.OffsetRegionAppend(&out, -40, 1); // vanishes: every try runs
    EXPECT_EQ(gk_get_tolerance_factor(), 1234);
    EXPECT_EQ(gk_get_zero_tolerance(), 3e-6);
    polyline.OffsetCurveCorners(&out, 2, polyline.GetCurve(1), true);
    EXPECT_EQ(gk_get_tolerance_factor(), 1234);
    EXPECT_EQ(gk_get_zero_tolerance(), 3e-6);
}

TEST_F(OffsetTest, ClosedPolylineLoopOffsetAgreesWithGeosOnDenseShapes)
{
    for (const auto& shape : {geomkit::DenseAirfoil(), geomkit::WavyRing(720)}) {
        CElement outline;
        PolylineOf(outline, shape, true);
        const double bound = 0.02 * Perimeter(shape);
        for (double d : {0.75, -0.75}) {
            CDDKCurves out;
            ASSERT_TRUE(outline.Offset(&out, d, true)) << d;
            ASSERT_EQ(out.GetCount(), 1) << d;
            EXPECT_TRUE(out.GetAt(0)->IsClosed());
            // Counter-clockwise outlines grow by a positive distance.
            EXPECT_NEAR(ListArea(out), GeosBufferArea({shape}, d), bound) << d;
        }
    }
}

TEST_F(OffsetTest, KeepLongestKeepsOnlyTheLongestPiece)
{
    // A hairpin narrower than twice the distance: its inner offset folds
    // back and comes in pieces.
    CElement eight;
    PolylineOf(eight, {{0, 0}, {10, 0}, {10, 0.2}, {0, 0.2}}, false);
    CDDKCurves out;
    ASSERT_TRUE(eight.OffsetKeepLongest(&out, -0.5, true));
    ASSERT_EQ(out.GetCount(), 1);
    // Reference value: the same curve is offset by the kernel directly. The pieces belong to this
    // test, so their lengths are taken before the list is freed together with its curves; without
    // more than one piece there would be no choice to check.
    GkList* pieces = gk_list_new();
    const int32_t n = gk_curve_offset(eight.GetCurve(1), -0.5, pieces);
    double longest = 0;
    for (GkNode* node = pieces->head; node; node = node->next)
        longest = std::max(longest, gk_curve_length(static_cast<GkCurve*>(node->item)));
    gk_list_free_with(pieces, gk_curve_free);
    EXPECT_GT(n, 1);
    EXPECT_NEAR(out.GetAt(0)->GetLength(), longest, 1e-9);
}

TEST_F(OffsetTest, SmallArcEdgeOfALoopBecomesAStraightVertex)
{
    // Radius 5, sweep 0.05: |r s| = 0.25 below 0.5, and |s| below 0.1.
    const GkPoint c{0, 0};
    GkCurve* arc = gk_arc_new(&c, 5, 0, 0.05, 1);
    GkLoopPtr loop(geomkit::LoopOf({arc}));
    CElement target;
    ASSERT_TRUE(CElement::SetFromLoop(loop.get(), target));
    EXPECT_EQ(target.GetSegmentCount(), 1);
    CSegmentList segments;
    target.GetSegments(segments, false);
    EXPECT_FALSE(segments[0]->isArc);

    // Sweep 0.3 stays an arc.
    GkLoopPtr wide(geomkit::LoopOf({gk_arc_new(&c, 5, 0, 0.3, 1)}));
    // A length of 5 * 0.3 = 1.5 and a sweep of 0.3 exceed both limits. Element and segment list
    // are used a second time, and the count of one shows that they are refilled, not added to.
    ASSERT_TRUE(CElement::SetFromLoop(wide.get(), target));
    target.GetSegments(segments, false);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_TRUE(segments[0]->isArc);
    EXPECT_NEAR(target.GetLength(), 1.5, 1e-9);
}

} // namespace

namespace {

// Each loop moves by 1 into the material: the outline shrinks from 20 to 18 a side, while the 4 by
// 4 hole grows by 4 * 4 along its sides and by four quarter circles, pi in all, at its corners.
// Areas are compared without sign, so the direction of the loops does not matter.
TEST_F(OffsetTest, ClosedLoopsMoveIntoTheRegionAndOpenPolylinesAreRefused)
{
    CElement region;
    RegionOf(region, {geomkit::RectPoints(0, 0, 20, 20), geomkit::RectPoints(8, 8, 12, 12, false)});
    CDDKCurves out;
    ASSERT_TRUE(region.OffsetClosedLoops(&out, 1));
    ASSERT_EQ(out.GetCount(), 2);
    EXPECT_NEAR(std::fabs(CurveArea(out.GetAt(0)->GetCurve(1))), 18 * 18, 1e-6);
    EXPECT_NEAR(std::fabs(CurveArea(out.GetAt(1)->GetCurve(1))), 16 + 4 * 4 + std::numbers::pi, 1e-6);
    for (CElement* e : out)
        EXPECT_TRUE(e->IsClosed());

    CElement open;
    PolylineOf(open, {{0, 0}, {10, 0}, {10, 10}}, false);
    EXPECT_FALSE(open.OffsetClosedLoops(&out, 1));
}

} // namespace

namespace {

TEST_F(OffsetTest, ArcIsOffsetAlongItsCircle)
{
    CElement arc;
    arc.SetArc(0, 0, 10, 0, std::numbers::pi / 2, 1);
    arc.SetCurve(arc.DetachCurve(), false, ELEM_ARC);
    CDDKCurves out;
    ASSERT_TRUE(arc.Offset(&out, 1, true));
    ASSERT_EQ(out.GetCount(), 1);
    // Right of a counter-clockwise arc is outside it.
    EXPECT_NEAR(out.GetAt(0)->GetLength(), 11 * std::numbers::pi / 2, 1e-9);
    ASSERT_TRUE(arc.OffsetKeepLongest(&out, -1, true));
    // Inside the arc: radius 10 - 1 = 9.
    EXPECT_NEAR(out.GetAt(0)->GetLength(), 9 * std::numbers::pi / 2, 1e-9);
}

} // namespace
