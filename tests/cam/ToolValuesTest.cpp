/*
 * Checks the rules that keep a cutter's sizes consistent and the test that decides whether a tool
 * may be used. Most cases build a tool with Make, name the field the user has just edited, and run
 * ApplyToolCouplings, which rewrites the other sizes in place. CheckToolOk changes nothing here:
 * it returns a message number, or 0 for a good tool, and puts the position of the offending field
 * in failed.
 */
#include "cam/values/ToolValues.h"
#include "cam/records/Tool.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

CTool Make(int32_t type, double D, double R = 0, double A = 0, double F = 0, double d = 0, double s = 0)
{
    CTool t;
    t.m_nType = type;
    t.m_dDiameter = D;
    t.m_dTipRadius = R;
    t.m_dAngle = A;
    t.m_dFlatRadius = F;
    t.m_dInnerDiameter = d;
    t.m_dStep = s;
    return t;
}

TEST(ToolValues, FluteLengthDerived)
{
    // The V bit's angle is the whole tip angle: (6 / 2) / tan(90 / 2) = 3. The flat engraving
    // cutter below takes its angle from the axis instead, so 45 means the same slope there.
    CTool v = Make(TOOL_V_BIT, 6, 0, 90);
    ApplyToolCouplings(v, ToolField::none);
    EXPECT_NEAR(v.m_dFluteLength, 3, 1e-9);
    // Flat engraving, half angle 45: the flank from (F, 0) meets x = D/2 at D/2 - F.
    CTool f = Make(TOOL_FLAT_ENGRAVING, 6, 0, 45, 1);
    ApplyToolCouplings(f, ToolField::none);
    EXPECT_NEAR(f.m_dFluteLength, 2, 1e-9);
    // Too small a diameter for the flat: no flute.
    f.m_dDiameter = 1;
    ApplyToolCouplings(f, ToolField::none);
    EXPECT_EQ(f.m_dFluteLength, 0);
}

TEST(ToolValues, Couplings)
{
    // The edited field wins and the others give way. For an ogee D = d + 4R: typing D = 20 with R
    // = 3 leaves d = 8, while D = 8 forces d to 0 and R to 8 / 4 = 2. A roman ogee also takes off
    // twice the step: 20 - 8 - 4 = 8.
    const struct {
        const char* name;
        CTool tool;
        ToolField focused;
        double D, R, d, s;
    } cases[] = {
        {"ogee: D typed", Make(TOOL_OGEE, 20, 3, 0, 0, 0), ToolField::diameter, 20, 3, 8, 0},
        {"ogee: D too small", Make(TOOL_OGEE, 8, 3, 0, 0, 5), ToolField::diameter, 8, 2, 0, 0},
        {"ogee: R too large", Make(TOOL_OGEE, 8, 3, 0, 0, 5), ToolField::tipRadius, 12, 3, 0, 0},
        {"ogee: d typed", Make(TOOL_OGEE, 8, 3, 0, 0, 5), ToolField::innerDiameter, 17, 3, 5, 0},
        {"roman ogee: D too small", Make(TOOL_ROMAN_OGEE, 8, 3, 0, 0, 5, 1), ToolField::diameter, 8, 2, 0, 0},
        {"roman ogee: s typed", Make(TOOL_ROMAN_OGEE, 20, 2, 0, 0, 5, 2), ToolField::step, 20, 2, 8, 2},
        {"roundover: R too large", Make(TOOL_ROUNDOVER, 8, 5, 0, 0, 2), ToolField::tipRadius, 10, 5, 0, 0},
        {"cove: d above D", Make(TOOL_RAISED_PANEL_COVE, 8, 2, 0, 0, 10), ToolField::innerDiameter, 10, 2, 10,
         0},
        {"cove: D typed above d + 2R stays", Make(TOOL_RAISED_PANEL_COVE, 30, 2, 0, 0, 10),
         ToolField::diameter, 30, 2, 10, 0},
    };
    for (auto c : cases) {
        ApplyToolCouplings(c.tool, c.focused);
        EXPECT_DOUBLE_EQ(c.tool.m_dDiameter, c.D) << c.name;
        EXPECT_DOUBLE_EQ(c.tool.m_dTipRadius, c.R) << c.name;
        EXPECT_DOUBLE_EQ(c.tool.m_dInnerDiameter, c.d) << c.name;
        EXPECT_DOUBLE_EQ(c.tool.m_dStep, c.s) << c.name;
    }
    CTool panel = Make(TOOL_RAISED_PANEL_OGEE, 10, 0, 45, 0, 4);
    panel.m_dHeight2 = 5;
    panel.m_dMinorHeight = 8;
    ApplyToolCouplings(panel, ToolField::height);
    EXPECT_DOUBLE_EQ(panel.m_dMinorHeight, 5);
    ApplyToolCouplings(panel, ToolField::innerDiameter); // 2 x 5 x tan 45 + 4 = 14 > 10
    EXPECT_NEAR(panel.m_dDiameter, 14, 1e-9);
}

TEST(ToolValues, OkChecksInOrder)
{
    CTool tool = Make(TOOL_SLOT_DRILL, 0);
    int failed = -1;
    EXPECT_EQ(CheckToolOk(tool, &failed), 64314);
    EXPECT_EQ(failed, 0);
    tool.m_dDiameter = 3;
    tool.m_dStepDown = 1;
    tool.m_dStepOver = 1;
    tool.m_dSpindleSpeed = 18000;
    // NAN fails every ordered comparison, so a plain "is it 0 or less" test would let it through.
    tool.m_dFeedRate = NAN;
    EXPECT_EQ(CheckToolOk(tool, &failed), 64312);
    EXPECT_EQ(failed, 4);
    tool.m_dFeedRate = 10;
    tool.m_dPlungeRate = 5;
    EXPECT_EQ(CheckToolOk(tool, &failed), 0);
    // Above 0 yet below what a tool keeps: the message says so, not "greater than 0".
    tool.m_dStepDown = 1e-9;
    EXPECT_EQ(CheckToolOk(tool, &failed), kBelowSmallestMessage);
    EXPECT_EQ(failed, 1);
    tool.m_dStepDown = -6;
    EXPECT_EQ(CheckToolOk(tool, &failed), 64310);
    tool.m_dStepDown = 1;
    // Beyond what a machine reaches: a kilometre across, a tip radius below 0.
    tool.m_dDiameter = 1e6;
    EXPECT_EQ(CheckToolOk(tool, &failed), 64983);
    EXPECT_EQ(failed, 0);
    // The limit itself is still accepted.
    tool.m_dDiameter = CTool::kMaxSize;
    EXPECT_EQ(CheckToolOk(tool, &failed), 0);
    tool.m_nType = TOOL_RADIUSED_SLOT_DRILL;
    tool.m_dTipRadius = -1;
    EXPECT_EQ(CheckToolOk(tool, &failed), 64984);
    EXPECT_EQ(failed, kShapeSizeFailed);
}

} // namespace
