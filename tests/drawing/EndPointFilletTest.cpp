/*
 * Moves the ends of lines, arcs, polylines and elliptical arcs towards a target point and rounds
 * corners with fillets, comparing the results with coordinates worked out by hand. MoveEndPoint
 * takes 0 for the start and 1 for the end, and End reads the same numbering back. The fillet tests
 * read their answer from a result struct or, for polyline corners, from the segment list passed
 * in.
 */
#include "GeometryOpsSupport.h"

#include "core/Segment.h"
#include "drawing/element/ElementPayloads.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The curve is fetched on each call, so the point read is that of the element as it stands after a
// move.
CPointListPoint End(CElement& e, int which)
{
    CPointListPoint p;
    e.GetEndPointXY(which, &p, e.GetCurve(1));
    return p;
}

class EndPointTest : public ::testing::Test
{
protected:
    ProgramTolerances tolerances;
};

TEST_F(EndPointTest, LineEndSlidesAlongTheLineToTheTargetsDistance)
{
    // The moved end keeps to the line and takes the target's distance from the fixed end, not its
    // projection: (3, 4) gives x = 5, not 3. In the last case the fixed end is (10, 0) and the
    // distance is 3, so the start lands on 10 - 3 = 7.
    struct Case {
        CPointListPoint target;
        int which;
        double sx, ex;
    } cases[] = {
        {{3, 4}, 1, 0, 5},   // |T - S| = 5
        {{20, 0}, 1, 0, 20}, // beyond the end
        {{13, 0}, 0, 7, 10}, // the start at the target's distance from the end
    };
    for (const Case& c : cases) {
        CElement line;
        line.MakeSegment({0, 0}, {10, 0}, ELEM_LINE);
        ASSERT_TRUE(line.MoveEndPoint(c.target, c.which));
        EXPECT_EQ(line.GetKind(), ELEM_LINE);
        EXPECT_NEAR(End(line, 0).x, c.sx, 1e-12);
        EXPECT_NEAR(End(line, 1).x, c.ex, 1e-12);
        EXPECT_NEAR(End(line, 1).y, 0, 1e-12);
        EXPECT_TRUE(line.IsChanged());
    }
}

TEST_F(EndPointTest, ArcEndFollowsItsCircleAndKeepsStartAndDirection)
{
    CElement arc;
    arc.SetArc(0, 0, 5, 0, kPi / 2, 1);
    // Puts the same curve back with the kind set to ELEM_ARC; the geometry does not change.
    arc.SetCurve(arc.DetachCurve(), false, ELEM_ARC);
    ASSERT_TRUE(arc.MoveEndPoint({-10, 0}, 1));
    EXPECT_NEAR(End(arc, 1).x, -5, 1e-9);
    EXPECT_NEAR(End(arc, 1).y, 0, 1e-9);
    EXPECT_NEAR(End(arc, 0).x, 5, 1e-9);
    EXPECT_NEAR(arc.GetLength(), 5 * kPi, 1e-9); // counter-clockwise through (0, 5)

    // The end stays at angle π and the start goes to -π/2. Keeping the direction, the sweep is
    // 3π/2 and the length 7.5π; taking the shorter way would give only 2.5π.
    ASSERT_TRUE(arc.MoveEndPoint({0, -3}, 0));
    EXPECT_NEAR(End(arc, 0).y, -5, 1e-9);
    EXPECT_NEAR(arc.GetLength(), 5 * kPi * 1.5, 1e-9);

    // A full circle or ellipse has no free end, so the move is refused with false.
    CElement circle;
    circle.SetCircle(0, 0, 3);
    EXPECT_FALSE(circle.MoveEndPoint({5, 5}, 1));
    CElement ellipse;
    ellipse.SetEllipse(0, 0, 5, 3, 0);
    EXPECT_FALSE(ellipse.MoveEndPoint({5, 5}, 1));
}

TEST_F(EndPointTest, PolylineIsCutThroughTheTargetOrItsEndSegmentMoves)
{
    auto make = [](CElement& e) {
        e.MakePolyline(0, 0);
        e.AddVertex(10, 0);
        e.AddVertex(10, 10);
        e.AddVertex(20, 10);
    };
    CElement cut;
    make(cut);
    ASSERT_TRUE(cut.MoveEndPoint({10.005, 4}, 1)); // within 0.02 of the polyline
    EXPECT_NEAR(End(cut, 1).x, 10, 1e-9);
    EXPECT_NEAR(End(cut, 1).y, 4, 1e-9);
    EXPECT_NEAR(cut.GetLength(), 14, 1e-9);
    // The polyline is now 14 long; cutting the start at (4, 0) takes 4 off and leaves 10.
    ASSERT_TRUE(cut.MoveEndPoint({4, 0}, 0));
    EXPECT_NEAR(cut.GetLength(), 10, 1e-9);

    CElement extend;
    make(extend);
    const int segments = extend.GetSegmentCount();
    // This target is far from the polyline, so the last segment slides along y = 10 instead. Its
    // fixed vertex is (10, 10), hence the length hypot(15, 3), about 15.3, and no segment is
    // added.
    ASSERT_TRUE(extend.MoveEndPoint({25, 13}, 1));
    EXPECT_EQ(extend.GetSegmentCount(), segments);
    EXPECT_NEAR(End(extend, 1).x, 10 + std::hypot(15, 3), 1e-9);
    EXPECT_NEAR(End(extend, 1).y, 10, 1e-9);
    ASSERT_TRUE(extend.MoveEndPoint({-5, 1}, 0));
    EXPECT_NEAR(End(extend, 0).x, 10 - std::hypot(15, 1), 1e-9);
    EXPECT_NEAR(End(extend, 0).y, 0, 1e-9);

    // An arc at the end follows its circle.
    CElement bent;
    bent.MakePolyline(0, 0);
    bent.AddVertex(10, 0);
    bent.AppendArc3(10, 0, 15, 5, 10, 10); // half circle about (10, 5)
    // Seen from the centre (10, 5) the target lies at angle 0, so the half circle ends at (15, 5)
    // and a quarter, 2.5π long, remains.
    ASSERT_TRUE(bent.MoveEndPoint({30, 5}, 1));
    EXPECT_NEAR(End(bent, 1).x, 15, 1e-9);
    EXPECT_NEAR(End(bent, 1).y, 5, 1e-9);
    EXPECT_NEAR(bent.GetLength(), 10 + 2.5 * kPi, 1e-9);
}

TEST_F(EndPointTest, EllipticalArcEndMovesAlongItsEllipse)
{
    CElement arc;
    ASSERT_TRUE(arc.SetEllipticalArc(0, 0, 10, 5, 0, 0, kPi / 2, true, true));
    // Target outside the ellipse along the polar angle 3π/4 direction.
    ASSERT_TRUE(arc.MoveEndPoint({-20, 20}, 1));
    CEllipticalArcData* data = arc.GetEllipticalArcData();
    ASSERT_TRUE(data);
    // The nearest point's parameter: on (10 cos t, 5 sin t), past π/2.
    EXPECT_GT(data->end, kPi / 2);
    EXPECT_LT(data->end, kPi);
    const double x = 10 * std::cos(data->end), y = 5 * std::sin(data->end);
    // The foot's normal points at the target.
    const double nx = 2 * x / 100, ny = 2 * y / 25;
    // (nx, ny) is the gradient of x²/100 + y²/25. Its cross product with the vector from the foot
    // to the target is zero when the two are parallel, which holds at the nearest point but not at
    // the point with the target's polar angle.
    EXPECT_NEAR((-20 - x) * ny - (20 - y) * nx, 0, 1e-6);
}

class FilletTest : public ::testing::Test
{
protected:
    ProgramTolerances tolerances;
};

TEST_F(FilletTest, PerpendicularLinesGetTheTangentArc)
{
    CElement a, b;
    a.MakeSegment({0, 0}, {10, 0}, ELEM_LINE);
    b.MakeSegment({0, 0}, {0, 10}, ELEM_LINE);
    CFilletResult r;
    // Four circles of radius 1 touch both axes; the points (5, 0) and (0, 5) select the one in the
    // positive quadrant.
    ASSERT_TRUE(a.ComputeFillet(b, {5, 0}, {0, 5}, 1.0, &r));
    EXPECT_NEAR(r.centre.x, 1, 1e-9);
    EXPECT_NEAR(r.centre.y, 1, 1e-9);
    EXPECT_NEAR(r.tangentThis.x, 1, 1e-6);
    EXPECT_NEAR(r.tangentThis.y, 0, 1e-6);
    EXPECT_NEAR(r.tangentOther.x, 0, 1e-6);
    EXPECT_NEAR(r.tangentOther.y, 1, 1e-6);
    EXPECT_EQ(r.arcOnThis, 1);
    EXPECT_EQ(r.cornerEndOfThis, 0);
    EXPECT_EQ(r.cornerEndOfOther, 0);

    // Lines that stop short of the corner are extended to it.
    CElement c, d;
    c.MakeSegment({10, 0}, {2, 0}, ELEM_LINE);
    d.MakeSegment({0, 3}, {0, 10}, ELEM_LINE);
    ASSERT_TRUE(c.ComputeFillet(d, {6, 0}, {0, 6}, 1.5, &r));
    EXPECT_NEAR(r.centre.x, 1.5, 1e-9);
    EXPECT_NEAR(r.centre.y, 1.5, 1e-9);
    // c runs towards the corner, so its end 1 meets the fillet, while d runs away from it and
    // meets it with its start.
    EXPECT_EQ(r.cornerEndOfThis, 1);
    EXPECT_EQ(r.cornerEndOfOther, 0);

    // Below the tolerance: the sharp corner.
    ASSERT_TRUE(a.ComputeFillet(b, {5, 0}, {0, 5}, 0.01, &r));
    // r still held the centre (1.5, 1.5), so these zeros show that it is overwritten. The call
    // succeeds without an arc, and a caller has to look at both arc flags to know.
    EXPECT_EQ(r.arcOnThis, 0);
    EXPECT_EQ(r.arcOnOther, 0);
    EXPECT_EQ(r.centre.x, 0);
    EXPECT_EQ(r.tangentThis.y, 0);
    EXPECT_EQ(r.tangentOther.x, 0);
}

TEST_F(FilletTest, PolylineCornerGetsItsArcOrIsRefused)
{
    CElement square;
    square.MakePolyline(0, 0);
    for (auto p : {GkPoint{10, 0}, GkPoint{10, 10}, GkPoint{0, 10}, GkPoint{0, 0}})
        square.AddVertex(p.x, p.y);
    CSegmentList segments;
    square.GetSegments(segments, true);
    // The last corner joins the last and the first segment.
    ASSERT_TRUE(square.FilletPolylineCorner(segments, 3, 2.0));
    // The arc goes in at index 0, ahead of the first side, and the four sides move up to 1 to 4.
    // Each side at the corner loses 2, the radius, because the corner is square.
    ASSERT_EQ(segments.size(), 5u);
    EXPECT_TRUE(segments[0]->isArc);
    EXPECT_NEAR(segments[0]->radius, 2, 1e-9);
    EXPECT_NEAR(segments[4]->endY, 2, 1e-9);
    EXPECT_NEAR(segments[1]->startX, 2, 1e-9);

    // An arc beside the corner, or a radius too big for the sides, refuses.
    EXPECT_FALSE(square.FilletPolylineCorner(segments, 0, 1.0));
    // The element still yields four sides, so the fillet above changed only the list it was given.
    CSegmentList fresh;
    square.GetSegments(fresh, true);
    // A square corner of radius 30 needs 30 of each side, and the sides are 10 long. The refusal
    // leaves the list at its old size.
    EXPECT_FALSE(square.FilletPolylineCorner(fresh, 1, 30.0));
    EXPECT_EQ(fresh.size(), 4u);
}

} // namespace
