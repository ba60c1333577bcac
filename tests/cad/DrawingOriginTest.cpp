#include "cad/DrawingOrigin.h"

#include "core/DoubleRect.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

// The whole drawing and the rectangles kept with it shift together, as one
// step that undo takes back; the origin itself or a point off every scale
// changes nothing and records nothing.
TEST(DrawingOrigin, ThePointBecomesTheOriginAsOneStep)
{
    CCadDrawing d;
    d.Attach("", new CDDKCurves());
    d.SetUndoLevels(10);
    CElement* line = d.GetCurves()->AddNew();
    line->SetLine(10, 10, 30, 10);
    line->SetCurve(line->DetachCurve(), false, ELEM_LINE);
    d.m_rcView.Set(0, 100, 100, 0);
    CDoubleRect world;
    world.Set(-50, 50, 50, -50);
    auto start = [&](double* x, double* y) { return line->GetEndPoint(0, x, y); };
    double x = 0, y = 0;

    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [px, py] : {std::pair{0.0, 0.0}, std::pair{nan, 1.0}, std::pair{1.0, HUGE_VAL}})
        EXPECT_FALSE(MoveDrawingOrigin(d, px, py, {&world}));
    EXPECT_FALSE(d.m_undo.CanUndo());
    ASSERT_TRUE(start(&x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(world.left, -50);

    ASSERT_TRUE(MoveDrawingOrigin(d, 10, 5, {&world, &d.m_rcView}));
    ASSERT_TRUE(start(&x, &y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 5);
    EXPECT_EQ(world.left, -60);
    EXPECT_EQ(world.top, 45);
    // Named once, shifted once.
    EXPECT_EQ(d.m_rcView.left, -10);
    EXPECT_EQ(d.m_undo.GetUndoCaption(), "New origin point");
    d.Undo();
    ASSERT_TRUE(start(&x, &y));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
}
