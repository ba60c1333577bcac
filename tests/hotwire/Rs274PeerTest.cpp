#include "common/Rs274Peer.h"
#include "HotwireFixture.h"

#include "core/StdioFile.h"
#include "core/TextFile.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/FoamGCode.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/GCodeStrategy.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>

// The G-code of dense cuts run through LinuxCNC's standalone interpreter:
// its canonical moves must reproduce both carriage paths point for point.
namespace {

struct CanonicalMove {
    bool feed;      // STRAIGHT_FEED, else STRAIGHT_TRAVERSE
    double axes[6]; // x, y, z, a, b, c
};

struct Interpretation {
    std::vector<CanonicalMove> moves;
    std::vector<double> feedRates;
    bool inches = false;
};

class Rs274Peer : public HotwireTest
{
protected:
    void SetUp() override { TF_REQUIRE_RS274(); }

    // The canonical calls rs274 makes of the program.
    Interpretation Interpret(const std::string& program)
    {
        const std::string input = dir.file("in.nc");
        const std::string output = dir.file("out.txt");
        const std::string tools = dir.file("tool.tbl");
        WriteAll(input, program);
        WriteAll(tools, "");
        QProcess rs274;
        rs274.setProcessChannelMode(QProcess::MergedChannels);
        Rs274Turn turn;
        StartRs274(rs274, {"-t", QString::fromStdString(tools), "-g", QString::fromStdString(input),
                           QString::fromStdString(output)});
        EXPECT_TRUE(rs274.waitForFinished(60000));
        EXPECT_EQ(rs274.exitCode(), 0) << rs274.readAll().toStdString();

        Interpretation result;
        std::string text;
        ReadFileBytes(output, text);
        const std::regex move(R"((STRAIGHT_FEED|STRAIGHT_TRAVERSE)\(([^)]*)\))");
        const std::regex rate(R"(SET_FEED_RATE\(([-0-9.]+)\))");
        for (const std::string& line : SplitTextLines(text)) {
            std::smatch m;
            if (std::regex_search(line, m, move)) {
                CanonicalMove c{m[1] == "STRAIGHT_FEED", {}};
                EXPECT_EQ(std::sscanf(m[2].str().c_str(), "%lf, %lf, %lf, %lf, %lf, %lf", &c.axes[0],
                                      &c.axes[1], &c.axes[2], &c.axes[3], &c.axes[4], &c.axes[5]),
                          6)
                    << line;
                result.moves.push_back(c);
            } else if (std::regex_search(line, m, rate)) {
                result.feedRates.push_back(std::stod(m[1]));
            } else if (line.find("USE_LENGTH_UNITS(CANON_UNITS_INCHES)") != std::string::npos) {
                result.inches = true;
            }
        }
        return result;
    }
};

// Where each carriage's two axes sit in rs274's six: x, y, z, a, b, c.
struct AxisSlots {
    int leftH, leftV, rightH, rightV;
};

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
    const CFixtureCut cut = DenseCut(600);
    for (const PeerCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetInches(c.inches);
        CGCode4AxisDlg writer;
        CGCodeStrategy strategy;
        CAdvancedPathSettings map;
        // rs274 wants a program end; the writer leaves it to the footer.
        writer.m_strFooter = "M2";
        c.set(writer, strategy, map);
        CStdioFile file;
        file.OpenInMemory();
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
        ASSERT_EQ(run.moves.size(), cut.leftPath.size());
        // Within 0.01 mm of the machine map of each carriage point.
        const double tolerance = c.inches ? 0.01 / 25.4 : 0.01;
        for (size_t i = 0; i < run.moves.size(); ++i) {
            const CanonicalMove& m = run.moves[i];
            const CPointListPoint& l = *cut.leftPath[i];
            const CPointListPoint& r = *cut.rightPath[i];
            EXPECT_EQ(m.feed, l.flag == 0) << i;
            EXPECT_NEAR(m.axes[c.places.leftH], map.MachineXLeft(l.x), tolerance) << i;
            EXPECT_NEAR(m.axes[c.places.leftV], map.MachineYLeft(l.y), tolerance) << i;
            EXPECT_NEAR(m.axes[c.places.rightH], map.MachineXRight(r.x), tolerance) << i;
            EXPECT_NEAR(m.axes[c.places.rightV], map.MachineYRight(r.y), tolerance) << i;
        }

        if (strategy.m_nTipoCalcoloF == CGCodeStrategy::feedInverseTime) {
            // rs274 measures inverse time with its own lengths: the F words
            // are checked in the text, one on every cut after G93.
            bool inverse = false;
            for (const std::string& line : SplitTextLines(program)) {
                inverse = inverse || line == "G93";
                if (inverse && line.rfind("G1", 0) == 0) {
                    EXPECT_NE(line.find('F'), std::string::npos) << line;
                }
            }
            EXPECT_TRUE(inverse);
        } else {
            // One feed rate, the strategy's, set before the first cut.
            std::smatch m;
            ASSERT_TRUE(std::regex_search(program, m, std::regex("F ?([0-9.]+)")));
            ASSERT_FALSE(run.feedRates.empty());
            EXPECT_NEAR(run.feedRates.front(), std::stod(m[1]), 1e-4);
            EXPECT_EQ(
                std::count_if(run.feedRates.begin(), run.feedRates.end(), [](double f) { return f > 0; }), 1);
        }
    }
}

} // namespace
