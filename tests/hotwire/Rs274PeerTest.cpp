/*
 * Writes G-code from known carriage paths, lets a separate interpreter run it, and compares the
 * resulting moves with the paths. The first test takes a synthetic dense cut through several
 * writer and strategy settings; the second takes real cuts from the block sheets through their own
 * output commands. Both expect one canonical move for each path point, in order, with the position
 * given by the machine map and a feed move exactly where the point's flag is 0. The interpreter's
 * axes are found through a table of slots, since the axis letters depend on the writer's settings.
 */
#include "Rs274Run.h"

#include "SampleFuselage.h"
#include "common/MessageRecorder.h"
#include "core/StdioFile.h"
#include "core/TextFile.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"
#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

// The G-code of dense cuts run through LinuxCNC's standalone interpreter:
// its canonical moves must reproduce both carriage paths point for point.
namespace {

// Where each carriage's two axes sit in rs274's six: x, y, z, a, b, c.
struct AxisSlots {
    // Indices into CanonicalMove::axes for the horizontal and vertical axis of each carriage.
    int leftH, leftV, rightH, rightV;
};

// One combination of settings. The set function changes freshly built objects, so it lists only
// what differs from the defaults.
struct PeerCase {
    const char* name;
    std::function<void(CGCode4AxisDlg&, CGCodeStrategy&, CAdvancedPathSettings&)> set;
    AxisSlots places;
    bool inches = false;
    // rs274 knows only X Y Z A B C: the preset's U and V are renamed.
    bool renameUV = false;
};

const AxisSlots kDefaultAxes{0, 1, 3, 2}; // left X Y, right A Z
const AxisSlots kPresetAxes{3, 2, 0, 1};  // left U V read as A Z, right X Y

TEST_F(Rs274Peer, MovesReproduceBothCarriagePaths)
{
    const PeerCase cases[] = {
        {"default axes",
         [](CGCode4AxisDlg&, CGCodeStrategy& s, CAdvancedPathSettings&) { s.m_nTipoCalcoloF = 2; },
         kDefaultAxes},
        {"relative, numbered, blanks, two-digit commands",
         [](CGCode4AxisDlg& w, CGCodeStrategy& s, CAdvancedPathSettings&) {
             // Relative moves are rounded one by one, so the tolerance on the late points also
             // limits the drift that adds up along the path. This footer replaces the plain M2 and
             // returns to absolute mode with G90 before the program ends.
             s.m_nTipoCalcoloF = 0;
             w.m_bCoordRelative = 1;
             w.m_bAbilitaNumBlocchi = 1;
             w.m_bAddSpazio = 1;
             w.m_bUsaGXX = 1;
             w.m_strFooter = "G90\r\nM30";
         },
         kDefaultAxes},
        {"inverse time with dwells",
         [](CGCode4AxisDlg& w, CGCodeStrategy& s, CAdvancedPathSettings&) {
             s.m_nTipoCalcoloF = 6;
             s.m_bAddDwellCommandOnCorners = 1;
             w.m_bAddCommenti = 1;
         },
         kDefaultAxes},
        {"inches with the machine map",
         [](CGCode4AxisDlg&, CGCodeStrategy& s, CAdvancedPathSettings& p) {
             // Each of the four map functions gets a different change, left x and right y a scale,
             // left y and right x an offset, so exchanged sides or axes cannot cancel out.
             s.m_nTipoCalcoloF = 4;
             p.m_dKx[0] = 1.01;
             p.m_dOy[0] = 0.25;
             p.m_dKy[1] = 0.98;
             p.m_dOx[1] = -0.5;
         },
         kDefaultAxes, true},
        {"controller preset",
         [](CGCode4AxisDlg& w, CGCodeStrategy&, CAdvancedPathSettings&) { ApplyControllerGCodePreset(w); },
         kPresetAxes, false, true},
    };
    // 601 points on each side, shared unchanged by all the cases.
    const CFixtureCut cut = DenseCut(600);
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called for every case, also with false, because the case after the inch one has to get
        // millimetres back.
        SetInches(c.inches);
        // New objects for each case, so settings made by one do not reach the next.
        CGCode4AxisDlg writer;
        CGCodeStrategy strategy;
        CAdvancedPathSettings map;
        // rs274 wants a program end; the writer leaves it to the footer.
        writer.m_strFooter = "M2";
        // Runs after the footer is set, so that a case can bring its own.
        c.set(writer, strategy, map);
        CStdioFile file;
        file.OpenInMemory();
        // The parameter header and the moves go into the same in-memory file, header first, and
        // the interpreter gets the whole text.
        WriteGCodeParamHeader(writer, file, c.renameUV ? kGCodeTargetPlanetCnc : kGCodeTargetStandard,
                              cut.values);
        ASSERT_TRUE(WriteFoamGCode(writer, file, strategy, map, cut.leftPath, cut.rightPath, cut.leftFace,
                                   cut.rightFace, 3.0, "Blocks"));
        ASSERT_TRUE(file.Close());
        std::string program = file.GetBytes();
        if (c.renameUV)
            program =
                std::regex_replace(std::regex_replace(program, std::regex("U"), "A"), std::regex("V"), "Z");

        const Interpretation run = Interpret(program);
        EXPECT_EQ(run.inches, c.inches);
        // One move for each point, neither merged nor split. The loop below also relies on it when
        // it indexes the paths by move.
        ASSERT_EQ(run.moves.size(), cut.leftPath.size());
        // Within 0.01 mm of the machine map of each carriage point.
        const double tolerance = c.inches ? 0.01 / 25.4 : 0.01;
        // In the inch case the path numbers are expected unconverted, as inches; just the
        // tolerance is scaled, to about 0.0004.
        for (size_t i = 0; i < run.moves.size(); ++i) {
            const CanonicalMove& m = run.moves[i];
            const CPointListPoint& l = *cut.leftPath[i];
            const CPointListPoint& r = *cut.rightPath[i];
            // The left flag speaks for both sides, as the fixture gives each pair of points the
            // same one.
            EXPECT_EQ(m.feed, l.flag == 0) << i;
            EXPECT_NEAR(m.axes[c.places.leftH], map.MachineXLeft(l.x), tolerance) << i;
            EXPECT_NEAR(m.axes[c.places.leftV], map.MachineYLeft(l.y), tolerance) << i;
            EXPECT_NEAR(m.axes[c.places.rightH], map.MachineXRight(r.x), tolerance) << i;
            EXPECT_NEAR(m.axes[c.places.rightV], map.MachineYRight(r.y), tolerance) << i;
        }

        // The controller case comes here too: it leaves the strategy at its built-in 6, the value
        // the inverse time case sets.
        if (strategy.m_nTipoCalcoloF == CGCodeStrategy::feedInverseTime) {
            // rs274 measures inverse time with its own lengths: the F words
            // are checked in the text, one on every cut after G93.
            bool inverse = false;
            for (const std::string& line : SplitTextLines(program)) {
                inverse = inverse || line == "G93";
                // A match at position 0 means that the line starts with G1. Lines before G93 are
                // passed over.
                if (inverse && line.rfind("G1", 0) == 0) {
                    EXPECT_NE(line.find('F'), std::string::npos) << line;
                }
            }
            // Without this a program that has no G93 would pass with none of its lines checked.
            EXPECT_TRUE(inverse);
        } else {
            // One feed rate, the strategy's, set before the first cut.
            std::smatch m;
            // The optional blank is for the case that puts spaces between its words.
            ASSERT_TRUE(std::regex_search(program, m, std::regex("F ?([0-9.]+)")));
            ASSERT_FALSE(run.feedRates.empty());
            EXPECT_NEAR(run.feedRates.front(), std::stod(m[1]), 1e-4);
            // Zero entries are left out of the count, so exactly one positive rate may be set in
            // the whole program.
            EXPECT_EQ(
                std::count_if(run.feedRates.begin(), run.feedRates.end(), [](double f) { return f > 0; }), 1);
        }
    }
}

// Cuts of the sample fuselage computed by the wizards' sheets, written by
// their G-code command: two blocks of one slab and a single half block.
TEST_F(Rs274Peer, SheetCutsReproduceTheirCarriagePaths)
{
    MessageRecorder messages; // the pre-cut's wider carriage distance
    CProgetto project("");
    BuildSampleFuselage(project, 300);
    ASSERT_TRUE(RecomputeSample(project).AllTrue());
    CCutBlocksSheet multi(&project);
    // Two neighbouring blocks are cut in one go here, while the other sheet cuts one block alone;
    // both then pass through the same checks.
    multi.m_Blocks = {12, 13};
    CCutBlockSheet single(&project);
    single.m_nBlock = 20;
    // Takes the common base class, so both sheets get the same material, offsets and carriage
    // travel.
    const auto prepare = [](CBlockCutSheet& sheet) {
        sheet.m_dMaterialHeight = 300;
        sheet.m_Settings.m_dBlockYDistance_MM = 150;
        sheet.m_Settings.m_dOX_MM = 150;
        sheet.m_Settings.m_dOY_MM = 100;
        sheet.m_Settings.m_dMaxXCarrello_MM = 1000;
        sheet.m_Settings.m_dMaxYCarrello_MM = 600;
    };
    prepare(multi);
    prepare(single);
    // The steps build on each other: choose the sections, check that the blocks fit, compute the
    // kerfs, make the curves and join them into paths. A failed step ends the test, as the later
    // ones would work on incomplete data.
    multi.SelectBlockSections();
    ASSERT_EQ(multi.CheckBlockPlacement(), 0);
    multi.ComputeKerfs();
    ASSERT_TRUE(multi.BuildBlockCurves());
    multi.AssembleCutPaths();
    single.SelectBlockSections();
    ASSERT_EQ(single.CheckBlockPlacement(), 0);
    single.ComputeKerfs();
    ASSERT_TRUE(single.BuildBlockCurves());
    single.AssembleCutPaths();
    for (CBlockCutSheet* sheet :
         {static_cast<CBlockCutSheet*>(&multi), static_cast<CBlockCutSheet*>(&single)}) {
        // Centres the block between the carriages: 900 between them and a block width of 300 would
        // leave 300 on either side. This has to be set before the paths are extended, as the
        // extension depends on these distances.
        sheet->m_dL = (sheet->m_Settings.m_dDistanzaCarrelli_MM - sheet->m_dBlockWidth) / 2;
        sheet->m_dR = sheet->m_dL;
        ASSERT_TRUE(sheet->SyncPaths());
        ASSERT_TRUE(sheet->ExtendToCarriages());
        std::vector<std::string> problems;
        // On failure the report names the limits that were exceeded.
        ASSERT_TRUE(sheet->TestPathLimits(problems)) << CBlockCutSheet::FormatPathTestResult(problems);

        // The main cut with the stored settings, for the controller (its
        // preset: U V renamed for rs274) and the material pre-cut.
        ASSERT_EQ(sheet->BuildMaterialCutPath(), 0);
        const std::string path = dir.file("cut.nc");
        // The write step is a function, so that each program is produced only when its turn comes.
        // All three use the same file name, and each is read back before the next one replaces it.
        struct Output {
            const char* name;
            std::function<bool()> write;
            const CPointList& left;
            const CPointList& right;
            AxisSlots places;
            bool renameUV;
        } outputs[] = {
            {"main cut",
             [&] {
                 CGCode4AxisDlg writer;
                 writer.m_strFooter = "M2";
                 return sheet->WriteBlocksGCode(path, writer, kGCodeTargetStandard);
             },
             sheet->m_CarriagePathLeft, sheet->m_CarriagePathRight, kDefaultAxes, false},
            {"controller", [&] { return sheet->WriteGCodeForPlanetCnc(path); }, sheet->m_CarriagePathLeft,
             sheet->m_CarriagePathRight, kPresetAxes, true},
            {"material pre-cut",
             [&] {
                 // The pre-cut is straight across the block, so both carriages follow the same
                 // path and it is listed for the left and the right alike.
                 CGCode4AxisDlg writer;
                 writer.m_strFooter = "M2";
                 return sheet->WriteMaterialGCode(path, writer, kGCodeTargetStandard);
             },
             sheet->m_MaterialCut.m_Path, sheet->m_MaterialCut.m_Path, kDefaultAxes, false},
        };
        for (const Output& output : outputs) {
            SCOPED_TRACE(output.name);
            ASSERT_TRUE(output.write());
            std::string program;
            ReadFileBytes(path, program);
            if (output.renameUV)
                program = std::regex_replace(std::regex_replace(program, std::regex("U"), "A"),
                                             std::regex("V"), "Z");
            const Interpretation run = Interpret(program);
            const CPointList& left = output.left;
            const CPointList& right = output.right;
            ASSERT_EQ(run.moves.size(), left.size());
            // The sheets write with the project's own machine map, so the expected positions must
            // be taken from it and not from a newly built one.
            const CAdvancedPathSettings& map = project.m_AdvancedPathSettings;
            for (size_t i = 0; i < run.moves.size(); ++i) {
                const CanonicalMove& m = run.moves[i];
                EXPECT_EQ(m.feed, left[i]->flag == 0) << i;
                EXPECT_NEAR(m.axes[output.places.leftH], map.MachineXLeft(left[i]->x), 0.01) << i;
                EXPECT_NEAR(m.axes[output.places.leftV], map.MachineYLeft(left[i]->y), 0.01) << i;
                EXPECT_NEAR(m.axes[output.places.rightH], map.MachineXRight(right[i]->x), 0.01) << i;
                EXPECT_NEAR(m.axes[output.places.rightV], map.MachineYRight(right[i]->y), 0.01) << i;
            }
        }
    }
}

} // namespace
