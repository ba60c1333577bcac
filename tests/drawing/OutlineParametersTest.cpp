#include "EntityOpsTestSupport.h"

#include "core/ProgramContext.h"
#include "drawing/element/DrawingParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

void Square(CElement& e, double s)
{
    SetPolyline(e, {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}, {0, 0, 0}});
}

TEST(OutlineParameters, PlacingNearPointsAndAtCorners)
{
    CElement square;
    Square(square, 10);
    EXPECT_FALSE(square.AddParameterNear(5, 1, 0.5, true));
    EXPECT_TRUE(square.drawingParameters.empty());
    ASSERT_TRUE(square.AddParameterNear(5, 0.2, 0.5, true));
    ASSERT_EQ(square.drawingParameters.size(), 1u);
    EXPECT_NEAR(square.drawingParameters[0]->point.x, 5, 1e-9);
    EXPECT_NEAR(square.drawingParameters[0]->point.y, 0, 1e-9);
    EXPECT_NEAR(square.drawingParameters[0]->parameter, 0.5, 1e-9);
    square.AddParametersAtVertices(3, 0.1);
    EXPECT_EQ(square.drawingParameters.size(), 3u); // the start vertex gets none
    int sharp, lineArc, segments;
    EXPECT_EQ(square.CountCorners(&sharp, &lineArc, &segments, 0.1), 4);
    EXPECT_EQ(sharp, 3);
    EXPECT_EQ(lineArc, 0);
    CElement rounded;
    const double b = std::tan(kPi / 8);
    SetPolyline(rounded, {{0, 0, 0}, {9, 0, b}, {10, 1, 0}, {10, 10, 0}});
    rounded.CountCorners(&sharp, &lineArc, &segments, 0.1);
    EXPECT_EQ(sharp, 0);
    EXPECT_EQ(lineArc, 2);

    CElement region;
    MakeSquareRegion(region, 10, 4, 6);
    ASSERT_TRUE(region.AddParameterNear(4.1, 5, 0.5, false));
    EXPECT_TRUE(region.drawingParameters.empty());
    auto* holes = dynamic_cast<HolesPayload*>(region.GetPayload());
    EXPECT_EQ(holes->holes[0]->drawingParameters.size(), 1u);
    region.ClearParameters();
    EXPECT_TRUE(holes->holes[0]->drawingParameters.empty());
}

TEST(OutlineParameters, TransferKeepsCornersStartsAndEnds)
{
    CElement source, target;
    Square(source, 10);
    // The target's corner at (10, 0) is a fillet of radius 0.05.
    const double b = std::tan(kPi / 8);
    SetPolyline(target, {{0, 0, 0}, {9.95, 0, b}, {10, 0.05, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}});
    for (double t : {0.0, 1.0, 4.0}) {
        CDrawingParameter* p = source.drawingParameters.AddNew();
        p->index = std::min(int(t), 3);
        p->parameter = t;
        p->ResolveOn(source);
    }
    ASSERT_TRUE(source.TransferParameters(&target, 0.1));
    ASSERT_EQ(target.drawingParameters.size(), 3u);
    EXPECT_EQ(target.drawingParameters[0]->parameter, 0.0);
    EXPECT_EQ(target.drawingParameters[1]->index, 1);
    EXPECT_EQ(target.drawingParameters[1]->parameter, 1.5);
    EXPECT_NEAR(
        std::hypot(target.drawingParameters[1]->point.x - 9.95, target.drawingParameters[1]->point.y - 0.05),
        0.05, 1e-9);
    EXPECT_EQ(target.drawingParameters[2]->parameter, 5.0);
    EXPECT_EQ(target.drawingParameters[2]->index, 4);

    CElement one, two;
    MakeSquareRegion(one, 10, 4, 6);
    MakeSquareRegion(two, 10, 4, 6);
    auto* holes = dynamic_cast<HolesPayload*>(two.GetPayload());
    holes->holes.clear();
    one.AddParameterNear(5, 0, 0.1, false);
    EXPECT_FALSE(one.TransferParameters(&two, 0.1));
    EXPECT_EQ(two.drawingParameters.size(), 1u);
}

} // namespace
