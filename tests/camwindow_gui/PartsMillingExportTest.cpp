// The parts-milling export end to end: the wizard's four pages on the
// sample project, one CAM window per nested sheet, saved as ".mk2" and
// opened again, and its toolpaths written as machining code that rs274 runs.
#include "CamGuiFixture.h"

#include "app/DataFolders.h"
#include "app/TavroFoamApp.h"
#include "cam/post/templates/PostProcessor.h"
#include "cam/window/CamHandOver.h"
#include "common/Rs274Peer.h"
#include "common/ToolLookup.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "drawing/element/TextPayload.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/project/Progetto.h"
#include "ui/NumericEdit.h"

#include <QCheckBox>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Runs the parts-milling export from wizard to machine code. The fixture installs the sample
// project and supplies two services: one picks tools without a dialog, the other opens a CAM
// window for each sheet the wizard hands over. The test fills the wizard's pages through Find,
// which looks a control up by page and id and gives null if it has another type. It then checks
// the nested labels and toolpaths, saves and reopens the first sheet, posts it as G-code and reads
// the moves back from rs274's output. Each stage works on the result of the one before, so their
// order matters.
template <class T> T* Find(CExportCamWizardSheet& wizard, int page, unsigned id)
{
    return qobject_cast<T*>(wizard.Control(page, id));
}

} // namespace

// Extends the CAM window fixture with a prepared sample project, the tool database and the
// wizard's services, and records each window opened by a hand-over.
class PartsMilling : public CamGui
{
protected:
    void SetUp() override
    {
        CamGui::SetUp();
        // The sample project the program ships, prepared as the projects dialog does.
        g_strProgramFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
        // The project folders are pointed at temporary ones before the samples are installed, so
        // the test does not write into the folders set until then.
        g_strProjectsFolder = projects.folder();
        g_strTempProjectFolder = working.folder();
        ASSERT_TRUE(std::filesystem::exists(g_strProgramFolder + "InstProgetti/SampleFuselage.tvfp"));
        InstallSampleProjects();
        project = std::make_unique<CProgetto>("SampleFuselage");
        ASSERT_EQ(project->PrepareForOutput(), 1);
        ASSERT_TRUE(database.LoadFromFile(std::string(TF_PROGRAM_BIN) + "/InstToolsDB/Default.too"));
        const CTool* mill = FindTool(database, "Flat end mill 3 mm");
        const CTool* vbit = FindTool(database, "V-bit 60 degrees 6 mm");
        ASSERT_TRUE(mill && vbit);
        // The first request gets the flat end mill and each later one the V-bit. This relies on
        // the wizard asking for the cutting tool before the engraving tool.
        services.selectTool = [this, mill, vbit](CTool& tool, QWidget*) {
            ++selections;
            tool = selections == 1 ? *mill : *vbit;
            return true;
        };
        // Passes the sheet on through the app's three new-document fields, as the document tests
        // do. handOver is a local, so Open has to run inside this call, while the pointer to it is
        // still valid.
        services.handOver = [this](const std::string& title, CDDKCurves* list, const CExportCamSettings& s) {
            CCamHandOverSettings handOver = s.ToHandOver();
            app.m_pNewDocData = list;
            app.m_pNewDocSource = &handOver;
            app.m_strNewDocTitle = title;
            windows.push_back(Open());
        };
    }

    void TearDown() override
    {
        // The project is released while the temporary folders are still the current ones; the
        // saved paths come back after that.
        project.reset();
        g_strProjectsFolder = savedProjects;
        g_strTempProjectFolder = savedWorking;
        CamGui::TearDown();
    }

    TempDir projects, working;
    // These initializers run when the fixture is constructed, before SetUp changes the globals, so
    // they hold the paths to restore.
    std::string savedProjects = g_strProjectsFolder, savedWorking = g_strTempProjectFolder;
    CTavroFoamApp app;
    // Hides the base fixture's member of the same name, which holds the new-project dialog's
    // values. Inside this class, project means the sample project.
    std::unique_ptr<CProgetto> project;
    CToolList database;
    CExportCamWizardSheet::Services services;
    std::vector<CChildFrameCam*> windows;
    int selections = 0;
};

TEST_F(PartsMilling, SheetsOpenAsCamWindowsThatSaveAndMachine)
{
    TF_REQUIRE_RS274();
    CExportCamWizardSheet wizard(*project, services);
    // Items: every former, twice.
    Find<CIntEdit>(wizard, 0, 1170)->setText("2");
    ASSERT_TRUE(wizard.Next());
    // Material: too small first, kept on the page with 64382 and no key written.
    Find<CLengthEdit>(wizard, 1, 1753)->setText("50");
    EXPECT_FALSE(wizard.Next());
    EXPECT_EQ(wizard.GetPage(), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64382));
    // The refused width must not reach the settings, which are written when Next accepts the page.
    EXPECT_NE(CSettingsFile().GetDouble("ExportCam", "WidthMaterialMM", -1), 50);
    Find<CLengthEdit>(wizard, 1, 1753)->setText("1000");
    Find<CLengthEdit>(wizard, 1, 1754)->setText("500");
    Find<CLengthEdit>(wizard, 1, 1755)->setText("5");
    Find<QCheckBox>(wizard, 1, 1163)->setChecked(true);
    Find<QCheckBox>(wizard, 1, 1166)->setChecked(true);
    ASSERT_TRUE(wizard.Next());
    EXPECT_DOUBLE_EQ(CSettingsFile().GetDouble("ExportCam", "WidthMaterialMM", -1), 1000);
    // Cutting: no tool yet, so Next asks (64384) and opens the selection.
    Find<QCheckBox>(wizard, 2, 1170)->setChecked(true);
    Find<QCheckBox>(wizard, 2, 1172)->setChecked(true);
    // Next returns false even though a tool gets selected, because that call is spent on asking.
    // The second call does the same for the engraving tool, and the third finds both and moves on
    // to page 3.
    EXPECT_FALSE(wizard.Next());
    EXPECT_EQ(wizard.Settings().cuttingTool.m_strDescription, "Flat end mill 3 mm");
    EXPECT_FALSE(wizard.Next()); // the engraving tool, 64385
    ASSERT_TRUE(wizard.Next());
    ASSERT_EQ(wizard.GetPage(), 3);
    EXPECT_EQ(CSettingsFile().GetString("ExportCam", "ToolItemEngr.Nome", ""), "V-bit 60 degrees 6 mm");

    wizard.Finish();
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows.size(), wizard.GetDrawings().size());
    EXPECT_TRUE(wizard.GetLeftOut().empty());
    // The title is checked just when there are several sheets, the case in which the first one
    // carries the suffix _1.
    if (windows.size() > 1) {
        EXPECT_EQ(windows[0]->GetDocument()->GetTitle(), "SampleFuselage_1");
    }

    // Every label lies inside its part, so the engraving stays on it and
    // on the sheet, and labels of neighbouring parts cannot overlap.
    int labels = 0;
    for (const auto& nested : wizard.GetDrawings()) {
        CDDKCurves* sheet = nested->GetCurves();
        for (CElement* text : *sheet) {
            if (text->GetKind() != ELEM_TEXT)
                continue;
            ++labels;
            // A label refers to its part by element id, so the part is looked up in the same
            // sheet's list.
            CElement* part = sheet->FindById(text->Extras().ownerIndex);
            ASSERT_NE(part, nullptr) << text->GetText();
            CDoubleRect box;
            text->GetBoundingRect(box);
            // All four corners of the label's box are tested, since a label can have its middle
            // inside the part and still stick out at one end.
            for (const CPointListPoint& corner :
                 {CPointListPoint(box.left, box.bottom), CPointListPoint(box.right, box.bottom),
                  CPointListPoint(box.left, box.top), CPointListPoint(box.right, box.top)})
                EXPECT_TRUE(part->ContainsPoint(corner))
                    << text->GetText() << " at " << corner.x << ", " << corner.y;
        }
    }
    // Guards the loop above, which would pass without checking anything if the sheets held no
    // labels.
    EXPECT_GT(labels, 10);

    CChildFrameCam* first = windows[0];
    ASSERT_NE(first, nullptr);
    CCamDrawing* drawing = first->GetDocument()->GetCamDrawing();
    // Engraving first, parts last; an entry path only over entry lines.
    const auto& paths = drawing->m_toolpaths;
    // Two toolpaths are the least expected, engraving and parts cutting; a third, for entry lines,
    // sits between them when present.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths.front()->m_strName, "Labels & Axis engraving");
    EXPECT_EQ(paths.back()->m_strName, "Parts cutting");
    for (const auto& toolpath : paths)
        EXPECT_FALSE(toolpath->m_curveIds.empty()) << toolpath->m_strName;
    if (paths.size() == 3) {
        EXPECT_EQ(paths[1]->m_strName, "Entry Path cutting");
        for (uint32_t id : paths[1]->m_curveIds) {
            const CElement* e = drawing->GetCurves()->FindById(int32_t(id));
            ASSERT_TRUE(e);
            EXPECT_EQ(e->GetKind(), ELEM_LINE);
            EXPECT_EQ(e->GetColor(), 7);
        }
    }
    // The count is kept for comparison with the reopened file.
    const size_t toolpaths = paths.size();

    // Saved and opened again with the same toolpaths.
    chosenPath = dir.file("sheet.mk2");
    ASSERT_TRUE(first->GetDocument()->OnFileSaveAs());
    CChildFrameCam* reopened = Open(chosenPath);
    ASSERT_NE(reopened, nullptr);
    CCamDrawing* loaded = reopened->GetDocument()->GetCamDrawing();
    ASSERT_EQ(loaded->m_toolpaths.size(), toolpaths);
    EXPECT_EQ(loaded->GetCurves()->GetCount(), drawing->GetCurves()->GetCount());

    // Every toolpath through a shipped post-processor, then rs274.
    CDDKCurves* list = loaded->GetCurves();
    // A nonzero Z origin puts zero on the stock's top, otherwise zero is its underside. For a
    // stock 5 thick, the cut runs from 0 down to -5 in the first case and from 5 down to 0 in the
    // second.
    const double stockTop = loaded->m_nZOrigin ? 0.0 : loaded->m_dStockThickness;
    const std::string program = dir.file("sheet.nc");
    CPostProcessor post(0);
    ASSERT_TRUE(post.Load(std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con"));
    ASSERT_TRUE(post.Open(program));
    // The extents must be current before they are read, because the next lines pass them to the
    // post-processor as the program's limits.
    list->RecalcExtents(false);
    const CDoubleRect e = list->GetExtents(false);
    post.SetExtentVariables(e.left, e.top, e.right, e.bottom, stockTop - loaded->m_dStockThickness, stockTop);
    int ordinal = 0;
    for (auto& toolpath : loaded->m_toolpaths) {
        // The three stages run in order on the reopened list before any code is written, so the
        // output comes from what the file stored and not from the first window's drawing.
        toolpath->ComputeStage1(list, true);
        toolpath->ComputeStage2(list, true);
        toolpath->ComputeStage3(list, true);
        toolpath->WriteMachiningCode(list, &post, stockTop, 0, ordinal++, true, true);
    }
    post.WriteEnd();
    post.ReportTemplateErrors();
    ASSERT_TRUE(post.Close());

    {
        std::ofstream table(dir.file("tool.tbl"));
        // Lists tools 1 to 30 so that the tool numbers the program calls can be found; each gets
        // the same 3.0 diameter.
        for (int t = 1; t <= 30; ++t)
            table << "T" << t << " P" << t << " D3.0\n";
    }
    std::ofstream(dir.file("empty.var")) << "";
    QProcess rs274;
    StartRs274(rs274, {"-t", QString::fromStdString(dir.file("tool.tbl")), "-v",
                       QString::fromStdString(dir.file("empty.var")), "-g", QString::fromStdString(program),
                       QString::fromStdString(dir.file("canon.txt"))});
    ASSERT_TRUE(rs274.waitForFinished(120000));
    EXPECT_EQ(rs274.exitCode(), 0);
    // The exit code alone is not enough: any further text on the error stream also fails the test.
    EXPECT_EQ(rs274.readAllStandardError().trimmed().toStdString(), "executing");
    // The cuts reach through the material, and every cut, engraving
    // included, stays on the sheet.
    std::ifstream canon(dir.file("canon.txt"));
    // Captures X, Y and Z, the first three arguments of each straight feed. Other lines of the
    // output, arcs included, are skipped.
    const std::regex feed(R"(STRAIGHT_FEED\(([-0-9.]+), ([-0-9.]+), ([-0-9.]+))");
    const double bottom = stockTop - loaded->m_dStockThickness;
    std::string line;
    int feeds = 0, through = 0;
    // Starts above any real height, so the first feed replaces it.
    double lowest = 1e9;
    while (std::getline(canon, line)) {
        std::smatch m;
        if (!std::regex_search(line, m, feed))
            continue;
        ++feeds;
        const double x = std::stod(m[1]), y = std::stod(m[2]), z = std::stod(m[3]);
        lowest = std::min(lowest, z);
        // Adds 1 for each feed ending at or below the stock's underside, with 0.01 allowed for
        // rounding.
        through += z <= bottom + 0.01;
        // The margin of 5 leaves room for a tool centre that runs outside a part lying near the
        // sheet's edge.
        EXPECT_GE(x, loaded->m_rcStock.left - 5);
        EXPECT_LE(x, loaded->m_rcStock.right + 5);
        EXPECT_GE(y, loaded->m_rcStock.bottom - 5);
        EXPECT_LE(y, loaded->m_rcStock.top + 5);
    }
    EXPECT_GT(feeds, 100);
    EXPECT_GT(through, 100);
    // Checks both directions: the deepest cut must reach the underside and must not go more than
    // 0.01 below it.
    EXPECT_NEAR(lowest, bottom, 0.01);
    // Queues No for the questions that windows still open may ask when they are closed after the
    // test.
    messages.answers.assign(20, IDNO);
}
