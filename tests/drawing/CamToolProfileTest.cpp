/*
 * Tests the outline and the cutting width of the tool types against a table of shapes worked out
 * by hand. Each row is turned into a CTool, whose profile is built and measured, and whose width
 * is then asked for at one height in both units. Rows with width 0 describe tools whose sizes
 * contradict each other and expect an empty profile instead.
 */
#include "cam/records/Tool.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Shape {
    const char* name;
    int32_t type;
    double D, R, A, F, d, s, H, h;
    double height;
    double width; // at the height; 0: the size condition fails, no profile
    // Allowed error of the width. Only the row with elliptical arcs widens it, because a drawn
    // polyline merely approximates such an arc.
    double within = 1e-6;
};

// Fills a tool from a row; what the row does not name keeps its constructed value. The type is a
// plain number in the table, so renumbering the tool types would make rows test other outlines.
CTool ToolOf(const Shape& s)
{
    CTool tool;
    tool.m_nType = s.type;
    tool.m_dDiameter = s.D;
    tool.m_dTipRadius = s.R;
    tool.m_dAngle = s.A;
    tool.m_dFlatRadius = s.F;
    tool.m_dInnerDiameter = s.d;
    tool.m_dStep = s.s;
    tool.m_dHeight2 = s.H;
    tool.m_dMinorHeight = s.h;
    return tool;
}

// The widths follow from each outline's geometry: a circle or line crossed
// at the height, the largest x doubled.
const Shape kShapes[] = {
    {"ball nose above the ball", 0, 6, 0, 0, 0, 0, 0, 0, 0, 3.5, 6},
    {"ball nose in the ball", 0, 6, 0, 0, 0, 0, 0, 0, 0, 1, 2 * std::sqrt(5.0)},
    {"ball nose above the outline", 0, 6, 0, 0, 0, 0, 0, 0, 0, 9, 6},
    {"slot drill", 1, 6, 0, 0, 0, 0, 0, 0, 0, 2, 6},
    {"radiused slot drill", 2, 6, 1, 0, 0, 0, 0, 0, 0, 0.5, 2 * (2 + std::sqrt(0.75))},
    {"radiused slot drill, R > D / 2", 2, 6, 4, 0, 0, 0, 0, 0, 0, 1, 0},
    {"V-bit in the cone", 3, 10, 0, 90, 0, 0, 0, 0, 0, 2, 4},
    {"V-bit above the cone", 3, 10, 0, 90, 0, 0, 0, 0, 0, 6, 10},
    {"radiused engraving", 4, 10, 1, 30, 0, 0, 0, 0, 0, 4, 2 * (std::sqrt(0.75) + 3.5 / std::sqrt(3.0))},
    {"radiused engraving, R > D / 2", 4, 10, 6, 30, 0, 0, 0, 0, 0, 4, 0},
    {"flat engraving", 5, 10, 0, 30, 1, 0, 0, 0, 0, 2, 2 * (1 + 2 / std::sqrt(3.0))},
    {"flat engraving, F > D / 2", 5, 10, 0, 30, 6, 0, 0, 0, 0, 2, 0},
    {"radiused flat engraving", 6, 10, 1, 30, 1, 0, 0, 0, 0, 3,
     2 * (1 + std::sqrt(0.75) + 2.5 / std::sqrt(3.0))},
    {"radiused flat engraving, R + F > D / 2", 6, 10, 3, 30, 3, 0, 0, 0, 0, 3, 0},
    {"ogee, first arc", 7, 20, 2, 0, 0, 4, 0, 0, 0, 1, 2 * (2 + std::sqrt(3.0))},
    {"ogee, second arc", 7, 20, 2, 0, 0, 4, 0, 0, 0, 3, 2 * (6 - std::sqrt(3.0))},
    {"ogee, too narrow", 7, 10, 2, 0, 0, 4, 0, 0, 0, 1, 0},
    {"roman ogee", 8, 20, 2, 0, 0, 4, 1, 0, 0, 3, 2 * (4 + std::sqrt(3.0))},
    {"roman ogee, too narrow", 8, 12, 2, 0, 0, 4, 1, 0, 0, 3, 0},
    {"roundover, arc", 9, 20, 3, 0, 0, 4, 0, 0, 0, 2, 2 * (5 - std::sqrt(5.0))},
    {"roundover, flank", 9, 20, 3, 0, 0, 4, 0, 0, 0, 8, 15},
    {"raised panel ogee, no height", 10, 20, 0, 45, 0, 4, 0, 0, 0, 5, 20},
    {"raised panel ogee, u < v", 10, 20, 0, 45, 0, 4, 0, 10, 2, 6.5, 2 * (8 - std::sqrt(6.75))},
    // Scaled in height its arcs become elliptical arcs, met along their drawn polylines.
    {"raised panel ogee, u >= v (scaled)", 10, 20, 0, 45, 0, 4, 0, 4, 2, 1.5, 2 * (8 - std::sqrt(6.75)), 0.1},
    {"raised panel ogee, too narrow", 10, 6, 0, 45, 0, 4, 0, 10, 2, 3, 0},
    {"raised panel cove", 11, 14, 4, 0, 0, 8, 0, 0, 0, 1, 2 * (4 + std::sqrt(7.0))},
    {"raised panel cove, side past the arc", 11, 20, 4, 0, 0, 8, 0, 0, 0, 1, 0},
    {"raised panel straight", 12, 20, 0, 45, 0, 4, 0, 10, 2, 4, 10},
    {"raised panel straight, too narrow", 12, 6, 0, 45, 0, 4, 0, 10, 2, 4, 0},
};

} // namespace

TEST(ToolProfile, EveryTypeGivesItsOutlineAndWidths)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const CTool tool = ToolOf(s);
        CDDKCurves profile;
        tool.BuildProfile(profile);
        // The 0 is written literally in the table, so an exact comparison is enough. These rows
        // end here, since the checks below need at least one profile element.
        if (s.width == 0) {
            EXPECT_EQ(profile.GetCount(), 0);
            EXPECT_EQ(tool.GetRadiusAtHeight(s.height, false), 0.0);
            continue;
        }
        ASSERT_GT(profile.GetCount(), 0);
        // Each element of the right half has its mirror in the left half, so an odd count means
        // that one is missing.
        ASSERT_EQ(profile.GetCount() % 2, 0);
        // The right half from the tip, the left half its mirror.
        CPointListPoint tip;
        ASSERT_TRUE(profile.GetAt(0)->GetEndPointXY(0, &tip));
        EXPECT_NEAR(tip.x, 0, 1e-9);
        EXPECT_NEAR(tip.y, 0, 1e-9);
        const CDoubleRect box = profile.GetExtents(false);
        EXPECT_NEAR(box.left, -box.right, 1e-9);
        // Whatever the shape, its widest point must reach exactly the tool radius.
        EXPECT_NEAR(box.right, s.D / 2, 1e-6);
        // Despite its name the method gives the full width. For the ball nose of diameter 6 at
        // height 1, the circle's centre is 3 up, so half the width is the root of 3 * 3 - 2 * 2 =
        // 5 and the width is 2 * sqrt(5).
        EXPECT_NEAR(tool.GetRadiusAtHeight(s.height, false), s.width, s.within);
        // With true the result is in inches. The divisor is 1 / 25.4, which brings it back to
        // millimetres.
        EXPECT_NEAR(tool.GetRadiusAtHeight(s.height, true) / 0.03937007874015748, s.width, s.within);
    }
}

TEST(ToolProfile, NoDiameterNoProfile)
{
    // Only the type is set, so the diameter keeps its constructed value, which must not yield an
    // outline.
    CTool tool;
    tool.m_nType = TOOL_SLOT_DRILL;
    CDDKCurves profile;
    tool.BuildProfile(profile);
    EXPECT_EQ(profile.GetCount(), 0);
}
