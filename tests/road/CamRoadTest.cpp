/*
 * Checks the milling export by obtaining the same list of moves in two ways. The project's items
 * are nested into sheets, and each sheet becomes a CAM project that is saved and reopened. From
 * the reopened project, one list comes straight from its toolpaths through GenerateMoves, the
 * other from the written program as rs274 runs it. The toolpaths are recomputed before either list
 * is taken, and the expected list is built once per sheet and shared by all post-processors.
 */
#include "SampleRoad.h"

#include "cam/export/ExportCamSettings.h"
#include "cam/post/templates/PostProcessor.h"
#include "cam/window/CamHandOver.h"
#include "cam/window/MaterialSetup.h"
#include "cam/window/ToolpathOutput.h"
#include "common/Rs274Motions.h"
#include "common/Rs274Peer.h"
#include "common/ToolLookup.h"
#include "core/Opzioni.h"
#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "fuselage/export/CamParts.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/export/PartsLayout.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/project/Progetto.h"

#include <algorithm>
#include <filesystem>

// The milling road: every former, side and spar nested, with bridges, on
// sheets of material, each sheet a CAM project with its engraving, entry and
// parts toolpaths saved as ".mk2", read back, and written as machining code
// through every shipped post-processor; rs274 runs each program and its
// canonical moves are the toolpaths' moves within 0.01 mm.
TEST_F(SampleRoad, NestedSheetsMachineAsTheirToolpathsSay)
{
    TF_REQUIRE_RS274();
    CProgetto& project = Project();
    CToolList database;
    ASSERT_TRUE(database.LoadFromFile(g_strProgramFolder + "InstToolsDB/Default.too"));
    const CTool* mill = FindTool(database, "Flat end mill 3 mm");
    const CTool* vbit = FindTool(database, "V-bit 60 degrees 6 mm");
    // Both pointers are dereferenced into the settings below, so a tool missing from the database
    // has to stop the test here.
    ASSERT_TRUE(mill && vbit);

    CExportCamSettings s;
    // The former range is zero-based and includes its last index, hence the count less one.
    s.lastFormer = project.GetWorkingFormers()->GetCount() - 1;
    ASSERT_GT(project.m_SidePanels.GetCount(), 0);
    s.sides = 1;
    s.spars = 1;
    s.width = 600;
    s.height = 400;
    s.thickness = 5;
    s.engraving = 1;
    s.bridges = 1;
    s.cuttingTool = *mill;
    s.engravingTool = *vbit;
    double w = 0, h = 0, minWidth = 0, minHeight = 0;
    LargestCamItem(project, nullptr, s, w, h);
    ASSERT_GT(w, 0);
    s.MinimumMaterial(w, h, minWidth, minHeight);
    // The 600 by 400 sheet is only a lower bound: a minimum width of 650 would replace 600, while
    // one of 500 would leave it.
    s.width = std::max(s.width, minWidth);
    s.height = std::max(s.height, minHeight);
    CDrawingArray sheets;
    const auto engine = BuildCamSheets(project, nullptr, s, sheets);
    ASSERT_FALSE(sheets.empty());
    EXPECT_EQ(engine->GetUnplacedNames(), std::vector<std::string>{});
    int left = 0, right = 0;
    // The text labels show that both side panels reached the sheets; an empty unplaced list alone
    // would not reveal a side that was never offered for nesting.
    for (const auto& sheet : sheets)
        for (CElement* e : *sheet->GetCurves())
            if (e->GetKind() == ELEM_TEXT) {
                left += e->GetText() == "Left Side";
                right += e->GetText() == "Right Side";
            }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);

    std::vector<std::string> posts;
    for (const auto& entry : std::filesystem::directory_iterator(g_strProgramFolder + "InstPostProcessor"))
        if (entry.path().extension() == ".con")
            posts.push_back(entry.path().string());
    // Directory iteration has no specified order, so sorting keeps the runs and their traces in
    // the same order everywhere.
    std::sort(posts.begin(), posts.end());
    ASSERT_EQ(posts.size(), 3u);

    const CCamHandOverSettings handOver = s.ToHandOver();
    TempDir scratch;
    size_t bridgedParts = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        const std::string name = "SampleFuselage_" + std::to_string(i + 1);
        // The sheet handed over as the wizard's Finish does, then saved.
        auto* list = new CDDKCurves;
        CopyKeepingLayers(*list, *sheets[i]->GetCurves());
        CCamDrawing made;
        made.Attach(name, nullptr);
        BuildHandOverProject(made, list, handOver, false, [&made] { AddStockElement(made); });
        ASSERT_GE(made.m_toolpaths.size(), 2u);
        const std::string file = Output("cam/" + name + ".mk2");
        // Compressed or not as the options say, as the CAM window saves.
        ASSERT_TRUE(made.SaveFile(file, g_Opzioni.ZIPPA_CAM_FILE != 0));

        CCamDrawing cam;
        ASSERT_TRUE(cam.OpenFile(file, true, 0));
        ASSERT_EQ(cam.m_toolpaths.size(), made.m_toolpaths.size());
        // Both the expected moves and the written programs come from this reopened project, so
        // data lost in saving also shows up in the toolpath count or the moves.
        cam.RecomputeToolpaths(1);

        // What the toolpaths stand for, in the order the output writes them.
        const SToolpathChoice choice;
        const SStockRange range = StockRange(cam);
        std::vector<Motion> expected;
        double x = 0, y = 0, z = 0;
        // Counts chosen toolpaths, not passes: a toolpath with pre-drilling generates moves twice
        // with ordinal 0, and the next one gets 1.
        int ordinal = 0;
        for (int index : ChosenToolpaths(cam, choice, -1)) {
            CToolpath& toolpath = *cam.m_toolpaths[size_t(index)];
            // The pre-drill pass comes before the main pass of the same toolpath, and the two
            // flags given to GenerateMoves are opposites, so each call yields one of them.
            for (bool pre : {true, false}) {
                if (pre && !toolpath.m_bPreDrill)
                    continue;
                CDDKCurves moves;
                toolpath.GenerateMoves(cam.GetCurves(), &moves, range.thickness, range.zRef, ordinal, pre,
                                       !pre);
                // The last argument stays true until the first motions are stored, which marks the
                // opening of the whole program rather than of each toolpath.
                const std::vector<Motion> part = MotionsOfMoves(moves, x, y, z, expected.empty());
                expected.insert(expected.end(), part.begin(), part.end());
            }
            ++ordinal;
        }
        // Keeps the comparison from passing on two nearly empty lists.
        ASSERT_GT(expected.size(), 100u);
        // Summed over all sheets and checked after the loop, because a single sheet may hold no
        // bridged part.
        for (const auto& toolpath : cam.m_toolpaths)
            for (CElement* element : *cam.GetCurves())
                bridgedParts += element->HasAttachmentItems2(toolpath->m_nId) ? 1 : 0;

        for (const std::string& con : posts) {
            const std::string stem = std::filesystem::path(con).stem().string();
            SCOPED_TRACE(stem);
            CPostProcessor post(0);
            ASSERT_TRUE(post.Load(con));
            const bool inch = post.m_nUnits == 1;
            // Arcs are expected only when the post-processor defines both directions; one arc
            // command alone counts as none.
            const bool arcs = !post.m_strCwArcMove.empty() && !post.m_strCcwArcMove.empty();
            const std::string program = Output("cam/" + name + "_" + stem + ".nc");
            ASSERT_EQ(WriteToolpathsMachiningCode(cam, post, choice, -1, program), EOutputResult::written);
            const Rs274Output run = RunRs274(program, scratch.path().string());
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_EQ(run.errors, "executing");
            // The expected moves are in millimetres, so an inch program is scaled by 25.4: a
            // coordinate of 0.5 is compared as 12.7.
            ExpectSameMotions(ReadMachiningCanon(run.canon, inch ? 25.4 : 1.0).motions, expected, arcs);
        }
    }
    // The passes below the bridge tops were walked too.
    EXPECT_GT(bridgedParts, 0u);
    EXPECT_TRUE(messages.messages.empty());
}
