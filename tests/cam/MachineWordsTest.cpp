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
// blocks of the program for the replay. The arcs write the centre's offsets
// from the start; "[IA] [JA]" writes its own place under I and J.
std::string UserPost(const std::vector<std::string>& start, const std::vector<std::string>& toolChange,
                     const std::vector<std::string>& end, bool inches = false,
                     const std::string& centre = "[I] [J]")
{
    std::string text = "DESCRIPTION = user post\nFILE_EXTENSION = nc\nEND_OF_LINE = \"[13][10]\"\n";
    text += inches ? "UNITS = INCH\n" : "UNITS = MM\n";
    for (const char* name : {"X", "Y", "Z", "I", "J", "IA", "JA", "XH", "YH", "ZH"})
        text += std::string("FORMAT = [") + name + "||" + name[0] + (inches ? "|1.4]\n" : "|1.3]\n");
    text += "FORMAT = [F||F|1.0]\nFORMAT = [S||S|1.0]\nFORMAT = [T||T|1.0]\n"
            "RAPID_RATE_MOVE = \"G0 [X] [Y] [Z]\"\nRETRACT_MOVE = \"G0 [Z]\"\n"
            "FEED_RATE_MOVE = \"G1 [X] [Y] [Z] [F]\"\nPLUNGE_RATE_MOVE = \"G1 [Z] [F]\"\n"
            "CW_ARC_MOVE = \"G2 [X] [Y] " +
            centre + " [F]\"\nCCW_ARC_MOVE = \"G3 [X] [Y] " + centre + " [F]\"\n";
    const std::string toolBlock = std::string("(") + kToolBlock + ")",
                      moves = std::string("(") + kMovesBlock + ")";
    for (const auto& [keyword, lines] :
         {std::pair{"START", &start}, {"TOOLCHANGE", &toolChange}, {"END", &end}}) {
        const bool last = lines == &end;
        auto add = [&, keyword = keyword](const std::string& line) {
            text += std::string(keyword) + " = \"" + line + "\"\n";
        };
        // A tape's start mark stays the file's first line.
        const bool mark = !lines->empty() && lines->front() == "%";
        if (mark)
            add("%");
        add(last ? std::string("(") + kEndBlock + ")" : toolBlock);
        for (size_t i = mark ? 1 : 0; i < lines->size(); ++i)
            add((*lines)[i]);
        if (!last)
            add(moves);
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
    // standing 30 above the stock's middle, harms the stock, cuts with
    // another tool or stops at an error of rs274's (unless replay is false);
    // a written one does none of these.
    void Check(CCamDrawing& drawing, const std::string& post, const std::vector<std::string>& refusal,
               bool replay)
    {
        const std::string program = dir.file("program.nc");
        if (!WriteOrRefuse(drawing, post, refusal, program, replay) || (!refusal.empty() && !replay))
            return;
        if (!Rs274Present())
            return;
        MachineSetup setup = ProgramMachine(drawing);
        const SStockRange range = StockRange(drawing);
        setup.start = {(range.rect.left + range.rect.right) / 2, (range.rect.bottom + range.rect.top) / 2,
                       range.zHigh + 30};
        const Rs274Output run = RunRs274(program, dir.path().string(), MachineParameters(setup), setup.tools);
        const MachineVerdict verdict = ReplayMachine(run.canon, setup);
        ASSERT_EQ(verdict.error, "");
        if (refusal.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            EXPECT_TRUE(verdict.Safe()) << verdict.faults[0];
        } else {
            EXPECT_TRUE(!verdict.Safe() || run.exitCode != 0) << "refused, but rs274's run harms nothing";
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
        // The operator changes the tool by hand at a stop, to the one the
        // lines name there; at a stop that names none, or an optional one
        // the machine runs past, the 12 mm tool stays.
        {"a stop naming the tool in a comment",
         UserPost({"G21 G90 G17", "[S] M3"}, {"M5", "M0 (T[T])", "[S] M3"}, kEnd),
         {}},
        {"a stop after the tool's T word", UserPost(kStart, {"M5", "[T]", "M60", "[S] M3"}, kEnd), {}},
        {"a stop that names no tool",
         UserPost({"G21 G90 G17", "[S] M3"}, {"M5", "M0", "[S] M3"}, kEnd),
         {toolChangeTo + "that tool is in the holder when the program starts",
          "At the stop 'M0' that the post-processor writes at the tool change to the Toolpath 'TP2_profile' "
          "no line names the tool to load",
          "such as \"[T] M0\" or \"M0 (T[T])\""}},
        {"a stop after the tool's T word is read",
         UserPost(kStart, {"M5", "M0", "[T]", "[S] M3"}, kEnd),
         {toolChangeTo + "the line 'T1 M6' that the post-processor writes at the start", "At the stop 'M0'"}},
        {"an optional stop",
         UserPost(kStart, {"M5", "M1 (change tool)", "[S] M3"}, kEnd),
         {toolChangeTo,
          "The line 'M1 (change tool)' that the post-processor writes at the tool change to the "
          "Toolpath 'TP2_profile' is an optional stop (M1)"}},
        // The controller reads I and J as offsets from the arc's start and
        // refuses the arc.
        {"the centre's own place under I and J",
         UserPost(kStart, kToolChange, kEnd, false, "[IA] [JA]"),
         {"The line 'G3 X26.000 Y60.000 I60.000 J60.000 F",
          "writes for the Toolpath 'TP1_clearoff' is an arc "
          "the machine refuses to cut",
          "further apart than it allows"}},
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
        // From where the machine stands when the program starts: above the
        // stock, but not how far.
        {"relative down from an unknown height",
         UserPost({"G21 G90 G17", "[T] M6", "G91 G0 Z-5", "G90", "[S] M3"}, kToolChange, kEnd),
         {"The line 'G91 G0 Z-5' that the post-processor writes at the start of the program moves the "
          "machine "
          "down by a relative number from a height the program does not know (where the machine stands when "
          "the program starts is not known)"},
         false},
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

// Words of the post's own lines the program does not follow, cannot read
// as the controller does, or the controller refuses there: each refused,
// naming its line and word.
TEST_F(MachineWords, WordsNotFollowedAreRefusedByName)
{
    const char* notFollowed = "which the program does not follow";
    const char* unreadable = "which the program cannot read as the machine reads it";
    const char* afterMove = "after the machine has moved";
    const char* refused = "where the machine refuses it";
    const struct {
        std::vector<std::string> start, toolChange;
        std::string word;
        const char* why;
        // The refused line is the tool change's.
        bool atToolChange = false;
    } cases[] = {
        {{"G21 G90 G92 X10 Y0 Z0"}, {}, "G92", notFollowed},
        {{}, {"G92 X0 Y0 Z0"}, "G92", afterMove, true},
        {{"G10 L2 P1 X5"}, {}, "G10", notFollowed},
        {{"G52 X10"}, {}, "G52", notFollowed},
        {{}, {"G55"}, "G55", afterMove, true},
        {{"G54"}, {"g59.1"}, "g59.1", afterMove, true},
        {{"G68 X0 Y0 R30"}, {}, "G68", notFollowed},
        {{"G51 X0 Y0 Z0 P2"}, {}, "G51", notFollowed},
        {{"G42 D1"}, {}, "G42", notFollowed},
        {{"G18"}, {}, "G18", notFollowed},
        {{"G19"}, {}, "G19", notFollowed},
        {{"G90.1"}, {}, "G90.1", notFollowed},
        {{"G93"}, {}, "G93", notFollowed},
        {{"G81 X60 Y60 Z-5 R2"}, {}, "G81", notFollowed},
        {{"G38.2 Z-20 F100"}, {}, "G38.2", notFollowed},
        {{"M61 Q2"}, {}, "M61", notFollowed},
        {{"M98 P100"}, {}, "M98", notFollowed},
        {{"G0 A90"}, {}, "A90", notFollowed},
        {{"O100 CALL"}, {}, "CALL", unreadable},
        {{"#1 = 5"}, {}, "#", unreadable},
        {{"G0 X#1"}, {}, "X#1", unreadable},
        {{"G0 Z--5"}, {}, "Z--5", unreadable},
        {{"G0 Z5.5.5"}, {}, ".", unreadable},
        {{"T1.5 M6"}, {}, "T1.5", unreadable},
        {{"G0 Z20 -5"}, {}, "-", unreadable},
        {{"G0 Z60,"}, {}, "Z60,", unreadable},
        {{"G91 G28 Z0 G90"}, {}, "G90", refused},
        {{"M05 M9 S18000 M3"}, {}, "M3", refused},
        {{"M3 M8 M48 M62 P1 M0"}, {}, "M0", refused},
        {{"G0 X10 Y10 X20"}, {}, "X20", refused},
        {{"G0 G28 Z0"}, {}, "G0", refused},
        {{"G80 Z20"}, {}, "G80", refused},
        {{"G0 Z20 P1"}, {}, "P1", refused},
        {{"G0 Z20 N5"}, {}, "N5", refused},
        {{"G43 H1 D1"}, {}, "D1", refused},
        {{"G0 Z20 H1"}, {}, "H1", refused},
        {{"G1 Z20 I0 F100"}, {}, "I0", refused},
        {{}, {"%"}, "%", refused, true},
        {{"/G0 Z20"}, {}, "begins with '/'", ""},
    };
    CCamDrawing d;
    OpenStored("tool_wall.mk2", false, dir.file("copy.mk2"), d);
    for (const auto& c : cases) {
        std::vector<std::string> start = kStart, toolChange = kToolChange;
        start.insert(start.begin() + 1, c.start.begin(), c.start.end());
        toolChange.insert(toolChange.begin() + 1, c.toolChange.begin(), c.toolChange.end());
        const std::string& line = c.atToolChange ? c.toolChange[0] : c.start[0];
        SCOPED_TRACE(line);
        const std::string where = c.atToolChange ? "at the tool change to the Toolpath 'TP2_profile'"
                                                 : "at the start of the program";
        std::vector<std::string> refusal = {"The line '" + line + "' that the post-processor writes " + where,
                                            c.why};
        refusal.push_back(*c.why ? "'" + c.word + "'" : c.word);
        Check(d, UserPost(start, toolChange, kEnd), refusal, false);
    }
}

// The words real posts hold that change nothing the program follows, and
// those it follows as the controller runs them (a height of eighty
// decimals too), are written; rs274 runs the whole program, safely.
TEST_F(MachineWords, WordsRealPostsHoldAreWritten)
{
    const std::vector<std::string> start = {"%",
                                            "(Program for [TOOLPATHNAME]: G0 Z-5 is a comment)",
                                            "N10 G17 G21 G40 G49 G80 G90 G94 ; G91 G20 too",
                                            "G91 G28 Z0",
                                            "G90 G54",
                                            "G61.1 G97 G91.1 G98",
                                            "G64 P0.01",
                                            "G92 X0 Y0 Z0",
                                            "G0 Z[ZH|||1.80]",
                                            "G0[XH][YH]",
                                            "G4 P0.5",
                                            "[T] M06 G43 [T||H]",
                                            "[S] M3 M8 M48"};
    const std::vector<std::string> toolChange = {"M5 M9",     "G91 G28 Z0", "G90",     "G53 G0 Z0",
                                                 "M1",        "M19",        "[T] M6",  "G43",
                                                 "G00 Z20.0", "[S] M4 M7",  "g0 z 2 0"};
    const std::vector<std::string> end = {"M5 M9", "G49 G0 Z20", "G28", "M30", "%"};
    for (bool reopened : {false, true}) {
        SCOPED_TRACE(reopened ? "saved and reopened" : "as read");
        CCamDrawing d;
        OpenStored("tool_wall.mk2", reopened, dir.file("copy.mk2"), d);
        Check(d, UserPost(start, toolChange, end), {}, true);
    }
}

} // namespace
