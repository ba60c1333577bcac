// Programs through posts that move the machine in lines of their own (tool
// changes, the start and the end), that leave Z or the arc's word out, or
// mirror an axis. Each program is written or refused, with its reason; the
// judge is rs274 reading the file on machines that stand at several places
// when the program starts (their zero and reference places there too),
// and the program's motions replayed from there in a height map of the
// stock (common/StockReplay): a written program is safe on every machine, a
// refused one, written with the guard left out, meets the material on one.
#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "StoredDrawing.h"
#include "cam/window/ToolpathOutput.h"
#include "common/Rs274Canon.h"
#include "common/Rs274Peer.h"
#include "common/StockReplay.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The shipped arc post with the lines of some keywords in place of its own.
std::string ArcPost(const std::map<std::string, std::vector<std::string>>& lines)
{
    std::ifstream in(kArcMmPost);
    std::string text;
    for (std::string line; std::getline(in, line);) {
        const std::string keyword = line.substr(0, line.find_first_of(" =\t"));
        if (!lines.count(keyword))
            text += line + "\n";
    }
    for (const auto& [keyword, values] : lines)
        for (const std::string& value : values)
            text += keyword + " = \"" + value + "\"\n";
    return text;
}

CToolpath Path(int32_t kind, CElement* curve, double diameter, int number, double depth, double safeZ,
               double homeX, double homeY, double homeZ)
{
    CToolpath p = MakeMoveToolpath(kind, {uint32_t(curve->GetId())});
    p.m_strName = std::to_string(int(diameter)) + " mm on " + std::to_string(curve->GetId());
    p.m_tool.m_dDiameter = diameter;
    p.m_tool.m_dStepOver = diameter / 2;
    p.m_tool.m_nNumber = number;
    p.m_tool.m_dStepDown = p.m_dFinalDepth = depth;
    p.m_nClearStrategy = 1;
    p.m_dSafeZ = safeZ;
    p.m_dHomeX = homeX;
    p.m_dHomeY = homeY;
    p.m_dHomeZ = homeZ;
    return p;
}

std::unique_ptr<CCamDrawing> Stock(double width, double depth)
{
    auto drawing = std::make_unique<CCamDrawing>();
    drawing->Attach({}, nullptr);
    AddMachinedPolyline(*drawing->GetCurves(), {{0, 0}, {width, 0}, {width, depth}, {0, depth}}, true);
    drawing->m_dStockWidth = width;
    drawing->m_dStockDepth = depth;
    drawing->m_dStockThickness = 10;
    drawing->m_nZOrigin = 1;
    return drawing;
}

// A stock 100 x 60 x 10, Z 0 on its top: two round pockets 3 deep (radius
// 8 about (15, 30) and (85, 30)) cleared with a 10 mm tool, then a groove 2
// deep between them with a 3 mm tool whose safe and home Z are 1 below the
// top, home in the right pocket; then the 10 mm tool again, home over the
// left pocket, on a groove of its own. The 3 mm tool can travel along its
// groove below the top, the 10 mm one cannot; both fit in the pockets.
std::unique_ptr<CCamDrawing> ToolChangeDrawing()
{
    auto drawing = Stock(100, 60);
    CDDKCurves& list = *drawing->GetCurves();
    CElement* pockets[2] = {};
    for (int k = 0; k < 2; ++k) {
        const double cx = k ? 85 : 15;
        CElement circle;
        circle.MakePolyline(cx + 8, 30);
        circle.AppendArcCenter(cx, 30, 8, 0, M_PI, 1, false);
        circle.AppendArcCenter(cx, 30, 8, M_PI, M_PI, 1, false);
        pockets[k] = list.AddNew();
        EXPECT_TRUE(pockets[k]->MakeRegion(&circle, true, false, nullptr));
        pockets[k]->GetAttachment(true);
    }
    CElement* groove = AddMachinedPolyline(list, {{80, 30}, {20, 30}}, false);
    CElement* other = AddMachinedPolyline(list, {{20, 50}, {80, 50}}, false);
    for (CElement* pocket : pockets)
        drawing->m_toolpaths.AddCopy(Path(TOOLPATH_CLEARING, pocket, 10, 1, 3, 5, 85, 30, 10));
    drawing->m_toolpaths.AddCopy(Path(TOOLPATH_ALONG_VECTOR, groove, 3, 2, 2, -1, 85, 30, -1));
    drawing->m_toolpaths.AddCopy(Path(TOOLPATH_ALONG_VECTOR, other, 10, 1, 1, 5, 15, 30, 10));
    drawing->RecomputeToolpaths(1);
    return drawing;
}

// A stock 100 x 60 x 10, Z 0 on its top: a 6 mm groove 3 deep along a half
// circle from (30, 30) over (50, 50) to (70, 30), home above (50, 50); then
// the same tool, safe and home Z 1 below the top, goes down at (50, 50) and
// cuts half a millimetre across the groove. Where the machine turns the
// arc the other way, or cuts its chord, (50, 50) is solid.
std::unique_ptr<CCamDrawing> ArcDrawing()
{
    auto drawing = Stock(100, 60);
    CDDKCurves& list = *drawing->GetCurves();
    CElement* arc = list.AddNew();
    arc->MakePolyline(30, 30);
    arc->AppendArcCenter(50, 30, 20, M_PI, -M_PI, -1, false);
    arc->GetAttachment(true);
    CElement* across = AddMachinedPolyline(list, {{50, 50}, {50, 50.5}}, false);
    drawing->m_toolpaths.AddCopy(Path(TOOLPATH_ALONG_VECTOR, arc, 6, 1, 3, 5, 50, 50, 10));
    drawing->m_toolpaths.AddCopy(Path(TOOLPATH_ALONG_VECTOR, across, 6, 1, 2, -1, 50, 50, -1));
    drawing->RecomputeToolpaths(1);
    return drawing;
}

class PostOwnLines : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    // The places a machine may stand at when the program starts: 1 above
    // the stock's top over two corners, 30 above over its middle, half a
    // millimetre above it 50 beside it (the replay's stock has no edge),
    // and any given.
    static std::vector<MotionPoint> MachinePlaces(const CCamDrawing& drawing,
                                                  const std::vector<MotionPoint>& more)
    {
        const SStockRange range = StockRange(drawing);
        const CDoubleRect& r = range.rect;
        const double middleY = (r.bottom + r.top) / 2;
        std::vector<MotionPoint> places = more;
        places.push_back({r.left, r.bottom, range.zHigh + 1});
        places.push_back({r.right, r.top, range.zHigh + 1});
        places.push_back({(r.left + r.right) / 2, middleY, range.zHigh + 30});
        places.push_back({r.left - 50, middleY, range.zHigh + 0.5});
        return places;
    }

    // The drawing's program through the post: refused with a message that
    // holds each part of refusal, or written (refusal empty); then judged
    // on every machine. Without a replay, the refusal alone is checked.
    void Check(CCamDrawing& drawing, const std::string& post, const std::vector<std::string>& refusal,
               const std::vector<MotionPoint>& places = {}, bool replay = true)
    {
        const std::string program = dir.file("program.nc");
        if (!WriteOrRefuse(drawing, post, refusal, program, replay) || (!refusal.empty() && !replay))
            return;
        const double top = StockRange(drawing).zHigh;
        bool met = false;
        for (const MotionPoint& place : MachinePlaces(drawing, places)) {
            SCOPED_TRACE("machine at " + std::to_string(place.x) + ", " + std::to_string(place.y) + ", " +
                         std::to_string(place.z));
            const Rs274Output run =
                RunRs274(program, dir.path().string(), Rs274MachineAt(place.x, place.y, place.z));
            ASSERT_EQ(run.exitCode, 0) << run.errors;
            const MachiningCanon canon = ReadMachiningCanon(run.canon, 1.0);
            const StockReplayResult r = ReplayProgram(canon, ToolChangeDiameters(drawing), top, &place);
            ASSERT_EQ(r.error, "");
            if (refusal.empty()) {
                EXPECT_TRUE(r.Safe()) << ShowReplay(r, canon);
            }
            met = met || !r.violations.empty();
        }
        if (!refusal.empty()) {
            EXPECT_TRUE(met) << "refused, but no machine meets the material";
        }
    }
};

// Tool changes that move: judged with the tool in the holder as each line
// runs, the new one appearing where the machine stands at the change word.
TEST_F(PostOwnLines, ToolChangesRunWithTheToolInTheHolder)
{
    const char* rapid = "into the material at rapid feed";
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::vector<std::string> refusal;
        bool replay = true;
    } cases[] = {
        // The 3 mm tool back along its groove, then the 10 mm one in the pocket.
        {"a move before the change word", {"M5", "G0 X[XH] Y[YH]", "[T] M6", "[S] M3"}, {}},
        {"a move after the change word",
         {"M5", "[T] M6", "G0 X[XH] Y[YH]", "[S] M3"},
         {"'G0 X15.000 Y30.000' that the post-processor writes at the tool change to the Toolpath "
          "'10 mm on 5'",
          rapid}},
        {"a move on the line of the change word",
         {"M5", "G0 X[XH] Y[YH] [T] M6", "[S] M3"},
         {"'G0 X15.000 Y30.000 T1 M6'", rapid}},
        // T selects, and without M6 the old tool stays in the holder.
        {"no change word",
         {"M5", "[T]", "G0 X[XH] Y[YH]"},
         {"The Toolpath '3 mm on 4' would be cut with the tool T1, not with its own tool T2: the line 'T1 "
          "M6' "
          "that the post-processor writes at the start of the program puts that tool in the holder"},
         false},
        // In the right pocket, where the 3 mm tool went home.
        {"the shipped lines", {"M5", "[T] M6", "[S] M3"}, {}},
        // The machine's zero lies above the stock: the tools change there,
        // and the next toolpath comes straight down onto its first place.
        {"up to the machine's zero first", {"M5", "G53 G0 Z0", "[T] M6", "[S] M3"}, {}},
        {"up to the reference place in Z first", {"M5", "G91 G28 Z0", "G90", "[T] M6", "[S] M3"}, {}},
        {"up to the safe Z first, two lines in one", {"M5", "G0 Z[SZ][13][10][T] M6", "[S] M3"}, {}},
        // Out of the groove sideways to a place the program does not know;
        // the change before it, above the stock, already loses the place.
        {"to the reference place at once",
         {"M5", "G28", "[T] M6", "[S] M3"},
         {"for the Toolpath '3 mm on 4' would take the tool below the top of the stock, to Z -1.000",
          "after the line 'G28'"}},
    };
    for (bool reopened : {false, true}) {
        std::unique_ptr<CCamDrawing> built = ToolChangeDrawing();
        CCamDrawing copy;
        CCamDrawing& d = AsBuiltOrReopened(*built, reopened, dir.file("change.mk2"), copy);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reopened ? ", saved and reopened" : ""));
            Check(d, ArcPost({{"TOOLCHANGE", c.lines}}), c.refusal, {}, c.replay);
        }
    }
}

// The reproductions: a move to the change place before M6 with the old tool
// left 1 below the top; a G28 before the change, a move to X0 Y0 at the end
// with a safe Z below the top, a move down at the start. Read from their
// file, and saved and reopened.
TEST_F(PostOwnLines, StoredDrawingsThroughPostsThatMove)
{
    const std::vector<std::string> shipped = {"M5", "[T] M6", "[S] M3"};
    const struct {
        const char* file;
        std::map<std::string, std::vector<std::string>> lines;
        std::vector<std::string> refusal;
    } cases[] = {
        {"tool_change_move.mk2",
         {{"TOOLCHANGE", {"M5", "G0 X[XH] Y[YH]", "[T] M6", "[S] M3"}}},
         {"'G0 X12.000 Y60.000' that the post-processor writes at the tool change to the Toolpath "
          "'TP3_profile' would move the tool",
          "into the material at rapid feed"}},
        {"literal_moves.mk2",
         {{"TOOLCHANGE", {"M5", "G28", "[T] M6", "[S] M3"}}},
         {"below the top of the stock, to Z -1.000", "after the line 'G28'"}},
        {"literal_moves.mk2",
         {{"END", {"G0 X0 Y0", "M5", "M2"}}},
         {"'G0 X0 Y0' that the post-processor writes at the end of the program", "into the material"}},
        {"literal_moves.mk2",
         {{"START", {"G21 G90 G17 G40 G49 G80 G94", "[T] M6", "[S] M3", "G0 Z-5"}}},
         {"'G0 Z-5' that the post-processor writes at the start of the program would take the tool below "
          "the top of the stock",
          "when the program starts"}},
        // With the reference move in Z alone the program is written.
        {"literal_moves.mk2", {{"TOOLCHANGE", {"M5", "G91 G28 Z0", "G90", "[T] M6", "[S] M3"}}}, {}},
    };
    for (const auto& c : cases)
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + " through " + c.lines.begin()->first + " " +
                         c.lines.begin()->second[1] + (reopened ? ", saved and reopened" : ""));
            CCamDrawing d;
            OpenStored(c.file, reopened, dir.file("copy.mk2"), d);
            Check(d, ArcPost(c.lines), c.refusal);
        }
}

// Posts that spell the moves so that the machine does other than the
// writer meant: arcs without their G word, an X axis mirrored with the arcs
// left as they were (and swapped), feeds written as rapids, no Z at all.
TEST_F(PostOwnLines, PostsWhoseMovesAreNotTheWritersAreFollowedAsWritten)
{
    const char* rapid = "into the material at rapid feed";
    const std::vector<std::string> mirrored = {"[X||X|1.4|-1]", "[I||I|1.4|-1]"};
    const struct {
        const char* name;
        std::map<std::string, std::vector<std::string>> lines;
        std::vector<std::string> refusal;
        std::vector<MotionPoint> places;
    } cases[] = {
        {"as shipped", {}, {}, {}},
        {"arcs without their G word: chords after G1",
         {{"CW_ARC_MOVE", {"[X] [Y] [F]"}}, {"CCW_ARC_MOVE", {"[X] [Y] [F]"}}},
         {"Toolpath '6 mm on 3' would move the tool into the material at rapid feed (X 50.000 Y 50.000"},
         {}},
        {"X mirrored, the arcs as they were", {{"FORMAT", mirrored}}, {"(X 50.000 Y 50.000", rapid}, {}},
        {"X mirrored, the arcs swapped",
         {{"FORMAT", mirrored},
          {"CW_ARC_MOVE", {"G3 [X] [Y] [I] [J] [F]"}},
          {"CCW_ARC_MOVE", {"G2 [X] [Y] [I] [J] [F]"}}},
         {},
         {}},
        {"feeds written as rapids", {{"FEED_RATE_MOVE", {"G0 [X] [Y] [Z] [F]"}}}, {rapid}, {}},
        // An operator who set the height by hand, at the depth of the cut.
        {"no Z at all",
         {{"RAPID_RATE_MOVE", {"G0 [X] [Y]"}},
          {"RETRACT_MOVE", {"G0 [X] [Y]"}},
          {"FEED_RATE_MOVE", {"G1 [X] [Y] [F]"}},
          {"PLUNGE_RATE_MOVE", {"G1 [F]"}}},
         {"while no line has given it a Z", "writes no Z"},
         {{50, 50, -3}}},
    };
    for (bool reopened : {false, true}) {
        std::unique_ptr<CCamDrawing> built = ArcDrawing();
        CCamDrawing copy;
        CCamDrawing& d = AsBuiltOrReopened(*built, reopened, dir.file("arc.mk2"), copy);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reopened ? ", saved and reopened" : ""));
            std::map<std::string, std::vector<std::string>> lines = c.lines;
            if (lines.count("FORMAT"))
                // The shipped formats, X and I scaled by -1.
                lines["FORMAT"].insert(lines["FORMAT"].end(), {"[Y||Y|1.4]", "[Z||Z|1.4]", "[J||J|1.4]",
                                                               "[F||F|1.0]", "[S||S|1.0]", "[T||T|1.0]"});
            Check(d, ArcPost(lines), c.refusal, c.places);
        }
    }
}

} // namespace
