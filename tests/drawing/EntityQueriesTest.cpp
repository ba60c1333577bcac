/*
 * Asks elements geometric questions, such as where they cross, what they contain and which point
 * is nearest, and compares the answers with values worked out by hand. Most queries return whether
 * an answer exists and deliver it through pointers, so the tests assert the result before they
 * read the outputs. Division points are different: they are added as new elements to a list passed
 * in. Shapes come from vertex lists in which the third number is the bulge of the segment that
 * starts there, zero for a straight one.
 */
#include "EntityOpsTestSupport.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "drawing/element/EntityOps.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Repeats the first vertex at the end to close the outline; it runs counter-clockwise for a
// positive s.
void Square(CElement& e, double x0, double y0, double s)
{
    SetPolyline(e, {{x0, y0, 0}, {x0 + s, y0, 0}, {x0 + s, y0 + s, 0}, {x0, y0 + s, 0}, {x0, y0, 0}});
}

TEST(EntityQueries, IntersectionsAcrossKinds)
{
    CElement square, line, circle, arcPolyline;
    Square(square, 0, 0, 10);
    line.SetLine(-5, 5, 15, 5);
    circle.SetCircle(10, 5, 3);
    circle.SetCurve(circle.DetachCurve(), false, ELEM_CIRCLE);
    // A half circle bulge from (0, 0) to (10, 0) below the x axis.
    SetPolyline(arcPolyline, {{0, 0, 1.0}, {10, 0, 0}});
    // The line y = 5 crosses the square at x = 0 and 10 and the circle at x = 7 and 13. The circle
    // cuts the side x = 10 at y = 2 and 8. The half circle stays below the axis and never reaches
    // the line.
    struct Case {
        CElement* a;
        CElement* b;
        size_t count;
    } cases[] = {{&square, &line, 2}, {&circle, &line, 2}, {&square, &circle, 2}, {&arcPolyline, &line, 0}};
    for (const Case& c : cases) {
        CPointList out;
        c.a->IntersectWith(c.b, &out, 0);
        EXPECT_EQ(out.size(), c.count);
    }
    // Raw: the half circle's polyline is extended along its end tangents,
    // which are vertical, and so crosses y = 5 twice on x = 0 and x = 10.
    CPointList raw;
    arcPolyline.IntersectWith(&line, &raw, 1);
    ASSERT_EQ(raw.size(), 2u);
    // Sorting makes the checks independent of the order in which the crossings are found.
    raw.SortByX(true);
    EXPECT_NEAR(raw[0]->x, 0.0, 1e-9);
    EXPECT_NEAR(raw[1]->x, 10.0, 1e-9);
    EXPECT_NEAR(raw[0]->y, 5.0, 1e-9);
}

TEST(EntityQueries, RegionHolesCountInIntersectionAndContainment)
{
    CElement region, line;
    MakeSquareRegion(region, 10, 4, 6);
    line.SetLine(-1, 5, 11, 5);
    CPointList out;
    region.IntersectWith(&line, &out, 0);
    // The line crosses the outline at x = 0 and 10 and the hole at 4 and 6. Swapping the two
    // elements must not lose the hole.
    EXPECT_EQ(out.size(), 4u);
    out.RemoveAll();
    line.IntersectWith(&region, &out, 0);
    EXPECT_EQ(out.size(), 4u);
    EXPECT_EQ(region.ContainsPoint(2, 2), 1);
    EXPECT_EQ(region.ContainsPoint(5, 5), 0); // inside the hole
    EXPECT_EQ(region.ContainsPoint(12, 5), 0);
}

TEST(EntityQueries, ContainmentOnDenseAirfoil)
{
    CElement airfoil;
    SetDenseAirfoil(airfoil);
    // The points come in close pairs on either side of the outline: 0.05 each way at the nose, and
    // 17.5 against 19 at x = 100, where half the thickness is about 18.
    struct Case {
        double x, y;
        int inside;
    } cases[] = {{150, 0, 1},    {0.05, 0, 1}, {-0.05, 0, 0},   {299, 0, 1},   {301, 0, 0},
                 {100, 17.5, 1}, {100, 19, 0}, {100, -17.5, 1}, {100, -19, 0}, {0.5, 0.5, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(airfoil.ContainsPoint(c.x, c.y), c.inside) << c.x << ", " << c.y;
    CElement square;
    Square(square, 0, 0, 10);
    // On a vertex's level and on the vertex itself: the odd ray slope keeps the count right.
    EXPECT_EQ(square.ContainsPoint(5, 1e-5), 1);
    EXPECT_EQ(square.ContainsPoint(10, 10 + 1e-5), 0);
    EXPECT_EQ(square.ContainsPoint(-1, 0), 0);
    CElement inner, point;
    Square(inner, 2, 2, 3);
    point.SetPoint(5, 5, 0, 0, 5.0, "", 0.0);
    EXPECT_EQ(square.ContainsEntity(&inner), 1);
    EXPECT_EQ(inner.ContainsEntity(&square), 0);
    EXPECT_EQ(square.ContainsEntity(&point), 1);
}

TEST(EntityQueries, SimpleClosedAndStraight)
{
    CElement square, eight, open;
    Square(square, 0, 0, 10);
    // Closed, but its two diagonals cross at (5, 5), so it is not simple.
    SetPolyline(eight, {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}});
    // The bulge 0.3 belongs to the second vertex and bends the segment from there to the last one.
    SetPolyline(open, {{0, 0, 0}, {10, 0, 0.3}, {10, 10, 0}});
    EXPECT_EQ(square.IsSimpleClosed(), 1);
    EXPECT_EQ(eight.IsSimpleClosed(), 0);
    EXPECT_EQ(open.IsSimpleClosed(), 0);
    EXPECT_TRUE(square.IsAllStraight());
    EXPECT_FALSE(open.IsAllStraight());
}

TEST(EntityQueries, NearestPointsDistancesAndParameters)
{
    CProgramContext values = ProgramContext();
    values.PickTolerance = 0.01;
    // Has to outlive the queries below, since the distance query depends on the pick tolerance of
    // 0.01.
    CProgramContextScope scope(values);
    // A bulge is the tangent of a quarter of the sweep, so a quarter circle has tan(π/8).
    CElement e;
    // 10 straight, then a quarter arc of radius 10 about (10, 10) ending at (20, 10).
    SetPolyline(e, {{0, 0, 0}, {10, 0, std::tan(kPi / 8)}, {20, 10, 0}});
    double x, y, a;
    ASSERT_TRUE(e.NearestPoint(5, 3, &x, &y, &a));
    EXPECT_NEAR(x, 5, 1e-9);
    EXPECT_NEAR(y, 0, 1e-9);
    EXPECT_NEAR(a, 0, 1e-9);
    const double quarter = 10 * kPi / 2;
    // Half the arc is 45 degrees from its lowest point (10, 0), which gives about (17.07, 2.93)
    // and a tangent of π/4.
    ASSERT_TRUE(e.PointAndTangentAtDistance(10 + quarter / 2, &x, &y, &a));
    EXPECT_NEAR(x, 10 + 10 * std::sin(kPi / 4), 1e-9);
    EXPECT_NEAR(y, 10 - 10 * std::cos(kPi / 4), 1e-9);
    EXPECT_NEAR(a, kPi / 4, 1e-9);
    // Within the pick tolerance of the length: exactly the end and its tangent.
    ASSERT_TRUE(e.PointAndTangentAtDistance(10 + quarter - 0.005, &x, &y, &a));
    // Compared exactly, because the end point itself is returned and not a point computed 0.005
    // before it.
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
    EXPECT_NEAR(a, kPi / 2, 1e-9);
    EXPECT_FALSE(e.PointAndTangentAtDistance(100, &x, &y, &a));
    // Parameters run on over the whole polyline, with segment i covering i to i + 1, so 1.5 is the
    // middle of the arc. There is no segment 2, and asking for it yields 0 instead of the full
    // length.
    EXPECT_NEAR(e.LengthAtParameter(1, 1.5), 10 + quarter / 2, 1e-9);
    EXPECT_EQ(e.LengthAtParameter(2, 2.0), 0.0);
    CPointListPoint c;
    ASSERT_TRUE(e.GetSegmentCenter(1, &c));
    EXPECT_NEAR(c.x, 10, 1e-9);
    EXPECT_NEAR(c.y, 10, 1e-9);
    EXPECT_FALSE(e.GetSegmentCenter(0, &c));
    int index;
    double t;
    // The query point is moved off the middle of the arc by (1, -1), straight out from the centre
    // (10, 10), so the foot is that middle.
    ASSERT_TRUE(e.NearestPointEx(10 + 10 * std::sin(kPi / 4) + 1, 10 - 10 * std::cos(kPi / 4) - 1, &x, &y, &a,
                                 &index, &t));
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(t, 1.5, 1e-9);
    CPointListPoint p;
    ASSERT_TRUE(e.CurvePointAt(&p, 1.0, 1));
    EXPECT_NEAR(p.x, 10, 1e-12);
}

TEST(EntityQueries, ConstructionPoints)
{
    CElement line, circle, square;
    line.SetLine(0, 0, 10, 0);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    circle.SetCircle(0, 0, 5);
    circle.SetCurve(circle.DetachCurve(), false, ELEM_CIRCLE);
    Square(square, 0, 0, 10);
    double x, y;
    ASSERT_TRUE(line.FindPerpendicularPoint(3, 7, 0, 0, &x, &y));
    EXPECT_NEAR(x, 3, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
    // The foot (20, 0) is beyond the end of the line; it is refused, not moved to the end.
    EXPECT_FALSE(line.FindPerpendicularPoint(20, 7, 0, 0, &x, &y));
    // From (10, 0) the line through the centre meets the circle at (±5, 0); the nearer to the cursor wins.
    ASSERT_TRUE(circle.FindPerpendicularPoint(10, 0, -4, 1, &x, &y));
    EXPECT_NEAR(x, -5, 1e-12);
    // Feet exist on all four sides; (4, 0) is the nearest to the cursor at (4, -1).
    ASSERT_TRUE(square.FindPerpendicularPoint(4, 3, 4, -1, &x, &y));
    EXPECT_NEAR(x, 4, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);

    CPointListPoint t1, t2;
    ASSERT_TRUE(TangentPointsFromPoint(10, 0, 0, 0, 5, &t1, &t2));
    EXPECT_NEAR(std::hypot(t1.x, t1.y), 5, 1e-12);
    // The radius to a tangent point and the line back to (10, 0) are perpendicular, so their dot
    // product is zero. The points are (2.5, ±4.33).
    EXPECT_NEAR((t1.x - 10) * t1.x + t1.y * t1.y, 0, 1e-9); // radius ⟂ tangent
    EXPECT_NEAR(t1.y, -t2.y, 1e-12);
    // From a point on the circle itself the two tangent points would coincide, and the result is
    // false.
    EXPECT_FALSE(TangentPointsFromPoint(5, 0, 0, 0, 5, &t1, &t2));
    CPointListPoint centre;
    ASSERT_TRUE(CircleCenterThrough3Points({1, 0}, {0, 1}, {-1, 0}, &centre));
    EXPECT_NEAR(centre.x, 0, 1e-12);
    EXPECT_NEAR(centre.y, 0, 1e-12);
    // Points on one line have no common circle.
    EXPECT_FALSE(CircleCenterThrough3Points({0, 0}, {1, 1}, {2, 2}, &centre));

    CElement sector;
    ASSERT_TRUE(sector.MakeSector(0, 0, 10, 0, kPi / 2));
    EXPECT_TRUE(sector.IsClosed());
    // Half the squared radius times the angle: 50 · π/2 = 25π.
    EXPECT_NEAR(sector.GetArea(), 25 * kPi, 1e-9);
    CElement made;
    made.MakeLongLineThrough(0, 0, 3, 4, 1);
    double sx, sy;
    made.GetEndPoint(0, &sx, &sy);
    EXPECT_NEAR(std::hypot(sx, sy), 17, 1e-12);
    EXPECT_EQ(made.GetKind(), ELEM_LINE);
}

TEST(EntityQueries, DivisionPoints)
{
    CDDKCurves list;
    CElement circle;
    circle.SetCircle(0, 0, 10);
    circle.SetCurve(circle.DetachCurve(), false, ELEM_CIRCLE);
    CDivisionPointSettings settings;
    EXPECT_EQ(circle.PlaceDivisionPoints(&list, 4, settings), 4);
    ASSERT_EQ(list.GetCount(), 4);
    // The first point is a quarter turn on from (10, 0), which itself comes last.
    const double expected[4][2] = {{0, 10}, {-10, 0}, {0, -10}, {10, 0}};
    for (int i = 0; i < 4; ++i) {
        double x, y;
        ASSERT_TRUE(list.GetAt(i)->GetEndPoint(0, &x, &y, list.GetAt(i)->GetCurve(1)));
        EXPECT_NEAR(x, expected[i][0], 1e-9);
        EXPECT_NEAR(y, expected[i][1], 1e-9);
    }
    // A closed square of perimeter 40 in 8: a point at the start and seven more, 5 apart.
    CDDKCurves squarePoints;
    CElement square;
    Square(square, 0, 0, 10);
    EXPECT_EQ(square.PlaceDivisionPoints(&squarePoints, 8, settings), 8);
    EXPECT_EQ(squarePoints.GetCount(), 8);
    // An open polyline of length 30 in 3: two points.
    CDDKCurves openPoints;
    CElement open;
    SetPolyline(open, {{0, 0, 0}, {10, 0, 0}, {10, 20, 0}});
    // The ends of an open curve get no point, so three parts need two, at 10 and 20 along the
    // polyline: (10, 0) and (10, 10).
    EXPECT_EQ(open.PlaceDivisionPoints(&openPoints, 3, settings), 2);
    ASSERT_EQ(openPoints.GetCount(), 2);
    double x, y;
    openPoints.GetAt(1)->GetEndPoint(0, &x, &y, openPoints.GetAt(1)->GetCurve(1));
    EXPECT_NEAR(x, 10, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
}

TEST(EntityQueries, AnglesAndNames)
{
    // The angle is brought into the turn that starts at base: 7 becomes 7 - 2π, about 0.72. The
    // value 150 is not wrapped, which would give about 5.49, but replaced by 0, as is NaN.
    struct Case {
        double angle, base, expected;
    } from[] = {{150, 0, 0}, {-kPi, 0, kPi}, {7, 0, 7 - 2 * kPi}, {0, 0, 0}, {-0.5, -1, -0.5}, {NAN, 0, 0}};
    for (const Case& c : from) {
        double a = c.angle;
        NormalizeAngleFrom(&a, c.base);
        EXPECT_NEAR(a, c.expected, 1e-12) << c.angle;
    }
    double a = 4;
    NormalizeAngleBetween(&a, -kPi, kPi);
    EXPECT_NEAR(a, 4 - 2 * kPi, 1e-12);
    std::string name;
    GetKindName(name, ELEM_POLYLINE);
    EXPECT_EQ(name, "Polyline");
    // A kind without a name clears the string, which still held "Polyline".
    GetKindName(name, 24);
    EXPECT_EQ(name, "");
    GetKindName(name, 19);
    EXPECT_EQ(name, "Dimension");
}

} // namespace
