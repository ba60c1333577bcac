// Programs through posts whose own lines hold words that change the tool in
// the holder, the units, the frame, or give numbers only a controller's
// arithmetic reads: each is written only when every line runs as the guard
// followed it. A refused program, written with the guard left out, is run
// by rs274 and replayed with the tool rs274 says the machine holds
// (common/MachineReplay): it harms the stock or cuts with another tool.
#include "PostFixture.h"
#include "StoredDrawing.h"
#include "cam/window/ToolpathOutput.h"
#include "common/MachineReplay.h"
#include "common/Rs274Peer.h"
#include "drawing/files/CamDrawing.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// A user's post in millimetres (inches), three (four) decimals, with the
// START, TOOLCHANGE and END lines given, and the comments that mark the
// blocks of the program for the replay.
std::string UserPost(const std::vector<std::string>& start, const std::vector<std::string>& toolChange,
                     const std::vector<std::string>& end, bool inches = false)
{
    std::string text = "DESCRIPTION = user post\nFILE_EXTENSION = nc\nEND_OF_LINE = \"[13][10]\"\n";
    text += inches ? "UNITS = INCH\n" : "UNITS = MM\n";
    for (const char* name : {"X", "Y", "Z", "I", "J", "XH", "YH", "ZH"})
        text += std::string("FORMAT = [") + name + "||" + name[0] + (inches ? "|1.4]\n" : "|1.3]\n");
    text += "FORMAT = [F||F|1.0]\nFORMAT = [S||S|1.0]\nFORMAT = [T||T|1.0]\n"
            "RAPID_RATE_MOVE = \"G0 [X] [Y] [Z]\"\nRETRACT_MOVE = \"G0 [Z]\"\n"
            "FEED_RATE_MOVE = \"G1 [X] [Y] [Z] [F]\"\nPLUNGE_RATE_MOVE = \"G1 [Z] [F]\"\n"
            "CW_ARC_MOVE = \"G2 [X] [Y] [I] [J] [F]\"\nCCW_ARC_MOVE = \"G3 [X] [Y] [I] [J] [F]\"\n";
    const std::string toolBlock = std::string("(") + kToolBlock + ")",
                      moves = std::string("(") + kMovesBlock + ")";
    for (const auto& [keyword, lines] :
         {std::pair{"START", &start}, {"TOOLCHANGE", &toolChange}, {"END", &end}}) {
        const bool last = lines == &end;
        text +=
            std::string(keyword) + " = \"" + (last ? std::string("(") + kEndBlock + ")" : toolBlock) + "\"\n";
        for (const std::string& line : *lines)
            text += std::string(keyword) + " = \"" + line + "\"\n";
        if (!last)
            text += std::string(keyword) + " = \"" + moves + "\"\n";
    }
    return text;
}

const std::vector<std::string> kStart = {"G21 G90 G17", "[T] M6", "[S] M3"};
const std::vector<std::string> kToolChange = {"M5", "[T] M6", "[S] M3"};
const std::vector<std::string> kEnd = {"M5", "M2"};

class MachineWords : public PostTest
{
protected:
    // The drawing's program through the post: refused with a message that
    // holds each part of refusal, or written (refusal empty). A refused
    // program written with the guard left out, run by rs274 on a machine
    // standing 30 above the stock's middle, harms the stock or cuts with
    // another tool (unless replay is false); a written one does neither.
    void Check(CCamDrawing& drawing, const std::string& post, const std::vector<std::string>& refusal,
               bool replay)
    {
        const std::string con = dir.file("post.con");
        WriteAll(con, post);
        const std::string program = dir.file("program.nc");
        std::filesystem::remove(program);
        messages.messages.clear();
        CPostProcessor guarded(0);
        ASSERT_TRUE(guarded.Load(con));
        const EOutputResult result = WriteToolpathsMachiningCode(drawing, guarded, {}, -1, program);
        if (!refusal.empty()) {
            EXPECT_EQ(result, EOutputResult::failed);
            ASSERT_EQ(messages.messages.size(), 1u);
            for (const std::string& part : refusal)
                EXPECT_NE(messages.messages[0].text.find(part), std::string::npos)
                    << part << " in " << messages.messages[0].text;
            if (!replay)
                return;
            WriteUnguarded(drawing, con, program);
        } else {
            ASSERT_EQ(result, EOutputResult::written);
            EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
        }
        if (!Rs274Present())
            return;
        MachineSetup setup;
        for (const auto& path : drawing.m_toolpaths)
            setup.tools[path->m_tool.m_nNumber] = path->m_tool.m_dDiameter;
        setup.firstTool = drawing.m_toolpaths[0]->m_tool.m_nNumber;
        const CTool* last = nullptr;
        for (const auto& path : drawing.m_toolpaths) {
            if (!last || !path->m_tool.IsEqual(*last))
                setup.blockTools.push_back(path->m_tool.m_nNumber);
            last = &path->m_tool;
        }
        const SStockRange range = StockRange(drawing);
        setup.top = range.zHigh;
        setup.start = {(range.rect.left + range.rect.right) / 2, (range.rect.bottom + range.rect.top) / 2,
                       range.zHigh + 30};
        const Rs274Output run = RunRs274(program, dir.path().string(), MachineParameters(setup), setup.tools);
        const MachineVerdict verdict = ReplayMachine(run.canon, setup);
        ASSERT_EQ(verdict.error, "");
        if (refusal.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_TRUE(verdict.Safe()) << verdict.faults[0];
        } else {
            EXPECT_FALSE(verdict.Safe()) << "refused, but rs274's run harms nothing";
        }
    }
};

// A 12 mm clearing to 4 mm, then a 3 mm profile below it whose safe Z is 1
// below the stock top: with the 12 mm tool left in the holder, the
// profile's rapids at -1 run into the pocket's wall. Posts whose lines
// change the tool as the controller runs them, read numbers in other units,
// or give numbers only its arithmetic reads; read from the file, and saved
// and reopened.
TEST_F(MachineWords, StoredDrawingThroughPostsWithWordsOfTheirOwn)
{
    const std::string toolChangeTo =
        "The Toolpath 'TP2_profile' would be cut with the tool 'tool' (T1), not with "
        "its own tool 'tool' (T2): ";
    const struct {
        const char* name;
        std::string post;
        std::vector<std::string> refusal;
        // Whether rs274's run of the program written anyway shows the harm
        // on this drawing; with the stock's origin at its bottom.
        bool replay = true;
        bool bottom = false;
    } cases[] = {
        {"the plain post", UserPost(kStart, kToolChange, kEnd), {}},
        {"no tool change lines",
         UserPost(kStart, {}, kEnd),
         {toolChangeTo +
          "the line 'T1 M6' that the post-processor writes at the start of the program puts that "
          "tool in the holder"}},
        {"M6 before the T word",
         UserPost(kStart, {"M5", "M6", "[T]", "[S] M3"}, kEnd),
         {toolChangeTo + "the line 'M6' that the post-processor writes at the tool change to the Toolpath "
                         "'TP2_profile' puts that tool in the holder"}},
        {"a literal tool change",
         UserPost({"G21 G90 G17", "M6T2", "[S] M3"}, kToolChange, kEnd),
         {"The Toolpath 'TP1_clearoff' would be cut with the tool 'tool' (T2), not with its own tool 'tool' "
          "(T1): "
          "the line 'M6T2' that the post-processor writes at the start of the program puts"}},
        // The operator changes the tool by hand at the stop.
        {"a stop for a change by hand",
         UserPost({"G21 G90 G17", "[S] M3"}, {"M5", "M0", "[S] M3"}, kEnd),
         {}},
        {"G21 in an inch post",
         UserPost(kStart, kToolChange, kEnd, true),
         {"'G21 G90 G17' that the post-processor writes at the start of the program holds the word 'G21'",
          "(UNITS = INCH)"},
         true,
         true},
        {"G20 in a millimetre post",
         UserPost({"G20 G90 G17", "[T] M6", "[S] M3"}, kToolChange, kEnd),
         {"holds the word 'G20'", "(UNITS = MM)"},
         false},
        {"a move home at the end, then two signs",
         UserPost(kStart, kToolChange, {"M5", "G0 X0 Y0", "G0 Z+-5", "M2"}),
         {"The line 'G0 X0 Y0' that the post-processor writes at the end of the program would move the tool "
          "'tool' into the material at rapid feed"}},
        {"two signs",
         UserPost(kStart, kToolChange, {"M5", "G0 Z+-5", "M2"}),
         {"The line 'G0 Z+-5' that the post-processor writes at the end of the program holds 'Z+-5', which "
          "the "
          "program cannot read"}},
        {"an expression",
         UserPost(kStart, kToolChange, {"M5", "G0 X0 Y0 Z[0-5]", "M2"}),
         {"holds 'Z[0-5]', which the program cannot read"}},
        // The profile runs relative, in the air.
        {"relative distance left in force",
         UserPost(kStart, {"M5", "G91 G28 Z0", "[T] M6", "[S] M3"}, kEnd),
         {"but the machine would read them as relative: the word 'G91' of the line 'G91 G28 Z0' is still in "
          "force"},
         false},
        {"cutter compensation",
         UserPost({"G21 G90 G17", "[T] M6", "G41 [T||D|1.0]", "[S] M3"}, kToolChange, kEnd),
         {"'G41 D1' that the post-processor writes at the start of the program holds the word 'G41'"},
         false},
    };
    for (bool reopened : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reopened ? ", saved and reopened" : ""));
            CCamDrawing d;
            OpenStored("tool_wall.mk2", reopened, dir.file("copy.mk2"), d);
            if (c.bottom)
                d.m_nZOrigin = 0;
            Check(d, c.post, c.refusal, c.replay);
        }
}

} // namespace
