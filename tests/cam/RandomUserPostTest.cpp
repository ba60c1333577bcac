// Posts a user may write, drawn at random from what real posts hold, through
// random programs of several toolpaths and tools. Every program is written
// with the guard and without it; the file written without it is run by
// rs274 on a machine standing above the stock and replayed with the tool
// rs274 says the machine holds, or the operator loads at a stop as the lines
// tell (common/MachineReplay). No program the guard writes harms the stock,
// cuts a toolpath with another tool than its own, or stops rs274 at an error.
// TF_RANDOM_POSTS sets the number of pairs (300 by default),
// TF_RANDOM_POSTS_SEED the seed, TF_RANDOM_POSTS_JOBS how many runs of rs274
// go at once (3); the counts are printed.
#include "MoveTestSupport.h"
#include "PostFixture.h"
#include "StoredDrawing.h"
#include "cam/window/ToolpathOutput.h"
#include "common/MachineReplay.h"
#include "common/Rs274Peer.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The machine's tools, one table for every run: number -> diameter (mm).
const std::map<int, double> kTools = {{1, 12}, {2, 6}, {3, 3}, {4, 8}, {5, 2}};
// The table rs274 runs with: T9 too, which no program uses.
const std::map<int, double> kMachineTools = {{1, 12}, {2, 6}, {3, 3}, {4, 8}, {5, 2}, {9, 10}};

class Dice
{
public:
    explicit Dice(uint32_t seed) : m_rng(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
    double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
    bool Chance(double p) { return Real(0, 1) < p; }
    template <class T> const T& Pick(const std::vector<T>& values)
    {
        return values[size_t(Int(0, int(values.size()) - 1))];
    }

private:
    std::mt19937 m_rng;
};

// A stock 100 x 60, 8 to 20 thick, its Z origin on the top or the bottom:
// two round pockets cleared with a large tool, a groove between them with a
// small one whose safe and home Z may lie 1 below the top (home in a
// pocket, or not), and a groove of a large tool elsewhere; shuffled where
// the order leaves the program sound, some left out.
std::unique_ptr<CCamDrawing> RandomProgram(Dice& dice)
{
    // Thrown before the origin, as the seed's programs always were.
    const double thickness = dice.Int(8, 20);
    auto drawing = StockDrawing(100, 60, thickness, dice.Chance(0.6) ? 1 : 0);
    CDDKCurves& list = *drawing->GetCurves();
    const int large = dice.Chance(0.6) ? 1 : 4, other = dice.Chance(0.5) ? large : 5 - large;
    const int small = dice.Pick(std::vector<int>{2, 3, 5});
    const double depth = dice.Int(2, 4);
    int id = 0;
    auto path = [&](int32_t kind, CElement* curve, int tool, double start, double final, double safeZ,
                    double homeX, double homeY) {
        CToolpath p = MakeMoveToolpath(kind, {uint32_t(curve->GetId())});
        p.m_nId = ++id;
        p.m_strName = "P" + std::to_string(id);
        p.m_tool.m_strDescription = std::to_string(int(kTools.at(tool))) + " mm";
        p.m_tool.m_dDiameter = kTools.at(tool);
        p.m_tool.m_dStepOver = p.m_tool.m_dDiameter / 2;
        p.m_tool.m_nNumber = tool;
        p.m_tool.m_dStepDown = final - start;
        p.m_nClearStrategy = 1;
        p.m_dStartDepth = start;
        p.m_dFinalDepth = final;
        p.m_dSafeZ = safeZ;
        p.m_dHomeX = homeX;
        p.m_dHomeY = homeY;
        p.m_dHomeZ = safeZ + (safeZ > 0 ? 5 : 0);
        drawing->m_toolpaths.AddCopy(p);
    };
    double centres[2] = {dice.Real(15, 25), dice.Real(75, 85)};
    const double radius = dice.Real(8, 11);
    for (int k = 0; k < 2; ++k) {
        if (k == 1 && dice.Chance(0.2))
            break;
        CElement circle;
        circle.MakePolyline(centres[k] + radius, 30);
        circle.AppendArcCenter(centres[k], 30, radius, 0, M_PI, 1, false);
        circle.AppendArcCenter(centres[k], 30, radius, M_PI, M_PI, 1, false);
        CElement* pocket = list.AddNew();
        EXPECT_TRUE(pocket->MakeRegion(&circle, true, false, nullptr));
        pocket->GetAttachment(true);
        path(TOOLPATH_CLEARING, pocket, k ? other : large, 0, depth, 5, centres[k], 30);
    }
    if (dice.Chance(0.85)) {
        CElement* groove = AddMachinedPolyline(list, {{centres[1] - 5, 30}, {centres[0] + 5, 30}}, false);
        const bool below = dice.Chance(0.5);
        const double homeX = dice.Chance(0.8) ? centres[1] : 50;
        path(TOOLPATH_ALONG_VECTOR, groove, small, 0, depth - 1, below ? -1 : 5, homeX, 30);
    }
    if (dice.Chance(0.5)) {
        CElement* groove = AddMachinedPolyline(list, {{20, 50}, {80, 50}}, false);
        path(TOOLPATH_ALONG_VECTOR, groove, dice.Chance(0.5) ? large : small, 0, 1, 5, centres[0], 30);
    }
    drawing->RecomputeToolpaths(1);
    return drawing;
}

// What the generator chose beyond the text: the post's units and scales.
struct RandomPost {
    std::string text;
    bool inches = false;
    double scale[3] = {1, 1, 1};
};

// One template line as a user may spell it: lower case, without blanks,
// numbered, or skipped by a block delete; brackets kept as they are.
std::string Spell(Dice& dice, std::string line, bool numbered)
{
    auto outside = [&](auto change) {
        std::string out;
        int depth = 0;
        for (char c : line) {
            depth += c == '[' ? 1 : c == ']' ? -1 : 0;
            if (depth > 0 || c == ']' || !change(c, out))
                out += c;
        }
        line = out;
    };
    if (dice.Chance(0.08))
        outside([](char c, std::string& out) {
            out += char(std::tolower(static_cast<unsigned char>(c)));
            return true;
        });
    if (dice.Chance(0.1))
        outside([](char c, std::string&) { return c == ' '; });
    if (numbered)
        line = "[N] " + line;
    if (dice.Chance(0.004))
        line = "/" + line;
    return line;
}

// The lines of START, TOOLCHANGE or END, drawn from what real posts hold.
std::vector<std::string> RandomLines(Dice& dice, int which, bool inches)
{
    std::vector<std::string> lines;
    auto maybe = [&](double p, const std::string& line) {
        if (dice.Chance(p))
            lines.push_back(line);
    };
    const std::string units = inches ? "G20" : "G21", wrongUnits = inches ? "G21" : "G20";
    if (which == 0) {
        maybe(0.1, "%");
        maybe(0.3, "(" + std::string(dice.Chance(0.5) ? "G0 Z-5 G91" : "[TOOLPATHNAME]") + ")");
        const double u = dice.Real(0, 1);
        std::string header = u < 0.82 ? units : u < 0.87 ? wrongUnits : "";
        header +=
            dice.Pick(std::vector<std::string>{" G90 G17", " G90 G17 G40 G49 G80 G94", " G17 G90", " G90"});
        lines.push_back(header);
        maybe(0.03, "G91");
        maybe(0.06, "G54");
        maybe(0.03, "G55");
        maybe(0.03, "G92 X0 Y0 Z0");
        maybe(0.02, dice.Pick(std::vector<std::string>{"G92 X10", "G10 L2 P1 X5", "G52 X5", "G18",
                                                       "G68 X0 Y0 R10"}));
        maybe(0.1, "G64 P0.01");
        if (dice.Chance(0.03)) {
            lines.push_back("G91 G0 Z-2");
            lines.push_back("G90");
        }
    } else if (which == 1) {
        lines.push_back(dice.Chance(0.8) ? "M5" : "M05 M9");
        maybe(0.15, "G91 G28 Z0");
        if (!lines.empty() && lines.back() == "G91 G28 Z0" && dice.Chance(0.75))
            lines.push_back("G90");
        maybe(0.08, "G53 G0 Z0");
        maybe(0.1, "G0 [SZ]");
        maybe(0.06, "G0 [XH] [YH]");
        maybe(0.03, "G28");
        maybe(0.02, "G55");
        if (dice.Chance(0.03)) {
            lines.push_back(dice.Chance(0.5) ? "G91 G0 Z-2" : "G91 G0 X5 Y5");
            lines.push_back("G90");
        }
    } else {
        lines.push_back("M5");
        maybe(0.2, "G0 [SZ]");
        maybe(0.1,
              dice.Pick(std::vector<std::string>{"G28", "G91 G28 Z0", "G53 G0 Z0", "G0 X0 Y0", "G30",
                                                 "G0 Z20", "G0 Z+-5", "G0 Z[0-5]", "G0 X#1", "G0 Z60,"}));
        lines.push_back(dice.Chance(0.5) ? "M2" : "M30");
        maybe(0.05, "%");
        return lines;
    }
    // The tool: T selects, M6 changes, or the operator at a stop, loading
    // the tool the lines name there (or none; M1 may not stop at all).
    const double t = dice.Real(0, 1);
    const std::vector<std::vector<std::string>> stops = {{"M0"},
                                                         {"M1"},
                                                         {"M1 (change tool)"},
                                                         {"M60"},
                                                         {"M0 (T[T])"},
                                                         {"[T] M0"},
                                                         {"[T]", "M0"},
                                                         {"M0", "[T]"},
                                                         {"M0 ([TOOLDESC])"},
                                                         {"M0 (LOAD T[T] [TOOLDESC])"},
                                                         {"(T[T]) M1"},
                                                         {"[T] M60"},
                                                         {"M0 ; T[T]"}};
    const std::vector<std::string> change =
        t < 0.42   ? std::vector<std::string>{"[T] M6"}
        : t < 0.52 ? std::vector<std::string>{dice.Pick(
                         std::vector<std::string>{"M6 [T]", "[T]M6", "M06[T]", "M6[T]"})}
        : t < 0.58 ? std::vector<std::string>{"[T]", "M6"}
        : t < 0.62 ? std::vector<std::string>{"M6", "[T]"}
        : t < 0.66 ? std::vector<std::string>{dice.Pick(std::vector<std::string>{"M6T2", "T1 M6", "T9 M6"})}
        : t < 0.80 ? dice.Pick(stops)
        : t < 0.85 ? std::vector<std::string>{"[T]"}
        : t < 0.89 ? std::vector<std::string>{"M6"}
                   : std::vector<std::string>{};
    lines.insert(lines.end(), change.begin(), change.end());
    maybe(0.2, dice.Chance(0.92) ? "G43 [T||H]" : "G43 H1");
    maybe(0.03, "G41 [T||D]");
    lines.push_back(dice.Chance(0.8) ? "[S] M3" : "M3 [S] M8");
    maybe(0.08, "G0 [SZ]");
    maybe(0.05, dice.Pick(std::vector<std::string>{"G0 [XH] [YH]", "G0 Z20", "G0 Z-1", "G0 [XH] [YH] [ZH]"}));
    maybe(0.03, "G49");
    return lines;
}

RandomPost MakeRandomPost(Dice& dice)
{
    RandomPost post;
    post.inches = dice.Chance(0.3);
    std::string& text = post.text;
    text = "DESCRIPTION = random\nFILE_EXTENSION = nc\nEND_OF_LINE = \"[13][10]\"\n";
    text += post.inches ? "UNITS = INCH\n" : "UNITS = MM\n";
    const double kind = dice.Real(0, 1);
    // One scale for all, a mirrored axis, or X and Y at scales of different
    // size (an axis of the machine geared otherwise).
    const double scale = kind < 0.78 ? 1 : kind < 0.86 ? -1 : kind < 0.91 ? 10 : kind < 0.95 ? 0.5 : 0;
    const int mirrored = scale == -1 ? dice.Int(0, 1) : -1; // 0 X, 1 Y
    const int stretched = scale == 0 ? dice.Int(0, 1) : -1;
    const bool comma = dice.Chance(0.05);
    // A controller checks an arc's two radii within a few thousandths of a
    // millimetre: most posts with arcs write enough decimals for that.
    const double arcs = dice.Real(0, 1);
    const int fewest = arcs < 0.8 && dice.Chance(0.9) ? (post.inches ? 4 : 3) : post.inches ? 1 : 0;
    // The letters written in the templates, the formats without prefix; or,
    // by mistake, one format of the usual kind without its letter.
    const bool lettersInTemplates = dice.Chance(0.1);
    const int unlettered = dice.Chance(0.04) ? dice.Int(0, 8) : -1;
    int formats = 0;
    // The machine's unit along an axis: a mirror, or a tenth or two millimetres.
    auto format = [&](const char* name, char letter, int axis) {
        const int decimals = dice.Int(fewest, 4);
        const double s = scale == -1  ? (axis == mirrored ? -1 : 1)
                         : scale == 0 ? (axis == stretched ? 0.5 : 1)
                                      : scale;
        const std::string prefix =
            lettersInTemplates || formats++ == unlettered ? "" : std::string(1, letter);
        // A decimal comma with no decimals: "1,0", or "1," whose count is none.
        const std::string decimalsText =
            comma && decimals == 0 && dice.Chance(0.5) ? "" : std::to_string(decimals);
        char line[96];
        std::snprintf(line, sizeof line, "FORMAT = [%s||%s|1%c%s%s]\n", name, prefix.c_str(),
                      comma ? ',' : '.', decimalsText.c_str(),
                      s == 1    ? ""
                      : s == -1 ? "|-1"
                      : s == 10 ? "|10"
                                : "|0.5");
        text += line;
        post.scale[axis] = s;
    };
    const char* names[3][4] = {{"X", "XH", "I", "IA"}, {"Y", "YH", "J", "JA"}, {"Z", "ZH", "SZ", nullptr}};
    for (int a = 0; a < 3; ++a)
        for (const char* name : names[a])
            if (name)
                format(name, a < 2 && name[0] != 'X' && name[0] != 'Y' ? "IJ"[a] : "XYZ"[a], a);
    text += "FORMAT = [Radius||R|1.4]\nFORMAT = [F||F|1.0]\nFORMAT = [S||S|1.0]\nFORMAT = [T||T|1.0]\n"
            "FORMAT = [N||N|1.0]\nLINE_NUM_INCREMENT = 10\n";
    const bool numbered = dice.Chance(0.1);
    const std::string n = numbered ? "[N] " : "";
    const std::string rapid = dice.Pick(std::vector<std::string>{"G0 ", "G00 ", "G0", "g0 "});
    const std::string x = lettersInTemplates ? "X[X]" : "[X]", y = lettersInTemplates ? "Y[Y]" : "[Y]",
                      z = lettersInTemplates ? "Z[Z]" : "[Z]", i = lettersInTemplates ? "I[I]" : "[I]",
                      j = lettersInTemplates ? "J[J]" : "[J]";
    text += "RAPID_RATE_MOVE = \"" + n + rapid + x + " " + y + (dice.Chance(0.05) ? "" : " " + z) + "\"\n";
    text += "RETRACT_MOVE = \"" + n + rapid + z + "\"\n";
    text += "FEED_RATE_MOVE = \"" + n + "G1 " + x + " " + y + " " + z + " [F]\"\nPLUNGE_RATE_MOVE = \"" + n +
            "G1 " + z + " [F]\"\n";
    // Mirrored, the arcs turn the other way unless swapped.
    const bool swap = scale == -1 && dice.Chance(0.7);
    const char* cw = swap ? "G3" : "G2";
    const char* ccw = swap ? "G2" : "G3";
    // The centre as offsets from the start, or by mistake its own place
    // under I and J; or the radius.
    const std::string centre = arcs < 0.66   ? i + " " + j
                               : arcs < 0.72 ? (lettersInTemplates ? "I[IA] J[JA]" : "[IA] [JA]")
                               : arcs < 0.8  ? "[Radius]"
                                             : "";
    if (!centre.empty())
        text += std::string("CW_ARC_MOVE = \"") + n + cw + " " + x + " " + y + " " + centre +
                " [F]\"\nCCW_ARC_MOVE = \"" + n + ccw + " " + x + " " + y + " " + centre + " [F]\"\n";
    const char* keywords[3] = {"START", "TOOLCHANGE", "END"};
    for (int which = 0; which < 3; ++which) {
        std::vector<std::string> lines = RandomLines(dice, which, post.inches);
        // Several words on one line.
        if (lines.size() > 2 && dice.Chance(0.1)) {
            const size_t k = size_t(dice.Int(1, int(lines.size()) - 1));
            if (lines[k - 1] != "%" && lines[k] != "%") {
                lines[k - 1] += " " + lines[k];
                lines.erase(lines.begin() + long(k));
            }
        }
        // The marks of the blocks for the replay; a tape's start mark stays first.
        const bool mark = !lines.empty() && lines.front() == "%";
        std::vector<std::string> out;
        if (mark)
            out.push_back("%");
        out.push_back(std::string("(") + (which == 2 ? kEndBlock : kToolBlock) + ")");
        for (size_t k = mark ? 1 : 0; k < lines.size(); ++k)
            out.push_back(lines[k] == "%" ? lines[k] : Spell(dice, lines[k], numbered));
        if (which < 2)
            out.push_back(std::string("(") + kMovesBlock + ")");
        for (const std::string& line : out)
            text += std::string(keywords[which]) + " = \"" + line + "\"\n";
    }
    return post;
}

// The file as the machine reads it: its numbers' decimal commas as points
// (a controller that takes them so; a comma no digit follows is none), its
// first line the unit of the post, the machine's own.
std::string AsTheMachineReadsIt(std::string program, bool inches)
{
    for (size_t k = 0; k + 1 < program.size(); ++k)
        if (program[k] == ',' && program[k + 1] >= '0' && program[k + 1] <= '9')
            program[k] = '.';
    const size_t at = program.rfind("%\r\n", 0) == 0 ? 3 : 0;
    program.insert(at, inches ? "G20\r\n" : "G21\r\n");
    return program;
}

// A refusal's kind, from its message.
std::string RefusalKind(const std::string& message)
{
    const std::pair<const char*, const char*> kinds[] = {
        {"would be cut with the tool", "a toolpath with another tool"},
        {"begins with '/'", "a line the machine may skip"},
        {"which the program does not follow", "a word not followed"},
        {"after the machine has moved", "a frame set after the first move"},
        {"cannot read as the machine reads it", "a number not read"},
        {"in other units", "other units"},
        {"would read them as relative", "the writer's numbers read as relative"},
        {"the size of that tool is not known", "a tool of no known size below the top"},
        {"with the length of tool", "another tool's length"},
        {"into the material at rapid feed", "a rapid into the material"},
        {"on a way the program cannot follow", "below the top from an unknown place"},
        {"down by a relative number", "a relative move down from an unknown height"},
        {"no line has given it a Z", "no Z written"},
        {"where the machine refuses it", "a word the machine refuses"},
        {"an arc the machine refuses to cut", "an arc the machine refuses"},
        {"the machine would cut an ellipse", "an arc of unequal scales"},
    };
    for (const auto& [phrase, kind] : kinds)
        if (message.find(phrase) != std::string::npos) {
            std::string out = kind;
            // The word named.
            for (const char* before : {"holds the word '", "holds '"})
                if (const size_t at = message.find(before); at != std::string::npos) {
                    const size_t from = at + std::strlen(before);
                    out += ": " + message.substr(from, message.find('\'', from) - from);
                    break;
                }
            return out;
        }
    return message.substr(0, 60);
}

class RandomUserPost : public PostTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }
};

TEST_F(RandomUserPost, WrittenProgramsAreSafeOnTheMachine)
{
    const char* countText = std::getenv("TF_RANDOM_POSTS");
    const char* seedText = std::getenv("TF_RANDOM_POSTS_SEED");
    const int pairs = countText ? std::atoi(countText) : 300;
    Dice dice(seedText ? uint32_t(std::strtoul(seedText, nullptr, 10)) : 7u);
    struct Pair {
        RandomPost post;
        std::shared_ptr<CCamDrawing> drawing;
        MachineSetup setup;
        bool written = false;
        std::string message;
    };
    std::vector<Pair> all;
    std::vector<Rs274Job> jobs;
    std::shared_ptr<CCamDrawing> drawing;
    for (int k = 0; k < pairs; ++k) {
        if (k % 4 == 0)
            drawing = RandomProgram(dice);
        Pair pair{MakeRandomPost(dice), drawing, {}, false, {}};
        const std::string folder = dir.file("p" + std::to_string(k));
        std::filesystem::create_directory(folder);
        const std::string con = folder + "/post.con", guardedFile = folder + "/guarded.nc",
                          program = folder + "/program.nc";
        WriteAll(con, pair.post.text);
        messages.messages.clear();
        CPostProcessor guarded(0);
        ASSERT_TRUE(guarded.Load(con));
        pair.written =
            WriteToolpathsMachiningCode(*drawing, guarded, {}, -1, guardedFile) == EOutputResult::written;
        if (!pair.written) {
            ASSERT_EQ(messages.messages.size(), 1u) << pair.post.text;
            pair.message = messages.messages[0].text;
        }
        WriteUnguarded(*drawing, con, program);
        const std::string bytes = ReadAll(program);
        if (pair.written) {
            ASSERT_EQ(ReadAll(guardedFile), bytes) << pair.post.text;
        }
        const std::string machineFile = folder + "/machine.nc";
        WriteAll(machineFile, AsTheMachineReadsIt(bytes, pair.post.inches));

        MachineSetup& setup = pair.setup;
        setup = ProgramMachine(*drawing);
        const SStockRange range = StockRange(*drawing);
        const MotionPoint places[] = {
            {50, 30, range.zHigh + 30}, {0, 0, range.zHigh + 1}, {-50, 30, range.zHigh + 0.5}};
        setup.start = places[k % 3];
        std::copy(pair.post.scale, pair.post.scale + 3, setup.scale);
        jobs.push_back({machineFile, folder, MachineParameters(setup)});
        all.push_back(std::move(pair));
    }
    const char* jobsText = std::getenv("TF_RANDOM_POSTS_JOBS");
    const std::vector<Rs274Output> runs = RunRs274Batch(jobs, kMachineTools, dir.path().string(),
                                                        jobsText ? std::max(1, std::atoi(jobsText)) : 3);
    int writtenSafe = 0, refusedRightly = 0, refusedNeedlessly = 0, writtenUnsafe = 0, writtenStopped = 0,
        stopped = 0;
    std::map<std::string, int> needless, rightly;
    for (size_t k = 0; k < all.size(); ++k) {
        const Pair& pair = all[k];
        const MachineVerdict verdict = ReplayMachine(runs[k].canon, pair.setup);
        ASSERT_EQ(verdict.error, "") << pair.post.text;
        // A program rs274 stops at an error of its own is no program to run.
        const bool readable = runs[k].exitCode == 0;
        stopped += !readable;
        if (!readable && std::getenv("TF_RANDOM_POSTS_ERRORS"))
            std::printf("rs274: %s\n", runs[k].errors.c_str());
        if (pair.written && verdict.Safe() && readable) {
            ++writtenSafe;
        } else if (pair.written && !verdict.Safe()) {
            ++writtenUnsafe;
            ADD_FAILURE() << "written, but " << verdict.faults[0] << "\n"
                          << pair.post.text << "\n"
                          << jobs[k].program;
        } else if (pair.written) {
            ++writtenStopped;
            ADD_FAILURE() << "written, but rs274 stops at: " << runs[k].errors << "\n"
                          << pair.post.text << "\n"
                          << ReadAll(jobs[k].program);
        } else if (verdict.Safe() && readable) {
            ++refusedNeedlessly;
            const std::string kind = RefusalKind(pair.message);
            ++needless[kind];
            if (const char* show = std::getenv("TF_RANDOM_POSTS_SHOW");
                show && kind.find(show) != std::string::npos)
                std::printf("%s\n%s\nrs274: %s\n%s\n", pair.message.c_str(), pair.post.text.c_str(),
                            runs[k].errors.c_str(), ReadAll(jobs[k].program).c_str());
        } else {
            ++refusedRightly;
            ++rightly[RefusalKind(pair.message)];
        }
    }
    std::printf("%d pairs: %d written safe, %d refused rightly, %d refused needlessly, %d written unsafe, %d "
                "written that rs274 stops at an error; rs274 stopped %d programs written without the guard\n",
                pairs, writtenSafe, refusedRightly, refusedNeedlessly, writtenUnsafe, writtenStopped,
                stopped);
    for (const auto& [why, count] : rightly)
        std::printf("  rightly  %4d: %s\n", count, why.c_str());
    for (const auto& [why, count] : needless)
        std::printf("  needless %4d: %s\n", count, why.c_str());
}

// The shortcuts of the follower and the guard against their long way, on
// such posts and programs (no rs274 needed): every program is written or
// refused alike, with the same message and the same bytes.
class RandomPostShortcuts : public PostTest
{};

TEST_F(RandomPostShortcuts, JudgeAsTheLongWayDoes)
{
    Dice dice(11u);
    std::shared_ptr<CCamDrawing> drawing;
    int written = 0, refused = 0;
    for (int k = 0; k < 300; ++k) {
        if (k % 4 == 0)
            drawing = RandomProgram(dice);
        const RandomPost post = MakeRandomPost(dice);
        const std::string con = dir.file("p" + std::to_string(k) + ".con");
        WriteAll(con, post.text);
        std::string outcome[2];
        for (const bool shortcuts : {true, false}) {
            messages.messages.clear();
            CPostProcessor writer(0);
            ASSERT_TRUE(writer.Load(con));
            writer.TakeShortcuts(shortcuts);
            const std::string file = dir.file(shortcuts ? "quick.nc" : "slow.nc");
            std::string& out = outcome[shortcuts];
            if (WriteToolpathsMachiningCode(*drawing, writer, {}, -1, file) == EOutputResult::written)
                out = "written\n" + ReadAll(file);
            for (const auto& message : messages.messages)
                out += message.text + "\n";
        }
        ASSERT_EQ(outcome[true], outcome[false]) << post.text;
        ++(outcome[true].rfind("written\n", 0) == 0 ? written : refused);
    }
    // Not vacuous: both outcomes occur.
    EXPECT_GT(written, 40);
    EXPECT_GT(refused, 40);
}

} // namespace
