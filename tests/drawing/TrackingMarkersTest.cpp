/*
 * Tracking markers, the rays and circles offered while a grip or point is moved, are checked for a
 * line, a circle, a polyline and a point. Each case builds an element, lets it add markers to a
 * list and compares them in the order they were added. The list itself drops repeated rays, so the
 * expected sets depend on which ray came first.
 */
#include "EntityOpsTestSupport.h"

#include "core/SnapSettings.h"
#include "drawing/list/SnapPointList.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Expected {
    int caption;
    double x, y, angle; // the ray's base and angle
};

// Order counts, as markers are matched by index. A wrong size ends this helper but not the test
// that called it.
void ExpectRays(const CSnapMarkerList& list, const std::vector<Expected>& expected)
{
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const CSnapMarker& m = *list[i];
        EXPECT_EQ(m.shape, 0) << i;
        EXPECT_EQ(m.caption, expected[i].caption) << i;
        EXPECT_NEAR(m.point1.x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(m.point1.y, expected[i].y, 1e-12) << i;
        const double angle = std::atan2(m.point2.y - m.point1.y, m.point2.x - m.point1.x);
        // The remainder folds whole turns away, so pi and -pi agree, while a ray pointing the
        // opposite way is still off by pi and fails.
        EXPECT_NEAR(std::remainder(angle - expected[i].angle, 2 * 3.141592653589793), 0.0, 1e-12) << i;
    }
}

TEST(TrackingMarkers, LineGrips)
{
    CElement line(42);
    line.SetLine(0, 0, 10, 0);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    CSnapSettings diagonals;
    diagonals.m_bSmartPolarSnap45 = 1;
    const double q = 1.570796326794897, d1 = 0.7853981633974483, d2 = 2.356194490192345;
    CSnapMarkerList endGrip;
    line.AddGripTrackingMarkers(1, &endGrip, true, &diagonals);
    // The list refuses a ray on the line of one it holds, so of the ortho
    // pairs only the vertical through the far end is new.
    ExpectRays(endGrip, {{4, 0, 0, 0},
                         {3, 0, 0, q},
                         {2, 10, 0, q},
                         {5, 0, 0, d1},
                         {5, 0, 0, d2},
                         {5, 10, 0, d1},
                         {5, 10, 0, d2}});
    // The base point carries the number the element was made with.
    EXPECT_EQ(endGrip[0]->point1.tag, 42);
    CSnapMarkerList startGrip;
    line.AddGripTrackingMarkers(0, &startGrip, true, nullptr);
    // The ray along the line now starts at the other end, (10, 0), but keeps the line's direction,
    // angle 0. Without settings there are no diagonals.
    ExpectRays(startGrip, {{4, 10, 0, 0}, {3, 10, 0, q}, {2, 0, 0, q}});
    // Asked again, nothing is added twice.
    line.AddGripTrackingMarkers(0, &startGrip, true, nullptr);
    EXPECT_EQ(startGrip.size(), 3u);
    // A null list must be accepted without a crash.
    line.AddGripTrackingMarkers(1, nullptr, true, nullptr);
    CSnapMarkerList circleMarkers;
    CElement circle;
    circle.SetCircle(0, 0, 3);
    circle.SetCurve(circle.DetachCurve(), false, ELEM_CIRCLE);
    circle.AddGripTrackingMarkers(0, &circleMarkers, true, nullptr);
    EXPECT_TRUE(circleMarkers.empty());
}

TEST(TrackingMarkers, PolylineVertexAndPoints)
{
    CElement polyline(7);
    // The 1.0 at vertex 1 bends the segment to (10, 10) into a half circle: the chord is 10, so
    // the radius is 5 and the centre lies at y = 5.
    SetPolyline(polyline, {{0, 0, 0}, {10, 0, 1.0}, {10, 10, 0}});
    CSnapMarkerList list;
    polyline.AddGripTrackingMarkers(1, &list, false, nullptr);
    // The straight segment before vertex 1, then the arc after it.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->shape, 0);
    EXPECT_EQ(list[0]->caption, 4);
    EXPECT_EQ(list[1]->shape, 1);
    EXPECT_NEAR(list[1]->radius, 5, 1e-12);
    EXPECT_NEAR(list[1]->point1.y, 5, 1e-12);

    CElement point;
    point.SetPoint(3, 4, 0, 0, 5.0, "", 0.0);
    CSnapMarkerList ortho;
    point.AddGripTrackingMarkers(0, &ortho, false, nullptr);
    ExpectRays(ortho, {{2, 3, 4, 0}, {2, 3, 4, 1.570796326794897}});
    // Grip-list points: an index past the list adds nothing.
    polyline.EditGripCache().RemoveAll();
    // The grip list is filled by hand with one point, the middle of the arc, so index 0 is valid
    // and index 1 is already past the end.
    polyline.EditGripCache().AddPoint(15, 5, 1);
    CSnapMarkerList fromPoint;
    polyline.AddPointTrackingMarkers(1, &fromPoint, true, nullptr);
    EXPECT_TRUE(fromPoint.empty());
    polyline.AddPointTrackingMarkers(0, &fromPoint, false, nullptr);
    // At (15, 5) the arc runs vertically, which gives the first ray; the second, at angle pi,
    // points back to the arc's centre.
    ExpectRays(fromPoint, {{4, 15, 5, 1.570796326794897}, {3, 15, 5, 3.141592653589793}});
}

} // namespace
