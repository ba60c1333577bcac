// Machining programs replayed by rs274 in a height map of their stock
// (common/StockReplay): a rapid into the material is seen, every program a
// CAM drawing writes keeps its rapids out of it, and one whose stock has
// no thickness is not written.
#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "StoredDrawing.h"
#include "cam/window/ToolpathOutput.h"
#include "common/Rs274Canon.h"
#include "common/Rs274Peer.h"
#include "common/StockReplay.h"
#include "core/NumberFormat.h"
#include "core/PointList.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kPostFolder = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/";

// A program read back by rs274 and replayed with the tools' diameters.
struct Replayed {
    Rs274Output run;
    MachiningCanon canon;
    StockReplayResult result;
};

Replayed Replay(const std::string& program, const std::string& folder, const std::vector<double>& diameters,
                double top, double toMm = 1.0)
{
    Replayed out;
    out.run = RunRs274(program, folder);
    out.canon = ReadMachiningCanon(out.run.canon, toMm);
    out.result = ReplayProgram(out.canon, diameters, top);
    return out;
}

class StockReplayOracle : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }
};

// Hand-made programs in a stock whose top is Z 0: a groove 4 deep along
// y = 0 from x = 0 to 40 (an arc for the last case), then a traverse. The
// replay flags a traverse whose disc meets material, with how deep, and
// lets one through down a groove cut wide enough, straight or round.
TEST_F(StockReplayOracle, FlagsTraversesIntoTheMaterialAndOnlyThose)
{
    const std::string groove = "G0 Z5\nG0 X0 Y0\nG1 Z-4 F100\nG1 X40\nG0 Z5\n";
    const struct {
        const char* name;
        std::vector<double> tools;
        std::string moves;
        double depth; // 0: no violation
    } cases[] = {
        {"a 10 mm tool into a 3 mm groove", {3, 10}, "T1 M6\n" + groove + "T2 M6\nG0 X20\nG0 Z-4\n", 4},
        {"the 10 mm tool down its own groove and along it",
         {10},
         "T1 M6\n" + groove + "G0 X20\nG0 Z-4\nG0 X35\n",
         0},
        {"1.9 mm beside its own groove", {10}, "T1 M6\n" + groove + "G0 X20 Y1.9\nG0 Z-4\n", 4},
        {"0.1 mm beside its own groove", {10}, "T1 M6\n" + groove + "G0 X20 Y0.1\nG0 Z-3\n", 3},
        {"out of its groove sideways at the bottom", {10}, "T1 M6\n" + groove + "G0 X20\nG0 Z-4\nG0 Y8\n", 4},
        {"sloping down its own groove", {10}, "T1 M6\n" + groove + "G0 X0\nG0 X40 Z-4\n", 0},
        {"sloping down across the wall", {10}, "T1 M6\n" + groove + "G0 X20 Y12\nG0 Y0 Z-4\n", 4},
        // Clockwise from (0, 0) about (20, 0): through (20, 20), which its
        // chord does not pass; and the same left of X 0, either way round.
        {"down the middle of its own arc",
         {6},
         "T1 M6\nG0 Z5\nG0 X0 Y0\nG1 Z-3 F100\nG2 X40 Y0 I20 J0\nG0 Z5\n"
         "G0 X20 Y20\nG0 Z-3\n",
         0},
        {"down the middle of its own arc left of X 0",
         {6},
         "T1 M6\nG0 Z5\nG0 X0 Y0\nG1 Z-3 F100\nG3 X-40 Y0 I-20 J0\nG0 Z5\n"
         "G0 X-20 Y20\nG0 Z-3\n",
         0},
        {"down where its arc left of X 0 does not pass",
         {6},
         "T1 M6\nG0 Z5\nG0 X0 Y0\nG1 Z-3 F100\nG2 X-40 Y0 I-20 J0\nG0 Z5\n"
         "G0 X-20 Y20\nG0 Z-3\n",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string program = dir.file("hand.ngc");
        WriteAll(program, "G21 G90 G17\n" + c.moves + "M2\n");
        const Replayed r = Replay(program, dir.path().string(), c.tools, 0);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
        ASSERT_EQ(r.result.error, "");
        EXPECT_GT(r.result.traversesBelowTop, 0);
        if (c.depth == 0) {
            EXPECT_TRUE(r.result.violations.empty()) << ShowReplay(r.result, r.canon);
            continue;
        }
        ASSERT_EQ(r.result.violations.size(), 1u);
        // A sloping traverse meets the wall a little above its lowest point.
        EXPECT_NEAR(r.result.violations[0].Depth(), c.depth, 0.05) << ShowReplay(r.result, r.canon);
        EXPECT_NEAR(r.result.violations[0].material, 0, 1e-6);
    }
}

// The tools of a program in the order it changes them: each output of a
// toolpath (pre-drilling, then main) sets its tool unless it is the one
// already set.
std::vector<double> ToolChanges(const CCamDrawing& drawing, const SToolpathChoice& choice)
{
    std::vector<double> diameters;
    const CTool* current = nullptr;
    for (int index : ChosenToolpaths(drawing, choice, -1)) {
        const CToolpath& path = *drawing.m_toolpaths[size_t(index)];
        for (const CTool* tool :
             {path.m_bPreDrill && choice.IncludePreDrill() ? &path.m_preDrillTool : nullptr,
              choice.IncludeMain() ? &path.m_tool : nullptr}) {
            if (tool && !(current && tool->IsEqual(*current)))
                diameters.push_back(tool->m_dDiameter);
            current = tool ? tool : current;
        }
    }
    return diameters;
}

// One program of the table: the post, the tools in program order (each
// machines every feature), and the values every toolpath gets.
struct ProgramCase {
    const char* post;
    std::vector<double> tools;
    double clearance;
    int zOrigin; // 1: the Z origin on the stock top
    bool bridges;
    double startDepth; // 2 above the bridge top, 5 at it, 6 below
    bool passes;       // several passes, else one
    double tolerance;
    bool preDrill;
};

std::string Describe(const ProgramCase& c)
{
    std::string tools;
    for (double d : c.tools)
        tools += (tools.empty() ? "" : "+") + std::to_string(int(d));
    return std::string(c.post) + ", tools " + tools + ", clearance " + std::to_string(c.clearance) +
           (c.zOrigin ? ", origin on top" : ", origin at the bottom") + (c.bridges ? ", bridges" : "") +
           ", start depth " + std::to_string(c.startDepth) + (c.passes ? ", passes" : ", one pass") +
           ", tolerance " + std::to_string(c.tolerance) + (c.preDrill ? ", pre-drilling" : "");
}

class ProgramsPassTheReplay : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    static void RoundedRectangle(CElement& e, double x0, double y0, double x1, double y1, double r)
    {
        e.MakePolyline(x0 + r, y0);
        e.AddVertex(x1 - r, y0);
        e.AppendArcCenter(x1 - r, y0 + r, r, -M_PI / 2, M_PI / 2, 1, false);
        e.AddVertex(x1, y1 - r);
        e.AppendArcCenter(x1 - r, y1 - r, r, 0, M_PI / 2, 1, false);
        e.AddVertex(x0 + r, y1);
        e.AppendArcCenter(x0 + r, y1 - r, r, M_PI / 2, M_PI / 2, 1, false);
        e.AddVertex(x0, y0 + r);
        e.AppendArcCenter(x0 + r, y0 + r, r, M_PI, M_PI / 2, 1, false);
    }

    static void Circle(CElement& e, double cx, double cy, double r)
    {
        e.MakePolyline(cx + r, cy);
        e.AppendArcCenter(cx, cy, r, 0, M_PI, 1, false);
        e.AppendArcCenter(cx, cy, r, M_PI, M_PI, 1, false);
    }

    static CElement* Region(CDDKCurves& list, CElement& outline, CElement* hole = nullptr)
    {
        CElement* region = list.AddNew();
        EXPECT_TRUE(region->MakeRegion(&outline, true, false, nullptr));
        if (hole) {
            EXPECT_TRUE(region->AddRegionBoundary(hole, true, false, nullptr));
        }
        region->GetAttachment(true);
        return region;
    }

    // A stock 150 x 75, 10 thick: a part profiled outside and round its
    // hole, a round pocket, a pocket cleared in parallel lines, an open
    // path with an arc, and two holes drilled, one pecking; each with
    // every tool, the features of one tool before the next.
    void Build(const ProgramCase& c)
    {
        drawing = std::make_unique<CCamDrawing>();
        drawing->Attach({}, nullptr);
        CDDKCurves& list = *drawing->GetCurves();
        CElement* stock = list.AddNew();
        stock->MakePolyline(0, 0);
        for (auto [x, y] : {std::pair{150.0, 0.0}, {150.0, 75.0}, {0.0, 75.0}, {0.0, 0.0}})
            stock->AddVertex(x, y);
        ASSERT_EQ(stock->GetId(), 1);
        drawing->m_dStockWidth = 150;
        drawing->m_dStockDepth = 75;
        drawing->m_dStockThickness = 10;
        drawing->m_nZOrigin = c.zOrigin;
        CElement outline, hole, disc, oblong;
        RoundedRectangle(outline, 10, 10, 54, 42, 6);
        Circle(hole, 32, 26, 8);
        Circle(disc, 78, 26, 12);
        RoundedRectangle(oblong, 100, 12, 132, 40, 5);
        CElement* part = Region(list, outline, &hole);
        CElement* round = Region(list, disc);
        CElement* lines = Region(list, oblong);
        CElement* open = list.AddNew();
        open->MakePolyline(10, 52);
        open->AddVertex(40, 52);
        open->AppendArcCenter(40, 60, 8, -M_PI / 2, M_PI, 1, false);
        open->AddVertex(20, 68);
        open->GetAttachment(true);
        CElement* drill = list.AddNew();
        Circle(*drill, 70, 60, 2);
        drill->GetAttachment(true);
        CElement* peck = list.AddNew();
        Circle(*peck, 90, 60, 2);
        peck->GetAttachment(true);
        if (c.bridges) {
            // On a straight side, on a corner and round the hole.
            ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(32, 10, 1), 5, 3));
            ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(52.5, 40.5, 1), 5, 3));
            ASSERT_TRUE(part->AddBridgeAt(CPointListPoint(32, 34, 1), 4, 3));
        }
        const double top = c.zOrigin == 1 ? 0 : 10;
        int number = 1;
        for (double diameter : c.tools) {
            for (auto [kind, curve] : {std::pair{TOOLPATH_PROFILE, part},
                                       {TOOLPATH_CLEARING, round},
                                       {TOOLPATH_CLEARING, lines},
                                       {TOOLPATH_ALONG_VECTOR, open},
                                       {TOOLPATH_DRILLING, drill},
                                       {TOOLPATH_DRILLING, peck}}) {
                CToolpath path = MakeMoveToolpath(kind, {uint32_t(curve->GetId())});
                path.m_strName = std::to_string(int(diameter)) + " mm on " + std::to_string(curve->GetId());
                path.m_tool.m_dDiameter = diameter;
                path.m_tool.m_dStepOver = diameter / 2;
                path.m_tool.m_dStepDown = c.passes ? 1.5 : 8;
                path.m_tool.m_nNumber = number;
                path.m_dStartDepth = c.startDepth;
                path.m_dFinalDepth = 8;
                path.m_dTolerance = c.tolerance;
                path.m_dSafeZ = top + 5;
                path.m_dHomeZ = top + 10;
                path.m_dDrillClearance = path.m_dPlungeClearance = c.clearance;
                path.m_nClearStrategy = curve == round ? 1 : 0;
                path.m_dClearParam = 0.5;
                path.m_bDrillPeck = curve == peck;
                if (kind != TOOLPATH_DRILLING && c.preDrill) {
                    path.m_bPreDrill = 1;
                    path.m_bPeckDrill = curve != round;
                    path.m_bPreDrillBridges = 1;
                    path.m_preDrillTool = path.m_tool;
                    path.m_preDrillTool.m_dDiameter = 2.5;
                    path.m_preDrillTool.m_nNumber = 9;
                }
                ASSERT_GE(drawing->m_toolpaths.AddCopy(path), 0);
            }
            ++number;
        }
        drawing->RecomputeToolpaths(1);
    }

    std::unique_ptr<CCamDrawing> drawing;
};

// Every kind of toolpath, both posts and an inch one, the values a dialog
// accepts, two tools of different sizes in either order and pre-drilling:
// each program is written, and no traverse of it meets material; saved
// and reopened, the drawing writes the same program.
TEST_F(ProgramsPassTheReplay, EveryKindPostAndValue)
{
    const char* arc = "gcode_arc_mm.con";
    const char* lines = "gcode_lines_mm.con";
    const char* inch = "gcode_arc_inch.con";
    const ProgramCase cases[] = {
        {arc, {6}, 0, 0, true, 2, true, 0.01, false},
        {arc, {6}, 0.01, 1, true, 5, true, 0.1, true},
        {arc, {6}, 2, 0, true, 6, true, 1, true},
        {arc, {6}, 0, 1, true, 2, false, 0.1, false},
        {arc, {6}, 2, 1, true, 5, false, 0.01, true},
        {lines, {6}, 0.01, 0, true, 2, true, 1, true},
        {lines, {6}, 2, 1, true, 5, true, 0.01, false},
        {lines, {6}, 0, 0, true, 6, true, 0.1, true},
        {lines, {6}, 0.01, 1, false, 5, true, 1, false},
        {lines, {6}, 0, 1, true, 6, false, 1, true},
        {arc, {3, 10}, 0, 1, true, 5, true, 0.01, true},
        {arc, {10, 3}, 2, 0, true, 6, true, 0.1, true},
        {arc, {3, 10}, 0.01, 0, true, 2, true, 1, false},
        {lines, {3, 10}, 2, 1, true, 6, false, 1, true},
        {lines, {10, 3}, 0, 1, true, 5, true, 1, false},
        {lines, {10, 3}, 0.01, 0, false, 2, true, 0.01, true},
        {inch, {6}, 2, 1, true, 5, true, 0.1, true},
        {inch, {3, 10}, 0, 0, true, 6, true, 0.01, true},
    };
    int below = 0;
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        Build(c);
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(kPostFolder + c.post));
        const std::string program = dir.file("table.nc");
        ASSERT_EQ(WriteToolpathsMachiningCode(*drawing, post, {}, -1, program), EOutputResult::written);
        EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
        messages.messages.clear();
        const double top = c.zOrigin == 1 ? 0 : 10;
        const Replayed r = Replay(program, dir.path().string(), ToolChanges(*drawing, {}), top,
                                  post.m_nUnits == 1 ? 25.4 : 1.0);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
        EXPECT_TRUE(r.result.Safe()) << ShowReplay(r.result, r.canon);
        EXPECT_NEAR(r.result.lowestCut, top - 8, 0.01);
        below += r.result.traversesBelowTop;
        // Saved and opened again, the drawing writes the very same program.
        ASSERT_TRUE(drawing->SaveFile(dir.file("table.mk2"), false));
        CCamDrawing reopened;
        ASSERT_TRUE(reopened.OpenFile(dir.file("table.mk2"), true, 0));
        CPostProcessor again(0);
        ASSERT_TRUE(again.Load(kPostFolder + c.post));
        const std::string second = dir.file("table_reopened.nc");
        ASSERT_EQ(WriteToolpathsMachiningCode(reopened, again, {}, -1, second), EOutputResult::written);
        EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
        EXPECT_EQ(ReadAll(second), ReadAll(program));
    }
    // The gaps between the tabs were entered down their grooves.
    EXPECT_GT(below, 0);
}

// Drawings that once gave programs with rapids into the material, refused
// a safe one or cut below the stock, opened from their file and after a
// save and reopen. Each is written and passes the replay, or is refused
// for its rapids; the pocket before an inner profile is written, and the
// stock without thickness refused.
TEST_F(ProgramsPassTheReplay, StoredDrawingsAreWrittenSafeOrRefused)
{
    const char* rapid = "into the material at rapid feed";
    const struct {
        const char* file;
        const char* post;
        const char* refusal; // the message a refusal may give; none: written
        bool refused;        // must be refused
    } cases[] = {
        {"small_then_large_same_centre.mk2", "gcode_arc_mm.con", nullptr, false},
        {"predrill_then_large.mk2", "gcode_arc_mm.con", nullptr, false},
        {"rapid_beside_groove.mk2", "gcode_arc_mm.con", rapid, true},
        {"circle_lines_tolerance_1.mk2", "gcode_lines_mm.con", nullptr, false},
        {"pocket_then_inner_profile.mk2", "gcode_arc_mm.con", nullptr, false},
        {"stock_thickness_0.mk2", "gcode_arc_mm.con", "too thin to machine (0)", true},
    };
    for (const auto& c : cases) {
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + (reopened ? ", saved and reopened" : ""));
            CCamDrawing d;
            OpenStored(c.file, reopened, dir.file("copy.mk2"), d);
            ASSERT_TRUE(messages.messages.empty()) << messages.messages[0].text;
            CPostProcessor post(0);
            ASSERT_TRUE(post.Load(kPostFolder + c.post));
            const std::string program = dir.file("stored.nc");
            std::filesystem::remove(program);
            const EOutputResult result = WriteToolpathsMachiningCode(d, post, {}, -1, program);
            if (result != EOutputResult::written) {
                ASSERT_EQ(messages.messages.size(), 1u);
                ASSERT_TRUE(c.refusal) << messages.messages[0].text;
                EXPECT_NE(messages.messages[0].text.find(c.refusal), std::string::npos)
                    << messages.messages[0].text;
                EXPECT_FALSE(std::filesystem::exists(program));
                messages.messages.clear();
                continue;
            }
            EXPECT_FALSE(c.refused);
            EXPECT_TRUE(messages.messages.empty());
            const SStockRange range = StockRange(d);
            const Replayed r = Replay(program, dir.path().string(), ToolChanges(d, {}), range.zHigh);
            ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
            EXPECT_TRUE(r.result.Safe()) << ShowReplay(r.result, r.canon);
        }
    }
}

// The machine's tool table for the drawing's programs: each number with
// the diameter of the tool the toolpaths give it.
std::map<int, double> ToolTable(const CCamDrawing& drawing)
{
    std::map<int, double> table;
    for (const auto& path : drawing.m_toolpaths) {
        table.emplace(path->m_tool.m_nNumber, path->m_tool.m_dDiameter);
        if (path->m_bPreDrill)
            table.emplace(path->m_preDrillTool.m_nNumber, path->m_preDrillTool.m_dDiameter);
    }
    return table;
}

size_t FilesIn(const std::filesystem::path& folder)
{
    return size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// A pocket cleared with a 10 mm tool, then a profile with a 3 mm one, both
// numbered 1: the machine would cut both with whichever it holds. The
// program is refused before a file is opened, an older one kept, with a
// message naming the number, the tools and the toolpaths. Numbered 1 and 2
// it is written and replays safe with the table of both; with the 3 mm
// tool loaded under both numbers, as the single number had it, the replay
// finds its rapids in the material.
TEST_F(ProgramsPassTheReplay, ToolNumbersNameOneCutterEach)
{
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "saved and reopened" : "as read");
        CCamDrawing d;
        OpenStored("two_cutters_one_number.mk2", reopened, dir.file("copy.mk2"), d);
        ASSERT_EQ(d.m_toolpaths.size(), 2u);
        const CToolpath& pocket = *d.m_toolpaths[0];
        CToolpath& profile = *d.m_toolpaths[1];
        ASSERT_EQ(pocket.m_tool.m_nNumber, profile.m_tool.m_nNumber);
        ASSERT_GT(pocket.m_tool.m_dDiameter, profile.m_tool.m_dDiameter);
        const std::string program = dir.file("two.nc");
        WriteAll(program, "the last program");
        const size_t files = FilesIn(dir.path());
        messages.messages.clear();
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(kPostFolder + "gcode_arc_mm.con"));
        EXPECT_EQ(WriteToolpathsMachiningCode(d, post, {}, -1, program), EOutputResult::failed);
        EXPECT_EQ(ReadAll(program), "the last program");
        EXPECT_EQ(FilesIn(dir.path()), files);
        ASSERT_EQ(messages.messages.size(), 1u);
        const std::string& text = messages.messages[0].text;
        for (const std::string& part :
             {"Tool number " + std::to_string(profile.m_tool.m_nNumber) + " ", "'" + pocket.m_strName + "'",
              "'" + profile.m_strName + "'", FormatC("%g mm", pocket.m_tool.m_dDiameter),
              FormatC("%g mm", profile.m_tool.m_dDiameter)})
            EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;

        profile.m_tool.m_nNumber = pocket.m_tool.m_nNumber + 1;
        messages.messages.clear();
        ASSERT_EQ(WriteToolpathsMachiningCode(d, post, {}, -1, program), EOutputResult::written);
        EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
        const double top = StockRange(d).zHigh;
        const std::map<int, double> table = ToolTable(d);
        ASSERT_EQ(table.size(), 2u);
        const Replayed r = Replay(program, dir.path().string(), {}, top);
        ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
        const StockReplayResult safe = ReplayProgram(r.canon, table, top);
        EXPECT_TRUE(safe.Safe()) << ShowReplay(safe, r.canon);
        const double small = profile.m_tool.m_dDiameter;
        const StockReplayResult oneTool =
            ReplayProgram(r.canon, std::map<int, double>{{1, small}, {2, small}}, top);
        EXPECT_EQ(oneTool.error, "");
        EXPECT_FALSE(oneTool.violations.empty());
    }
}

// Drawings built here whose programs take a second cutter under a number
// already given, as a main tool or as a pre-drill, are refused; one cutter
// taken again under its number, with other rates, is written and replays
// safe with the table; saved and reopened, the same holds.
TEST_F(ProgramsPassTheReplay, ADrawingsToolNumbersAreCheckedFromMemoryAndFromItsFile)
{
    const struct {
        const char* name;
        std::vector<double> tools;
        bool preDrill;
        std::function<void(CCamDrawing&)> number;
        bool written;
    } cases[] = {
        {"two sizes under 1",
         {3, 10},
         false,
         [](CCamDrawing& d) {
             for (auto& path : d.m_toolpaths)
                 path->m_tool.m_nNumber = 1;
         },
         false},
        {"a pre-drill under its main tool's number",
         {6},
         true,
         [](CCamDrawing& d) {
             for (auto& path : d.m_toolpaths)
                 path->m_preDrillTool.m_nNumber = path->m_tool.m_nNumber;
         },
         false},
        {"one cutter under 1 at other rates",
         {6},
         false,
         [](CCamDrawing& d) {
             double feed = 10;
             for (auto& path : d.m_toolpaths) {
                 path->m_tool.m_dFeedRate = feed++;
                 path->m_tool.m_strDescription = "Mill at " + std::to_string(int(feed));
             }
         },
         true},
    };
    for (const auto& c : cases) {
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reopened ? ", saved and reopened" : ""));
            Build({"gcode_arc_mm.con", c.tools, 2, 0, true, 2, true, 0.1, c.preDrill});
            c.number(*drawing);
            CCamDrawing copy;
            if (reopened) {
                ASSERT_TRUE(drawing->SaveFile(dir.file("numbers.mk2"), false));
                ASSERT_TRUE(copy.OpenFile(dir.file("numbers.mk2"), true, 0));
            }
            CCamDrawing& d = reopened ? copy : *drawing;
            const std::string program = dir.file("numbers.nc");
            std::filesystem::remove(program);
            messages.messages.clear();
            CPostProcessor post(0);
            ASSERT_TRUE(post.Load(kPostFolder + "gcode_arc_mm.con"));
            const EOutputResult result = WriteToolpathsMachiningCode(d, post, {}, -1, program);
            if (!c.written) {
                EXPECT_EQ(result, EOutputResult::failed);
                EXPECT_FALSE(std::filesystem::exists(program));
                ASSERT_EQ(messages.messages.size(), 1u);
                EXPECT_NE(messages.messages[0].text.find("Tool number 1 "), std::string::npos)
                    << messages.messages[0].text;
                continue;
            }
            ASSERT_EQ(result, EOutputResult::written);
            EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
            const Replayed r = Replay(program, dir.path().string(), {}, 10);
            ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
            const StockReplayResult replay = ReplayProgram(r.canon, ToolTable(d), 10);
            EXPECT_TRUE(replay.Safe()) << ShowReplay(replay, r.canon);
        }
    }
}

// A stock 1e-9 thick, typed so and shown as 0.000: the program would cut
// below its bottom. It is refused as a stock of 0 is, read from its file
// or saved and reopened, and so are stocks built here that the fields show
// as 0.000; no file is written.
TEST_F(ProgramsPassTheReplay, AStockShownAsZeroIsNotMachined)
{
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "saved and reopened" : "as read");
        CCamDrawing d;
        OpenStored("stock_thickness_1e-9.mk2", reopened, dir.file("copy.mk2"), d);
        EXPECT_DOUBLE_EQ(d.m_dStockThickness, 1e-9);
        const std::string program = dir.file("thin.nc");
        std::filesystem::remove(program);
        messages.messages.clear();
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(kPostFolder + "gcode_arc_mm.con"));
        EXPECT_EQ(WriteToolpathsMachiningCode(d, post, {}, -1, program), EOutputResult::failed);
        EXPECT_FALSE(std::filesystem::exists(program));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("too thin to machine (1e-09)"), std::string::npos)
            << messages.messages[0].text;
    }
    for (double thickness : {1e-9, 0.0004}) {
        SCOPED_TRACE(thickness);
        Build({"gcode_arc_mm.con", {6}, 2, 0, false, 2, true, 0.1, false});
        drawing->m_dStockThickness = thickness;
        const std::string program = dir.file("thin.nc");
        std::filesystem::remove(program);
        messages.messages.clear();
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(kPostFolder + "gcode_arc_mm.con"));
        EXPECT_EQ(WriteToolpathsMachiningCode(*drawing, post, {}, -1, program), EOutputResult::failed);
        EXPECT_FALSE(std::filesystem::exists(program));
        EXPECT_EQ(messages.messages.size(), 1u);
    }
}

// Feeds that go below the stock's bottom by more than a cut through it
// needs are told, with how deep and which toolpaths, before the file is put
// in place: Yes writes them, No keeps the older file. A cut to the bottom,
// or a little past it, is written without a word. The replay finds the
// program's lowest cut where the question said. From memory and after a
// save and reopen.
TEST_F(ProgramsPassTheReplay, CutsBelowTheStockAreToldBeforeTheyAreWritten)
{
    const struct {
        double thickness, depth;
        const char* told; // how far below, as told; none: not asked
    } cases[] = {
        {10, 8, nullptr},
        {10, 10, nullptr},
        {10, 10.9, nullptr},
        {10, 11.2, "1.200 mm below"},
        {3, 8, "5.000 mm below"},
        {0.0005, 5, "5.000 mm below the bottom of the stock (down to Z -5.000, the stock 0.0005 mm thick)"},
    };
    for (const auto& c : cases)
        for (bool reopened : {false, true})
            for (int answer : {IDYES, IDNO}) {
                SCOPED_TRACE(std::to_string(c.thickness) + " thick, " + std::to_string(c.depth) + " deep" +
                             (reopened ? ", saved and reopened" : "") + (answer == IDYES ? ", yes" : ", no"));
                Build({"gcode_arc_mm.con", {6}, 2, 1, false, 0, true, 0.1, false});
                drawing->m_dStockThickness = c.thickness;
                for (auto& path : drawing->m_toolpaths)
                    path->m_dFinalDepth = c.depth;
                drawing->RecomputeToolpaths(1);
                CCamDrawing copy;
                CCamDrawing& d = AsBuiltOrReopened(*drawing, reopened, dir.file("deep.mk2"), copy);
                const std::string program = dir.file("deep.nc");
                WriteAll(program, "the last program");
                messages.messages.clear();
                messages.answers = {answer};
                CPostProcessor post(0);
                ASSERT_TRUE(post.Load(kPostFolder + "gcode_arc_mm.con"));
                const EOutputResult result = WriteToolpathsMachiningCode(d, post, {}, -1, program);
                if (c.told) {
                    ASSERT_EQ(messages.messages.size(), 1u);
                    const std::string& text = messages.messages[0].text;
                    EXPECT_EQ(messages.messages[0].type & (MB_TYPEMASK | MB_DEFMASK),
                              unsigned(MB_YESNO | MB_DEFBUTTON2));
                    for (const std::string& part :
                         {std::string(c.told), "'" + d.m_toolpaths[0]->m_strName + "'",
                          "'" + d.m_toolpaths[5]->m_strName + "'"})
                        EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
                    if (answer == IDNO) {
                        EXPECT_EQ(result, EOutputResult::failed);
                        EXPECT_EQ(ReadAll(program), "the last program");
                        continue;
                    }
                } else {
                    EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
                }
                ASSERT_EQ(result, EOutputResult::written);
                const Replayed r = Replay(program, dir.path().string(), ToolChanges(d, {}), 0);
                ASSERT_EQ(r.run.exitCode, 0) << r.run.errors;
                EXPECT_TRUE(r.result.Safe()) << ShowReplay(r.result, r.canon);
                EXPECT_NEAR(r.result.lowestCut, -c.depth, 0.01);
            }
}

} // namespace
