/*
 * Builds elements from control polygons and checks the flattened vertices against known geometry.
 * It also covers joined segments, a zero weight and rejected input, where the element must end up
 * empty.
 */
#include "DrawingTestSupport.h"

#include "core/ProgramContext.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ControlPolygon, QuadraticFlattensOntoTheParabola)
{
    ProgramContext().GeometricTolerance = 0.02;
    // These points give x = 2t and y = 4t(1 - t), hence the parabola used below.
    CPointList points;
    points.AddPoint(0, 0, 1);
    points.AddPoint(1, 2, 1);
    points.AddPoint(2, 0, 1);
    CElement element;
    ASSERT_TRUE(element.SetFromControlPolygon(points, nullptr, 0, 2, 4));
    EXPECT_EQ(element.GetKind(), ELEM_POLYLINE);
    CPointList vertices;
    ASSERT_TRUE(element.GetVertices(vertices));
    ASSERT_GT(vertices.size(), 8u);
    EXPECT_EQ(vertices.front()->x, 0);
    EXPECT_EQ(vertices.back()->x, 2);
    // The curve is y = 2x - x²; every vertex lies on it.
    for (const auto& p : vertices)
        EXPECT_NEAR(p->y, 2 * p->x - p->x * p->x, 1e-12);
    // Exact parabola length from 0 to 2.
    const double exact = std::sqrt(5.0) + std::asinh(2.0) / 2;
    // Chords between points on the curve are shorter than the curve, so the length is only close
    // to exact.
    EXPECT_NEAR(element.GetLength(), exact, 0.005);
}

TEST(ControlPolygon, MidpointsJoinSegmentsAndBadInputFails)
{
    CPointList points;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 1.0}, {2.0, 1.0}, {3.0, 0.0}})
        points.AddPoint(x, y, 1);
    CElement element;
    ASSERT_TRUE(element.SetFromControlPolygon(points, nullptr, 0, 2, 0));
    // The call changes the caller's list: the midpoint of (1, 1) and (2, 1) is inserted at index
    // 2, where the two quadratics meet.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(points[2]->x, 1.5);
    double x = 0, y = 0;
    ASSERT_TRUE(element.GetEndPoint(1, &x, &y));
    EXPECT_EQ(x, 3);

    // A weight of 0 would divide by zero: it counts as 1.
    const double weights[] = {1, 0, 1};
    CPointList three;
    for (auto [px, py] : {std::pair{0.0, 0.0}, {1.0, 2.0}, {2.0, 0.0}})
        three.AddPoint(px, py, 1);
    ASSERT_TRUE(element.SetFromControlPolygon(three, weights, 3, 2, 4));
    CPointList vertices;
    element.GetVertices(vertices);
    for (const auto& p : vertices)
        EXPECT_TRUE(std::isfinite(p->x) && std::isfinite(p->y));

    CPointList many;
    for (int i = 0; i < 12; ++i)
        many.AddPoint(i, i % 2, 1);
    // Twelve points exceed the ten that degree 9 needs, so a shortage is not the cause. The
    // failure also clears the curve left by the previous call.
    EXPECT_FALSE(element.SetFromControlPolygon(many, nullptr, 0, 9, 4));
    EXPECT_EQ(element.GetKind(), ELEM_EMPTY);
    // A cubic needs four points.
    EXPECT_FALSE(element.SetFromControlPolygon(three, nullptr, 0, 3, 4));
    EXPECT_EQ(element.GetKind(), ELEM_EMPTY);
}
