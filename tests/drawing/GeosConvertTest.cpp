/*
 * Checks the conversion between drawing elements and GEOS geometries in both directions, and who
 * frees the results. One way, a test fills a CElement, calls ToGeosGeometry and inspects the
 * answer with the GEOS C calls; the other way, Wkt parses a text and ElementFromGeos, SetFromGeos
 * or AddGeosGeometry turns it into elements. GEOS objects are held by GeosGeometryPtr and given up
 * with release() exactly where another owner takes over. Refusals show as a null geometry, false
 * or -1, and they matter as much here as the successes.
 */
#include "GeometryOpsSupport.h"

#include "drawing/geos/GeosConvert.h"
#include "drawing/geos/GeosGeometryArray.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The coordinate sequence still belongs to g, so it is read and copied but not destroyed. GEOS
// gives such a sequence for points, line strings and rings only; for a polygon, pass one of its
// rings.
std::vector<GkPoint> Coords(const GEOSGeometry* g)
{
    GEOSContextHandle_t geos = GeosHandle();
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos, g);
    unsigned n = 0;
    GEOSCoordSeq_getSize_r(geos, seq, &n);
    std::vector<GkPoint> out(n);
    for (unsigned i = 0; i < n; ++i) {
        GEOSCoordSeq_getX_r(geos, seq, i, &out[i].x);
        GEOSCoordSeq_getY_r(geos, seq, i, &out[i].y);
    }
    return out;
}

// The parsed geometry does not depend on the reader, so the reader can go before the result is
// used. A text that fails to parse gives an empty pointer.
GeosGeometryPtr Wkt(const char* text)
{
    GEOSWKTReader* reader = GEOSWKTReader_create_r(GeosHandle());
    GeosGeometryPtr g(GEOSWKTReader_read_r(GeosHandle(), reader, text));
    GEOSWKTReader_destroy_r(GeosHandle(), reader);
    return g;
}

// Tests never name these two members: they act through construction and destruction alone. gtest
// makes a new fixture object for each test, so they are set up anew every time.
class GeosConvertTest : public ::testing::Test
{
protected:
    ProgramTolerances tolerances;
    TestRegionKind regions;
};

TEST_F(GeosConvertTest, ClosedPolylineIsRingWithExactClosureOpenCrossingOneIsLineString)
{
    CElement closed;
    // The last point lies about 0.0064 from the first, which still counts as closed. GEOS accepts
    // a ring only when both ends are equal to the last bit, so the end has to be replaced by the
    // start, not joined to it: the ring has 5 points, not 6.
    PolylineOf(closed, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.005, 0.004}}, false);
    ASSERT_TRUE(closed.IsClosed());
    GeosGeometryPtr ring(closed.ToGeosGeometry(false));
    ASSERT_TRUE(ring);
    EXPECT_EQ(GEOSGeomTypeId_r(GeosHandle(), ring.get()), GEOS_LINEARRING);
    std::vector<GkPoint> c = Coords(ring.get());
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c.back().x, c.front().x);
    EXPECT_EQ(c.back().y, c.front().y);

    CElement bowtie;
    // The first and last segments cross at (5, 5) and the ends are 10 apart, so no ring may be
    // made; all 4 vertices stay in the line string.
    PolylineOf(bowtie, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, false);
    GeosGeometryPtr line(bowtie.ToGeosGeometry(false));
    ASSERT_TRUE(line);
    EXPECT_EQ(GEOSGeomTypeId_r(GeosHandle(), line.get()), GEOS_LINESTRING);
    EXPECT_EQ(Coords(line.get()).size(), 4u);
}

TEST_F(GeosConvertTest, CircleBecomesRingOfChordsWithinTolerance)
{
    CElement circle;
    circle.SetCircle(5, -3, 40);
    GeosGeometryPtr ring(circle.ToGeosGeometry(false));
    ASSERT_TRUE(ring);
    std::vector<GkPoint> c = Coords(ring.get());
    ASSERT_GT(c.size(), 20u);
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        // Each vertex lies on the circle itself, so the chords run inside it. The largest gap is
        // at the middle of a chord, which is why the distance is measured there.
        EXPECT_NEAR(std::hypot(c[i].x - 5, c[i].y + 3), 40, 1e-9);
        const GkPoint m{(c[i].x + c[i + 1].x) / 2, (c[i].y + c[i + 1].y) / 2};
        EXPECT_LE(40 - std::hypot(m.x - 5, m.y + 3), 0.02 + 1e-12);
    }
    double area = 0;
    // The polygon takes ownership of the shell, hence release(); destroying the polygon frees the
    // ring too.
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(GeosHandle(), ring.release(), nullptr, 0);
    ASSERT_TRUE(polygon);
    GEOSArea_r(GeosHandle(), polygon, &area);
    GEOSGeom_destroy_r(GeosHandle(), polygon);
    // Chords that stay within 0.02 of the circle lose less than a band of that width along the
    // circumference: 2 * pi * 40 * 0.02, about 10.05.
    EXPECT_NEAR(area, std::numbers::pi * 1600, 2 * std::numbers::pi * 40 * 0.02);
}

TEST_F(GeosConvertTest, RegionKeepsValidHolesOnlyAndNonGeometricKindsGiveNull)
{
    CElement region;
    RegionOf(region, {{{0, 0}, {100, 0}, {100, 100}, {0, 100}},
                      {{10, 10}, {10, 20}, {20, 20}, {20, 10}},
                      {{50, 50}, {60, 60}, {60, 50}, {50, 60}}}); // a bow-tie: no ring
    GeosGeometryPtr polygon(region.ToGeosGeometry(false));
    ASSERT_TRUE(polygon);
    EXPECT_EQ(GEOSGeomTypeId_r(GeosHandle(), polygon.get()), GEOS_POLYGON);
    EXPECT_EQ(GEOSGetNumInteriorRings_r(GeosHandle(), polygon.get()), 1);

    CElement text;
    const GkPoint a{0, 0}, b{1, 0};
    text.SetCurve(gk_line_new(&a, &b), false, ELEM_TEXT);
    EXPECT_EQ(text.ToGeosGeometry(false), nullptr);
    EXPECT_EQ(text.GetGeosKind(true), -1);
    EXPECT_EQ(region.GetGeosKind(true), 1003);
}

TEST_F(GeosConvertTest, GeosToElementsByType)
{
    GeosGeometryPtr point = Wkt("POINT (3 4)");
    std::unique_ptr<CElement> p(ElementFromGeos(point.get()));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetKind(), ELEM_POINT);
    EXPECT_EQ(p->GetId(), -1);

    GeosGeometryPtr holed = Wkt("POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0), (2 2, 2 4, 4 4, 4 2, 2 2))");
    std::unique_ptr<CElement> r(ElementFromGeos(holed.get()));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GetKind(), ELEM_REGION);
    ASSERT_EQ(CurvesOf(*r).size(), 2u);
    // Outer area 100 less hole area 4 gives 96. The absolute values make the check independent of
    // the direction in which each loop runs.
    EXPECT_NEAR(std::fabs(CurveArea(CurvesOf(*r)[0])) - std::fabs(CurveArea(CurvesOf(*r)[1])), 96, 1e-9);

    GeosGeometryPtr multi = Wkt("MULTIPOLYGON (((0 0, 1 0, 1 1, 0 0)), ((5 5, 6 5, 6 6, 5 5)))");
    CElement target;
    // Two separate polygons do not fit into one element, so the call refuses instead of taking the
    // first.
    EXPECT_FALSE(target.SetFromGeos(multi.get()));
    EXPECT_EQ(ElementFromGeos(Wkt("LINESTRING EMPTY").get()), nullptr);
}

TEST_F(GeosConvertTest, DenseAirfoilRoundTripsVertexForVertex)
{
    // Equal segment count and equal length together show that the closely spaced vertices were
    // neither merged nor thinned out on the way.
    std::vector<GkPoint> airfoil = geomkit::DenseAirfoil();
    CElement outline;
    PolylineOf(outline, airfoil, true);
    GeosGeometryPtr ring(outline.ToGeosGeometry(false));
    ASSERT_TRUE(ring);
    std::unique_ptr<CElement> back(ElementFromGeos(ring.get()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetSegmentCount(), outline.GetSegmentCount());
    EXPECT_NEAR(back->GetLength(), outline.GetLength(), 1e-9);
}

TEST_F(GeosConvertTest, GeometryArrayKeepsNoEmptyGeometryAndOwnsWhatItHolds)
{
    CGeosGeometryArray array;
    EXPECT_EQ(array.AddFromElement(nullptr), -1);
    CElement empty;
    EXPECT_EQ(array.AddFromElement(&empty), -1);
    // release() gives the geometry away before the call, so the array is responsible for it even
    // when it answers -1.
    EXPECT_EQ(array.AddGeometry(Wkt("POLYGON EMPTY").release()), -1);
    CElement line;
    line.SetLine(0, 0, 5, 5);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    EXPECT_EQ(array.AddFromElement(&line), 0);
    // The same element may be added again: each call makes a geometry of its own and returns the
    // next index.
    EXPECT_EQ(array.AddFromElement(&line), 1);
    // Release passes ownership to the caller and leaves a null in the slot; the geometry at index
    // 1 does not move down to 0.
    GeosGeometryPtr taken(array.Release(0));
    EXPECT_TRUE(taken);
    EXPECT_EQ(array[0], nullptr);
    // The rest goes with the array (the sanitizer build sees a leak otherwise).
}

} // namespace

namespace {

TEST_F(GeosConvertTest, ClosedElementsBecomeRegionsOfTheirOutline)
{
    CElement circle;
    circle.SetCircle(0, 0, 10);
    CElement region;
    ASSERT_TRUE(region.MakeRegionFrom(circle));
    EXPECT_EQ(region.GetKind(), ELEM_REGION);
    ASSERT_EQ(CurvesOf(region).size(), 1u);
    // Agreement to 1e-9 needs the boundary to remain a true arc; an outline of chords would miss
    // the area by far more.
    EXPECT_NEAR(std::fabs(CurveArea(CurvesOf(region)[0])), std::numbers::pi * 100, 1e-9);

    CElement again;
    ASSERT_TRUE(again.MakeRegionFrom(region));
    EXPECT_NEAR(std::fabs(CurveArea(CurvesOf(again)[0])), std::numbers::pi * 100, 1e-9);
}

TEST(GeosConvertNoRegionKind, PolygonsNeedTheRegionKind)
{
    // Without a region payload a polygon cannot become an element: refused, not emptied silently.
    MakeElementPayload(ELEM_REGION); // the program's makers are in place first
    const ElementPayloadMaker program = RegisterElementPayloadMaker(ELEM_REGION, nullptr);
    // Puts the maker back when the test ends, even through a failed ASSERT. The registration is
    // shared by the program, so later tests would otherwise find no region payload.
    struct Restore {
        ElementPayloadMaker maker;
        ~Restore() { RegisterElementPayloadMaker(ELEM_REGION, maker); }
    } restore{program};
    GEOSWKTReader* reader = GEOSWKTReader_create_r(GeosHandle());
    GeosGeometryPtr polygon(GEOSWKTReader_read_r(GeosHandle(), reader, "POLYGON ((0 0, 1 0, 1 1, 0 0))"));
    GEOSWKTReader_destroy_r(GeosHandle(), reader);
    CDDKCurves list;
    EXPECT_FALSE(list.AddGeosGeometry(polygon.get()));
    EXPECT_EQ(list.GetCount(), 0);
}

} // namespace

namespace {

TEST_F(GeosConvertTest, DegenerateRingsGiveNoPolygonAndNoLeak)
{
    // A closed outline of two coinciding segments: not a ring GEOS keeps as
    // a polygon shell; whatever GEOS makes of it, the sanitizer build checks
    // that nothing leaks or is freed twice.
    CElement there;
    PolylineOf(there, {{0, 0}, {10, 0}}, true);
    GeosGeometryPtr line(there.ToGeosGeometry(false));
    CElement region;
    RegionOf(region, {{{0, 0}, {10, 0}}});
    EXPECT_EQ(region.ToGeosGeometry(false), nullptr);
    CDDKCurves list;
    list.BufferOf(&there, 1.0, 8);
    CElement single;
    single.MakePolyline(3, 3);
    EXPECT_EQ(single.ToGeosGeometry(false), nullptr);
}

} // namespace
