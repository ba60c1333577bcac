// Rapid moves stay out of the material. Every program the toolpaths write,
// whatever their kind, clearances, Z origin and pre-drilling, read back by
// rs274 and replayed in its stock, moves the tool at rapid feed only where
// earlier feeds have cleared the whole disc of the tool; a program whose
// moves would go elsewhere is refused, and the file it would replace stays.
#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "cam/moves/MoveContext.h"
#include "cam/post/machine/PostRefusal.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"
#include "common/StockReplay.h"
#include "core/PointList.h"
#include "drawing/CamTestSupport.h"
#include "drawing/cam/ElementAttachment.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kThickness = 10;
// The pre-drilling tool's radius; the main tool is a 6 mm slot drill.
constexpr double kToolRadius = 1.5;

class RapidSafety : public PostTest
{
protected:
    void SetUp() override
    {
        part = list.AddNew();
        ASSERT_TRUE(MakeTestPart(*part));
        part->GetAttachment(true);
        groove = AddMachinedPolyline(list, {{-10, -20}, {40, -20}, {60, -40}}, false);
        hole = list.AddNew();
        hole->MakePolyline(140, 20);
        hole->AppendArcCenter(135, 20, 5, 0, 2 * M_PI, 1, false);
        hole->GetAttachment(true);
        // Tabs 4 high on a cut 8 deep in passes of 2: the second pass below
        // their top enters each gap at rapid feed down to it.
        ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(40, -3, 1), 5, 4));
        ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(-23, 30, 1), 5, 4));
    }

    // A toolpath of the kind with a 6 mm slot drill and, pre-drilling, a
    // 3 mm one; safe Z 5 and home Z 10 above the stock top.
    CToolpath Toolpath(int32_t kind, double clearance, int zOrigin, bool preDrill)
    {
        CElement* curve = kind == TOOLPATH_ALONG_VECTOR ? groove : kind == TOOLPATH_DRILLING ? hole : part;
        CToolpath path = MakeMoveToolpath(kind, {uint32_t(curve->GetId())});
        path.m_nId = kind;
        path.m_dFinalDepth = 8;
        path.m_nClearStrategy = 1;
        path.m_bDrillPeck = 1;
        path.m_dDrillClearance = path.m_dPlungeClearance = clearance;
        const double top = zOrigin == 1 ? 0 : kThickness;
        path.m_dSafeZ = top + 5;
        path.m_dHomeZ = top + 10;
        path.m_bPreDrill = preDrill;
        path.m_bPeckDrill = 1;
        path.m_preDrillTool = path.m_tool;
        path.m_preDrillTool.m_dDiameter = 2 * kToolRadius;
        path.m_preDrillTool.m_nNumber = 2;
        path.ComputeStage1(&list, true);
        path.ComputeStage2(&list, true);
        path.ComputeStage3(&list, true);
        return path;
    }

    bool Write(const std::string& program, CToolpath& path, int zOrigin)
    {
        return WriteProgram(kArcMmPost, program, path, list, kThickness, zOrigin == 1 ? kThickness : 0);
    }

    CDDKCurves list;
    CElement* part = nullptr;
    CElement* groove = nullptr;
    CElement* hole = nullptr;
};

// Replays the program in the stock, the pre-drilling tool first when there
// is one; returns how many traverses went below the stock top.
int CheckTraverses(const std::string& canon, bool preDrill, double top)
{
    const MachiningCanon motions = ReadCanonCalls(canon, 1.0);
    std::vector<double> tools = {6};
    if (preDrill)
        tools.insert(tools.begin(), 2 * kToolRadius);
    const StockReplayResult replay = ReplayProgram(motions, tools, top);
    EXPECT_TRUE(replay.Safe()) << ShowReplay(replay, motions);
    return replay.traversesBelowTop;
}

TEST_F(RapidSafety, TraversesGoBelowTheStockTopOnlyDownCutGrooves)
{
    TF_REQUIRE_RS274();
    const std::string program = dir.file("part.nc");
    int below = 0;
    for (int32_t kind : {TOOLPATH_PROFILE, TOOLPATH_CLEARING, TOOLPATH_ALONG_VECTOR, TOOLPATH_DRILLING})
        for (double clearance : {0.0, 0.01, 1.0})
            for (int zOrigin : {0, 1})
                for (bool preDrill : {false, true}) {
                    SCOPED_TRACE("kind " + std::to_string(kind) + ", clearance " + std::to_string(clearance) +
                                 ", Z origin " + std::to_string(zOrigin) +
                                 (preDrill ? ", pre-drilling" : ""));
                    CToolpath path = Toolpath(kind, clearance, zOrigin, preDrill);
                    ASSERT_TRUE(Write(program, path, zOrigin));
                    EXPECT_TRUE(messages.messages.empty());
                    const Rs274Output run = RunRs274(program, dir.path().string());
                    ASSERT_EQ(run.exitCode, 0) << run.errors;
                    below += CheckTraverses(run.canon, preDrill, zOrigin == 1 ? 0 : kThickness);
                }
    // The gaps between the tabs were entered down their grooves.
    EXPECT_GT(below, 0);
}

// Values no dialog lets through but a file may hold: a safe Z inside the
// stock, so that the rapids between the cuts would cross the material. The
// program is refused with a message naming the toolpath, and the file it
// would replace keeps its bytes.
TEST_F(RapidSafety, AProgramThatWouldRapidIntoTheMaterialIsNotWritten)
{
    const struct {
        const char* name;
        int zOrigin;
        double safeZ;
    } cases[] = {{"origin at the bottom, safe Z 6 in a 10 stock", 0, 6},
                 {"origin at the top, safe Z -3", 1, -3}};
    const std::string program = dir.file("kept.nc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CToolpath path = Toolpath(TOOLPATH_PROFILE, 1, c.zOrigin, true);
        path.m_dSafeZ = path.m_dHomeZ = c.safeZ;
        ASSERT_TRUE(path.IsMachinable());
        WriteAll(program, "the previous program\r\n");
        messages.messages.clear();
        EXPECT_FALSE(Write(program, path, c.zOrigin));
        EXPECT_EQ(ReadAll(program), "the previous program\r\n");
        ASSERT_EQ(messages.messages.size(), 1u);
        // Its first move comes down from where the machine stood at the start.
        EXPECT_NE(
            messages.messages[0].text.find("for the Toolpath 'T' would take the tool below the top of the "
                                           "stock"),
            std::string::npos)
            << messages.messages[0].text;
    }
    // Nothing but the kept file is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The place of a refused rapid reads as finely as the guard judges: a
// fault 0.02 mm deep shows in an inch drawing too, in a toolpath's moves
// and in a line of the post's tool change.
TEST_F(RapidSafety, TheRefusalShowsThePlaceAsFinelyAsItIsJudged)
{
    CToolpath path;
    path.m_strName = "T";
    for (const auto where : {SPostRefusal::inMoves, SPostRefusal::atToolChange})
        for (const bool inches : {false, true}) {
            const double k = inches ? 1 / 25.4 : 1.0;
            messages.messages.clear();
            SPostRefusal refusal;
            refusal.kind = SPostRefusal::intoMaterial;
            refusal.where = where;
            refusal.line = "G0 X12.5 Y3";
            refusal.x = 12.5 * k, refusal.y = 3 * k, refusal.z = -0.02 * k;
            ReportRefusedProgram(path, refusal, inches);
            ASSERT_EQ(messages.messages.size(), 1u);
            const std::string& text = messages.messages[0].text;
            EXPECT_NE(text.find(inches ? "(X 0.4921 Y 0.1181 Z -0.0008)" : "(X 12.500 Y 3.000 Z -0.020)"),
                      std::string::npos)
                << text;
            if (where == SPostRefusal::atToolChange) {
                EXPECT_NE(text.find("'G0 X12.5 Y3' that the post-processor writes at the tool change to the "
                                    "Toolpath 'T'"),
                          std::string::npos)
                    << text;
            }
        }
}

} // namespace
