/*
 * Checks region and curve operations on element lists against GEOS, against the geometry kernel
 * and against shapes small enough to work out by hand. The large test puts the same random stars
 * into a CDDKCurves list and into GEOS polygons, runs each operation on both sides and compares
 * areas, since vertices need not match one for one. The smaller tests cover merging, cutting,
 * joining, offsetting and splitting, and the way from elements to GEOS geometries and back. Owned
 * GEOS and kernel results are held in smart pointers, and every GEOS call goes through the handle
 * from GeosHandle().
 */
#include "GeometryOpsSupport.h"

#include "drawing/geos/GeosConvert.h"
#include "drawing/geos/GeosGeometryArray.h"
#include "drawing/list/CurveChains.h"
#include "geomkit/Geos.h"

#include <cmath>
#include <random>

namespace {

// GEOS reports failure by its return value and hands the area back through the pointer. ASSERT
// cannot be used in a function that returns a value, so a failure is recorded and the caller still
// gets a number.
double GeosArea(const GEOSGeometry* g)
{
    double area = 0;
    EXPECT_TRUE(GEOSArea_r(GeosHandle(), g, &area));
    return area;
}

// Results come back through elements whose vertices closer than the kernel's
// distance tolerance merge: they agree within the flattening tolerance
// along their boundary.
double FlatteningBound(const GEOSGeometry* g)
{
    // Moving a boundary by at most the tolerance changes the area by about tolerance times length:
    // with a tolerance of 0.01, a boundary of 40 allows 0.4.
    double length = 0;
    EXPECT_TRUE(GEOSLength_r(GeosHandle(), g, &length));
    return ProgramContext().GeometricTolerance * length;
}

// Builds a polygon without holes. GEOS rings must end on their first point, so that point is
// appended again, and points must therefore not be empty. The polygon takes over the ring, and the
// caller owns the polygon.
GEOSGeometry* GeosPolygon(const std::vector<GkPoint>& points)
{
    std::vector<double> xy;
    for (const GkPoint& p : points) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    xy.push_back(points[0].x);
    xy.push_back(points[0].y);
    return GEOSGeom_createPolygon_r(GeosHandle(), geomkit::Ring(GeosHandle(), xy), nullptr, 0);
}

// gtest builds a new fixture for each test, so nothing carries over from one test to the next.
class PolygonOpsTest : public ::testing::Test
{
protected:
    // Overlapping stars along a wavy row, fixed seed.
    std::vector<std::vector<GkPoint>> Stars(int n, unsigned seed)
    {
        // One generator serves the whole row, so the stars differ from each other while the same
        // seed gives the same row again.
        std::mt19937 random(seed);
        std::vector<std::vector<GkPoint>> out;
        for (int i = 0; i < n; ++i)
            out.push_back(geomkit::StarPoints(random, GkPoint{i * 14.0, 6.0 * std::sin(i)}, 24, 6, 11));
        return out;
    }

    // No test uses these two members by name. They act through their construction before the test
    // body and their destruction after it.
    ProgramTolerances tolerances;
    TestRegionKind regions;
};

TEST_F(PolygonOpsTest, UnionIntersectionDifferenceAndBufferAgreeWithGeos)
{
    const auto stars = Stars(12, 7);
    CDDKCurves source;
    std::vector<GEOSGeometry*> polygons;
    for (const auto& star : stars) {
        RegionOf(*source.AddNew(), {star});
        polygons.push_back(GeosPolygon(star));
    }
    // The collection takes over the polygons but not the array that lists them, so the raw
    // pointers must not be freed here.
    GeosGeometryPtr collection(GEOSGeom_createCollection_r(GeosHandle(), GEOS_MULTIPOLYGON, polygons.data(),
                                                           unsigned(polygons.size())));
    ASSERT_TRUE(collection);
    GeosGeometryPtr expected(GEOSUnaryUnion_r(GeosHandle(), collection.get()));
    ASSERT_TRUE(expected);

    CDDKCurves merged;
    merged.UnionOfRegions(&source, false);
    // Pieces that stay apart must come back as separate elements, one for each polygon in the GEOS
    // result. A single polygon counts as 1.
    EXPECT_EQ(merged.GetCount(), GEOSGetNumGeometries_r(GeosHandle(), expected.get()));
    EXPECT_NEAR(ListArea(merged), GeosArea(expected.get()), 1e-6 * GeosArea(expected.get()));

    // The kernel's own union of the same stars.
    GkRegionListPtr others(gk_list_new());
    // Starts at 1 because star 0 is the first operand of the union call below.
    for (size_t i = 1; i < stars.size(); ++i)
        gk_list_append(others.get(), geomkit::RegionOf({geomkit::Polygon(stars[i])}));
    GkRegionPtr first(geomkit::RegionOf({geomkit::Polygon(stars[0])}));
    GkRegionListPtr kernelUnion(gk_region_union_list(first.get(), others.get(), nullptr));
    ASSERT_TRUE(kernelUnion);
    double kernelArea = 0;
    for (GkRegion* r : geomkit::Regions(kernelUnion.get()))
        kernelArea += geomkit::RegionArea(r);
    EXPECT_NEAR(kernelArea, GeosArea(expected.get()), 1e-6 * GeosArea(expected.get()));

    // Each star is paired with its right neighbour, 11 pairs for 12 stars.
    for (int i = 0; i + 1 < source.GetCount(); ++i) {
        CElement* a = source.GetAt(i);
        CElement* b = source.GetAt(i + 1);
        // The GEOS operands are made from the elements, not from the star points, so both sides
        // start from the same stored shapes.
        GeosGeometryPtr ga(a->ToGeosGeometry(false)), gb(b->ToGeosGeometry(false));
        GeosGeometryPtr meet(GEOSIntersection_r(GeosHandle(), ga.get(), gb.get()));
        GeosGeometryPtr rest(GEOSDifference_r(GeosHandle(), ga.get(), gb.get()));
        // The distance and the 8 segments per quarter circle must equal those given to BufferOf
        // below, or the rounded corners would differ in area.
        GeosGeometryPtr grown(GEOSBuffer_r(GeosHandle(), ga.get(), 1.5, 8));
        CDDKCurves out;
        // GEOSisEmpty_r gives 0 for a geometry with content, 1 for an empty one and 2 on an error,
        // hence the comparison with 0.
        if (GEOSisEmpty_r(GeosHandle(), meet.get()) == 0) {
            ASSERT_TRUE(out.IntersectionOf(a, b)) << i;
            EXPECT_NEAR(ListArea(out), GeosArea(meet.get()), FlatteningBound(meet.get())) << i;
        } else {
            // An empty intersection is reported as false.
            EXPECT_FALSE(out.IntersectionOf(a, b)) << i;
        }
        out.RemoveAll();
        ASSERT_TRUE(out.DifferenceOf(a, b)) << i;
        EXPECT_NEAR(ListArea(out), GeosArea(rest.get()), FlatteningBound(rest.get())) << i;
        // The list is not emptied before this call, so the area check also requires that BufferOf
        // replaces the difference left in it.
        ASSERT_TRUE(out.BufferOf(a, 1.5, 8)) << i;
        EXPECT_NEAR(ListArea(out), GeosArea(grown.get()), FlatteningBound(grown.get())) << i;

        // The kernel's difference of the same two regions.
        CDDKCurves listA, listB, kernelRest;
        // The subtraction works on copies, as b is still needed as the first operand of the next
        // pair.
        listA.AddCopy(*a, -999);
        listB.AddCopy(*b, -999);
        ASSERT_TRUE(kernelRest.SubtractRegions(&listA, &listB));
        // The bound is taken from the area of a, because the remainder itself may be small and
        // would make a relative bound too tight.
        EXPECT_NEAR(ListArea(kernelRest), GeosArea(rest.get()), 1e-6 * GeosArea(ga.get())) << i;
    }
}

// The first two squares lie 10 apart and the bridge comes last, so a merge that only looked at
// neighbours in list order could miss the link.
TEST_F(PolygonOpsTest, ChainOverlappingOnlyThroughTheMiddleMergesIntoOne)
{
    CDDKCurves source;
    RegionOf(*source.AddNew(), {geomkit::RectPoints(0, 0, 10, 10)});
    RegionOf(*source.AddNew(), {geomkit::RectPoints(20, 0, 30, 10)});
    RegionOf(*source.AddNew(), {geomkit::RectPoints(8, 2, 22, 8)});
    CDDKCurves merged;
    merged.UnionOfRegions(&source, false);
    ASSERT_EQ(merged.GetCount(), 1);
    // The bridge is 14 by 6 and overlaps each square by 2 by 6, so the area is 200 + 84 - 24 =
    // 260.
    EXPECT_NEAR(ListArea(merged), 100 + 100 + 14 * 6 - 2 * 12, 1e-9);
}

TEST_F(PolygonOpsTest, SubtractFromAllKeepsTheListWhenACutterCoversAnElement)
{
    CDDKCurves list;
    RegionOf(*list.AddNew(), {geomkit::RectPoints(0, 0, 10, 10)});
    RegionOf(*list.AddNew(), {geomkit::RectPoints(50, 0, 52, 2)});
    const int32_t firstId = list.GetAt(0)->GetId();
    CElement cutter;
    RegionOf(cutter, {geomkit::RectPoints(40, -5, 60, 5)});
    // The cutter covers the second square entirely and misses the first. The covered element stays
    // in the list, and the untouched one keeps its id.
    EXPECT_TRUE(list.SubtractFromAll(&cutter));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)->GetId(), firstId);

    CElement corner;
    RegionOf(corner, {geomkit::RectPoints(5, 5, 15, 15)});
    list.RemoveLast();
    EXPECT_TRUE(list.SubtractFromAll(&corner));
    ASSERT_EQ(list.GetCount(), 1);
    // An element that is really cut comes back under a new id. The corner takes 5 by 5 from 100,
    // which leaves 75.
    EXPECT_NE(list.GetAt(0)->GetId(), firstId);
    EXPECT_NEAR(ListArea(list), 75, 1e-9);
}

TEST_F(PolygonOpsTest, JoinConsecutiveEnds)
{
    CDDKCurves touching;
    CElement* a = touching.AddNew();
    a->MakeSegment({0, 0}, {10, 0}, ELEM_LINE);
    CElement* b = touching.AddNew();
    b->MakeSegment({10.01, 0}, {10, 10}, ELEM_LINE);
    ASSERT_TRUE(touching.JoinConsecutiveEnds());
    CPointListPoint p;
    // End 0 is the start of a curve and end 1 its finish. The gap of 0.01 counts as joined
    // already, so the start must stay exactly as it was set.
    b->GetEndPointXY(0, &p);
    EXPECT_EQ(p.x, 10.01);

    // Parallel lines that never cross: both ends go to the middle of the gap.
    CDDKCurves parallel;
    a = parallel.AddNew();
    a->MakeSegment({0, 0}, {10, 0}, ELEM_LINE);
    b = parallel.AddNew();
    b->MakeSegment({12, 0}, {20, 0}, ELEM_LINE);
    ASSERT_TRUE(parallel.JoinConsecutiveEnds());
    a->GetEndPointXY(1, &p);
    EXPECT_NEAR(p.x, 11, 1e-9);
    b->GetEndPointXY(0, &p);
    EXPECT_NEAR(p.x, 11, 1e-9);

    // Crossing lines meet at their crossing.
    CDDKCurves crossing;
    a = crossing.AddNew();
    a->MakeSegment({0, 0}, {8, 0}, ELEM_LINE);
    b = crossing.AddNew();
    b->MakeSegment({10, -5}, {10, 5}, ELEM_LINE);
    // The first line grows from x = 8 to 10, and the second loses its lower half, starting at y =
    // 0 instead of -5.
    ASSERT_TRUE(crossing.JoinConsecutiveEnds());
    a->GetEndPointXY(1, &p);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    b->GetEndPointXY(0, &p);
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
}

TEST_F(PolygonOpsTest, OffsetChainCarriesPendingPointsAndShortElementsCollapse)
{
    CDDKCurves chain;
    chain.AddNew()->SetPoint(0, 0, 0, 0, 5.0, "", 0);
    chain.AddNew()->MakeSegment({0, 0}, {10, 0}, ELEM_LINE);
    chain.AddNew()->SetPoint(10, 0, 0, 0, 5.0, "", 0);
    CDDKCurves target;
    // Starts at -1 so that the expected 1 must have been written by the call.
    int pending = -1;
    ASSERT_TRUE(chain.OffsetChainInto(&target, 1.0, &pending));
    // The trailing point has no curve after it. It is reported as pending and left out of target,
    // which holds the leading point and the offset line.
    EXPECT_EQ(pending, 1);
    ASSERT_EQ(target.GetCount(), 2);
    EXPECT_EQ(target.GetAt(0)->GetKind(), ELEM_POINT);
    CPointListPoint start;
    target.GetAt(1)->GetEndPointXY(0, &start);
    // Only the distance is checked, so the line may be offset to either side.
    EXPECT_NEAR(std::fabs(start.y), 1.0, 1e-9);

    CDDKCurves shorts;
    shorts.AddNew()->MakeSegment({0, 0}, {0.01, 0}, ELEM_LINE);
    shorts.AddNew()->MakeSegment({0, 0}, {1, 0}, ELEM_LINE);
    ASSERT_TRUE(shorts.CollapseShortElements());
    EXPECT_EQ(shorts.GetAt(0)->GetKind(), ELEM_POINT);
    EXPECT_EQ(shorts.GetAt(1)->GetKind(), ELEM_LINE);
}

TEST_F(PolygonOpsTest, SubPolylinesSplitTheLength)
{
    // Straight, then a half circle of radius 5, then straight.
    CElement e;
    e.MakePolyline(0, 0);
    e.AddVertex(10, 0);
    e.AppendArc3(10, 0, 15, 5, 10, 10);
    e.AddVertex(0, 10);
    GkCurve* curve = e.GetCurve(1);
    const double total = gk_curve_length(curve);
    // The whole part of t counts the segments and the second field names one, so t runs from 0 to
    // 3 here. {1.0, 0} is the joint at (10, 0), given as the end of segment 0. Head and tail must
    // add up to 10 + 5π + 10, about 35.708.
    for (GkCurveParam at :
         {GkCurveParam{0.5, 0}, GkCurveParam{1.25, 1}, GkCurveParam{1.0, 0}, GkCurveParam{2.9, 2}}) {
        GkCurvePtr head(SubPolylineTo(curve, at));
        GkCurvePtr tail(SubPolylineFrom(curve, at));
        ASSERT_TRUE(head && tail) << at.t;
        EXPECT_NEAR(gk_curve_length(head.get()) + gk_curve_length(tail.get()), total, 1e-9) << at.t;
    }
    // a to b spans all three segments, while c to d starts and ends inside the arc.
    const GkCurveParam a{0.5, 0}, b{2.5, 2}, c{1.25, 1}, d{1.75, 1};
    GkCurvePtr middle(SubPolylineBetween(curve, a, b));
    ASSERT_TRUE(middle);
    EXPECT_NEAR(gk_curve_length(middle.get()), gk_curve_length_between(curve, &a, &b), 1e-9);
    GkCurvePtr inArc(SubPolylineBetween(curve, c, d));
    ASSERT_TRUE(inArc);
    EXPECT_NEAR(gk_curve_length(inArc.get()), gk_curve_length_between(curve, &c, &d), 1e-9);
    // A range without length gives no curve at all.
    EXPECT_EQ(SubPolylineBetween(curve, GkCurveParam{1.5, 1}, GkCurveParam{1.5, 1}), nullptr);
}

} // namespace

namespace {

TEST_F(PolygonOpsTest, CollectAndAddBackGeometriesOfEveryPartCount)
{
    CDDKCurves list;
    RegionOf(*list.AddNew(), {geomkit::RectPoints(0, 0, 10, 10)});
    CElement* line = list.AddNew();
    line->MakeSegment({0, 0}, {5, 5}, ELEM_LINE);
    // Only this element is selected, so the second collection below can find just one.
    line->SetSelected(true, 0);
    list.AddNew(); // empty: passed over
    CGeosGeometryArray all, selectedLines;
    list.CollectGeos(all, false, 0);
    EXPECT_EQ(all.GetCount(), 2);
    // The mask narrows the collection to one kind, while the 0 used above lets every kind through.
    list.CollectGeos(selectedLines, true, KindMaskBits(ELEM_LINE));
    EXPECT_EQ(selectedLines.GetCount(), 1);

    // A multi-part geometry comes back as one element per part.
    GEOSWKTReader* reader = GEOSWKTReader_create_r(GeosHandle());
    // The geometry is handed straight to the array and does not depend on the reader, which can be
    // destroyed right after.
    all.AddGeometry(GEOSWKTReader_read_r(
        GeosHandle(), reader,
        "GEOMETRYCOLLECTION (POINT (1 1), LINESTRING (0 0, 3 0), POLYGON ((0 0, 4 0, 4 4, 0 0)))"));
    GEOSWKTReader_destroy_r(GeosHandle(), reader);
    CDDKCurves back;
    back.AddGeosArray(all);
    // Two collected elements and three parts make 5, in the order they were added. The line
    // returns as a polyline, because a GEOS line string does not tell the two kinds apart.
    ASSERT_EQ(back.GetCount(), 5);
    EXPECT_EQ(back.GetAt(0)->GetKind(), ELEM_REGION);
    EXPECT_EQ(back.GetAt(1)->GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(back.GetAt(2)->GetKind(), ELEM_POINT);
    EXPECT_EQ(back.GetAt(4)->GetKind(), ELEM_REGION);
}

} // namespace
