/*
 * Checks what dragging a grip does to each kind of element, and what moving a whole element does
 * to its curves and stored data. MoveGrip takes the drag point and two indexes, first a main grip
 * and then a secondary one, with -1 for the one not meant. The element is rebuilt in place, so a
 * test drags and then reads the geometry back, often through several drags in a row. Drags that
 * would give a degenerate shape leave the element as it was. The optional outputs and the point
 * cache may be null.
 */
#include "OpsTestSupport.h"

#include "core/Segment.h"
#include "drawing/files/ViewRecords.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::pair<double, double>> Ends(CElement& e)
{
    double x1, y1, x2, y2;
    e.GetEndPoint(0, &x1, &y1, e.GetCurve(1));
    e.GetEndPoint(1, &x2, &y2, e.GetCurve(1));
    return {{x1, y1}, {x2, y2}};
}

CSegment Segment(CElement& e, int i)
{
    CSegment s;
    e.GetSegment(s, i, true);
    return s;
}

} // namespace

TEST(GripDrag, LineEndsAndMidpoint)
{
    using P = std::vector<std::pair<double, double>>;
    CElement line;
    MakeLine(line, 0, 0, 10, 0);
    line.SetSelected(true, 1);
    double anchor[2] = {0, 0};
    // Dropping the second end on the first would leave a line without length, so nothing changes.
    // A length of 2e-7 is accepted just below.
    line.MoveGrip(0, 0, 1, -1, nullptr, nullptr, nullptr, anchor, nullptr, nullptr);
    EXPECT_EQ(Ends(line), (P{{0, 0}, {10, 0}}));
    EXPECT_EQ(line.GetKind(), ELEM_LINE);
    line.MoveGrip(2e-7, 0, 1, -1, nullptr, nullptr, nullptr, anchor, nullptr, nullptr);
    EXPECT_EQ(Ends(line), (P{{0, 0}, {2e-7, 0}}));
    // The selection survives the rebuilding of the curve.
    EXPECT_TRUE(line.IsSelectedPrimary());

    MakeLine(line, 0, 0, 10, 0);
    line.MoveGrip(3, 4, 0, -1, nullptr, nullptr, nullptr, anchor, nullptr, nullptr);
    EXPECT_EQ(Ends(line), (P{{3, 4}, {10, 0}}));
    // The anchor receives the end that stays put, here (10, 0).
    EXPECT_EQ(anchor[0], 10);
    // The midpoint grip moves the line by the drag vector.
    MakeLine(line, 0, 0, 10, 0);
    // The midpoint was (5, 0), so the drag vector is (1, 2) and both ends move by it.
    line.MoveGrip(6, 2, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Ends(line), (P{{1, 2}, {11, 2}}));
    // A type 2 index past the list rebuilds the line unchanged.
    line.MoveGrip(50, 50, -1, 4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Ends(line), (P{{1, 2}, {11, 2}}));
}

TEST(GripDrag, ArcKeepsTheMidpointItHadWhenTheDragBegan)
{
    CElement arc;
    arc.SetArcCenter(0, 0, 10, 0, kPi, 1); // (10, 0) over (0, 10) to (-10, 0)
    // The cache carries the midpoint from one call to the next within a drag. Without it the
    // second call would take the midpoint of the already changed arc, and the arc would drift away
    // from (0, 10) as the mouse moves.
    CPointCache cache;
    cache.AddSlot();
    cache.current = 0;
    std::string status;
    arc.MoveGrip(12, 0, 0, -1, nullptr, nullptr, &status, nullptr, nullptr, &cache);
    arc.MoveGrip(14, 1, 0, -1, nullptr, nullptr, &status, nullptr, nullptr, &cache);
    EXPECT_EQ(arc.GetKind(), ELEM_ARC);
    // Still through the old midpoint (0, 10), not the midpoint after the first move.
    EXPECT_TRUE(arc.HitTest(0, 10, 1e-6, false));
    CSegment s = Segment(arc, 0);
    EXPECT_NEAR(s.startX, 14, 1e-9);
    EXPECT_NEAR(s.endX, -10, 1e-9);
    // rfind with position 0 tests the beginning of the text only.
    EXPECT_EQ(status.rfind(" - Arc: radius = ", 0), 0u) << status;

    // Without a cache the current midpoint is used each time.
    CElement other;
    other.SetArcCenter(0, 0, 10, 0, kPi, 1);
    other.MoveGrip(12, 0, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(other.HitTest(0, 10, 1e-6, false));
}

TEST(GripDrag, ArcRadiusOnlyForArcs)
{
    CElement arc;
    arc.SetArcCenter(1, 1, 2, 0, kPi / 2, 1);
    std::string status;
    double anchor[2];
    // The point (1, 6) is 5 away from the centre (1, 1), so the radius becomes 5 while centre and
    // sweep stay. The status follows from that: chord 5 * sqrt(2) = 7.07 and length 5 * pi / 2 =
    // 7.85. The anchor is the centre.
    EXPECT_EQ(arc.DragArcRadius(1, 6, 0, nullptr, nullptr, &status, anchor, nullptr), 1);
    CSegment s = Segment(arc, 0);
    EXPECT_NEAR(s.radius, 5, 1e-9);
    EXPECT_NEAR(s.startX, 6, 1e-9);
    EXPECT_NEAR(s.sweep, kPi / 2, 1e-9);
    EXPECT_NEAR(anchor[0], 1, 1e-12);
    EXPECT_EQ(status, " - Arc: radius = 5.00, angle = 90.00°, chord 7.07, length 7.85");
    CElement circle;
    circle.SetCircle(0, 0, 1);
    // When there is nothing to drag, the index comes back unchanged: 3 for a circle, -1 for no
    // grip.
    EXPECT_EQ(circle.DragArcRadius(5, 5, 3, nullptr, nullptr, nullptr, nullptr, nullptr), 3);
    EXPECT_EQ(arc.DragArcRadius(5, 5, -1, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST(GripDrag, CircleRadiusAndCentre)
{
    CElement circle;
    circle.SetCircle(1, 1, 2);
    // Any main grip of a circle sets the radius to the distance from the centre: (1, 6) to (1, 1)
    // is 5. Secondary grip 0 is the centre and keeps the radius.
    circle.MoveGrip(1, 6, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    GkPoint c;
    double r;
    ASSERT_TRUE(gk_arc_get_data(circle.GetCurve(0), &c, &r, nullptr, nullptr, nullptr));
    EXPECT_NEAR(r, 5, 1e-12);
    circle.MoveGrip(7.25, -3.5, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(gk_arc_get_data(circle.GetCurve(0), &c, &r, nullptr, nullptr, nullptr));
    EXPECT_EQ(c.x, 7.25);
    EXPECT_EQ(c.y, -3.5);
    // A radius below 1e-7 is refused.
    circle.MoveGrip(7.25, -3.5, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(gk_arc_get_data(circle.GetCurve(0), &c, &r, nullptr, nullptr, nullptr));
    // The drag point was the centre itself, a radius of 0, so the former 5 remains.
    EXPECT_NEAR(r, 5, 1e-12);
}

TEST(GripDrag, PolylineVerticesAndSegments)
{
    ProgramContext().GeometricTolerance = 0.02;
    CElement poly;
    MakePoly(poly, {{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    poly.MoveGrip(10, 5, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CPointList v;
    poly.GetVertices(v);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[1]->y, 5);
    EXPECT_EQ(v[2]->y, 0);

    // An arc before the vertex is refitted through its old midpoint.
    CElement mixed;
    MakePoly(mixed, {{0, 0}, {10, 0}, {20, 0}}, {1.0}); // half circle below, then straight
    // Taken before the drag, since the refitted arc must still pass through this midpoint, (5,
    // -5).
    const CSegment before = Segment(mixed, 0);
    CPointCache cache;
    cache.AddSlot();
    mixed.MoveGrip(12, 3, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, &cache);
    CSegment arc = Segment(mixed, 0);
    EXPECT_TRUE(arc.isArc);
    EXPECT_NEAR(arc.endX, 12, 1e-9);
    EXPECT_TRUE(mixed.HitTest(before.midX, before.midY, 1e-6, false));
    // The straight segment after the vertex starts at its new place, so the polyline stays
    // connected.
    EXPECT_NEAR(Segment(mixed, 1).startY, 3, 1e-9);

    // The midpoint of a straight segment moves both its ends.
    CElement square;
    MakeSquare(square, 0, 0, 10);
    // The midpoint of the bottom side goes from (5, 0) to (5, -2), which takes both of its ends
    // down by 2.
    square.MoveGrip(5, -2, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The list still holds the vertices of the first polyline.
    v.RemoveAll();
    square.GetVertices(v);
    EXPECT_EQ(v[0]->y, -2);
    EXPECT_EQ(v[1]->y, -2);
    EXPECT_EQ(v[4]->y, 0); // the closing vertex stays: the view closes the polyline again
}

TEST(GripDrag, SplinePointsKeepTheirDistance)
{
    ProgramContext().GeometricTolerance = 0.02;
    CElement spline;
    CPointList p;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 5.0}, {10.0, 0.0}})
        p.AddPoint(x, y, 1);
    ASSERT_TRUE(spline.SetSplineThroughPoints(&p));
    // (0.01, 0) is closer to the first point than the tolerance of 0.02, so the drag is refused
    // and the point keeps x = 5.
    spline.MoveGrip(0.01, 0, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(spline.GetSplineData()->points[1]->x, 5);
    spline.MoveGrip(4, 7, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(spline.GetSplineData()->points[1]->y, 7);
    EXPECT_TRUE(spline.HitTest(4, 7, 0.02, false));
}

TEST(GripDrag, EllipseAxesCentreAndRotation)
{
    CElement ellipse;
    ellipse.SetEllipse(0, 0, 4, 2, 0);
    CElement rubber;
    // Main grip 1 is the end of the second half axis, at (0, 2). Dragging it to (0, 3) sets that
    // half axis to 3, and the rubber element becomes a line.
    ellipse.MoveGrip(0, 3, 1, -1, nullptr, &rubber, nullptr, nullptr, nullptr, nullptr);
    double v[5];
    ASSERT_TRUE(ellipse.GetEllipseDefinition(v));
    // The definition holds the centre in v[0] and v[1], the second half axis in v[3] and the
    // rotation in v[4].
    EXPECT_EQ(v[3], 3);
    EXPECT_EQ(rubber.GetKind(), ELEM_LINE);
    // Secondary grip 1 turns the ellipse towards the drag point, here straight up. Secondary grip
    // 0, used next, moves the centre.
    ellipse.MoveGrip(0, 5, -1, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(ellipse.GetEllipseDefinition(v));
    EXPECT_NEAR(v[4], kPi / 2, 1e-12);
    ellipse.MoveGrip(2, 1, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(ellipse.GetEllipseDefinition(v));
    EXPECT_EQ(v[0], 2);
    EXPECT_EQ(v[1], 1);

    CElement arc;
    arc.SetEllipticalArc(0, 0, 4, 2, 0, 0, kPi / 2, true, true);
    // Secondary grip 4 moves the end of the arc: (-4, 0) lies at angle pi.
    arc.MoveGrip(-4, 0, -1, 4, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(arc.GetEllipticalArcData()->end, kPi, 1e-12);
}

TEST(GripDrag, SmartShapeOfCodeThreeKeepsEqualRadii)
{
    CSmartShapeData data;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 6.0}, {0.0, 6.0}})
        data.AddPoint(x, y, 1);
    for (int i = 0; i < 4; ++i)
        data.radiusX[i] = data.radiusY[i] = 1;
    data.shapeCode = 3;
    CElement shape;
    ASSERT_TRUE(shape.SetSmartShape(data));
    // Whichever corner a radius handle belongs to, all four radii must follow. The drag points are
    // 2.5 from a corner along an edge direction, as 10 - 7.5 in x or 2.5 in y, hence the final
    // radius.
    for (int handle : {4, 1, 7}) {
        shape.MoveGrip(handle == 1 ? 0 : 7.5, 2.5, -1, handle, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr);
        const CSmartShapeData* s = shape.GetSmartShapeData();
        ASSERT_TRUE(s);
        for (int k = 1; k < 4; ++k) {
            EXPECT_EQ(s->radiusX[k], s->radiusX[0]) << handle;
            EXPECT_EQ(s->radiusY[k], s->radiusY[0]) << handle;
        }
    }
    EXPECT_EQ(shape.GetSmartShapeData()->radiusX[0], 2.5);
    // The centre handle moves every corner.
    shape.MoveGrip(6, 4, -1, 10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The centre of the 10 by 6 rectangle is (5, 3); dragging it to (6, 4) shifts each corner by
    // (1, 1).
    EXPECT_EQ((*shape.GetSmartShapeData())[0]->x, 1);
    EXPECT_EQ((*shape.GetSmartShapeData())[0]->y, 1);
}

TEST(GripDrag, PointSymbolHandleTurnsTheSymbol)
{
    CElement point;
    point.SetPoint(1, 1, 0, 0, 5, "Star", 0);
    // From the point (1, 1) the handle is dragged straight up to (1, 3), so only the direction
    // matters and the angle is pi / 2.
    point.MoveGrip(1, 3, -1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(point.GetPointData()->angle, kPi / 2, 1e-12);
    point.MoveGrip(4, 5, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CPointList g;
    point.GetGrips(&g, true);
    EXPECT_EQ(GripList(g), (std::vector<std::tuple<double, double, int>>{{4, 5, 1}}));
    EXPECT_EQ(point.GetPointData()->symbolName, "Star");
}

TEST(Move, TranslatesCurvesAndWhatPayloadsKeep)
{
    CElement spline;
    CPointList p;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {5.0, 5.0}, {10.0, 0.0}})
        p.AddPoint(x, y, 1);
    spline.SetSplineThroughPoints(&p);
    spline.Move(1, -2);
    // The stored points must move together with the curve. If they stayed behind, the next grip
    // drag would rebuild the spline at its old place.
    EXPECT_EQ(spline.GetSplineData()->points[1]->x, 6);
    EXPECT_TRUE(spline.HitTest(6, 3, 0.02, false));
    EXPECT_TRUE(spline.IsChanged());

    CElement ellipse;
    ellipse.SetEllipse(0, 0, 4, 2, 0);
    ellipse.Move(10, 0);
    EXPECT_TRUE(ellipse.HitTest(14, 0, 0.02, false));
    double v[5];
    ellipse.GetEllipseDefinition(v);
    EXPECT_EQ(v[0], 10);

    CElement region;
    CTestRegionData* data = MakeRegion(region);
    region.Move(100, 0);
    EXPECT_TRUE(region.HitTest(102, 2, 0.02, false));
    EXPECT_FALSE(region.HitTest(105, 5, 0.02, false));
    // The boundary kept in the payload has to move as well: its edge at (104, 5) was at (4, 5)
    // before.
    EXPECT_TRUE(data->boundaries[0]->HitTest(104, 5, 0.02, false));
}
