/*
 * Checks where the grips of each element kind lie, which of them are active, and how they are
 * found near a point or inside a window. There are three sets: main grips from GetGrips, secondary
 * grips that BuildSecondaryGrips puts into the element's cache, and radius grips of arcs. The
 * searches report them separately, in outputs numbered 1, 2 and 4. A grip's index is its position
 * in its set, and its flag is 1 when it is active.
 */
#include "OpsTestSupport.h"

#include "core/VertexSelection.h"

#include <gtest/gtest.h>

using Grips = std::vector<std::tuple<double, double, int>>;

TEST(Grips, MainGripsOfTheCurveKinds)
{
    // One list serves all kinds without being cleared, because GetGrips empties it first. The last
    // case shows this even for a call that fails: the stale point (9, 9) is gone.
    CPointList g;
    CElement line;
    MakeLine(line, 1, 2, 3, 4);
    ASSERT_TRUE(line.GetGrips(&g, true));
    EXPECT_EQ(GripList(g), (Grips{{1, 2, 1}, {3, 4, 1}}));

    CElement circle;
    circle.SetCircle(1, 1, 2);
    circle.GetGrips(&g, true);
    EXPECT_EQ(GripList(g), (Grips{{3, 1, 1}, {1, 3, 1}, {-1, 1, 1}, {1, -1, 1}}));

    CElement ellipse;
    // Turned by a quarter, the end of the long axis goes from (4, 0) to (0, 4) and that of the
    // short one from (0, 2) to (-2, 0). The order of the grips turns with the ellipse.
    ellipse.SetEllipse(0, 0, 4, 2, kPi / 2);
    ellipse.GetGrips(&g, true);
    EXPECT_EQ(GripList(g), (Grips{{0, 4, 1}, {-2, 0, 1}, {0, -4, 1}, {2, 0, 1}}));

    // A closed polyline has its first vertex twice.
    CElement square;
    MakeSquare(square, 0, 0, 1);
    square.GetGrips(&g, true);
    EXPECT_EQ(g.size(), 5u);

    CElement empty;
    g.AddPoint(9, 9, 1);
    EXPECT_FALSE(empty.GetGrips(&g, true));
    EXPECT_TRUE(g.empty());
}

TEST(Grips, EllipticalArcGripsAreActiveInsideTheArcOnly)
{
    CPointList g;
    CElement arc;
    // The arc runs from 0 to 270 degrees. The grips at 90 and 180 lie inside it and are active;
    // those at 0 and 270 coincide with its ends and are not.
    arc.SetEllipticalArc(0, 0, 4, 2, 0, 0, 1.5 * kPi, true, true);
    arc.GetGrips(&g, true);
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0]->flag, 0);
    EXPECT_EQ(g[1]->flag, 1);
    EXPECT_EQ(g[2]->flag, 1);
    EXPECT_EQ(g[3]->flag, 0);
    // No quarter point lies inside an arc from 0 to 60 degrees; in this case every grip is active.
    arc.SetEllipticalArc(0, 0, 4, 2, 0, 0, kPi / 3, true, true);
    arc.GetGrips(&g, true);
    for (const auto& p : g)
        EXPECT_EQ(p->flag, 1);
}

TEST(Grips, SecondaryGripsAndTheVertexLimitOfPolylineMidpoints)
{
    CProgramContextScope scope(ProgramContext());
    // Three straight segments and one arc.
    CElement poly;
    MakePoly(poly, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 20}}, {0, 0, 0, 0.5});
    // The polyline has 5 vertices. With a limit of 4 the midpoints of straight segments are
    // inactive and only the arc's stays active; a limit of 5 still admits it, so the limit is
    // inclusive.
    ProgramContext().MaxVerticesForSecondaryGrips = 4;
    poly.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(poly.GripCache().size(), 4u);
    EXPECT_EQ(poly.GripCache()[0]->flag, 0);
    EXPECT_EQ(poly.GripCache()[3]->flag, 1); // the arc
    // Drops the cached grips, so the next build works with the new limit.
    poly.Invalidate();
    ProgramContext().MaxVerticesForSecondaryGrips = 5;
    poly.BuildSecondaryGrips(nullptr);
    for (const auto& p : poly.GripCache())
        EXPECT_EQ(p->flag, 1);

    CElement arc;
    arc.SetArcCenter(0, 0, 2, 0, kPi / 2, 1);
    arc.BuildSecondaryGrips(nullptr);
    // The middle of the arc, at 45 degrees on radius 2, comes first and the centre second.
    EXPECT_EQ(GripList(arc.GripCache()),
              (Grips{{std::round(std::sqrt(2.0) * 1e9) / 1e9, std::round(std::sqrt(2.0) * 1e9) / 1e9, 1},
                     {0, 0, 1}}));

    CElement point;
    // Without a symbol name there is nothing to turn, so no handle appears in spite of the angle.
    point.SetPoint(1, 1, 0, 0, 5, "", 0.5);
    point.BuildSecondaryGrips(nullptr);
    EXPECT_TRUE(point.GripCache().empty());
    point.SetPoint(1, 1, 0, 0, 5, "Star", kPi / 2);
    point.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(point.GripCache().size(), 1u);
    EXPECT_NEAR(point.GripCache()[0]->x, 1, 1e-9);
    // The handle stands 100 from the point in the direction of the symbol's angle, here straight
    // up from (1, 1).
    EXPECT_NEAR(point.GripCache()[0]->y, 101, 1e-9);
}

TEST(Grips, ArcRadiusGripsCarryTheirAngle)
{
    CElement arc;
    arc.SetArcCenter(0, 0, 1, 0, kPi / 2, 1);
    CPointList g;
    ASSERT_TRUE(arc.GetArcRadiusGrips(&g, true));
    ASSERT_EQ(g.size(), 2u);
    EXPECT_NEAR(g[0]->x, std::cos(kPi / 8), 1e-9);
    // The angle is kept in whole thousandths of a radian, cut off and not rounded: pi / 8 = 0.3927
    // gives 392, and 3 * pi / 8 = 1.1781 gives 1178.
    EXPECT_EQ(g[0]->angle, 392);
    EXPECT_EQ(g[1]->angle, 1178);
    CElement line;
    MakeLine(line, 0, 0, 1, 1);
    // True does not mean that grips were found: a line succeeds with an empty list.
    EXPECT_TRUE(line.GetArcRadiusGrips(&g, true));
    EXPECT_TRUE(g.empty());
}

TEST(Grips, SearchesNearThePoint)
{
    CElement square(5);
    MakeSquare(square, 0, 0, 10);
    std::vector<uint32_t> ids1, g1, ids2, g2, ids4, g4;
    double gx = 0, gy = 0;
    ASSERT_TRUE(square.FindGripsNear(0.01, 0, 0.1, &ids1, &g1, &ids2, &g2, &ids4, &g4, &gx, &gy, nullptr));
    // The first vertex of a closed polyline is also its last, so grips 0 and 4 are both found. The
    // id list runs parallel to the grip list and therefore names element 5 twice.
    EXPECT_EQ(g1, (std::vector<uint32_t>{0, 4}));
    EXPECT_EQ(ids1, (std::vector<uint32_t>{5, 5}));
    EXPECT_TRUE(g2.empty());
    // A midpoint: a secondary grip.
    ids1.clear();
    g1.clear();
    ASSERT_TRUE(square.FindGripsNear(5, 0.05, 0.1, &ids1, &g1, &ids2, &g2, &ids4, &g4, &gx, &gy, nullptr));
    EXPECT_TRUE(g1.empty());
    EXPECT_EQ(g2, (std::vector<uint32_t>{0}));

    int i1, i2, i4;
    // With a tolerance of 0 nothing is found, even exactly on a grip.
    EXPECT_FALSE(square.FindNearestGrip(0, 0, 0, &i1, &i2, &i4, &gx, &gy, nullptr));
    // The point is about 0.054 from (10, 0), within 0.1. The search returns the grip's own
    // position, not the point asked for, and sets the index of the other kind to -1.
    ASSERT_TRUE(square.FindNearestGrip(9.95, 0.02, 0.1, &i1, &i2, &i4, &gx, &gy, nullptr));
    EXPECT_EQ(i1, 1);
    EXPECT_EQ(i2, -1);
    EXPECT_EQ(gx, 10);

    CElement arc;
    arc.SetArcCenter(0, 0, 1, 0, kPi / 2, 1);
    ASSERT_TRUE(
        arc.FindNearestGrip(std::cos(kPi / 8), std::sin(kPi / 8), 0.05, &i1, &i2, &i4, &gx, &gy, nullptr));
    EXPECT_EQ(i4, 0);
}

TEST(Grips, WindowSelectionTogglesBackToTheStart)
{
    CElement square(3);
    MakeSquare(square, 0, 0, 10);
    CVertexSelection selection;
    square.SelectVerticesInWindow(CDoubleRect(-1, 1, 11, -1), false, &selection);
    ASSERT_EQ(selection.size(), 3u); // grips 0, 1 and 4 lie on y = 0
    // This window holds grips 0, 3 and 4. Toggling turns {0, 1, 4} into {1, 3}, and a second pass
    // with the same window restores the first selection.
    square.SelectVerticesInWindow(CDoubleRect(-1, 11, 1, -1), true, &selection);
    // Grips 0 and 4 toggled off, grip 3 on.
    ASSERT_EQ(selection.size(), 2u);
    square.SelectVerticesInWindow(CDoubleRect(-1, 11, 1, -1), true, &selection);
    EXPECT_EQ(selection.size(), 3u);

    CElement window;
    // The window reaches from (5, -1) to (15, 9), so it contains (10, 0) but not (10, 10).
    MakeSquare(window, 5, -1, 10);
    CVertexSelection inside;
    square.SelectGripsInWindow(&window, false, &inside);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0]->vertexIndex, 1);
}

TEST(Grips, SmartShapeGripActivityFollowsItsCode)
{
    CSmartShapeData data;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 6.0}, {0.0, 6.0}})
        data.AddPoint(x, y, 1);
    for (int i = 0; i < 4; ++i)
        data.radiusX[i] = data.radiusY[i] = 1;
    data.shapeCode = 2;
    CElement shape;
    ASSERT_TRUE(shape.SetSmartShape(data));
    CPointList g;
    shape.GetGrips(&g, true);
    // Four corners come first, then the four side midpoints.
    ASSERT_EQ(g.size(), 8u);
    EXPECT_EQ(
        GripList(g),
        (Grips{{0, 0, 1}, {10, 0, 0}, {10, 6, 0}, {0, 6, 1}, {5, 0, 1}, {10, 3, 1}, {5, 6, 1}, {0, 3, 1}}));
    shape.BuildSecondaryGrips(nullptr);
    ASSERT_EQ(shape.GripCache().size(), 11u);
    EXPECT_EQ(shape.GripCache()[0]->flag, 0);
    EXPECT_EQ(shape.GripCache()[2]->flag, 1);
    // The last of the 11 secondary grips is the centre of the shape.
    EXPECT_EQ(GripList(shape.GripCache())[10], std::make_tuple(5.0, 3.0, 1));
}
