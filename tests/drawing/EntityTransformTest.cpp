/*
 * Checks what affine maps and vertex moves do to drawing elements: which kind an arc, circle or
 * polyline has afterwards and where its end points and vertices land. Most cases build an element
 * on its own and map it in place without a list. The uneven polyline case and the point-run case
 * need a CDDKCurves list, because there the result is several elements. Each map is applied to the
 * outcome of the one before, so the expected numbers within a test build on each other.
 */
#include "DrawingTestSupport.h"
#include "EntityOpsTestSupport.h"

#include "core/PointList.h"
#include "core/ProgramContext.h"
#include "core/Transform2D.h"
#include "drawing/element/ElementPayloads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(EntityTransform, ArcsUnderSimilaritiesAndOtherMaps)
{
    CElement arc;
    arc.SetArcCenter(0, 0, 10, 0, kPi / 2, 1); // (10, 0) to (0, 10)
    CTransform2D scale2;
    scale2.ScaleAbout({0, 0}, 2, 2);
    arc.Transform(scale2, nullptr, nullptr, -1);
    EXPECT_EQ(arc.GetKind(), ELEM_ARC);
    // The radius grows from 10 to 20, and a quarter turn of it is 20 * π/2 = 10π.
    EXPECT_NEAR(arc.GetLength(), 10 * kPi, 1e-9);
    // A rotation is no uniform scale: the arc becomes an elliptical arc of equal axes.
    CTransform2D quarter;
    quarter.RotateAboutOrigin(kPi / 2);
    arc.Transform(quarter, nullptr, nullptr, -1);
    ASSERT_EQ(arc.GetKind(), ELEM_ELLIPTICAL_ARC);
    double x, y;
    arc.GetEndPoint(0, &x, &y);
    // After the scaling the arc runs from (20, 0) to (0, 20); the quarter turn takes these to (0,
    // 20) and (-20, 0).
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 20, 1e-6);
    arc.GetEndPoint(1, &x, &y);
    EXPECT_NEAR(x, -20, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // Mirrored about the y axis the arc still runs counter-clockwise over the same points.
    CElement mirrored;
    mirrored.SetArcCenter(0, 0, 10, 0, kPi / 2, 1);
    CTransform2D mirror;
    mirror.MirrorAbout({0, 0}, {0, 1});
    mirrored.Transform(mirror, nullptr, nullptr, -1);
    ASSERT_EQ(mirrored.GetKind(), ELEM_ELLIPTICAL_ARC);
    // Mirroring sends (10, 0) to (-10, 0) and leaves (0, 10) alone. Keeping the counter-clockwise
    // sense therefore swaps the ends: the old end point is now the start.
    mirrored.GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 10, 1e-6);
    mirrored.GetEndPoint(1, &x, &y);
    EXPECT_NEAR(x, -10, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
}

TEST(EntityTransform, CirclesBecomeEllipsesUnderUnequalScales)
{
    CElement circle;
    circle.SetCircle(1, 1, 5);
    // The curve is taken out and handed back with the kind stated, so the kind checks below start
    // from ELEM_CIRCLE.
    circle.SetCurve(circle.DetachCurve(), false, ELEM_CIRCLE);
    CTransform2D even;
    even.ScaleAbout({0, 0}, 2, 2);
    circle.Transform(even, nullptr, nullptr, -1);
    EXPECT_EQ(circle.GetKind(), ELEM_CIRCLE);
    EXPECT_NEAR(circle.GetLength(), 20 * kPi, 1e-9);
    CTransform2D uneven;
    uneven.ScaleAbout({0, 0}, 2, 1);
    circle.Transform(uneven, nullptr, nullptr, -1);
    ASSERT_EQ(circle.GetKind(), ELEM_ELLIPSE);
    GkPoint c;
    double a, b, w;
    ASSERT_TRUE(gk_conic_get_ellipse(circle.GetCurve(1), &c, &a, &b, &w));
    // The even scale left radius 10 about (2, 2); doubling x alone gives half axes 20 and 10 about
    // (4, 2). Taking max and min keeps the check free of which axis the kernel reports first.
    EXPECT_NEAR(std::max(a, b), 20, 1e-9);
    EXPECT_NEAR(std::min(a, b), 10, 1e-9);
    EXPECT_NEAR(c.x, 4, 1e-9);
    EXPECT_NEAR(c.y, 2, 1e-9);
}

TEST(EntityTransform, PolylineWithArcSplitsUnderUnevenScale)
{
    CDDKCurves list;
    CElement* e = list.AddNew();
    // The third number is the bulge of the segment that starts at the vertex, so only (20, 0) to
    // (30, 0) is an arc. The split gives the straight run before it, the arc, and the straight run
    // after it.
    SetPolyline(*e, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0.5}, {30, 0, 0}, {40, 0, 0}, {40, 10, 0}});
    const int32_t id = e->GetId();
    CTransform2D uneven;
    uneven.ScaleAbout({0, 0}, 2, 1);
    e->Transform(uneven, &list, nullptr, 0);
    // The original stays in the list, marked erased, and its three pieces follow it.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_TRUE(list.FindById(id)->IsErased());
    EXPECT_EQ(list.GetAt(1)->GetKind(), ELEM_POLYLINE);
    EXPECT_EQ(list.GetAt(2)->GetKind(), ELEM_ELLIPTICAL_ARC);
    EXPECT_EQ(list.GetAt(3)->GetKind(), ELEM_POLYLINE);
    double x, y;
    list.GetAt(3)->GetEndPoint(1, &x, &y);
    EXPECT_NEAR(x, 80, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9);
    list.GetAt(2)->GetEndPoint(0, &x, &y);
    EXPECT_NEAR(x, 40, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    // Straight polylines are mapped in place.
    CElement straight;
    SetPolyline(straight, {{0, 0, 0}, {1, 1, 0}});
    straight.Transform(uneven, nullptr, nullptr, -1);
    EXPECT_EQ(VerticesOf(straight)[1].x, 2);
}

TEST(VertexStretch, MovesListedVerticesByKind)
{
    CElement line;
    line.SetLine(0, 0, 10, 0);
    line.SetCurve(line.DetachCurve(), false, ELEM_LINE);
    std::vector<uint32_t> end{1}, startTwice{0, 0};
    line.MoveVertices(0, 5, &end);
    double x, y;
    line.GetEndPoint(1, &x, &y);
    EXPECT_EQ(y, 5);
    // Vertex 0 is listed twice and moves once per entry, so x goes from 0 to 2.
    line.MoveVertices(1, 0, &startTwice);
    line.GetEndPoint(0, &x, &y);
    EXPECT_EQ(x, 2);
    CElement polyline;
    SetPolyline(polyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // Number 3 lies past the last vertex and is ignored; vertex 1 still moves, from x = 10 to 11.
    std::vector<uint32_t> beyond{3, 1};
    polyline.MoveVertices(1, 1, &beyond);
    const auto v = VerticesOf(polyline);
    EXPECT_EQ(v[1].x, 11);
    EXPECT_EQ(v[2].x, 10);
    CElement region;
    MakeSquareRegion(region, 10, 2, 4);
    // Numbers run on from the outline into the hole. Moving a loop's closing vertex must take its
    // first vertex along or the loop would open: the outline's first x goes from 0 to 1, the
    // hole's from 2 to 3.
    std::vector<uint32_t> closing{4, 8}; // outline's closing vertex, the hole's last number
    region.MoveRegionVertices(1, 0, &closing);
    EXPECT_TRUE(region.IsClosed());
    EXPECT_EQ(VerticesOf(region).front().x, 1);
    auto* holes = dynamic_cast<HolesPayload*>(region.GetPayload());
    EXPECT_EQ(VerticesOf(*holes->holes[0]).front().x, 3);
    EXPECT_TRUE(holes->holes[0]->IsClosed());
}

TEST(VertexStretch, PointRunsShareTheirJunctions)
{
    CDDKCurves list;
    CPointList points;
    // Points 0 and 1 form a run with the flag set, 2 and 3 one without, 4 another with it. Each
    // later run starts at the last point of the run before, which gives the x ranges 0-1, 1-3 and
    // 3-4 without gaps. Set flags take the first colour, 3, and clear ones the second, 5.
    const int flags[] = {1, 1, 0, 0, 1};
    for (int i = 0; i < 5; ++i)
        points.AddPoint(i, 0, uint8_t(flags[i]));
    list.AddPointRunPolylines(&points, 3, 5);
    ASSERT_EQ(list.GetCount(), 3);
    const int colours[] = {3, 5, 3};
    const double ranges[3][2] = {{0, 1}, {1, 3}, {3, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.GetAt(i)->GetColor(), colours[i]);
        const auto v = VerticesOf(*list.GetAt(i));
        EXPECT_EQ(v.front().x, ranges[i][0]);
        EXPECT_EQ(v.back().x, ranges[i][1]);
    }
    CPointList one;
    // A single point has no segment to draw, so the count stays at 3.
    one.AddPoint(0, 0, 1);
    list.AddPointRunPolylines(&one, 3, 5);
    EXPECT_EQ(list.GetCount(), 3);
}

} // namespace
