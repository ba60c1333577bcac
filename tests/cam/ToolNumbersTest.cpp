// Which tool records are one cutter, and a program's tool numbers: a
// machine holds one cutter under each.
#include "cam/window/ToolNumbers.h"
#include "cam/records/Tool.h"
#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

CTool Cutter(int32_t type, double diameter, const char* description = "", int32_t number = 1)
{
    CTool tool;
    tool.m_nType = type;
    tool.m_dDiameter = diameter;
    tool.m_strDescription = description;
    tool.m_nNumber = number;
    return tool;
}

// The cutting width every 0.05 mm from the tip up to twice the diameter:
// what the material feels of a cutter.
bool SameWidths(const CTool& a, const CTool& b)
{
    const double top = 2 * std::max(a.m_dDiameter, b.m_dDiameter);
    for (double h = 0; h <= top; h += 0.05)
        if (std::fabs(a.GetRadiusAtHeight(h, false) - b.GetRadiusAtHeight(h, false)) > 1e-6)
            return false;
    return true;
}

} // namespace

// Two records are one cutter unless the machine would feel the difference;
// the cutting widths up the tool agree with each verdict.
TEST(ToolNumbers, OneCutterIsTheSameShapeWhateverElseTheRecordsSay)
{
    const struct {
        const char* name;
        CTool tool;
        std::function<void(CTool&)> change;
        bool same;
    } cases[] = {
        {"named, noted, in inches and run otherwise", Cutter(TOOL_SLOT_DRILL, 6),
         [](CTool& t) {
             t.m_strDescription = "Another";
             t.m_strNotes = "notes";
             t.m_nUnits = 1;
             t.m_nRateUnits = 3;
             t.m_dFeedRate = 99;
             t.m_dPlungeRate = 9;
             t.m_dSpindleSpeed = 12000;
             t.m_dStepOver = 1;
             t.m_dStepDown = 0.5;
             t.m_dFluteLength = 30;
         },
         true},
        {"a slot drill's angle and tip radius", Cutter(TOOL_SLOT_DRILL, 6),
         [](CTool& t) {
             t.m_dAngle = 90;
             t.m_dTipRadius = 1;
         },
         true},
        {"a V-bit's tip radius", Cutter(TOOL_V_BIT, 6), [](CTool& t) { t.m_dTipRadius = 0.5; }, true},
        {"a raised panel ogee's angle without its heights", Cutter(TOOL_RAISED_PANEL_OGEE, 10),
         [](CTool& t) { t.m_dAngle = 20; }, true},
        {"a slot drill's diameter", Cutter(TOOL_SLOT_DRILL, 6), [](CTool& t) { t.m_dDiameter = 3; }, false},
        {"a hair of diameter", Cutter(TOOL_SLOT_DRILL, 6), [](CTool& t) { t.m_dDiameter += 1e-5; }, false},
        {"the type", Cutter(TOOL_SLOT_DRILL, 6), [](CTool& t) { t.m_nType = TOOL_BALL_NOSE; }, false},
        {"a V-bit's angle", Cutter(TOOL_V_BIT, 6), [](CTool& t) { t.m_dAngle = 90; }, false},
        {"a bull nose's corner radius", Cutter(TOOL_RADIUSED_SLOT_DRILL, 6),
         [](CTool& t) { t.m_dTipRadius = 0.5; }, false},
        {"an ogee's inner diameter", Cutter(TOOL_OGEE, 12), [](CTool& t) { t.m_dInnerDiameter = 4; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CTool a = c.tool;
        if (a.m_nType == TOOL_V_BIT)
            a.m_dAngle = 60;
        if (a.m_nType == TOOL_RADIUSED_SLOT_DRILL)
            a.m_dTipRadius = 1;
        if (a.m_nType == TOOL_OGEE) {
            a.m_dTipRadius = 2;
            a.m_dInnerDiameter = 2;
        }
        CTool b = a;
        c.change(b);
        EXPECT_EQ(IsSameCutter(a, b), c.same);
        EXPECT_EQ(IsSameCutter(b, a), c.same);
        if (a.m_nType == b.m_nType) {
            EXPECT_EQ(SameWidths(a, b), c.same);
        }
    }
    // Without an outline (an ogee too narrow for its radii) every shape
    // value counts.
    CTool narrow = Cutter(TOOL_OGEE, 3);
    narrow.m_dTipRadius = 2;
    CTool other = narrow;
    EXPECT_TRUE(IsSameCutter(narrow, other));
    other.m_dAngle = 10;
    EXPECT_FALSE(IsSameCutter(narrow, other));
}

// The first number given to a second cutter is found, with the use that
// had it first; a cutter used again under its number, or another under its
// own, is no clash. The message names the number, both tools and what
// they are for.
TEST(ToolNumbers, EachNumberNamesOneCutterInAProgram)
{
    const CTool mill6 = Cutter(TOOL_SLOT_DRILL, 6, "Mill 6");
    CTool slowMill6 = mill6;
    slowMill6.m_strDescription = "Mill 6 slow";
    slowMill6.m_dFeedRate = 2;
    const CTool vbit = Cutter(TOOL_V_BIT, 6, "V", 2);
    const CTool mill3 = Cutter(TOOL_SLOT_DRILL, 3, "Mill 3");
    CTool inchDrill = Cutter(TOOL_SLOT_DRILL, 3.175, "Drill 1/8");
    inchDrill.m_nUnits = 1;
    const struct {
        const char* name;
        std::vector<SToolUse> uses;
        int first, second; // the clash, -1 none
    } cases[] = {
        {"one cutter twice", {{&mill6, "A"}, {&slowMill6, "B"}}, -1, -1},
        {"another cutter under its own number", {{&mill6, "A"}, {&vbit, "B"}, {&mill6, "C"}}, -1, -1},
        {"a second cutter under 1", {{&mill6, "A"}, {&vbit, "B"}, {&mill3, "C"}, {&vbit, "D"}}, 0, 2},
        {"a pre-drill under its main tool's number", {{&inchDrill, "A", true}, {&mill6, "A"}}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clash = FindNumberClash(c.uses);
        ASSERT_EQ(clash.has_value(), c.first >= 0);
        if (clash) {
            EXPECT_EQ(clash->first.tool, c.uses[size_t(c.first)].tool);
            EXPECT_EQ(clash->second.tool, c.uses[size_t(c.second)].tool);
            EXPECT_EQ(clash->second.toolpath, c.uses[size_t(c.second)].toolpath);
        }
        MessageRecorder messages;
        EXPECT_EQ(CheckToolNumbers(c.uses), c.first < 0);
        EXPECT_EQ(messages.messages.size(), c.first < 0 ? 0u : 1u);
    }

    MessageRecorder messages;
    EXPECT_FALSE(CheckToolNumbers({{&inchDrill, "Pocket", true}, {&mill6, "Profile"}}));
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string& text = messages.messages[0].text;
    for (const char* part : {"Tool number 1 ", "'Drill 1/8' (Slot Drill, 0.125 in)",
                             "for the Pre Drilling of the Toolpath 'Pocket'", "'Mill 6' (Slot Drill, 6 mm)",
                             "for the Toolpath 'Profile'"})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONERROR));
}

// Two cutters under one number that read alike: the message shows what
// tells them apart, the diameter with the decimals it takes, and the shape
// values that differ by their captions; the type where it differs.
TEST(ToolNumbers, TheMessageShowsWhatTellsTheTwoToolsApart)
{
    const CTool mill = Cutter(TOOL_SLOT_DRILL, 6, "Mill");
    CTool hair = mill;
    hair.m_dDiameter = 6.000001;
    CTool vbit = Cutter(TOOL_V_BIT, 6, "V");
    vbit.m_dAngle = 60;
    CTool wider = vbit;
    wider.m_dAngle = 90;
    CTool radiused = Cutter(TOOL_RADIUSED_SLOT_DRILL, 6, "R");
    radiused.m_dTipRadius = 0.5;
    CTool sharper = radiused;
    sharper.m_dTipRadius = 0.25;
    const struct {
        const CTool* a;
        const CTool* b;
        std::vector<std::string> parts;
    } cases[] = {
        {&mill, &hair, {"(Slot Drill, 6.000000 mm)", "(Slot Drill, 6.000001 mm)"}},
        {&vbit,
         &wider,
         {"(V-Bit, 6 mm, Included Angle (A) 60\u00b0)", "(V-Bit, 6 mm, Included Angle (A) 90\u00b0)"}},
        {&radiused, &sharper, {"6 mm, Tip Radius (R) 0.5 mm)", "6 mm, Tip Radius (R) 0.25 mm)"}},
        {&mill, &vbit, {"(Slot Drill, 6 mm)", "(V-Bit, 6 mm)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parts[0]);
        MessageRecorder messages;
        EXPECT_FALSE(CheckToolNumbers({{c.a, "A"}, {c.b, "B"}}));
        ASSERT_EQ(messages.messages.size(), 1u);
        for (const std::string& part : c.parts)
            EXPECT_NE(messages.messages[0].text.find(part), std::string::npos)
                << part << " in " << messages.messages[0].text;
    }
}

namespace {

void CollectTools(const CToolList& list, std::vector<SToolUse>& uses)
{
    for (const auto& tool : list) {
        if (tool->IsDefined())
            uses.push_back({tool.get(), tool->m_strDescription});
        if (tool->m_pChildren)
            CollectTools(*tool->m_pChildren, uses);
    }
}

} // namespace

// Any two tools of the shipped database may share a program: each number
// in it names one cutter.
TEST(ToolNumbers, TheShippedDatabaseGivesEachCutterItsOwnNumber)
{
    CToolList database;
    ASSERT_TRUE(database.LoadFromFile(std::string(TF_PROGRAM_BIN) + "/InstToolsDB/Default.too"));
    std::vector<SToolUse> uses;
    CollectTools(database, uses);
    EXPECT_GE(uses.size(), 10u);
    const auto clash = FindNumberClash(uses);
    EXPECT_FALSE(clash) << clash->first.toolpath << " and " << clash->second.toolpath;
}
