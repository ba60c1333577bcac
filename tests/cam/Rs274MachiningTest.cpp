/*
 * Builds four toolpaths over a part, a groove and a hole, and derives their motions in two ways
 * that must agree. ExpectedMotions takes them straight from GenerateMoves; WriteCode sends the
 * same toolpaths through a post-processor, and rs274 reads the program back. Both walk the
 * toolpaths vector in order with the same stock heights and ordinals, so a change to the arguments
 * on one side has to be made on the other.
 */
#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "cam/moves/MoveContext.h"
#include "cam/post/templates/PostProcessor.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"
#include "common/ToolLookup.h"
#include "core/PointList.h"
#include "core/Segment.h"
#include "drawing/CamTestSupport.h"
#include "drawing/cam/ElementAttachment.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

// The machining code of a test part, written through every shipped
// post-processor, run through LinuxCNC's standalone interpreter: its
// canonical moves must reproduce the move list.
namespace {

const std::string kPosts = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor";
const std::string kTools = std::string(TF_PROGRAM_BIN) + "/InstToolsDB/Default.too";

class Rs274Machining : public PostTest
{
protected:
    void SetUp() override
    {
        TF_REQUIRE_RS274();
        CElement* part = list.AddNew();
        ASSERT_TRUE(MakeTestPart(*part));
        part->GetAttachment(true);
        CElement* groove = list.AddNew();
        groove->MakePolyline(-10, -20);
        groove->AddVertex(40, -20);
        // The arc starts at angle -pi/2 on a circle of radius 10 about (40, -10), which is (40,
        // -20), the vertex just added.
        groove->AppendArcCenter(40, -10, 10, -M_PI / 2, M_PI, 1, false);
        groove->AddVertex(0, 0 - 0.0);
        groove->GetAttachment(true);
        CElement* hole = list.AddNew();
        hole->MakePolyline(140, 20);
        hole->AppendArcCenter(135, 20, 5, 0, 2 * M_PI, 1, false);
        hole->GetAttachment(true);
        const uint32_t partId = uint32_t(part->GetId());

        // Tools of the shipped database.
        CToolList database;
        ASSERT_TRUE(database.LoadFromFile(kTools)) << kTools;
        // Returns a copy, so later growth of used cannot disturb a toolpath's tool; the entry in
        // used serves the feed rate check. A description the database lacks fails the test but
        // yields a default tool, not a null dereference.
        auto tool = [&](const char* description) {
            const CTool* found = FindTool(database, description);
            EXPECT_TRUE(found) << description;
            used.push_back(found ? *found : CTool());
            return used.back();
        };
        CToolpath profile = MakeMoveToolpath(TOOLPATH_PROFILE, {partId});
        profile.m_tool = tool("Flat end mill 6 mm");
        profile.m_bPreDrill = 1;
        profile.m_bPeckDrill = 1;
        profile.m_preDrillTool = tool("Drill 3 mm");
        CToolpath clearing = MakeMoveToolpath(TOOLPATH_CLEARING, {partId});
        clearing.m_nClearStrategy = 1;
        clearing.m_dFinalDepth = 2;
        clearing.m_tool = tool("Flat end mill 4 mm");
        CToolpath along = MakeMoveToolpath(TOOLPATH_ALONG_VECTOR, {uint32_t(groove->GetId())});
        along.m_tool = profile.m_tool;
        CToolpath drilling = MakeMoveToolpath(TOOLPATH_DRILLING, {uint32_t(hole->GetId())});
        drilling.m_bDrillPeck = 1;
        drilling.m_tool = tool("Drill 5 mm");
        int id = 1;
        // Stage 1 runs for every toolpath before the tabs are added, stages 2 and 3 after. The
        // vector holds copies, so later steps must work on its elements and not on these locals.
        for (CToolpath* path : {&profile, &clearing, &along, &drilling}) {
            path->m_nId = id++;
            path->ComputeStage1(&list, true);
            toolpaths.push_back(*path);
        }
        ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(40, -3, 1), 5, 2));
        ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(-23, 30, 1), 5, 2));
        for (CToolpath& path : toolpaths) {
            path.ComputeStage2(&list, true);
            path.ComputeStage3(&list, true);
        }
        ASSERT_TRUE(part->HasAttachmentItems2(1));
    }

    // The whole output run through one post-processor file.
    void WriteCode(const std::string& con, const std::string& path)
    {
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(con));
        ASSERT_TRUE(post.Open(path));
        post.SetExtentVariables(-30, 90, 160, -30, 0, kStockTop);
        int ordinal = 0;
        for (CToolpath& toolpath : toolpaths)
            toolpath.WriteMachiningCode(&list, &post, kStockTop, 0, ordinal++, true, true);
        post.WriteEnd();
        ASSERT_TRUE(post.Close());
    }

    // The moves as the output run makes them: one list per emission.
    std::vector<Motion> ExpectedMotions()
    {
        std::vector<Motion> all;
        double x = 0, y = 0, z = 0;
        int ordinal = 0;
        for (CToolpath& toolpath : toolpaths) {
            // WriteMachiningCode is asked for both passes in one call; here they are generated
            // separately, pre-drilling first. They share one ordinal, which goes up per toolpath:
            // both lists of the profile get 0, the clearing gets 1.
            for (bool pre : {true, false}) {
                if (pre && !toolpath.m_bPreDrill)
                    continue;
                CDDKCurves moves;
                toolpath.GenerateMoves(&list, &moves, kStockTop, 0, ordinal, pre, !pre);
                // The last argument is true only until some motions have been collected.
                const std::vector<Motion> part = MotionsOfMoves(moves, x, y, z, all.empty());
                all.insert(all.end(), part.begin(), part.end());
            }
            ++ordinal;
        }
        return all;
    }

    static constexpr double kStockTop = 20;
    CDDKCurves list;
    std::vector<CToolpath> toolpaths;
    std::vector<CTool> used;
};

TEST_F(Rs274Machining, EveryShippedPostProcessor)
{
    const std::vector<Motion> expected = ExpectedMotions();
    ASSERT_GT(expected.size(), 200u);
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kPosts)) {
        if (entry.path().extension() != ".con")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++checked;
        CPostProcessor probe(0);
        ASSERT_TRUE(probe.Load(entry.path().string()));
        const bool inch = probe.m_nUnits == 1;
        const bool arcs = !probe.m_strCwArcMove.empty() && !probe.m_strCcwArcMove.empty();
        const std::string program = dir.file("part.nc");
        WriteCode(entry.path().string(), program);
        const Rs274Output output = RunRs274(program, dir.path().string());
        // Scales an inch program's moves by 25.4, so that they compare with the expected ones in
        // millimetres.
        const MachiningCanon run = ReadMachiningCanon(output.canon, inch ? 25.4 : 1.0);
        // Each round overwrites part.nc, so the kept copy is named after the post-processor. The
        // folder the variable names must exist, or copy_file throws.
        if (const char* keep = std::getenv("TF_KEEP_NC"))
            std::filesystem::copy_file(program,
                                       std::string(keep) + "/" + entry.path().stem().string() + ".nc",
                                       std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(output.exitCode, 0);
        EXPECT_EQ(output.errors, "executing");

        // Feed rates per minute in the file's units, from the tools' mm/s.
        const double k = inch ? 60 / 25.4 : 60;
        // Held as whole tenths to absorb the rounding of written numbers: 10 mm/s is 600 mm/min,
        // held as 6000, or 23.622 in/min, held as 236, which a written 23.6 gives too.
        std::set<long> rates;
        for (const CTool& t : used)
            for (double mmPerSecond : {t.m_dFeedRate, t.m_dPlungeRate})
                rates.insert(std::lround(k * mmPerSecond * 10));
        for (double f : run.feedRates) {
            if (f != 0) {
                // The second lookup admits a feed within half a unit of a whole rate: 599.7 gives
                // 5997 and misses, but rounds to 600 and matches 6000.
                const bool known =
                    rates.count(std::lround(f * 10)) || rates.count(std::lround(std::round(f) * 10));
                EXPECT_TRUE(known) << f;
            }
        }

        ExpectSameMotions(run.motions, expected, arcs);
    }
    // Without this count a folder with no .con files would pass; adding a post-processor means
    // raising it.
    EXPECT_EQ(checked, 3);
}

} // namespace
