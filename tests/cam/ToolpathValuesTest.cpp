/*
 * Exercises the helpers behind a toolpath's values: lengths converted between millimetres and
 * inches, the safe and home heights put in order, the checks run before a toolpath is accepted,
 * and a preset loaded over a toolpath being edited. The checks return 0 to accept or a nonzero
 * code naming the first rule broken, so their order matters as much as their limits.
 */
#include "cam/values/ToolpathValues.h"
#include "cam/records/Toolpath.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(ToolpathValues, UnitsAndSafeZ)
{
    EXPECT_DOUBLE_EQ(ToolpathLengthShown(25.4, true), 1.0);
    EXPECT_DOUBLE_EQ(ToolpathLengthRead(ToolpathLengthShown(12.7, true), true), 12.7);
    EXPECT_DOUBLE_EQ(ToolpathLengthShown(3, false), 3);
    EXPECT_EQ(ToolpathLengthDecimals(true), 5);
    CToolpath path;
    // The sign of the safe Z is dropped first, -25 becoming 25; the home Z of 10 then lies below
    // it and is raised to 25.
    path.m_dSafeZ = -25;
    path.m_dHomeZ = 10;
    NormaliseSafeAndHome(path);
    EXPECT_DOUBLE_EQ(path.m_dSafeZ, 25);
    EXPECT_DOUBLE_EQ(path.m_dHomeZ, 25);
}

TEST(ToolpathValues, OkChecksInOrder)
{
    // The stock is 20 thick. With zOrigin 0 its top is at Z 20, so a safe Z of 15 or exactly 20
    // fails and 25 passes; with zOrigin 1 the top is at 0 and 5 is enough. Confirming waives the
    // depth check.
    const struct {
        const char* name;
        double safe, finalDepth;
        int zOrigin;
        bool confirmed;
        int result;
    } cases[] = {
        {"fine", 25, 5, 0, false, 0},
        {"safe below the top, origin at the bottom", 15, 5, 0, false, 64325},
        {"safe at the top exactly", 20, 5, 0, false, 64325},
        {"origin on top: safe above 0", 5, 5, 1, false, 0},
        {"safe first, then depth", 15, 30, 0, false, 64325},
        {"too deep", 25, 30, 0, false, 64324},
        {"too deep, confirmed", 25, 30, 0, true, 0},
    };
    for (const auto& c : cases) {
        CToolpath path;
        path.m_dSafeZ = c.safe;
        path.m_dFinalDepth = c.finalDepth;
        EXPECT_EQ(CheckToolpathOk(path, 20, c.zOrigin, c.confirmed), c.result) << c.name;
    }
    CToolpath path;
    // Plunges from the stock top or above it, none from inside the material.
    for (double clearance : {0.0, 0.01, 2.0}) {
        path.m_dPlungeClearance = clearance;
        EXPECT_EQ(CheckPreDrillingOk(path), 0) << clearance;
    }
    path.m_dPlungeClearance = -5;
    EXPECT_EQ(CheckPreDrillingOk(path), 64985);
    EXPECT_FALSE(ToolpathOkEnabled(path, 3)); // no tool
    path.m_tool.m_nType = TOOL_BALL_NOSE;
    EXPECT_FALSE(ToolpathOkEnabled(path, 0));
    EXPECT_TRUE(ToolpathOkEnabled(path, 1));
}

TEST(ToolpathValues, PresetKeepsTheEditedIdentity)
{
    TempDir dir;
    MessageRecorder messages;
    CToolpath preset;
    preset.m_nId = 7;
    preset.m_nKind = TOOLPATH_ALONG_VECTOR;
    preset.m_strName = "Preset";
    preset.m_dFinalDepth = 4.5;
    preset.m_curveIds = {3, 4};
    const std::string path = dir.file("p.pt1");
    ASSERT_TRUE(preset.SaveToFile(path));

    CToolpath edited;
    edited.m_nId = 2;
    edited.m_nKind = TOOLPATH_PROFILE;
    ASSERT_TRUE(LoadToolpathPreset(edited, path));
    EXPECT_EQ(edited.m_nId, 2);
    EXPECT_EQ(edited.m_nKind, TOOLPATH_PROFILE);
    EXPECT_EQ(edited.m_strName, "Preset");
    EXPECT_DOUBLE_EQ(edited.m_dFinalDepth, 4.5);

    // A file that cannot be read must leave the toolpath as the earlier load left it.
    WriteAll(dir.file("bad.pt1"), "junk");
    EXPECT_FALSE(LoadToolpathPreset(edited, dir.file("bad.pt1")));
    EXPECT_EQ(edited.m_strName, "Preset");
}

} // namespace
