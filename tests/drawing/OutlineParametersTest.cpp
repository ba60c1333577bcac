/*
 * Checks the points an element keeps on its outline, each stored as a segment index, a curve
 * parameter and a resolved position. Points are placed near a cursor or at junctions, then carried
 * over to a similar outline, and each result is read back through DrawingParameters(). Small
 * squares with known coordinates give exact expectations, while a dense airfoil is compared with
 * distances measured by GEOS. The whole part of a parameter counts segments, so 1.5 is the middle
 * of the second one.
 */
#include "EntityOpsTestSupport.h"

#include "core/ProgramContext.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/geos/GeosContext.h"
#include "geomkit/Builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace {

// The third value of each vertex is the bulge, zero for a straight side. The start is repeated at
// the end, giving four segments and parameters from 0 to 4.
void Square(CElement& e, double s)
{
    SetPolyline(e, {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, 0}});
}

TEST(OutlineParameters, PlacingNearPointsAndAtCorners)
{
    CElement square;
    Square(square, 10);
    // One unit from the bottom side is beyond the tolerance of 0.5, so the call fails and adds
    // nothing. At 0.2 the point drops to (5, 0), halfway along the first side, hence parameter
    // 0.5.
    EXPECT_FALSE(square.AddParameterNear(5, 1, 0.5, true));
    EXPECT_TRUE(square.DrawingParameters().empty());
    ASSERT_TRUE(square.AddParameterNear(5, 0.2, 0.5, true));
    ASSERT_EQ(square.DrawingParameters().size(), 1u);
    EXPECT_NEAR(square.DrawingParameters()[0]->point.x, 5, 1e-9);
    EXPECT_NEAR(square.DrawingParameters()[0]->point.y, 0, 1e-9);
    EXPECT_NEAR(square.DrawingParameters()[0]->parameter, 0.5, 1e-9);
    // The point placed by hand at 0.5 does not survive this call: the three left are the corners
    // after the start.
    square.AddParametersAtVertices(3, 0.1);
    EXPECT_EQ(square.DrawingParameters().size(), 3u); // the start vertex gets none
    int sharp, lineArc, segments;
    EXPECT_EQ(square.CountCorners(&sharp, &lineArc, &segments, 0.1), 4);
    EXPECT_EQ(sharp, 3);
    EXPECT_EQ(lineArc, 0);
    CElement rounded;
    // A bulge is the tangent of a quarter of the arc's angle, so this is a 90 degree arc. From (9,
    // 0) to (10, 1) it has radius 1 and touches both lines tangentially, which makes two line/arc
    // joints and no sharp corner.
    const double b = std::tan(std::numbers::pi / 8);
    SetPolyline(rounded, {{0, 0, 0}, {9, 0, b}, {10, 1, 0}, {10, 10, 0}});
    rounded.CountCorners(&sharp, &lineArc, &segments, 0.1);
    EXPECT_EQ(sharp, 0);
    EXPECT_EQ(lineArc, 2);

    CElement region;
    MakeSquareRegion(region, 10, 4, 6);
    // The cursor is 0.1 from the hole's left side at x = 4, so the point is stored on the hole's
    // element and not on the region.
    ASSERT_TRUE(region.AddParameterNear(4.1, 5, 0.5, false));
    EXPECT_TRUE(region.DrawingParameters().empty());
    auto* holes = dynamic_cast<HolesPayload*>(region.GetPayload());
    EXPECT_EQ(holes->holes[0]->DrawingParameters().size(), 1u);
    region.ClearParameters();
    EXPECT_TRUE(holes->holes[0]->DrawingParameters().empty());
}

TEST(OutlineParameters, TransferKeepsCornersStartsAndEnds)
{
    CElement source, target;
    Square(source, 10);
    // The target's corner at (10, 0) is a fillet of radius 0.05.
    const double b = std::tan(std::numbers::pi / 8);
    SetPolyline(target, {{0, 0, 0}, {9.95, 0, b}, {10, 0.05, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    for (double t : {0.0, 1.0, 4.0}) {
        CDrawingParameter* p = source.EditDrawingParameters().AddNew();
        // The end parameter 4.0 belongs to the last segment, whose index is 3, so the index is
        // clamped there.
        p->index = std::min(int(t), 3);
        p->parameter = t;
        p->ResolveOn(source);
    }
    // The fillet gives the target five segments. The source's corner at 1 goes to the middle of
    // the arc, 1.5 on segment 1, and the source's end at 4 becomes the target's end at 5 on
    // segment 4.
    ASSERT_TRUE(source.TransferParameters(&target, 0.1));
    ASSERT_EQ(target.DrawingParameters().size(), 3u);
    EXPECT_EQ(target.DrawingParameters()[0]->parameter, 0.0);
    EXPECT_EQ(target.DrawingParameters()[1]->index, 1);
    EXPECT_EQ(target.DrawingParameters()[1]->parameter, 1.5);
    EXPECT_NEAR(std::hypot(target.DrawingParameters()[1]->point.x - 9.95,
                           target.DrawingParameters()[1]->point.y - 0.05),
                0.05, 1e-9);
    EXPECT_EQ(target.DrawingParameters()[2]->parameter, 5.0);
    EXPECT_EQ(target.DrawingParameters()[2]->index, 4);

    CElement one, two;
    MakeSquareRegion(one, 10, 4, 6);
    MakeSquareRegion(two, 10, 4, 6);
    auto* holes = dynamic_cast<HolesPayload*>(two.GetPayload());
    // Without its hole the second region no longer matches the first. The transfer reports
    // failure, yet the point on the outer outline still arrives.
    holes->holes.clear();
    one.AddParameterNear(5, 0, 0.1, false);
    EXPECT_FALSE(one.TransferParameters(&two, 0.1));
    EXPECT_EQ(two.DrawingParameters().size(), 1u);
}

// Points placed near a dense outline land on it, as near as GEOS finds it;
// points placed at its junctions sit on the vertices, in curve order.
TEST(OutlineParameters, DenseOutlinesAgainstGeos)
{
    const std::vector<GkPoint> airfoil = geomkit::DenseAirfoil();
    CElement outline;
    SetPolyline(outline, Straight(airfoil, false));
    GEOSContextHandle_t geos = GeosHandle();
    GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(geos, unsigned(airfoil.size()), 2);
    for (size_t i = 0; i < airfoil.size(); ++i)
        GEOSCoordSeq_setXY_r(geos, sequence, unsigned(i), airfoil[i].x, airfoil[i].y);
    // The line string takes ownership of the sequence, so the sequence must not be destroyed
    // separately.
    GeosGeometryPtr line(GEOSGeom_createLineString_r(geos, sequence));
    const auto geosDistance = [&](double x, double y) {
        GeosGeometryPtr point(GEOSGeom_createPointFromXY_r(geos, x, y));
        // The value stays at -1 if GEOS fails, which cannot match the measured distance below.
        double d = -1;
        GEOSDistance_r(geos, point.get(), line.get(), &d);
        return d;
    };
    std::mt19937 random(51);
    std::uniform_real_distribution<double> offset(-0.3, 0.3);
    const double tolerance = 1.0;
    for (int k = 0; k < 300; ++k) {
        // About the inner vertices: beyond an open end the kernel's hit
        // test finds no foot on the end segment.
        const GkPoint& v = airfoil[1 + size_t(k * 7) % (airfoil.size() - 2)];
        // The cursor is at most 0.3 * sqrt(2), about 0.42, from a vertex, well inside the
        // tolerance of 1, so each placement has to succeed.
        const double x = v.x + offset(random), y = v.y + offset(random);
        outline.EditDrawingParameters().clear();
        ASSERT_TRUE(outline.AddParameterNear(x, y, tolerance, true)) << k;
        const CDrawingParameter& p = *outline.DrawingParameters()[0];
        EXPECT_NEAR(std::hypot(p.point.x - x, p.point.y - y), geosDistance(x, y), 0.01) << k;
        EXPECT_LT(geosDistance(p.point.x, p.point.y), 0.01) << k;
        CPointListPoint at;
        // The stored parameter and index must lead back to the stored position.
        ASSERT_TRUE(outline.CurvePointAt(&at, p.parameter, p.index));
        EXPECT_LT(std::hypot(at.x - p.point.x, at.y - p.point.y), 0.01) << k;
    }

    // Every junction of a wavy outline of alternating arcs.
    std::mt19937 waves(7);
    const std::vector<GkVertex> vertices = geomkit::WavyOutline(waves, {0, 0}, 1200, 0.05);
    CElement wavy;
    SetPolyline(wavy, vertices);
    int sharp, lineArc, segments;
    wavy.CountCorners(&sharp, &lineArc, &segments, 0.0);
    ASSERT_EQ(segments, int(vertices.size()) - 1);
    wavy.AddParametersAtVertices(3, 0.0);
    // The two open ends get no point, so entry i lies on vertex i + 1 and has parameter i + 1.
    ASSERT_EQ(wavy.DrawingParameters().size(), vertices.size() - 2);
    double last = 0.0;
    for (size_t i = 0; i < wavy.DrawingParameters().size(); ++i) {
        const CDrawingParameter& p = *wavy.DrawingParameters()[i];
        EXPECT_LT(std::hypot(p.point.x - vertices[i + 1].x, p.point.y - vertices[i + 1].y), 0.01) << i;
        EXPECT_NEAR(p.parameter, double(i + 1), 1e-6) << i;
        EXPECT_GE(p.parameter, last);
        last = p.parameter;
    }
    // Sharp junctions are the ones chosen with that class, line/arc the others.
    wavy.CountCorners(&sharp, &lineArc, &segments, 0.3);
    wavy.AddParametersAtVertices(1, 0.3);
    EXPECT_EQ(int(wavy.DrawingParameters().size()), sharp);
    EXPECT_EQ(lineArc, 0) << "every segment is an arc";
}

} // namespace
