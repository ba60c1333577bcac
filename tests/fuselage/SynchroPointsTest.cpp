#include "fuselage/views/SynchroPoints.h"

#include "core/PointList.h"
#include "drawing/element/DrawingParameters.h"
#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

void Polyline(CElement& e, const std::vector<GkVertex>& v)
{
    e.SetPolylineCurve(PolylineFromVertices(v), true);
}

// Half sections from the top of the centre line down to its bottom, s mm
// high: two sharp corners (0); the lower one rounded by a quarter arc (1: one
// sharp and two line/arc junctions); the sharp one with a straight joint
// halfway down its side (2: as many segments as 1).
void HalfSection(CElement& e, double s, int shape)
{
    const double b = std::tan(std::numbers::pi / 8);
    switch (shape) {
    case 0:
        Polyline(e, {{0, s, 0}, {-s, s, 0}, {-s, 0, 0}, {0, 0, 0}});
        break;
    case 1:
        Polyline(e, {{0, s, 0}, {-s, s, 0}, {-s, 0.1 * s, b}, {-0.9 * s, 0, 0}, {0, 0, 0}});
        break;
    default:
        Polyline(e, {{0, s, 0}, {-s, s, 0}, {-s, 0.5 * s, 0}, {-s, 0, 0}, {0, 0, 0}});
        break;
    }
}

TEST(SynchroPoints, AutomaticCreationTriesTheJunctionClassesInTurn)
{
    struct Case {
        int front, rear;
        int expectedClass;
        size_t points;
    };
    const Case cases[] = {
        {0, 0, 1, 2}, // sharp corners alone
        {1, 1, 0, 3}, // sharp and line/arc junctions alike
        {1, 2, 3, 3}, // only the segment counts agree
    };
    for (const Case& c : cases) {
        CElement front, rear;
        HalfSection(front, 10, c.front);
        HalfSection(rear, 15, c.rear);
        EXPECT_EQ(AutoCreateMatchingSynchroPoints(front, rear), c.expectedClass) << c.front << c.rear;
        EXPECT_EQ(front.DrawingParameters().size(), c.points) << c.front << c.rear;
        EXPECT_EQ(rear.DrawingParameters().size(), c.points) << c.front << c.rear;
        for (size_t i = 1; i < front.DrawingParameters().size(); ++i)
            EXPECT_LT(front.DrawingParameters()[i - 1]->parameter, front.DrawingParameters()[i]->parameter);
    }

    // Nothing can be paired: neither corners nor segment counts agree, and
    // the lists stay as they were.
    CElement front, rear;
    HalfSection(front, 10, 1);
    HalfSection(rear, 10, 0);
    front.AddParameterNear(-5, 10, 0.1, true);
    EXPECT_EQ(AutoCreateMatchingSynchroPoints(front, rear), -1);
    EXPECT_EQ(front.DrawingParameters().size(), 1u);
    EXPECT_TRUE(rear.DrawingParameters().empty());
}

TEST(SynchroPoints, DeletingTakesTheFirstPointWithinTheTolerance)
{
    CElement curve;
    HalfSection(curve, 10, 0);
    // Two points 0.3 apart, the farther one first in the list.
    for (double x : {-5.0, -4.7}) {
        CDrawingParameter* p = curve.EditDrawingParameters().AddNew();
        p->point = CPointListPoint(x, 10);
    }
    EXPECT_FALSE(DeleteSynchroPointNear(curve, -4.5, 10, 0.1));
    ASSERT_TRUE(DeleteSynchroPointNear(curve, -4.8, 10, 0.5));
    ASSERT_EQ(curve.DrawingParameters().size(), 1u);
    EXPECT_EQ(curve.DrawingParameters()[0]->point.x, -4.7);
    // A distance equal to the tolerance is not near enough.
    EXPECT_FALSE(DeleteSynchroPointNear(curve, -4.2, 10, 0.5));
}

TEST(SynchroPoints, DrawingShowsTheActiveCurveAndJoinsMatchingPoints)
{
    CElement front, rear;
    HalfSection(front, 10, 0);
    HalfSection(rear, 15, 0);
    front.AddParameterNear(-5, 10, 0.1, true);
    front.AddParameterNear(-10, 2, 0.1, true);
    rear.AddParameterNear(-5, 15, 0.1, true);
    CDDKCurves list;
    CPointList snap;
    CSynchroDrawingOptions options;
    BuildSynchroPointsDrawing(list, front, rear, options, &snap);
    // Inactive front, active rear, start and end lines (the ends meet at the
    // origin: no line), one matching pair.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetAt(0)->GetColor(), 253);
    EXPECT_EQ(list.GetAt(1)->GetColor(), 1);
    EXPECT_EQ(list.GetAt(1)->DrawingParameters().size(), 1u) << "the copies carry their points";
    EXPECT_EQ(list.GetAt(2)->GetColor(), 5);
    EXPECT_EQ(list.GetAt(2)->GetKind(), ELEM_LINE);
    EXPECT_EQ(snap.size(), 4u) << "the rear curve's vertices";
    EXPECT_NEAR(snap[1]->y, 15, 1e-9);

    options.rearActive = false;
    options.showBoth = false;
    options.showJoiningLines = false;
    BuildSynchroPointsDrawing(list, front, rear, options, &snap);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetColor(), 5);
    EXPECT_NEAR(snap[1]->y, 10, 1e-9);
    EXPECT_FALSE(SynchroCountsMatch(front, rear));
    front.ClearParameters();
    rear.ClearParameters();
    EXPECT_TRUE(SynchroCountsMatch(front, rear)) << "two empty lists match";
}

} // namespace
