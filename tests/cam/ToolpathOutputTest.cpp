/*
 * Tests what the CAM window's output commands produce from a drawing: machining code, a 3D DXF, a
 * simulation job and the proposed file names, along with the material setup and the command
 * states. The fixture builds one drawing with a stock block, a part and two profile toolpaths, and
 * most tests alter it before calling an output function. Those functions share a pattern: a choice
 * of toolpaths goes in, a result comes back, and refusals also leave a message that the tests read
 * from the messages object. Files are filled with "kept" beforehand, so that a refused run that
 * touched them would show.
 */
#include "cam/window/ToolpathOutput.h"
#include "PostFixture.h"
#include "cam/window/CamCommandStates.h"
#include "cam/window/MaterialSetup.h"
#include "common/Rs274Peer.h"
#include "common/SimJob.h"
#include "drawing/CamTestSupport.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QProcess>

#include <climits>
#include <cmath>
#include <filesystem>

#include <unistd.h>

// The output commands' model: which toolpaths, the file they make, the
// simulation job, and the command states of the CAM window.
namespace {

// A 200 x 120 x 20 drawing with two toolpaths over the same part. Toolpath P1 sits at index 0 and
// P2 at index 1, so an index is the id less one.
class ToolpathOutput : public PostTest
{
protected:
    void SetUp() override
    {
        drawing.Attach({}, nullptr);
        CDDKCurves& list = *drawing.GetCurves();
        // The stock block is element 1, 200 x 120 with its lower-left corner at the origin.
        CElement* stock = list.AddNew();
        // The polyline starts at the origin, and the last of the four vertices returns there to
        // close the outline.
        stock->MakePolyline(0, 0);
        for (auto [x, y] : {std::pair{200.0, 0.0}, {200.0, 120.0}, {0.0, 120.0}, {0.0, 0.0}})
            stock->AddVertex(x, y);
        // The stock is recognised by its id, so it has to be added first. The part then gets id 2,
        // which a later test uses to find it.
        ASSERT_EQ(stock->GetId(), 1);
        CElement* part = list.AddNew();
        ASSERT_TRUE(MakeTestPart(*part));
        part->Move(40, 30);
        part->GetAttachment(true);
        drawing.m_dStockWidth = 200;
        drawing.m_dStockDepth = 120;
        drawing.m_dStockThickness = 20;
        // Both toolpaths cut the same element and differ in name, id, tool number and the enabled
        // flag. Only P1 is enabled, which lets the tests tell "all" from "enabled". Safe and home
        // heights of 25 and 30 clear the 20 mm stock.
        for (int id : {1, 2}) {
            CToolpath path = MakeToolpath(TOOLPATH_PROFILE, id, {uint32_t(part->GetId())}, 6, 0);
            path.m_strName = "P" + std::to_string(id);
            path.m_dSafeZ = 25;
            path.m_dHomeZ = 30;
            path.m_tool.m_dFeedRate = 10;
            path.m_tool.m_dPlungeRate = 5;
            path.m_tool.m_dSpindleSpeed = 18000;
            path.m_tool.m_nNumber = id;
            path.m_bEnabled = id == 1;
            drawing.m_toolpaths.AddCopy(path);
        }
        // The toolpaths were added as copies, so the recompute works on those in the drawing and
        // not on the local variable.
        drawing.RecomputeToolpaths(0);
    }

    CCamDrawing drawing;
};

TEST_F(ToolpathOutput, ChoiceOfToolpaths)
{
    // The first number picks all toolpaths (0), the enabled ones (1) or the selected one (2). An
    // unknown value such as 7 counts as all, and "selected" with no selection (-1) gives an empty
    // list and not an error.
    struct Case {
        int which, selected;
        std::vector<int> chosen;
    } cases[] = {{0, -1, {0, 1}}, {1, -1, {0}}, {2, 1, {1}}, {2, -1, {}}, {7, -1, {0, 1}}};
    for (const Case& c : cases)
        EXPECT_EQ(ChosenToolpaths(drawing, {c.which, 0}, c.selected), c.chosen)
            << c.which << " " << c.selected;
    // The second number picks the part of each toolpath: 1 is the main cutting alone and 2 leaves
    // the main cutting out. With 0, as used in most tests here, both are taken.
    EXPECT_TRUE(SToolpathChoice({0, 1}).IncludeMain());
    EXPECT_FALSE(SToolpathChoice({0, 1}).IncludePreDrill());
    EXPECT_FALSE(SToolpathChoice({0, 2}).IncludeMain());

    // With the Z origin on top of the stock, the 20 mm of material lies between -20 and 0, and
    // zRef carries the thickness.
    drawing.m_nZOrigin = 1;
    const SStockRange top = StockRange(drawing);
    EXPECT_EQ(top.zLow, -20);
    EXPECT_EQ(top.zHigh, 0);
    EXPECT_EQ(top.zRef, 20);
    EXPECT_EQ(top.rect.right, 200);
    EXPECT_EQ(top.rect.top, 120);
}

TEST_F(ToolpathOutput, MachiningCodeIsTheWritersAndRs274ReadsIt)
{
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(kArcMmPost));
    const std::string path = dir.file("out.nc");
    ASSERT_EQ(WriteToolpathsMachiningCode(drawing, post, {0, 0}, -1, path), EOutputResult::written);

    // The same run straight through the writer.
    CPostProcessor direct(0);
    // This run needs its own post processor, and the calls keep the order Open, extents,
    // toolpaths, WriteEnd, Close. The extents are the stock's sides (0, 120, 200, 0) followed by
    // its Z range from 0 to 20.
    ASSERT_TRUE(direct.Load(kArcMmPost));
    ASSERT_TRUE(direct.Open(dir.file("direct.nc")));
    direct.SetExtentVariables(0, 120, 200, 0, 0, 20);
    // P2 is written too although it is disabled, since choice 0 takes every toolpath. The two
    // closing true values ask for main cutting and pre-drilling, matching the 0 in the choice.
    for (int i = 0; i < 2; ++i)
        drawing.m_toolpaths[size_t(i)]->WriteMachiningCode(drawing.GetCurves(), &direct, 20, 0, i, true,
                                                           true);
    direct.WriteEnd();
    ASSERT_TRUE(direct.Close());
    const std::string code = ReadAll(path);
    EXPECT_EQ(code, ReadAll(dir.file("direct.nc")));
    EXPECT_NE(code.find("G2"), std::string::npos) << "the arcs are written as arcs";

    // The comparison with the direct run is already done here, so a machine without the
    // interpreter skips only the second half.
    if (!Rs274Present())
        GTEST_SKIP() << "rs274 missing";
    // The table must know both tools the program calls: the fixture numbers them by toolpath id,
    // so T1 and T2.
    WriteAll(dir.file("tool.tbl"), "T1 P1 D6.0\nT2 P2 D6.0\n");
    WriteAll(dir.file("empty.var"), "");
    Rs274Turn turn;
    QProcess rs274;
    StartRs274(rs274, {"-t", QString::fromStdString(dir.file("tool.tbl")), "-v",
                       QString::fromStdString(dir.file("empty.var")), "-g", QString::fromStdString(path),
                       QString::fromStdString(dir.file("canon.txt"))});
    ASSERT_TRUE(rs274.waitForFinished(120000));
    EXPECT_EQ(rs274.exitCode(), 0) << rs274.readAllStandardError().toStdString();
    // ARC_FEED is the interpreter's own call for an arc, so finding it shows that the G2 words
    // were understood as arcs and not merely present in the text.
    EXPECT_NE(ReadAll(dir.file("canon.txt")).find("ARC_FEED"), std::string::npos);
}

TEST_F(ToolpathOutput, NothingChosenWritesNothingAndKeepsTheOldFile)
{
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(kArcMmPost));
    const std::string path = dir.file("old.nc");
    WriteAll(path, "kept");
    // Choice 2 without a selection is empty. That has its own result, distinct from failed, and
    // the target must not be opened for it, or the old content would be lost.
    EXPECT_EQ(WriteToolpathsMachiningCode(drawing, post, {2, 0}, -1, path), EOutputResult::nothingChosen);
    EXPECT_EQ(ExportToolpaths3dDxf(drawing, {2, 0}, -1, path), EOutputResult::nothingChosen);
    EXPECT_EQ(ReadAll(path), "kept");
}

// Tool numbers are checked over what the chosen program holds: P1 (enabled,
// 6 mm, T1); P2 (disabled, T2) pre-drilling with a 3 mm tool also numbered
// 1; P3 (enabled) the 6 mm cutter again under T1 in a record of another
// name and rates. Only a program with both P1's or P3's cutting and P2's
// pre-drilling is refused.
TEST_F(ToolpathOutput, ToolNumbersAreCheckedOverTheChosenProgram)
{
    CToolpath& p2 = *drawing.m_toolpaths[1];
    p2.m_bPreDrill = 1;
    p2.m_preDrillTool = p2.m_tool;
    p2.m_preDrillTool.m_dDiameter = 3;
    p2.m_preDrillTool.m_nNumber = 1;
    // P3 starts as a copy of P1, so it keeps T1 and the 6 mm diameter. A different description and
    // feed rate must not make it count as another cutter.
    CToolpath p3 = *drawing.m_toolpaths[0];
    p3.m_nId = 3;
    p3.m_strName = "P3";
    p3.m_tool.m_strDescription = "the same cutter, another record";
    p3.m_tool.m_dFeedRate = 20;
    drawing.m_toolpaths.AddCopy(p3);
    drawing.RecomputeToolpaths(0);

    // Only the first row brings the 6 mm T1 and the 3 mm T1 together. Main cutting alone drops the
    // 3 mm drill, pre-drilling alone drops the 6 mm cutters, and the enabled toolpaths are P1 and
    // P3 with the same cutter. P2 by itself uses T2 for cutting and T1 for drilling, which do not
    // clash.
    const struct {
        SToolpathChoice choice;
        int selected;
        bool refused;
    } cases[] = {
        {{0, 0}, -1, true},  {{0, 1}, -1, false}, {{0, 2}, -1, false},
        {{1, 0}, -1, false}, {{2, 0}, 1, false},  {{2, 0}, 0, false},
    };
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(kArcMmPost));
    const std::string path = dir.file("out.nc");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.choice.which) + " " + std::to_string(c.choice.what) + " " +
                     std::to_string(c.selected));
        // The file and the messages of the previous row are cleared, so that the checks below
        // speak for this row alone.
        std::filesystem::remove(path);
        messages.messages.clear();
        const EOutputResult result = WriteToolpathsMachiningCode(drawing, post, c.choice, c.selected, path);
        EXPECT_EQ(result, c.refused ? EOutputResult::failed : EOutputResult::written);
        EXPECT_EQ(std::filesystem::exists(path), !c.refused);
        ASSERT_EQ(messages.messages.size(), c.refused ? 1u : 0u);
        if (c.refused) {
            EXPECT_NE(messages.messages[0].text.find("'P2'"), std::string::npos) << messages.messages[0].text;
        }
    }
}

TEST_F(ToolpathOutput, AToolpathThatCannotBeMachinedIsRefusedWithAMessage)
{
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(kArcMmPost));
    const std::string path = dir.file("old.nc");
    WriteAll(path, "kept");
    struct Case {
        const char* name;
        void (*change)(CToolpath&);
    };
    // Each change spoils P2 in a different way. The value 1e308 is finite, yet arithmetic on it
    // can overflow to infinity, and NAN slips past limits written as plain comparisons. The tiny
    // step down leaves the depth alone and makes the number of passes the problem.
    const Case cases[] = {
        {"a million mm deep", [](CToolpath& p) { p.m_dFinalDepth = 1e6; }},
        {"1e308 deep", [](CToolpath& p) { p.m_dFinalDepth = 1e308; }},
        {"depth not a number", [](CToolpath& p) { p.m_dFinalDepth = NAN; }},
        {"a billion passes", [](CToolpath& p) { p.m_tool.m_dStepDown = 5e-9; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CToolpath& second = *drawing.m_toolpaths[1];
        // The copy is taken before the change and put back at the end of the round, so each case
        // starts from a sound P2.
        const CToolpath kept = second;
        c.change(second);
        messages.messages.clear();
        EXPECT_EQ(WriteToolpathsMachiningCode(drawing, post, {0, 0}, -1, path), EOutputResult::failed);
        EXPECT_EQ(ReadAll(path), "kept");
        EXPECT_EQ(ExportToolpaths3dDxf(drawing, {0, 0}, -1, path), EOutputResult::failed);
        EXPECT_EQ(ReadAll(path), "kept");
        CSimJob job;
        // The simulation differs from the file outputs: it still returns true with P2 in the
        // choice, though P2 is reported, whereas a machining file is not written at all.
        EXPECT_TRUE(BuildSimulationJob(drawing, {0, 0}, -1, StockRange(drawing).rect, 0, job));
        CDDKCurves moves;
        EXPECT_EQ(second.GenerateMoves(drawing.GetCurves(), &moves, 20, 0, 0, true, true), 0);
        EXPECT_EQ(moves.GetCount(), 0);
        // One message each from the machining code, the DXF export, the simulation job and
        // GenerateMoves. ComputeStage1 is called after this count and so is not part of it.
        ASSERT_EQ(messages.messages.size(), 4u);
        for (const auto& m : messages.messages)
            EXPECT_NE(m.text.find("'P2'"), std::string::npos) << m.text;
        // Its stages are dropped, the first toolpath's kept.
        EXPECT_EQ(second.ComputeStage1(drawing.GetCurves(), true), 0);
        // Both toolpaths keep their stage items in this one element's attachment, told apart by
        // id. Dropping P2's must therefore filter by id and not clear the whole attachment.
        CElement* part = drawing.GetCurves()->FindById(2);
        EXPECT_FALSE(part->HasAttachmentItems1(2));
        EXPECT_TRUE(part->HasAttachmentItems1(1));
        second = kept;
    }
}

// A file may hold a stock without thickness: its cuts would all be made
// below the stock's bottom. No machining code is written, the old file
// stays, and the message names the thickness.
TEST_F(ToolpathOutput, AStockWithoutThicknessGivesNoMachiningCode)
{
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(kArcMmPost));
    const std::string path = dir.file("old.nc");
    WriteAll(path, "kept");
    // A test for "0 or less" would catch only the first two rows. NAN compares false with
    // everything, infinity is above any minimum, and 0.0004 is positive but under the smallest
    // thickness of 0.0005.
    const struct {
        double thickness;
        const char* shown;
    } cases[] = {{0, "(0)"}, {-5, "(-5)"}, {NAN, "(nan)"}, {INFINITY, "(inf)"}, {0.0004, "(0.0004)"}};
    for (int zOrigin : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.shown) + (zOrigin ? ", origin on top" : ""));
            drawing.m_nZOrigin = zOrigin;
            drawing.m_dStockThickness = c.thickness;
            messages.messages.clear();
            EXPECT_EQ(WriteToolpathsMachiningCode(drawing, post, {0, 0}, -1, path), EOutputResult::failed);
            EXPECT_EQ(ReadAll(path), "kept");
            ASSERT_EQ(messages.messages.size(), 1u);
            // With the smallest thickness taken.
            for (const std::string& part :
                 {"too thin to machine " + std::string(c.shown), std::string("at least 0.0005 mm")})
                EXPECT_NE(messages.messages[0].text.find(part), std::string::npos)
                    << messages.messages[0].text;
        }
    }
    // A thin stock is still a stock, though its cuts go below it: asked.
    drawing.m_dStockThickness = 0.01;
    messages.messages.clear();
    // The answer is queued before the call, because the question comes up while the code is being
    // written.
    messages.answers = {IDYES};
    EXPECT_EQ(WriteToolpathsMachiningCode(drawing, post, {0, 0}, -1, path), EOutputResult::written);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The type also carries icon and default button bits; the mask leaves just the set of buttons
    // to compare.
    EXPECT_EQ(messages.messages[0].type & MB_TYPEMASK, unsigned(MB_YESNO));
}

// Stage items carry minus their toolpath's id in 16 bits. A file may hold
// any id, its stages tagged as an older program tagged them: each toolpath
// read still machines its own paths and no other's, and one whose id cannot
// tell its paths apart is refused by name.
TEST_F(ToolpathOutput, EachToolpathMachinesItsOwnPathsWhateverIdAFileHolds)
{
    CToolpath& second = *drawing.m_toolpaths[1];
    second.m_bEnabled = 1;
    // A 12 mm cutter runs further from the part than P1's 6 mm one. With equal diameters the two
    // would share the same paths, and a mix-up between them would not show in the code.
    second.m_tool.m_dDiameter = 12;
    // The stages still belong to the 6 mm cutter and have to be made again before the reference is
    // written and saved.
    drawing.RecomputeToolpaths(1);
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(kArcMmPost));
    ASSERT_EQ(WriteToolpathsMachiningCode(drawing, post, {0, 0}, -1, dir.file("ref.nc")),
              EOutputResult::written);
    const std::string reference = ReadAll(dir.file("ref.nc"));
    ASSERT_TRUE(drawing.SaveFile(dir.file("ref.mk2"), false));

    // 32768 is beyond the tag; 65537 and INT_MAX tag as toolpath 1 does,
    // INT_MIN as 0; a negative id would name every toolpath's items.
    for (int32_t id : {CToolpath::kMaxId + 1, 65537, INT_MAX, INT_MIN, -1, 0}) {
        SCOPED_TRACE(id);
        CCamDrawing older;
        ASSERT_TRUE(older.OpenFile(dir.file("ref.mk2"), true, 0));
        // The id is set directly, with no recompute, so the saved file keeps the old stage items
        // and only their tags are altered below.
        older.m_toolpaths[1]->m_nId = id;
        // P2's items carry the tag -2 and are given the one its new id would yield. For 65537,
        // minus the id cut to 16 bits is -1, which is P1's tag too, so the file then holds two
        // sets of paths that the tags cannot separate.
        for (CElement* element : *older.GetCurves())
            if (CElementAttachment* a = element->GetAttachment())
                for (int stage : {1, 2, 3})
                    if (CDDKCurves* items = a->GetItems(stage))
                        for (CElement* item : *items)
                            if (item->GetLayer() == -2)
                                item->SetLayer(CElementAttachment::TagOf(id));
        ASSERT_TRUE(older.SaveFile(dir.file("older.mk2"), false));

        messages.messages.clear();
        CCamDrawing read;
        ASSERT_TRUE(read.OpenFile(dir.file("older.mk2"), true, 0));
        ASSERT_EQ(read.m_toolpaths.size(), 2u);
        // P1 keeps its id, while P2 must come back with one that fits the tag and differs from 1.
        // The exact new number is left open.
        EXPECT_EQ(read.m_toolpaths[0]->m_nId, 1);
        EXPECT_TRUE(CToolpath::IsStageId(read.m_toolpaths[1]->m_nId));
        EXPECT_NE(read.m_toolpaths[1]->m_nId, 1);
        CPostProcessor again(0);
        ASSERT_TRUE(again.Load(kArcMmPost));
        ASSERT_EQ(WriteToolpathsMachiningCode(read, again, {0, 0}, -1, dir.file("read.nc")),
                  EOutputResult::written);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both programs in full.
        EXPECT_TRUE(ReadAll(dir.file("read.nc")) == reference) << "the code differs from the toolpaths' own";
        EXPECT_TRUE(messages.messages.empty());

        // Given such an id in memory, the toolpath is refused by name and
        // nothing is written.
        read.m_toolpaths[1]->m_nId = id;
        WriteAll(dir.file("read.nc"), "kept");
        CPostProcessor third(0);
        ASSERT_TRUE(third.Load(kArcMmPost));
        EXPECT_EQ(WriteToolpathsMachiningCode(read, third, {0, 0}, -1, dir.file("read.nc")),
                  EOutputResult::failed);
        EXPECT_EQ(ReadAll(dir.file("read.nc")), "kept");
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("'P2' has the id " + std::to_string(id)), std::string::npos)
            << messages.messages[0].text;
    }
}

TEST_F(ToolpathOutput, SimulationJob)
{
    CSimJob job;
    const CDoubleRect stock = StockRange(drawing).rect;
    ASSERT_TRUE(BuildSimulationJob(drawing, {0, 0}, -1, stock, 0, job));
    EXPECT_EQ(job.m_fStockWidth, 200);
    EXPECT_EQ(job.m_fStockDepth, 120);
    // The job is centred on the origin: half of 200 and half of 120, both negative.
    EXPECT_EQ(job.m_fOffsetX, -100);
    EXPECT_EQ(job.m_fOffsetY, -60);
    // About 100000 cells over the stock at "Low".
    const double cells = double(job.m_grid.GetCols()) * job.m_grid.GetRows();
    // The density is the same along X and Y: sqrt(100000 / (200 x 120)) is about 2.04 cells per
    // mm, or roughly 408 x 245 cells. Whole columns and rows miss the target slightly, hence the
    // tolerance of 1000.
    EXPECT_NEAR(cells, 100000, 1000);
    ASSERT_GE(job.m_stepMarks.size(), 3u);
    // The marks are indices into the positions and must span them all, from the first to the last.
    EXPECT_EQ(job.m_stepMarks.front(), 0u);
    EXPECT_EQ(job.m_stepMarks.back(), uint32_t(job.m_positions.size() - 1));

    // No area or no positions: nothing to hand over.
    CSimJob empty;
    EXPECT_FALSE(BuildSimulationJob(drawing, {0, 0}, -1, CDoubleRect(), 1, empty));
    EXPECT_FALSE(BuildSimulationJob(drawing, {2, 0}, -1, stock, 1, empty));
}

TEST(ToolpathOutputValues, DensityPrecisionStepsAndNames)
{
    // Level 1 aims at 250000 cells: over 100000 square mm that is 2.5 per square mm, and its root
    // is the density per mm. An area of 0 gives 0 in place of a division by zero, and an unknown
    // level falls back to 1.
    EXPECT_NEAR(SimulationGridDensity(1, 500 * 200), std::sqrt(2.5), 1e-12);
    EXPECT_EQ(SimulationGridDensity(2, 0), 0);
    EXPECT_EQ(SimulationGridDensity(9, 100000), SimulationGridDensity(1, 100000));
    // The millimetre rows are half the spacing of the grid: 0.5 / 2 = 0.25 and 0.5 / 0.01 = 50.
    struct {
        double density;
        bool inches;
        const char* text;
    } precisions[] = {{2, false, "0.25 mm"}, {1 / 3.0, true, "1. inches"}, {0.01, false, "50 mm"}};
    for (const auto& p : precisions)
        EXPECT_EQ(SimulationPrecisionText(p.density, p.inches), p.text);

    CPoint3DList points;
    EXPECT_TRUE(SimulationStepMarks(points, false).empty());
    for (double x : {0.0, 3.0, 6.0, 9.0, 12.0})
        points.AddXYZFlag(x, 0, 0, 0);
    points.AddXYZFlag(40, 0, 0, 1); // a rapid of 28 counts 5.6
    // A stretch of 3 is too short for a mark, so they fall at x = 6 (index 2) and x = 12 (index
    // 4). The rapid's 5.6 is enough for one at index 5, and the closing mark for the last position
    // repeats it.
    EXPECT_EQ(SimulationStepMarks(points, false), (std::vector<uint32_t>{0, 2, 4, 5, 5}));

    EXPECT_EQ(ReplaceExtension("/a/b/part.txt", "nc"), "/a/b/part.nc");
    EXPECT_EQ(ReplaceExtension("", "nc"), "");
}

// The proposed output is always a full path: a bare name would land in the
// program's working folder.
TEST(ToolpathOutputValues, ProposedOutputIsAFullPathInTheFolderLastUsedElseTheDocumentsElseTheUsers)
{
    namespace fs = std::filesystem;
    // The process id gives each run its own folder, so that runs side by side do not disturb one
    // another.
    const fs::path root = fs::temp_directory_path() / ("tf_output_folder_" + std::to_string(::getpid()));
    // Only "last" and "doc" are created. "gone" has to be missing for its case, and "documents"
    // shows that the final fallback is used without having to exist.
    fs::create_directories(root / "last");
    fs::create_directories(root / "doc");
    const std::string last = (root / "last").string(), doc = (root / "doc").string();
    const std::string documents = (root / "documents").string() + "/";
    // Folder and name are settled separately. A remembered "SampleFuselage_1.nc" has no folder, so
    // the document's is used, and its name gives way to "Wing". The remembered name serves only
    // when there is neither a title nor a document, as with "Old.txt", which becomes "Old.nc".
    struct {
        const char* name;
        std::string remembered, documentPath, title;
        std::string proposed;
    } cases[] = {
        {"folder last used", last + "/Other.nc", doc + "/Wing.mk2", "Wing.mk2", last + "/Wing.nc"},
        {"last folder gone", (root / "gone/Other.nc").string(), doc + "/Wing.mk2", "", doc + "/Wing.nc"},
        {"bare name remembered", "SampleFuselage_1.nc", doc + "/Wing.mk2", "", doc + "/Wing.nc"},
        {"untitled sheet", "SampleFuselage_1.nc", "", "SampleFuselage_2", documents + "SampleFuselage_2.nc"},
        {"untitled, nothing remembered", "", "", "Sheet.mk2", documents + "Sheet.nc"},
        {"no name at all", "Old.txt", "", "", documents + "Old.nc"},
        {"nothing", "", "", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedOutputFile(c.remembered, c.documentPath, c.title, "nc", documents), c.proposed)
            << c.name;

    EXPECT_EQ(OutputPathIn("part.nc", documents), documents + "part.nc");
    // The ".." is resolved in the text alone, as no "sub" folder exists. An absolute path ignores
    // the folder, and an empty name stays empty and does not turn into the folder itself.
    EXPECT_EQ(OutputPathIn("sub/../part.nc", last + "/"), last + "/part.nc");
    EXPECT_EQ(OutputPathIn("/abs/part.nc", documents), "/abs/part.nc");
    EXPECT_EQ(OutputPathIn("", documents), "");

    // A name typed without an extension takes the one given.
    const struct {
        const char* typed;
        const char* extension;
        const char* full;
    } named[] = {
        {"/out/part", "nc", "/out/part.nc"},      {"/out/part.", "nc", "/out/part.nc"},
        {"/out/part.tap", "nc", "/out/part.tap"}, {"/out.d/part", "nc", "/out.d/part.nc"},
        {"/out/part", "", "/out/part"},           {"", "nc", ""},
    };
    for (const auto& c : named)
        EXPECT_EQ(WithDefaultExtension(c.typed, c.extension), c.full) << c.typed;
    // The checks above are all EXPECT, which do not leave the test, so a failed one still reaches
    // this removal.
    fs::remove_all(root);
}

TEST_F(ToolpathOutput, MaterialSetupMovesToTheNewOrigin)
{
    CNewCamProjectValues values = ReadMaterialSetup(drawing);
    EXPECT_EQ(values.xOrigin, 0);
    EXPECT_EQ(values.yOrigin, 0);
    // Only the tolerance: nothing moves, no warning.
    values.tolerance = 0.05;
    // The result reports what the change did: moved when the geometry was shifted, warnZ when the
    // thickness changed.
    SMaterialSetupResult result = ApplyMaterialSetup(drawing, values);
    EXPECT_FALSE(result.moved);
    EXPECT_FALSE(result.warnZ);
    EXPECT_EQ(drawing.m_dTolerance, 0.05);
    // The X origin to the centre moves everything by -W/2; the thickness warns.
    values.xOrigin = 1;
    values.thickness = 25;
    result = ApplyMaterialSetup(drawing, values);
    EXPECT_TRUE(result.moved);
    EXPECT_TRUE(result.warnZ);
    CDoubleRect stock;
    ASSERT_TRUE(drawing.GetElement1Extents(stock));
    // The stock's left side goes from 0 to -200 / 2 = -100. The Y origin was not touched, so the
    // bottom stays at 0.
    EXPECT_NEAR(stock.left, -100, 1e-9);
    EXPECT_NEAR(stock.bottom, 0, 1e-9);
    EXPECT_EQ(ReadMaterialSetup(drawing).xOrigin, 1);
}

TEST(CamCommandStates, Table)
{
    SCamViewState stockOnly;
    stockOnly.regionCount = 1;
    stockOnly.vectorCurveCount = 1;
    SCamViewState curveItem = stockOnly; // a curve, not a toolpath, selected in the tree
    SCamViewState clearing;
    clearing.selectedToolpathKind = 2;
    clearing.canUndo = true;
    clearing.undoCaption = "Moving 3 objects";
    // The rows refer to the states above and do not copy them, so those must outlive the table.
    struct Case {
        const char* name;
        const SCamViewState& state;
        unsigned id;
        int enabled; // -1 not set
        int checked; // -1 not set
        const char* text;
    } cases[] = {
        {"undo none", stockOnly, 33152, 0, -1, "Undo\tCtrl+Z"},
        {"undo caption", clearing, 33152, 1, -1, "Undo: Moving 3 objects\tCtrl+Z"},
        {"redo none", clearing, 33227, 0, -1, "Redo\tCtrl+Y"},
        {"bridges, stock only", stockOnly, 34097, 0, -1, ""},
        {"profiling, stock only", stockOnly, 34115, 0, -1, ""},
        {"vector, one curve", stockOnly, 34139, 0, -1, ""},
        {"delete, curve item", curveItem, 34121, 0, -1, ""},
        {"sort, curve item", curveItem, 34133, 0, -1, ""},
        {"inner first, clearing", clearing, 34132, 1, -1, ""},
        {"toggle, toolpath", clearing, 34123, 1, -1, ""},
        {"snap none", stockOnly, 33166, -1, 1, ""},
        {"start points", stockOnly, 34091, -1, 0, ""},
        {"main toolpath", stockOnly, 34146, -1, 1, ""},
        {"hidden toolbar", stockOnly, 34082, -1, 0, ""},
        {"english", stockOnly, 32889, 0, 1, ""},
        {"no rule", stockOnly, 34149, -1, -1, ""},
    };
    for (const Case& c : cases) {
        const SCamCommandState s = CamCommandState(c.id, c.state);
        // A command may leave its enabled or checked state unset, which differs from setting it to
        // false. Mapping unset to -1 keeps the two apart, and a command with no rule gives -1
        // twice and an empty text.
        EXPECT_EQ(s.setsEnabled ? int(s.enabled) : -1, c.enabled) << c.name;
        EXPECT_EQ(s.setsChecked ? int(s.checked) : -1, c.checked) << c.name;
        EXPECT_EQ(s.text, c.text) << c.name;
    }
}

} // namespace
