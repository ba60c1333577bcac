// Programs judged as the machine will run them: with the numbers their post
// writes, and whatever their size. Each program is either written, and then
// its rapids stay out of the material when rs274 reads it back and it is
// replayed in a height map of the stock (common/StockReplay), or refused,
// and then the same program written with the guard left out shows the
// replay a rapid into the material.
#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "StoredDrawing.h"
#include "cam/window/ToolpathOutput.h"
#include "common/Rs274Canon.h"
#include "common/Rs274Peer.h"
#include "common/StockReplay.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kPostFolder = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class JudgedAsWritten : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    // The program of the drawing through the post-processor file: written,
    // or refused for a rapid into the material (or the refusal's own
    // words). Either way the replay agrees: a written program is safe; a
    // refused one, written with the guard left out, is not.
    void Check(CCamDrawing& drawing, const std::string& con, bool refused,
               const char* refusal = "into the material at rapid feed")
    {
        const std::string program = dir.file("program.nc");
        std::filesystem::remove(program);
        messages.messages.clear();
        CPostProcessor post(0);
        ASSERT_TRUE(post.Load(con));
        const bool written =
            WriteToolpathsMachiningCode(drawing, post, {}, -1, program) == EOutputResult::written;
        EXPECT_EQ(written, !refused);
        if (!written) {
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_NE(messages.messages[0].text.find(refusal), std::string::npos)
                << messages.messages[0].text;
            EXPECT_FALSE(std::filesystem::exists(program));
            WriteUnguarded(drawing, con, program);
        } else {
            EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
        }
        const Rs274Output run = RunRs274(program, dir.path().string());
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        const MachiningCanon canon = ReadMachiningCanon(run.canon, post.m_nUnits == 1 ? 25.4 : 1.0);
        const StockReplayResult replay =
            ReplayProgram(canon, ToolChangeDiameters(drawing), StockRange(drawing).zHigh);
        ASSERT_EQ(replay.error, "");
        if (written)
            EXPECT_TRUE(replay.Safe()) << ShowReplay(replay, canon);
        else
            EXPECT_FALSE(replay.violations.empty())
                << "refused, but the replay finds no rapid into the material";
    }
};

// The drawings once judged on the numbers before the post rounded them, or
// refused though the ground under the tool was covered: opened from their
// file and after a save and reopen.
TEST_F(JudgedAsWritten, StoredDrawings)
{
    const struct {
        const char* file;
        std::string post;
        bool refused;
    } cases[] = {
        // A rapid down into a slanted groove, home 0.07 off its middle once
        // written with one decimal.
        {"coarse_post_slant.mk2", kMachiningData + "gcode_arc_mm_1decimal.con", true},
        {"coarse_post_slant.mk2", kPostFolder + "gcode_arc_mm.con", false},
        // Rings 5 apart with a 10 mm tool, then a 6 mm profile whose safe Z
        // is 1 below the top: the pocket's middle is covered by the inner
        // ring at exactly the tool's radius.
        {"offset_pocket_exact_radius.mk2", kPostFolder + "gcode_arc_mm.con", false},
        {"offset_pocket_exact_radius.mk2", kPostFolder + "gcode_lines_mm.con", false},
    };
    for (const auto& c : cases) {
        for (bool reopened : {false, true}) {
            SCOPED_TRACE(std::string(c.file) + " through " + c.post +
                         (reopened ? ", saved and reopened" : ""));
            CCamDrawing d;
            OpenStored(c.file, reopened, dir.file("copy.mk2"), d);
            Check(d, c.post, c.refused);
        }
    }
}

// A stock 100 x 60 x 10, Z 0 on its top: a round pocket cleared by offsets
// (arcs), a slanted groove 6 deep, and the same groove 2 deeper whose safe
// and home Z are 2 below the top, home on the groove's middle at a point
// one decimal cannot write: the program goes down into the groove there.
std::unique_ptr<CCamDrawing> GrooveDrawing()
{
    auto drawing = StockDrawing(100, 60, 10, 1);
    CDDKCurves& list = *drawing->GetCurves();
    CElement circle;
    circle.MakePolyline(42, 30);
    circle.AppendArcCenter(30, 30, 12, 0, M_PI, 1, false);
    circle.AppendArcCenter(30, 30, 12, M_PI, M_PI, 1, false);
    CElement* pocket = list.AddNew();
    EXPECT_TRUE(pocket->MakeRegion(&circle, true, false, nullptr));
    pocket->GetAttachment(true);
    CElement* groove = AddMachinedPolyline(list, {{55, 10.5}, {90, 45.5}}, false);
    auto path = [&](int32_t kind, CElement* curve, double start, double final, double safeZ) {
        CToolpath p = MakeMoveToolpath(kind, {uint32_t(curve->GetId())});
        p.m_strName = "on " + std::to_string(curve->GetId()) + " to " + std::to_string(final);
        p.m_tool.m_dStepDown = final - start;
        p.m_nClearStrategy = 1;
        p.m_dStartDepth = start;
        p.m_dFinalDepth = final;
        p.m_dSafeZ = safeZ;
        p.m_dHomeX = 65.25;
        p.m_dHomeY = 20.75;
        p.m_dHomeZ = safeZ + (safeZ > 0 ? 5 : 0);
        return p;
    };
    drawing->m_toolpaths.AddCopy(path(TOOLPATH_CLEARING, pocket, 0, 4, 5));
    drawing->m_toolpaths.AddCopy(path(TOOLPATH_ALONG_VECTOR, groove, 0, 6, 5));
    drawing->m_toolpaths.AddCopy(path(TOOLPATH_ALONG_VECTOR, groove, 6, 8, -2));
    drawing->RecomputeToolpaths(1);
    return drawing;
}

// One drawing through posts that spell its moves their own way: fewer
// decimals, arcs by their radius, rapids that leave X where it was. Written
// or refused, the replay of what the file holds agrees.
TEST_F(JudgedAsWritten, PostsThatSpellTheMovesTheirOwnWay)
{
    const std::string arcPost = ReadText(kPostFolder + "gcode_arc_mm.con");
    auto withLines = [&](const std::string& lines) { return arcPost + "\n" + lines + "\n"; };
    const struct {
        const char* name;
        std::string text;
        bool refused;
        const char* refusal = "into the material at rapid feed";
    } cases[] = {
        {"four decimals", arcPost, false},
        {"two decimals", withLines("FORMAT = [X||X|1.2]\nFORMAT = [Y||Y|1.2]\nFORMAT = [Z||Z|1.2]"), false},
        {"one decimal",
         withLines("FORMAT = [X||X|1.1]\nFORMAT = [Y||Y|1.1]\nFORMAT = [I||I|1.1]\n"
                   "FORMAT = [J||J|1.1]"),
         true},
        {"arcs by their radius",
         withLines("CW_ARC_MOVE = \"G2 [X] [Y] [Radius] [F]\"\nCCW_ARC_MOVE = \"G3 [X] [Y] [Radius] [F]\"\n"
                   "FORMAT = [Radius||R|1.4]"),
         false},
        // The first plunge comes down where the machine stood at the start in X.
        {"rapids that leave X where it was", withLines("RAPID_RATE_MOVE = \"G0 [Y] [Z]\""), true,
         "on a way the program cannot follow"},
    };
    std::unique_ptr<CCamDrawing> drawing = GrooveDrawing();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string con = dir.file("post.con");
        WriteAll(con, c.text);
        Check(*drawing, con, c.refused, c.refusal);
    }
}

// A pocket of some twenty thousand feeds cleared with a 0.5 mm tool through
// the lines-only post, then a profile inside it whose safe Z is 1 below
// the top, written with the guard kept to a budget of two thousand feeds:
// the older feeds are summed up, not forgotten, and the program is written
// and safe.
TEST_F(JudgedAsWritten, APocketFarPastTheFeedBudget)
{
    auto drawing = StockDrawing(100, 100, 10, 1);
    CDDKCurves& list = *drawing->GetCurves();
    CElement* rings[2] = {};
    for (int k = 0; k < 2; ++k) {
        const double r = k == 0 ? 40 : 10;
        CElement circle;
        circle.MakePolyline(50 + r, 50);
        circle.AppendArcCenter(50, 50, r, 0, M_PI, 1, false);
        circle.AppendArcCenter(50, 50, r, M_PI, M_PI, 1, false);
        rings[k] = list.AddNew();
        ASSERT_TRUE(rings[k]->MakeRegion(&circle, true, false, nullptr));
        rings[k]->GetAttachment(true);
    }
    CToolpath pocket = MakeMoveToolpath(TOOLPATH_CLEARING, {uint32_t(rings[0]->GetId())});
    pocket.m_nClearStrategy = 1;
    pocket.m_tool.m_dDiameter = 0.5;
    pocket.m_tool.m_dStepOver = 0.2;
    pocket.m_tool.m_dStepDown = pocket.m_dFinalDepth = 3;
    pocket.m_dSafeZ = 5;
    pocket.m_dHomeX = 75;
    pocket.m_dHomeY = 50;
    pocket.m_dHomeZ = 10;
    CToolpath profile = MakeMoveToolpath(TOOLPATH_PROFILE, {uint32_t(rings[1]->GetId())});
    profile.m_nId = 2;
    profile.m_tool.m_dDiameter = 2;
    profile.m_tool.m_nNumber = 2;
    profile.m_tool.m_dStepDown = 1;
    profile.m_dStartDepth = 3;
    profile.m_dFinalDepth = 5;
    profile.m_dSafeZ = profile.m_dHomeZ = -1;
    profile.m_dHomeX = 75;
    profile.m_dHomeY = 50;
    drawing->m_toolpaths.AddCopy(pocket);
    drawing->m_toolpaths.AddCopy(profile);
    drawing->RecomputeToolpaths(1);

    const std::string program = dir.file("pocket.nc");
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(kPostFolder + "gcode_lines_mm.con"));
    constexpr size_t kBudget = 2048;
    post.MaterialGuard().SetFeedBudget(kBudget);
    ASSERT_EQ(WriteToolpathsMachiningCode(*drawing, post, {}, -1, program), EOutputResult::written)
        << messages.messages[0].text;
    EXPECT_LE(post.MaterialGuard().FeedCount(), kBudget);
    const std::string text = ReadText(program);
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), std::ptrdiff_t(8 * kBudget));
    const Rs274Output run = RunRs274(program, dir.path().string());
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const MachiningCanon canon = ReadMachiningCanon(run.canon, 1.0);
    const StockReplayResult replay = ReplayProgram(canon, {0.5, 2}, 0);
    EXPECT_TRUE(replay.Safe()) << ShowReplay(replay, canon);
    EXPECT_GT(replay.traversesBelowTop, 0);
}

} // namespace
