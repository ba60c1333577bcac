/*
 * Checks which points pick an element, and which segment and position the pick reports. Curves,
 * closed ones included, are hit only near their outline, points within their drawn size, and
 * regions over their area except in holes. A table drives the curve cases; the other tests build
 * single elements and try chosen coordinates on them.
 */
#include "OpsTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// One row of the table below: make shapes an empty element, probe is passed on to HitTest, and hit
// is the result expected from it.
struct HitCase {
    std::string name;
    std::function<void(CElement&)> make;
    double x, y, tolerance;
    bool probe;
    bool hit;
};

} // namespace

TEST(HitTest, CurveKindsAtTheProgramTolerances)
{
    ProgramContext().GeometricTolerance = 0.02;
    auto line = [](CElement& e) { MakeLine(e, 0, 0, 10, 0); };
    auto square = [](CElement& e) { MakeSquare(e, 0, 0, 10); };
    auto circle = [](CElement& e) { e.SetCircle(0, 0, 5); };
    auto arc = [](CElement& e) { e.SetArcCenter(0, 0, 5, 0, kPi / 2, 1); };
    auto ellipse = [](CElement& e) { e.SetEllipse(0, 0, 6, 3, 0); };
    auto spline = [](CElement& e) {
        CPointList p;
        p.AddPoint(0, 0, 1);
        p.AddPoint(5, 5, 1);
        p.AddPoint(10, 0, 1);
        e.SetSplineThroughPoints(&p);
    };
    // The first flag in a row is probe, the second the expected hit. At tolerance 1 a point 1.5
    // off the line is missed normally but hit when probing, which reaches 2; 2.5 is beyond that
    // too.
    const HitCase cases[] = {
        {"line on", line, 5, 0.015, 0.02, false, true},
        {"line just off", line, 5, 0.03, 0.02, false, false},
        {"line beyond end", line, 10.5, 0, 0.02, false, false},
        // Probing reaches one tolerance further along the axes.
        {"line probe off", line, 5, 1.5, 1, false, false},
        {"line probe on", line, 5, 1.5, 1, true, true},
        {"line probe too far", line, 5, 2.5, 1, true, false},
        {"inside closed polyline", square, 5, 5, 0.02, false, false},
        {"on closed polyline", square, 10.01, 5, 0.02, false, true},
        {"inside circle", circle, 1, 1, 0.02, false, false},
        {"on circle", circle, 0, -5.01, 0.02, false, true},
        {"on arc", arc, 5 * std::cos(0.3), 5 * std::sin(0.3), 0.02, false, true},
        {"arc's missing part", arc, -5, 0, 0.02, false, false},
        {"on ellipse", ellipse, 0.3, 3.005, 0.02, false, true},
        {"inside ellipse", ellipse, 0, 2, 0.02, false, false},
        {"on spline end", spline, 10, 0, 0.02, false, true},
        {"off spline", spline, 5, 1, 0.02, false, false},
    };
    for (const auto& c : cases) {
        CElement e;
        c.make(e);
        EXPECT_EQ(e.HitTest(c.x, c.y, c.tolerance, c.probe), c.hit) << c.name;
    }
}

TEST(HitTest, OutputsStayAtTheirEntryValuesOnAMiss)
{
    CElement empty;
    int segment = 7;
    double t = 3;
    // A miss still writes both outputs: 7 and 3 become -1 and 0, so nothing from an earlier call
    // survives in them.
    EXPECT_FALSE(empty.HitTest(0, 0, 1, false, &segment, &t));
    EXPECT_EQ(segment, -1);
    EXPECT_EQ(t, 0.0);

    CElement square;
    MakeSquare(square, 0, 0, 10);
    segment = 7;
    EXPECT_FALSE(square.HitTest(5, 5, 0.1, false, &segment, &t));
    EXPECT_EQ(segment, -1);
    ASSERT_TRUE(square.HitTest(5, 10, 0.1, false, &segment, &t));
    // Sides count from 0, so the top one is 2. The position adds the fraction along the side: x =
    // 5 is halfway, which gives 2.5.
    EXPECT_EQ(segment, 2);
    EXPECT_NEAR(t, 2.5, 1e-9);
}

TEST(HitTest, PointsWidenThePickToTheirDrawnSize)
{
    CElement point;
    point.SetPoint(0, 0, 0, 0, 5.0, "", 0.0);
    EXPECT_FALSE(point.HitTest(4, 0, 1, false));
    // Without a drawn size the point at distance 4 was missed at tolerance 1. With 5 it is hit and
    // 11 is still missed, while a tolerance of 10 reaches 9 despite the smaller drawn size.
    point.GetPointData()->drawnSize = 5;
    EXPECT_TRUE(point.HitTest(4, 0, 1, false));
    EXPECT_FALSE(point.HitTest(11, 0, 1, false));
    EXPECT_TRUE(point.HitTest(9, 0, 10, false));
}

TEST(HitTest, RegionsAreHitInsideExceptInHolesAndNumberBoundarySegments)
{
    CElement region;
    MakeRegion(region);
    int segment = -1;
    double t = 0;
    // A hit in the interior belongs to no boundary segment, so the segment stays -1.
    EXPECT_TRUE(region.HitTest(2, 2, 0.02, false, &segment, &t));
    EXPECT_EQ(segment, -1);
    EXPECT_FALSE(region.HitTest(5, 5, 0.02, false)); // inside the hole
    EXPECT_FALSE(region.HitTest(12, 5, 0.02, false));
    // The hole's third side (y = 6): four outline segments come first.
    ASSERT_TRUE(region.HitTest(5, 6.01, 0.02, false, &segment, &t));
    EXPECT_EQ(segment, 4 + 2);
    ASSERT_TRUE(region.HitTest(0, 5, 0.02, false, &segment, &t));
    EXPECT_EQ(segment, 3);
}

TEST(HitTest, PayloadKindsWithoutTheirPayloadAreHitOnTheirCurveOnly)
{
    // A dimension-kind element whose payload is not there: only its curve.
    CElement dim;
    MakeSquare(dim, 0, 0, 10);
    // Detaching the curve and setting it back under another kind keeps the shape but supplies no
    // payload.
    dim.SetCurve(dim.DetachCurve(), false, 17);
    EXPECT_TRUE(dim.HitTest(0, 5, 0.02, false));
    EXPECT_FALSE(dim.HitTest(5, 5, 0.02, false));
    // A block insert ignores its frame curve.
    CElement block;
    MakeSquare(block, 0, 0, 10);
    block.SetCurve(block.DetachCurve(), false, ELEM_BLOCK_INSERT);
    EXPECT_FALSE(block.HitTest(0, 5, 0.02, false));
}
