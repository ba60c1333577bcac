/*
 * Checks CSegment, a straight line or circular arc measured by distance along it, and
 * CSegmentList, which holds its own copies of segments. The helpers line and arc fill the fields
 * directly, since a segment does not check that they agree. Angles are in radians, and a positive
 * sweep runs counter-clockwise. The midpoint is a stored field, so UpdateMidpoint has to run
 * before it is read.
 */
#include "core/Segment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

CSegment line(double x1, double y1, double x2, double y2)
{
    CSegment s;
    s.startX = x1;
    s.startY = y1;
    s.endX = x2;
    s.endY = y2;
    return s;
}

// Arc around (cx, cy) from angle a0 through sweep.
CSegment arc(double cx, double cy, double r, double a0, double sweep)
{
    CSegment s;
    s.isArc = 1;
    s.centreX = cx;
    s.centreY = cy;
    s.radius = r;
    s.startAngle = a0;
    s.sweep = sweep;
    // Sense and both end points are derived from the angles, so the fields cannot contradict each
    // other. A sweep of 0 counts as counter-clockwise.
    s.sense = sweep >= 0 ? 1 : -1;
    s.startX = cx + r * std::cos(a0);
    s.startY = cy + r * std::sin(a0);
    s.endX = cx + r * std::cos(a0 + sweep);
    s.endY = cy + r * std::sin(a0 + sweep);
    return s;
}

} // namespace

TEST(Segment, LinePointsAndLength)
{
    CSegment s = line(0, 0, 6, 8);
    EXPECT_DOUBLE_EQ(s.GetLength(), 10);
    double x = 0, y = 0;
    EXPECT_TRUE(s.PointAtDistance(10, &x, &y));
    EXPECT_DOUBLE_EQ(x, 6);
    EXPECT_DOUBLE_EQ(y, 8);
    // The full length is still on the segment, but 10.5 on a length of 10 is refused. A line only
    // 1e-8 long is refused even at distance 0, as it has no usable direction.
    EXPECT_TRUE(s.PointAtDistance(5, &x, &y));
    EXPECT_DOUBLE_EQ(x, 3);
    EXPECT_FALSE(s.PointAtDistance(10.5, &x, &y));
    EXPECT_FALSE(line(1, 1, 1, 1 + 1e-8).PointAtDistance(0, &x, &y));
    s.UpdateMidpoint();
    EXPECT_DOUBLE_EQ(s.midX, 3);
    EXPECT_DOUBLE_EQ(s.midY, 4);
    EXPECT_DOUBLE_EQ(s.GetStartAngle(), std::atan2(8, 6));
    EXPECT_DOUBLE_EQ(s.GetEndAngle(), std::atan2(8, 6));
}

TEST(Segment, ArcPointsAndMidpoint)
{
    // A quarter turn at radius 2 is 2 * pi / 2 = pi long and ends straight above the centre at (1,
    // 3). Its midpoint lies at 45 degrees, 2 * cos(pi / 4) = sqrt(2) from the centre on each axis.
    CSegment s = arc(1, 1, 2, 0, kPi / 2);
    EXPECT_DOUBLE_EQ(s.GetLength(), kPi);
    double x = 0, y = 0;
    EXPECT_TRUE(s.PointAtDistance(kPi, &x, &y));
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 3, 1e-12);
    // A value other than 0 shows that UpdateMidpoint also resets the flag.
    s.flag = 5;
    s.UpdateMidpoint();
    EXPECT_EQ(s.flag, 0);
    EXPECT_NEAR(s.midX, 1 + std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(s.midY, 1 + std::sqrt(2.0), 1e-12);
}

TEST(Segment, ArcEndAnglesFollowTheDirectionOfTravel)
{
    // The expected tangent is the angle of the radius plus pi / 2 counter-clockwise, or minus pi /
    // 2 clockwise. The clockwise quarter from east ends at -pi / 2, so its tangent is -pi, the
    // same direction as pi.
    struct Case {
        const char* name;
        CSegment s;
        double start, end;
    } cases[] = {
        {"counter-clockwise quarter from east", arc(0, 0, 1, 0, kPi / 2), kPi / 2, kPi},
        {"clockwise quarter from east", arc(0, 0, 1, 0, -kPi / 2), -kPi / 2, kPi},
        {"counter-clockwise half from north", arc(5, 5, 3, kPi / 2, kPi), kPi, 0},
        {"clockwise from west", arc(0, 0, 2, kPi, -kPi / 2), kPi / 2, 0},
    };
    for (const Case& c : cases) {
        // Compare directions, not angle values that may differ by 2 pi.
        EXPECT_NEAR(std::cos(c.s.GetStartAngle()), std::cos(c.start), 1e-12) << c.name;
        EXPECT_NEAR(std::sin(c.s.GetStartAngle()), std::sin(c.start), 1e-12) << c.name;
        EXPECT_NEAR(std::cos(c.s.GetEndAngle()), std::cos(c.end), 1e-12) << c.name;
        EXPECT_NEAR(std::sin(c.s.GetEndAngle()), std::sin(c.end), 1e-12) << c.name;
        // The tangent matches the chord of a short step from each end.
        double length = c.s.GetLength(), x0, y0, x1, y1;
        ASSERT_TRUE(c.s.PointAtDistance(0, &x0, &y0));
        ASSERT_TRUE(c.s.PointAtDistance(1e-6, &x1, &y1));
        // The remainder folds a difference of a full turn to 0. On a radius of 1 the chord of a
        // 1e-6 step is off by about 5e-7, well inside the tolerance.
        EXPECT_NEAR(std::remainder(std::atan2(y1 - y0, x1 - x0) - c.s.GetStartAngle(), 2 * kPi), 0, 1e-5)
            << c.name;
        ASSERT_TRUE(c.s.PointAtDistance(length - 1e-6, &x0, &y0));
        ASSERT_TRUE(c.s.PointAtDistance(length, &x1, &y1));
        EXPECT_NEAR(std::remainder(std::atan2(y1 - y0, x1 - x0) - c.s.GetEndAngle(), 2 * kPi), 0, 1e-5)
            << c.name;
    }
}

TEST(SegmentList, OwnsCopies)
{
    CSegment s = line(0, 0, 1, 0);
    CSegmentList list;
    EXPECT_EQ(list.AddCopy(s), 0);
    s.endX = 5;
    // The list must keep endX 1 in its first copy although s has changed; inserting at 0 moves
    // that copy to index 1.
    list.InsertCopyAt(0, s);
    EXPECT_EQ(list[0]->endX, 5);
    EXPECT_EQ(list[1]->endX, 1);
    list.RemoveAt(0);
    EXPECT_EQ(list.size(), 1u);
    list.RemoveAll();
    EXPECT_TRUE(list.empty());
}
