/*
 * Writes whole foam-cutting programs into memory and checks them against stored files, expected
 * feeds, dwell commands and refusals. A ProgramSetup bundles the writer, strategy, path map,
 * target and speed; Program() runs the header and then the body through the same writer. A fresh
 * setup is used for each program, because the writer keeps state such as its line counter between
 * calls. Feeds are given in mm per second and printed per minute, so 5.0 becomes F300 when nothing
 * scales it.
 */
#include "HotwireFixture.h"

#include "common/CommaLocale.h"
#include "core/StdioFile.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <regex>

namespace {

// Everything one program is written with.
struct ProgramSetup {
    CGCode4AxisDlg writer;
    CGCodeStrategy strategy;
    CAdvancedPathSettings pathSettings;
    int target = kGCodeTargetStandard;
    double speed = 5.0;
};

// Writer defaults with comments and the outer blank on, no wait.
void Readable(ProgramSetup& s)
{
    s.writer.m_bAddCommenti = 1;
    s.writer.m_bAddSpazioDopoG = 1;
    s.writer.m_strComandoWaitRiscaldamento.clear();
}

// Calls Readable first, which clears the wait command. A setting made before this call can be
// overwritten by it.
void Strategy(ProgramSetup& s, int mode, bool extrapolation)
{
    Readable(s);
    s.strategy.m_nTipoCalcoloF = mode;
    s.strategy.m_bApplySpeedExtrapolation = extrapolation;
}

class FoamGCode : public HotwireTest
{
protected:
    // The parameter header and the program of the cut.
    static std::string Program(ProgramSetup& s, const CFixtureCut& cut, const char* name = "Blocks")
    {
        // The program goes to memory, so it can be compared as bytes, line ends included.
        CStdioFile file;
        file.OpenInMemory();
        WriteGCodeParamHeader(s.writer, file, s.target, cut.values);
        EXPECT_TRUE(WriteFoamGCode(s.writer, file, s.strategy, s.pathSettings, cut.leftPath, cut.rightPath,
                                   cut.leftFace, cut.rightFace, s.speed, name));
        EXPECT_TRUE(file.Close());
        return file.GetBytes();
    }

    // The F value of the first line that has one.
    static double FirstFeed(const std::string& program)
    {
        std::smatch m;
        EXPECT_TRUE(std::regex_search(program, m, std::regex("F([0-9.]+)")));
        // The match refers into the caller's string, which outlives this function. Without a match
        // the result is -1, so std::stod never sees an empty text and the test goes on to report a
        // wrong feed.
        return m.empty() ? -1.0 : std::stod(m[1]);
    }
};

struct ExpectedProgram {
    const char* file;
    std::function<void(ProgramSetup&)> set;
    bool inches = false;
    // Uses the left path for all four lists, as if both sides cut the same profile.
    bool singleProfile = false;
};

// Each setting of the writer, the strategy and the path map against a file
// written out and read line by line.
const ExpectedProgram kExpectedPrograms[] = {
    {"feed_left.nc", [](ProgramSetup& s) { Strategy(s, 0, true); }},
    {"feed_right.nc", [](ProgramSetup& s) { Strategy(s, 1, true); }},
    {"feed_longer.nc", [](ProgramSetup& s) { Strategy(s, 2, true); }},
    {"feed_shorter.nc", [](ProgramSetup& s) { Strategy(s, 3, true); }},
    {"feed_mean.nc", [](ProgramSetup& s) { Strategy(s, 4, true); }},
    {"feed_sum.nc", [](ProgramSetup& s) { Strategy(s, 5, true); }},
    {"inverse_time_faces.nc", [](ProgramSetup& s) { Strategy(s, 6, true); }},
    {"inverse_time_carriages.nc", [](ProgramSetup& s) { Strategy(s, 6, false); }},
    {"speed_limit.nc",
     [](ProgramSetup& s) {
         // The extrapolated speed for this cut starts at 6.25 mm/s, above the limit of 4.0, so the
         // limit takes effect.
         Strategy(s, 2, true);
         s.strategy.m_bApplySpeedLimit = 1;
         s.strategy.m_dSpeedLimitMM_Sec = 4.0;
     }},
    {"corner_dwell.nc",
     [](ProgramSetup& s) {
         Strategy(s, 0, false);
         s.strategy.m_bAddDwellCommandOnCorners = 1;
         s.strategy.m_strDwellCommandOnCorners_Text = "G4 P500";
     }},
    {"numbered_blanks.nc",
     [](ProgramSetup& s) {
         // Neither Strategy nor Readable runs here, so the comment setting and the wait command
         // keep the writer's defaults in this file.
         s.strategy.m_nTipoCalcoloF = 0;
         s.writer.m_bAbilitaNumBlocchi = 1;
         s.writer.m_bAddSpazio = 1;
         s.writer.m_bUsaGXX = 1;
     }},
    {"relative.nc",
     [](ProgramSetup& s) {
         Strategy(s, 0, true);
         s.writer.m_bCoordRelative = 1;
     }},
    {"inch_offsets.nc",
     [](ProgramSetup& s) {
         // The true after this function is the inches field: the factors and offsets of the path
         // map are tested in inch mode.
         Strategy(s, 1, true);
         s.pathSettings.m_dKx[0] = 2.0;
         s.pathSettings.m_dOx[0] = 1.5;
         s.pathSettings.m_dKy[1] = -1.0;
         s.pathSettings.m_dOy[1] = 10.0;
     },
     true},
    {"controller_planetcnc.nc",
     [](ProgramSetup& s) {
         // The preset changes only the writer. The target is a separate field that goes to the
         // parameter header, so it is set here as well.
         ApplyControllerGCodePreset(s.writer);
         s.strategy.m_nTipoCalcoloF = 6;
         s.target = kGCodeTargetPlanetCnc;
     }},
    {"header_footer_texts.nc",
     [](ProgramSetup& s) {
         Strategy(s, 4, false);
         // The header text has no final line end and the footer text has one, which covers both
         // forms.
         s.writer.m_strHeader = "%\r\nO1000 (FOAM)";
         s.writer.m_strFooter = "G94\r\nM30\r\n";
         // Has to follow Strategy, which clears this text through Readable.
         s.writer.m_strComandoWaitRiscaldamento = "G4 P4000";
     }},
    {"single_profile_sum.nc", [](ProgramSetup& s) { Strategy(s, 5, true); }, false, true},
};

TEST_F(FoamGCode, ProgramsMatchTheirFilesByteForByteInAnyLocale)
{
    for (bool comma : {false, true}) {
        // Lives for one pass of the outer loop, so the comma locale covers the whole table and
        // ends with the pass. Numbers must keep their decimal point under it.
        std::optional<CommaLocale> locale;
        if (comma) {
            locale.emplace();
            REQUIRE_COMMA_LOCALE(*locale);
        }
        for (const ExpectedProgram& e : kExpectedPrograms) {
            SCOPED_TRACE(std::string(e.file) + (comma ? " (comma locale)" : ""));
            // Set for every entry, before its writer is constructed, so an inch entry does not
            // affect the entries after it.
            SetInches(e.inches);
            ProgramSetup setup;
            e.set(setup);
            CFixtureCut cut = SmallCut();
            if (e.singleProfile) {
                cut.rightPath = cut.leftPath;
                cut.leftFace = cut.leftPath;
                cut.rightFace = cut.leftPath;
            }
            EXPECT_EQ(Program(setup, cut), ReadAll(HotwireDataPath("gcode/" + std::string(e.file))));
        }
    }
}

// The feed of each strategy from the widths of the cutting points: 62.5 and
// 12.5 mm on the carriages, 50 and 25 mm on the faces, 5 mm/s given.
TEST_F(FoamGCode, EachStrategyScalesTheSpeedByItsWidth)
{
    struct Case {
        int mode;
        bool extrapolation;
        double feed;
    };
    // With extrapolation the chosen carriage width is divided by 50, the wider face: mode 0 gives
    // 300 * 62.5 / 50 = 375, mode 4 takes the mean 37.5 for 225 and mode 5 the sum 75 for 450.
    // Without it the divisor is 62.5, the wider carriage width: mode 1 gives 300 * 12.5 / 62.5 =
    // 60 and mode 5 gives 360. Modes 7 and -1 are outside the known range and leave 300 unscaled.
    const Case cases[] = {
        {0, true, 375.0},  {1, true, 75.0},  {2, true, 375.0},  {3, true, 75.0},
        {4, true, 225.0},  {5, true, 450.0}, {0, false, 300.0}, {1, false, 60.0},
        {5, false, 360.0}, {7, true, 300.0}, {-1, true, 300.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " extrapolation " << c.extrapolation);
        ProgramSetup setup;
        setup.strategy.m_nTipoCalcoloF = c.mode;
        setup.strategy.m_bApplySpeedExtrapolation = c.extrapolation;
        EXPECT_DOUBLE_EQ(FirstFeed(Program(setup, SmallCut())), c.feed);
    }
    // The limit replaces a speed at or above it, also one equal to it.
    for (double limit : {6.25, 6.0, 7.0}) {
        ProgramSetup setup;
        setup.strategy.m_nTipoCalcoloF = 0;
        setup.strategy.m_bApplySpeedLimit = 1;
        setup.strategy.m_dSpeedLimitMM_Sec = limit;
        EXPECT_DOUBLE_EQ(FirstFeed(Program(setup, SmallCut())), std::min(limit, 6.25) * 60.0);
    }
    // Cutting widths of 1 mm or less (a vertical cut) leave the speed alone.
    CFixtureCut vertical;
    // The comma operator keeps both calls in the loop body. Each face has a constant x, so its
    // width is 0.
    for (double y : {0.0, 10.0, 20.0})
        vertical.leftFace.AddPoint(1.0, y, 0), vertical.rightFace.AddPoint(0.5, y, 0);
    vertical.values = SmallCut().values;
    // Fills the carriage paths from the faces using the values set just above, so it must come
    // after them. Without the paths the lists would differ in length and the program would be
    // refused.
    ExtendFacesToCarriages(vertical);
    ProgramSetup setup;
    setup.strategy.m_nTipoCalcoloF = 5;
    // Mode 5 raised the feed to 450 for the small cut; here it stays at 5 * 60 = 300.
    EXPECT_DOUBLE_EQ(FirstFeed(Program(setup, vertical)), 300.0);
}

// A dwell follows the move into a point where the left carriage turns by
// more than 45 degrees, with both legs longer than 0.1 mm.
TEST_F(FoamGCode, DwellsAtSharpCornersOnly)
{
    struct Case {
        const char* name;
        std::vector<CPointListPoint> path;
        bool dwell;
    };
    // Offsets of a 10 mm leg turned by 30 degrees, about 8.66 and 5, which stays below the 45
    // degree threshold.
    const double c30 = 10.0 * std::cos(std::numbers::pi / 6.0), s30 = 10.0 * std::sin(std::numbers::pi / 6.0);
    // The cases circle the rule's limits. Plain subtraction of 170 and -170 degrees would give 340
    // and a false corner, so the difference has to be wrapped. A leg of exactly 0.1 mm is not long
    // enough, a corner point with flag 1 gets no dwell, and a last point has no following leg to
    // turn into.
    const Case cases[] = {
        {"straight on", {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, false},
        {"30 degrees", {{0, 0, 0}, {10, 0, 0}, {10 + c30, s30, 0}}, false},
        {"right angle", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true},
        {"reversal", {{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, true},
        // Directions of 170 and -170 degrees: 20 degrees across the back.
        {"across 180 degrees", {{10, 0, 0}, {0, 1.763, 0}, {-10, 0, 0}}, false},
        {"leg of 0.1 mm", {{0, 0, 0}, {0.1, 0, 0}, {0.1, 10, 0}}, false},
        {"into a positioning point", {{0, 0, 0}, {10, 0, 1}, {10, 10, 0}}, false},
        {"at the last point", {{0, 0, 0}, {10, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFixtureCut cut;
        for (const CPointListPoint& p : c.path)
            cut.leftPath.AddPoint(p.x, p.y, p.flag);
        // All four lists must have equal length, and the left path alone decides about the dwell.
        cut.rightPath = cut.rightFace = cut.leftFace = cut.leftPath;
        ProgramSetup setup;
        setup.strategy.m_nTipoCalcoloF = 0;
        setup.strategy.m_bAddDwellCommandOnCorners = 1;
        setup.strategy.m_strDwellCommandOnCorners_Text = "G4 P2000";
        const std::string program = Program(setup, cut);
        EXPECT_EQ(program.find("G4 P2000") != std::string::npos, c.dwell) << program;
    }
}

// Lists of different lengths write nothing and say so; an empty cut writes
// nothing either, not even the wire switched on and off, and succeeds.
TEST_F(FoamGCode, RefusesUnequalListsAndWritesNoBodyForAnEmptyCut)
{
    const CFixtureCut cut = SmallCut();
    CPointList shorter = cut.rightFace;
    shorter.RemoveAt(3);
    const CPointList empty;
    struct Case {
        const char* name;
        // In the order WriteFoamGCode takes them: left path, right path, left face, right face.
        // The pointers refer to the locals above, which must outlive the table.
        const CPointList* lists[4];
        // The expected return value, not whether text appears: the empty cut returns true and
        // still writes nothing.
        bool written;
    };
    const Case cases[] = {
        {"all empty", {&empty, &empty, &empty, &empty}, true},
        {"right path shorter", {&cut.leftPath, &shorter, &cut.leftFace, &cut.rightFace}, false},
        {"right face shorter", {&cut.leftPath, &cut.rightPath, &cut.leftFace, &shorter}, false},
        {"left face empty", {&cut.leftPath, &cut.rightPath, &empty, &cut.rightFace}, false},
        {"only the faces empty", {&empty, &empty, &cut.leftFace, &cut.rightFace}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSetup setup;
        Readable(setup);
        // With comments on and a footer set, a stray header, comment or footer would show up in
        // the output. The parameter header is left out, so the file has to stay completely empty.
        setup.writer.m_strFooter = "M30";
        CStdioFile file;
        file.OpenInMemory();
        EXPECT_EQ(WriteFoamGCode(setup.writer, file, setup.strategy, setup.pathSettings, *c.lists[0],
                                 *c.lists[1], *c.lists[2], *c.lists[3], 5.0, "Blocks"),
                  c.written);
        EXPECT_EQ(file.GetBytes(), "");
    }
}

} // namespace
