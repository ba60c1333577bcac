/*
 * Checks which snap points a curve list finds near a cursor and how long they are kept. A test
 * fills a CDDKCurves, calls FindSnapPoints with cursor, aperture and type flags, and reads the
 * outcome from GetSnapPoints, where points from earlier calls stay until they expire or are
 * replaced. Options, clock and search state are shared by the whole process, so the fixture sets
 * them before a test and puts them back afterwards. Time is the fixture's now, in milliseconds,
 * and moves only when a test adds to it, while the lifetimes in the options are in seconds.
 */
#include "OpsTestSupport.h"

#include "core/MessageService.h"
#include "core/SnapSettings.h"
#include "drawing/list/SnapPointList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// A fake clock and fresh process-wide snap state for each test.
class ObjectSnap : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = ObjectSnapOptions();
        ObjectSnapOptions() = CObjectSnapOptions{};
        ObjectSnapOptions().lifetime = 100;
        SetObjectSnapClock([this] { return now; });
        ResetObjectSnapState();
    }
    void TearDown() override
    {
        // Drops the lambda that captured this before the fixture is destroyed; a later clock call
        // would otherwise read a dead object.
        SetObjectSnapClock({});
        ObjectSnapOptions() = saved;
        ResetObjectSnapState();
    }
    CElement* Line(CDDKCurves& list, double x1, double y1, double x2, double y2)
    {
        CElement* e = AppendLine(list, x1, y1, x2, y2);
        e->SetVisibleFlag(true);
        return e;
    }
    int Count(CSnapPointList& points, uint32_t type)
    {
        int n = 0;
        for (const auto& p : points)
            n += uint32_t(p->type) == type;
        return n;
    }

    int64_t now = 1'000'000;
    CObjectSnapOptions saved;
};

// Keeps message texts for the test to compare and answers IDOK at once, so an error report neither
// blocks nor shows anything.
class Recorder : public IMessageService
{
public:
    int ShowMessage(const std::string& text, unsigned, int) override
    {
        messages.push_back(text);
        return IDOK;
    }
    std::vector<std::string> messages;
};

} // namespace

// AddPoint takes the cursor, then the point, and returns the index of the entry it added or
// updated, or -1 when it refuses. With a lifetime of 0 a point is dropped by the next
// RemoveExpired though the clock stands still; coordinates that are NaN or infinite are not
// stored.
TEST_F(ObjectSnap, PointsExpireAndUpdateByDistance)
{
    CSnapPointList points;
    ObjectSnapOptions().lifetime = 0;
    EXPECT_EQ(points.AddPoint(0, 0, 1, 1, SNAP_END, 7), 0);
    EXPECT_EQ(points.AddPoint(0, 0, NAN, 1, SNAP_END, 7), -1);
    EXPECT_EQ(points.AddPoint(0, 0, INFINITY, 1, SNAP_MID, 7), -1);
    points.RemoveExpired();
    EXPECT_TRUE(points.empty());

    ObjectSnapOptions().lifetime = 10;
    points.AddPoint(0, 0, 1, 1, SNAP_END, 7);
    // One end point for all elements: a farther one does not replace it.
    EXPECT_EQ(points.AddPoint(0, 0, 3, 3, SNAP_END, 8), -1);
    EXPECT_EQ(points[0]->owner, 7);
    // At distance 0.71 this beats the stored point's 1.41, so it takes over entry 0 together with
    // its owner.
    EXPECT_EQ(points.AddPoint(0, 0, 0.5, 0.5, SNAP_END, 8), 0);
    EXPECT_EQ(points[0]->owner, 8);
    // Centres are updated whatever their distance, and live longer.
    ObjectSnapOptions().extendedLifetime = 30;
    points.AddPoint(0, 0, 2, 2, SNAP_CENTER, 7);
    EXPECT_EQ(points.AddPoint(0, 0, 5, 5, SNAP_CENTER, 8), 1);
    // 20 s pass: beyond the end point's 10, within the centre's 30.
    now += 20'000;
    points.RemoveExpired();
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0]->type, int32_t(SNAP_CENTER));

    // With multiple points per type each owner keeps its own.
    ObjectSnapOptions().multiplePerType = 1;
    points.AddPoint(0, 0, 3, 3, SNAP_END, 8);
    points.AddPoint(0, 0, 4, 4, SNAP_END, 9);
    EXPECT_EQ(Count(points, SNAP_END), 2);

    // The nearest point search never returns parallel points.
    points.AddPoint(0, 0, 0.1, 0.1, SNAP_PARALLEL, 1);
    // p goes in as the search position and comes out as the point found. The parallel point is
    // 0.14 away, yet the end point at (3, 3), 4.24 away, is the answer.
    CPointListPoint p(0, 0, 1);
    uint32_t type = 0;
    int32_t owner = 0;
    ASSERT_TRUE(points.FindNearest(p, 10, &type, &owner));
    EXPECT_EQ(type, uint32_t(SNAP_END));
    EXPECT_EQ(p.x, 3);
    EXPECT_EQ(GetSnapTypeName(SNAP_PARALLEL), "Parallel Snap");
    EXPECT_EQ(GetSnapTypeName(3), "");
}

// Centres live on after their element has left the cursor, so a later
// search's centre replaces an earlier one; within one search the nearer of
// two elements under the cursor keeps it, whatever their order.
TEST_F(ObjectSnap, OneSearchKeepsTheNearerCentreALaterOneReplacesIt)
{
    ObjectSnapOptions().extendedLifetime = 2;
    CDDKCurves list;
    CElement* circle = list.AddNew();
    circle->SetCircle(0, 0, 1);
    circle->SetVisibleFlag(true);
    CElement* line = Line(list, -5, 0.5, 15, 0.5); // its centre is its middle, (5, 0.5)
    const CSnapPointList& points = *list.GetSnapPoints();
    // The line itself is nearer to the cursor, 0.5 against 0.9 for the circle, but the centres
    // decide: 0.1 to the circle's, about 4.9 to the line's.
    ASSERT_TRUE(list.FindSnapPoints(0.1, 0, 1.5, SNAP_CENTER, 0, 0, nullptr, 0, nullptr));
    ASSERT_EQ(Count(*list.GetSnapPoints(), SNAP_CENTER), 1);
    EXPECT_EQ(points[0]->owner, circle->GetId());
    EXPECT_EQ(points[0]->x, 0.0);
    // Away from the circle only the line is under the cursor.
    ASSERT_TRUE(list.FindSnapPoints(12, 0.5, 1.5, SNAP_CENTER, 0, 0, nullptr, 0, nullptr));
    ASSERT_EQ(Count(*list.GetSnapPoints(), SNAP_CENTER), 1);
    EXPECT_EQ(points[0]->owner, line->GetId());
    EXPECT_EQ(points[0]->x, 5.0);
}

// Elements 0-499, 500-999 and 1000-1199 are searched by three successive calls, and each slice
// holds one line ending near the cursor. multiplePerType lets the points of different owners stay
// side by side, so the set grows from call to call.
TEST_F(ObjectSnap, LargeListsAreSearchedInSlicesOf500)
{
    ObjectSnapOptions().multiplePerType = 1;
    CDDKCurves list;
    std::set<int> near = {10, 700, 1150};
    for (int i = 0; i < 1200; ++i) {
        if (near.count(i))
            Line(list, 0, 0, 1, 0);
        else
            Line(list, 100 + i, 100, 101 + i, 100);
    }
    auto owners = [&] {
        std::set<int> out;
        for (const auto& p : *list.GetSnapPoints())
            out.insert(list.FindIndex(p->owner));
        return out;
    };
    list.FindSnapPoints(1, 0.05, 0.2, SNAP_END, 0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(owners(), (std::set<int>{10}));
    list.FindSnapPoints(1, 0.05, 0.2, SNAP_END, 0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(owners(), (std::set<int>{10, 700}));
    list.FindSnapPoints(1, 0.05, 0.2, SNAP_END, 0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(owners(), (std::set<int>{10, 700, 1150}));
    // The next call starts again at the beginning.
    list.GetSnapPoints()->DeleteAll();
    // The list was emptied so that element 10 alone proves the restart; points of the earlier
    // calls would still be alive.
    list.FindSnapPoints(1, 0.05, 0.2, SNAP_END, 0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(owners(), (std::set<int>{10}));
    // Snapping switched off finds nothing.
    CSnapSettings off;
    off.m_bObjectSnap = 0;
    EXPECT_FALSE(list.FindSnapPoints(1, 0.05, 0.2, SNAP_END, 0, 0, nullptr, 0, &off));
}

TEST_F(ObjectSnap, IntersectionsUnderTheCursor)
{
    CDDKCurves list;
    CElement* a = Line(list, 0, 0, 10, 10);
    Line(list, 0, 10, 10, 0);
    ASSERT_TRUE(list.FindSnapPoints(5.05, 5.0, 0.2, SNAP_INTERSECTION, 0, 0, nullptr, 0, nullptr));
    CSnapPointList& points = *list.GetSnapPoints();
    ASSERT_EQ(Count(points, SNAP_INTERSECTION), 1);
    EXPECT_NEAR(points[0]->x, 5, 1e-9);
    EXPECT_NEAR(points[0]->y, 5, 1e-9);
    EXPECT_EQ(points[0]->owner, a->GetId());

    // A closed polyline's junction is not a self-intersection; a real
    // crossing is.
    CDDKCurves closed;
    CElement* square = closed.AddNew();
    MakeSquare(*square, 0, 0, 10);
    square->SetVisibleFlag(true);
    closed.FindSnapPoints(0.05, 0.05, 0.2, SNAP_INTERSECTION, 0, 0, nullptr, 0, nullptr);
    EXPECT_EQ(Count(*closed.GetSnapPoints(), SNAP_INTERSECTION), 0);
    CDDKCurves bow;
    CElement* z = bow.AddNew();
    MakePoly(*z, {{0, 0}, {10, 10}, {10, 0}, {0, 10}});
    z->SetVisibleFlag(true);
    bow.FindSnapPoints(5.05, 5, 0.2, SNAP_INTERSECTION, 0, 0, nullptr, 0, nullptr);
    ASSERT_EQ(Count(*bow.GetSnapPoints(), SNAP_INTERSECTION), 1);
    EXPECT_NEAR((*bow.GetSnapPoints())[0]->y, 5, 1e-9);
}

// The first search over the wall starts its dwell: 400 ms is too short, 600 ms is enough. The
// point is where the drawn line's extension along y = 0 meets the wall, (10, 0), although that is
// 3 units from the cursor and the aperture is 0.2.
TEST_F(ObjectSnap, ExtensionPartnerAfterTheDwell)
{
    CDDKCurves list;
    CElement* wall = Line(list, 10, -5, 10, 5);
    CElement drawn;
    MakeLine(drawn, 0, 0, 2, 0);
    auto search = [&] { list.FindSnapPoints(10.02, 3, 0.2, SNAP_EXTENSION, 0, 0, &drawn, 0, nullptr); };
    search();
    EXPECT_EQ(Count(*list.GetSnapPoints(), SNAP_EXTENSION), 0);
    now += 400;
    search();
    EXPECT_EQ(Count(*list.GetSnapPoints(), SNAP_EXTENSION), 0);
    now += 200;
    search();
    ASSERT_EQ(Count(*list.GetSnapPoints(), SNAP_EXTENSION), 1);
    const CSnapPoint& p = *(*list.GetSnapPoints())[0];
    EXPECT_NEAR(p.x, 10, 1e-9);
    EXPECT_NEAR(p.y, 0, 1e-9);
    EXPECT_EQ(p.owner, 1);

    // The partner is held by id: once it is erased it is looked up, found
    // erased and left alone; once the list purges it nothing dangles.
    list.GetSnapPoints()->DeleteAll();
    wall->SetEraseMark(2);
    search();
    EXPECT_EQ(Count(*list.GetSnapPoints(), SNAP_EXTENSION), 0);
    list.PurgeErased();
    search();
    EXPECT_EQ(Count(*list.GetSnapPoints(), SNAP_EXTENSION), 0);
}

// Both lines have to be extended to meet: the first along y = 0 beyond x = 4, the second down from
// y = 2, giving (10, 0). The square's sides at x = 19 and y = -1 lie across those extensions, but
// a single point is expected.
TEST_F(ObjectSnap, ExtendedIntersectionOfTwoLines)
{
    CDDKCurves list;
    Line(list, 0, 0, 4, 0);
    Line(list, 10, 2, 10, 8);
    CElement* big = list.AddNew();
    MakeSquare(*big, -1, -1, 20);
    // The cursor is at the first line's end; the second is selected.
    list.GetAt(1)->SetSelected(true, 0);
    ASSERT_TRUE(list.FindSnapPoints(4.05, 0, 0.2, SNAP_EXT_INTERSECTION, 0, 0, nullptr, 0, nullptr));
    ASSERT_EQ(Count(*list.GetSnapPoints(), SNAP_EXT_INTERSECTION), 1);
    EXPECT_NEAR((*list.GetSnapPoints())[0]->x, 10, 1e-9);
    EXPECT_NEAR((*list.GetSnapPoints())[0]->y, 0, 1e-9);
}

TEST_F(ObjectSnap, ParallelPointAfterTheDwell)
{
    CDDKCurves list;
    Line(list, 0, 10, 10, 20); // direction (1, 1)
    CElement drawn;
    MakeLine(drawn, 0, 0, 1, 0);
    auto search = [&](double x, double y) {
        list.FindSnapPoints(x, y, 0.2, SNAP_PARALLEL, 0, 0, &drawn, 0, nullptr);
    };
    search(5, 15);
    now += 600;
    search(5, 15);
    ASSERT_EQ(Count(*list.GetSnapPoints(), SNAP_PARALLEL), 1);
    // From (1, 0) to the cursor is (4, 15); projected on (1, 1) that gives (4 + 15) / 2 = 9.5
    // steps, so the foot is (1 + 9.5, 9.5).
    const CSnapPoint& p = *(*list.GetSnapPoints())[0];
    // The foot of the cursor on the parallel through the drawn end (1, 0).
    EXPECT_NEAR(p.context[0], 10.5, 1e-9);
    EXPECT_NEAR(p.context[1], 9.5, 1e-9);
    // A parallel point lives an hour.
    now += 3'000'000;
    // 50 minutes on, past the fixture's 100 s lifetime, and with the cursor far from the line.
    list.FindSnapPoints(50, 50, 0.2, SNAP_PARALLEL, 0, 0, &drawn, 0, nullptr);
    EXPECT_EQ(Count(*list.GetSnapPoints(), SNAP_PARALLEL), 1);
}

// A ray marker is drawn as a line without ends, so turning it by pi gives the same marker and is
// refused; 0.7 is a new angle. Rays and circles share one index sequence.
TEST_F(ObjectSnap, MarkersRefuseDuplicates)
{
    CSnapMarkerList markers;
    EXPECT_EQ(markers.AddRayMarker({1, 1, 1}, 0, 0.5, 2), 0);
    EXPECT_EQ(markers.AddRayMarker({1, 1, 1}, 0, 0.5 + std::numbers::pi, 2), -1);
    EXPECT_EQ(markers.AddRayMarker({1, 1, 1}, 0, 0.7, 2), 1);
    EXPECT_EQ(markers.AddCircleMarker({2, 2, 1}, 0, 3), 2);
    EXPECT_EQ(markers.AddCircleMarker({2, 2, 1}, 0, 3), -1);
    EXPECT_EQ(markers[2]->element.GetKind(), ELEM_CIRCLE);
    EXPECT_EQ(markers[0]->element.GetKind(), ELEM_XLINE);
    EXPECT_EQ(markers[0]->element.GetColor(), 251);
    EXPECT_EQ(markers[0]->GetCaption(), "Ortho");
    EXPECT_EQ(markers[2]->GetCaption(), "Circle");
}

TEST_F(ObjectSnap, MarkerDrawingLoadsOneLayerPerGlyph)
{
    CDDKCurves markers;
    ASSERT_TRUE(markers.LoadMarkerDrawing(std::string(TF_PROGRAM_RESOURCES) + "/OSMarkers.dxf"));
    std::set<std::string> layers;
    for (CElement* e : markers)
        layers.insert(markers.GetLayerName(e->GetLayer()));
    // Layers are named by the decimal value of a flag: 1, 2, 4 and so on up to the last type.
    for (uint32_t type = 1; type <= SNAP_DEFERRED_TANGENT; type <<= 1)
        EXPECT_TRUE(layers.count(std::to_string(type))) << type;
    EXPECT_TRUE(layers.count("ORTHO"));
    for (CElement* e : markers) {
        CDoubleRect r;
        e->GetBoundingRect(r);
        EXPECT_LE(std::max(std::fabs(r.left), std::fabs(r.right)), 1.0 + 1e-9);
    }

    Recorder recorder;
    IMessageService* old = SetMessageService(&recorder);
    EXPECT_FALSE(markers.LoadMarkerDrawing("/nonexistent/OSMarkers.dxf"));
    // Restored before the ASSERT below, which could leave the test while the service still pointed
    // to the local recorder.
    SetMessageService(old);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "Impossible to open file /nonexistent/OSMarkers.dxf\nFile not found");
}
