#include "BlockCut.h"
#include "SampleRoad.h"

#include "common/Rs274FourAxis.h"
#include "common/Rs274Peer.h"
#include "core/PointList.h"
#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "dxf/DxfDrawing.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/AdvancedPathSettings.h"
#include "hotwire/CutSettingsEditors.h"
#include "hotwire/GCode4AxisDlg.h"
#include "hotwire/cut/CutBlockSheet.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

// The hot-wire road: every block between two formers cut as the
// single-block wizard cuts it, with its material pre-cut; each written as
// four-axis G-code, GMFC ".cut", DAT, HPGL and DXF files by the wizard's
// output commands. rs274 runs every G-code file: its moves are both
// carriage paths within 0.01 mm; the other files give the paths back.
namespace {

// rs274's moves of the program against the carriage paths through the
// machine map, default axes: left X Y, right A Z.
void ExpectMovesFollow(const std::string& program, const CPointList& left, const CPointList& right,
                       const CAdvancedPathSettings& map, const std::string& scratch)
{
    const Rs274Output run = RunRs274(program, scratch);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "executing");
    const FourAxisCanon canon = ReadFourAxisCanon(run.canon);
    EXPECT_TRUE(canon.parsed);
    EXPECT_FALSE(canon.inches);
    ASSERT_EQ(canon.moves.size(), left.size());
    double worst = 0;
    for (size_t i = 0; i < canon.moves.size(); ++i) {
        const CanonicalMove& m = canon.moves[i];
        EXPECT_EQ(m.feed, left[i]->flag == 0) << i;
        worst = std::max({worst, std::fabs(m.axes[0] - map.MachineXLeft(left[i]->x)),
                          std::fabs(m.axes[1] - map.MachineYLeft(left[i]->y)),
                          std::fabs(m.axes[3] - map.MachineXRight(right[i]->x)),
                          std::fabs(m.axes[2] - map.MachineYRight(right[i]->y))});
    }
    EXPECT_LE(worst, 0.01);
}

// The largest distance between the path and the points read back; -1 when
// their counts differ.
double Deviation(const CPointList& path, const std::vector<std::pair<double, double>>& points)
{
    if (points.size() != path.size())
        return -1;
    double worst = 0;
    for (size_t i = 0; i < points.size(); ++i)
        worst = std::max(worst, std::hypot(points[i].first - path[i]->x, points[i].second - path[i]->y));
    return worst;
}

// DAT: a title, an empty line, then x and y a line.
std::vector<std::pair<double, double>> ReadDat(const std::string& path)
{
    std::istringstream lines(ReadAll(path));
    std::string line;
    std::getline(lines, line);
    std::getline(lines, line);
    std::vector<std::pair<double, double>> points;
    double x, y;
    while (std::getline(lines, line))
        if (std::sscanf(line.c_str(), "%lf %lf", &x, &y) == 2)
            points.emplace_back(x, y);
    return points;
}

// HPGL: the pen's points in millimetres, with the pen each was reached with.
std::vector<std::pair<double, double>> ReadHpgl(const std::string& path, std::vector<int>& pens)
{
    const std::string text = ReadAll(path);
    std::vector<std::pair<double, double>> points;
    const std::regex record(R"(SP(\d);P[UD](-?\d+),(-?\d+);)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), record); it != std::sregex_iterator();
         ++it) {
        pens.push_back(std::stoi((*it)[1]));
        points.emplace_back(std::stoi((*it)[2]) / 40.0, std::stoi((*it)[3]) / 40.0);
    }
    return points;
}

// GMFC: one line per point pair, "T: XG: YG: XD: YD:".
void ReadCut(const std::string& path, std::vector<std::pair<double, double>>& left,
             std::vector<std::pair<double, double>>& right)
{
    std::istringstream lines(ReadAll(path));
    double t, xl, yl, xr, yr;
    for (std::string line; std::getline(lines, line);) {
        if (std::sscanf(line.c_str(), "T:%lf XG:%lf YG:%lf XD:%lf YD:%lf", &t, &xl, &yl, &xr, &yr) == 5) {
            left.emplace_back(xl, yl);
            right.emplace_back(xr, yr);
        }
    }
}

} // namespace

TEST_F(SampleRoad, EveryBlockCutsAsItsCarriagePathsSay)
{
    TF_REQUIRE_RS274();
    CProgetto& project = Project();
    const CAdvancedPathSettings& map = project.m_AdvancedPathSettings;
    const int blocks = project.m_OrdinateWork.GetCount() - 1;
    ASSERT_EQ(blocks, 19);
    DxfInstallDrawingReader();
    // The footer as a LinuxCNC user sets it: a new user's is empty, and
    // rs274 refuses a program that does not end.
    const GCodeSettingsEditor previous = SetGCodeSettingsEditor([](CGCode4AxisDlg& writer) {
        writer.m_strFooter = "M2";
        return true;
    });
    TempDir scratch;
    std::vector<std::string> dxfFiles;
    for (int block = 0; block < blocks; ++block) {
        SCOPED_TRACE("block " + std::to_string(block + 1));
        CCutBlockSheet sheet(&project);
        // A machine with room for the sample's tallest block, the foam
        // raised off the table.
        sheet.m_Settings.m_dMaxXCarrello_MM = 1000;
        sheet.m_Settings.m_dMaxYCarrello_MM = 500;
        sheet.m_Settings.m_dOY_MM = 30;
        ASSERT_TRUE(CutBlock(sheet, block));
        std::vector<std::string> problems;
        EXPECT_TRUE(sheet.TestPathLimits(problems)) << CBlockCutSheet::FormatPathTestResult(problems);
        ASSERT_EQ(sheet.BuildMaterialCutPath(), 0);
        const CPointList& left = sheet.m_CarriagePathLeft;
        const CPointList& right = sheet.m_CarriagePathRight;
        const CPointList& material = sheet.m_MaterialCut.m_Path;
        ASSERT_GT(left.size(), 20u);
        ASSERT_GT(material.size(), 4u);

        char stem[32];
        std::snprintf(stem, sizeof stem, "hotwire/Block%02d", block + 1);
        const auto save = [&](const std::string& suffix, bool (CCutBlockSheet::*command)()) {
            saves.next = Output(stem + suffix);
            EXPECT_TRUE((sheet.*command)()) << suffix;
            return saves.written.empty() ? std::string() : saves.written.back();
        };
        ExpectMovesFollow(save(".nc", &CCutBlockSheet::CreateGCodeFile), left, right, map,
                          scratch.path().string());
        ExpectMovesFollow(save("_CM.nc", &CCutBlockSheet::CreateMaterialGCodeFile), material, material, map,
                          scratch.path().string());

        messages.messages.clear();
        std::vector<std::pair<double, double>> cutLeft, cutRight;
        ReadCut(save(".cut", &CCutBlockSheet::CreateGmfcCutFile), cutLeft, cutRight);
        EXPECT_LE(Deviation(left, cutLeft), 1e-5);
        EXPECT_LE(Deviation(right, cutRight), 1e-5);
        EXPECT_EQ(messages.messages.size(), 1u) << "the cutting time";

        EXPECT_LE(Deviation(left, ReadDat(save("_Left.dat", &CCutBlockSheet::CreateLeftDatFile))), 1e-6);
        EXPECT_LE(Deviation(right, ReadDat(save("_Right.dat", &CCutBlockSheet::CreateRightDatFile))), 1e-6);
        for (const auto& [suffix, command, path] :
             {std::tuple{"_Left.hgl", &CCutBlockSheet::CreateLeftHpglFile, &left},
              std::tuple{"_Right.hgl", &CCutBlockSheet::CreateRightHpglFile, &right}}) {
            std::vector<int> pens;
            const auto points = ReadHpgl(save(suffix, command), pens);
            // A plotter unit is 0.025 mm; plus a half truncated toward zero
            // leaves a coordinate within half a unit above zero and a unit
            // and a half below it.
            EXPECT_LE(Deviation(*path, points), 0.0375 * std::sqrt(2.0) + 1e-9) << suffix;
            for (size_t i = 0; i < pens.size() && i < path->size(); ++i)
                EXPECT_EQ(pens[i], (*path)[i]->flag == 1 ? 3 : 2) << suffix << " " << i;
        }
        dxfFiles.push_back(save("_Left.dxf", &CCutBlockSheet::CreateLeftDxfFile));
        dxfFiles.push_back(save("_Right.dxf", &CCutBlockSheet::CreateRightDxfFile));

        if (block == 0) {
            // The cut reports of the main cut and the pre-cut.
            for (bool (CCutBlockSheet::*report)() :
                 {&CCutBlockSheet::ShowCutReport, &CCutBlockSheet::ShowMaterialCutReport}) {
                browser.opened.clear();
                ASSERT_TRUE((sheet.*report)());
                ASSERT_EQ(browser.opened.size(), 1u);
                const std::string page =
                    Output("hotwire/" + std::filesystem::path(browser.opened[0]).filename().string());
                std::filesystem::copy_file(browser.opened[0], page,
                                           std::filesystem::copy_options::overwrite_existing);
                EXPECT_EQ(HtmlTagProblems(page), "") << page;
                EXPECT_EQ(ReadAll(page).find("@~@"), std::string::npos) << page;
            }
        }
        messages.messages.clear();
    }
    SetGCodeSettingsEditor(previous);
    EXPECT_EQ(EzdxfAuditProblems(dxfFiles), "");
}
