/*
 * Checks which snap points an element offers for a cursor position, and the geometry helpers
 * behind them. Snaps runs FindSnapPoints with a mask of wanted types and turns the resulting list
 * into a map from type to point, so a test can compare the whole offer at once, including types
 * that must be absent. Further tests call AngleInArc, the extension getters and the distance
 * functions directly.
 */
#include "OpsTestSupport.h"

#include "drawing/list/SnapPointList.h"
#include "drawing/ops/ElementOps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

// type -> snapped point, for one element and cursor.
std::map<uint32_t, std::pair<double, double>> Snaps(CElement& e, double x, double y, double t, uint32_t mask,
                                                    double refX = 0, double refY = 0, int deferred = 0)
{
    CSnapPointList list;
    // Set so that an element made only for the test is not passed over as invisible.
    e.SetVisibleFlag(true);
    e.FindSnapPoints(x, y, t, mask, refX, refY, 0, 0, list, deferred);
    std::map<uint32_t, std::pair<double, double>> out;
    // Rounding to nine decimals lets the maps be compared exactly, and adding 0.0 turns a negative
    // zero into a plain one. If a type occurs twice, the later point replaces the earlier.
    for (const auto& p : list)
        out[uint32_t(p->type)] = {std::round(p->x * 1e9) / 1e9 + 0.0, std::round(p->y * 1e9) / 1e9 + 0.0};
    return out;
}

// The lowest 17 bits, so a type with a higher bit is not asked for.
constexpr uint32_t kAll = 0x1FFFF;
using Found = std::map<uint32_t, std::pair<double, double>>;

} // namespace

TEST(SnapPoints, CircleOffersCentreAndQuadrantsButNoEnds)
{
    CElement circle;
    circle.SetCircle(0, 0, 5);
    const Found found = Snaps(circle, 0.01, 5.0, 0.5, SNAP_END | SNAP_CENTER | SNAP_QUADRANT | SNAP_VERTEX);
    // The centre is offered although it lies 5 from the cursor: the tolerance of 0.5 is measured
    // to the circle, not to each snap point.
    EXPECT_EQ(found, (Found{{SNAP_CENTER, {0, 0}}, {SNAP_QUADRANT, {0, 5}}}));
}

TEST(SnapPoints, LinesAndPolylines)
{
    CElement line;
    MakeLine(line, 0, 0, 10, 0);
    // A straight line gives its midpoint for both the mid and the centre type, and nothing for the
    // quadrant.
    EXPECT_EQ(
        Snaps(line, 9, 0.1, 0.5, SNAP_END | SNAP_MID | SNAP_CENTER | SNAP_NEAREST | SNAP_QUADRANT),
        (Found{{SNAP_END, {10, 0}}, {SNAP_MID, {5, 0}}, {SNAP_CENTER, {5, 0}}, {SNAP_NEAREST, {9, 0}}}));
    // Away from the element nothing is offered.
    EXPECT_TRUE(Snaps(line, 5, 2, 0.5, kAll).empty());

    CElement poly;
    // A bulge of 1 makes the second segment a half circle from (10, 0) to (10, 10), with centre
    // (10, 5) and radius 5, reaching out to (15, 5).
    MakePoly(poly, {{0, 0}, {10, 0}, {10, 10}}, {0, 1.0});
    const Found f = Snaps(poly, 14.9, 5.2, 0.5, SNAP_VERTEX | SNAP_MID | SNAP_CENTER | SNAP_QUADRANT);
    // The cursor at y = 5.2 is slightly nearer to the upper end of the arc than to the lower,
    // which decides between the two vertices.
    EXPECT_EQ(f.at(SNAP_VERTEX), std::make_pair(10.0, 10.0));
    EXPECT_EQ(f.at(SNAP_CENTER), std::make_pair(10.0, 5.0));
    EXPECT_EQ(f.at(SNAP_QUADRANT), std::make_pair(15.0, 5.0));
    EXPECT_EQ(f.at(SNAP_MID), std::make_pair(15.0, 5.0));
}

TEST(SnapPoints, EllipticalArcQuadrantsInsideItsRangeOnly)
{
    CElement arc;
    // The upper half of an ellipse with half axes 4 and 2. Its quadrants at 0 and 180 degrees fall
    // on the ends, which leaves only (0, 2).
    arc.SetEllipticalArc(0, 0, 4, 2, 0, 0, kPi, true, true);
    // Even near the +a end: the quadrants on the arc's ends are excluded.
    EXPECT_EQ(Snaps(arc, 3.99, 0.05, 0.5, SNAP_QUADRANT), (Found{{SNAP_QUADRANT, {0, 2}}}));
    EXPECT_EQ(Snaps(arc, 0.05, 1.99, 0.5, SNAP_QUADRANT), (Found{{SNAP_QUADRANT, {0, 2}}}));
}

TEST(SnapPoints, RegionsOfferLoopPointsButNoEnds)
{
    CElement region;
    MakeRegion(region);
    // The end type is asked for but missing from the result, since a region's closed loops have no
    // ends.
    EXPECT_EQ(Snaps(region, 4.05, 4.9, 0.3, SNAP_END | SNAP_VERTEX | SNAP_MID | SNAP_NEAREST),
              (Found{{SNAP_VERTEX, {4, 4}}, {SNAP_MID, {4, 5}}, {SNAP_NEAREST, {4, 4.9}}}));
}

TEST(SnapPoints, PointsThroughNodeAndNearestOnly)
{
    CElement point;
    point.SetPoint(1, 1, 0, 0, 5, "", 0);
    // Given by hand, as nothing draws the point in this test.
    point.GetPointData()->drawnSize = 1;
    EXPECT_EQ(Snaps(point, 1.3, 1.2, 0.5, kAll),
              (Found{{SNAP_CENTER, {1, 1}}, {SNAP_NODE, {1, 1}}, {SNAP_NEAREST, {1, 1}}}));
    // The node's box: 0.5 away on one axis is already too far for a box of 0.4.
    EXPECT_EQ(Snaps(point, 1.45, 1.0, 0.4, SNAP_NODE).count(SNAP_NODE), 0u);
}

TEST(SnapPoints, PerpendicularTangentAndTheirDeferredForms)
{
    CElement line;
    MakeLine(line, 0, 0, 10, 0);
    // The foot is dropped from the reference point (3, 7), not from the cursor, which only picks
    // the line.
    EXPECT_EQ(Snaps(line, 6, 0.1, 0.5, SNAP_PERPENDICULAR, 3, 7), (Found{{SNAP_PERPENDICULAR, {3, 0}}}));
    // In the deferred form the reference plays no part: the point on the line under the cursor
    // comes back, under a type of its own.
    EXPECT_EQ(Snaps(line, 6, 0.1, 0.5, SNAP_PERPENDICULAR, 3, 7, 1),
              (Found{{SNAP_DEFERRED_PERPENDICULAR, {6, 0}}}));

    CElement circle;
    circle.SetCircle(0, 0, 5);
    // From (10, 0) the tangent points lie at 60° either side.
    const double tx = 5 * std::cos(kPi / 3), ty = 5 * std::sin(kPi / 3);
    // Both tangent points are possible from (10, 0); the cursor just above the upper one selects
    // it.
    const Found t = Snaps(circle, tx, ty + 0.1, 0.5, SNAP_TANGENT, 10, 0);
    EXPECT_NEAR(t.at(SNAP_TANGENT).first, tx, 1e-9);
    EXPECT_NEAR(t.at(SNAP_TANGENT).second, ty, 1e-9);
    EXPECT_EQ(Snaps(circle, tx, ty, 0.5, SNAP_TANGENT, 10, 0, 1).count(SNAP_DEFERRED_TANGENT), 1u);

    // An arc offers a tangent point only inside its sweep.
    CElement arc;
    arc.SetArcCenter(0, 0, 5, 0, kPi / 2, 1);
    EXPECT_EQ(Snaps(arc, tx, ty, 0.5, SNAP_TANGENT, 10, 0).count(SNAP_TANGENT), 1u);
    EXPECT_EQ(Snaps(arc, tx, -ty, 0.5, SNAP_TANGENT, 10, 0).count(SNAP_TANGENT), 0u);
}

TEST(SnapPoints, AngleRangesAreStrict)
{
    struct Case {
        double start, sweep, angle;
        bool inside;
    };
    // Both ends of the range count as outside. A sweep may pass zero, so 270 degrees plus 180
    // contains 0, and a negative sweep runs clockwise, so 90 degrees minus 90 contains 45. Angles
    // are compared modulo a full turn: 2 pi - 0.1 lies in a range that starts at -pi / 4.
    const Case cases[] = {
        {0, kPi / 2, kPi / 4, true},
        {0, kPi / 2, 0, false},
        {0, kPi / 2, kPi / 2, false},
        {1.5 * kPi, kPi, 0, true},
        {1.5 * kPi, kPi, kPi, false},
        {kPi / 2, -kPi / 2, kPi / 4, true},
        {-kPi / 4, kPi / 2, 2 * kPi - 0.1, true},
        {0, 2 * kPi - 1e-3, kPi, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AngleInArc(c.start, c.sweep, c.angle), c.inside)
            << c.start << " " << c.sweep << " " << c.angle;
}

TEST(SnapPoints, ExtensionsOfOpenElements)
{
    CElement line;
    MakeLine(line, 0, 0, 10, 0);
    int type = -1;
    double cx = 0, cy = 0;
    // The extension is a new curve that the caller owns, hence the GkCurvePtr around it. Type 0
    // stands for a straight continuation.
    GkCurvePtr ray(line.GetEndExtension(&type, &cx, &cy));
    ASSERT_TRUE(ray);
    EXPECT_EQ(type, 0);

    CElement poly;
    MakePoly(poly, {{0, 0}, {10, 0}, {10, 10}}, {0, 1.0});
    // The polyline ends in an arc, so it continues along that arc's circle: type 1, with the
    // centre returned in cx and cy.
    GkCurvePtr circle(poly.GetEndExtension(&type, &cx, &cy));
    ASSERT_TRUE(circle);
    EXPECT_EQ(type, 1);
    EXPECT_NEAR(cx, 10, 1e-9);
    EXPECT_NEAR(cy, 5, 1e-9);

    CElement square;
    // A closed element has no end to continue from and gives null.
    MakeSquare(square, 0, 0, 5);
    EXPECT_EQ(square.GetStartExtension(&type, &cx, &cy), nullptr);
    EXPECT_NEAR(line.DistanceToCurve(5, 3), 3, 1e-12);
    // The nearest point is the line's end at (10, 0), so the result is 2 + 3 = 5.
    EXPECT_NEAR(line.ManhattanDistanceToCurve(12, 3), 5, 1e-12);
    CElement empty;
    // An element without a curve reports a fixed large distance instead of failing, so it loses to
    // anything closer when distances are compared.
    EXPECT_EQ(empty.DistanceToCurve(1, 1), 1e4);
}
