// The sample project's road through the program's own windows, as a new
// user takes it: the projects dialog, the wizard with one former moved, the
// hot-wire cut of a block handed to TavroSim4, the milling parts nested into
// a CAM window, its machining code, and the simulation handed to Pevra.
// Each step is judged by the files it leaves and by their readers.
#include "main/ProgramFixture.h"

#include "RoadModals.h"
#include "app/ArchivioDlg.h"
#include "cam/gui/ToolDatabaseDlg.h"
#include "cam/gui/window/ChildFrameCam.h"
#include "cam/gui/window/DocCam.h"
#include "cam/gui/window/ToolpathOutputDlgs.h"
#include "common/MessageRecorder.h"
#include "common/Rs274Peer.h"
#include "common/ScriptedSave.h"
#include "common/SimJob.h"
#include "common/SimJob4.h"
#include "core/FileChoiceService.h"
#include "core/ProgramGlobals.h"
#include "core/TextFile.h"
#include "drawing/files/CamDrawing.h"
#include "fuselage/gui/dialogs/FormersShapeDlg.h"
#include "fuselage/gui/export/ExportCamWizardSheet.h"
#include "fuselage/gui/wizard/ProgettoPageOrdinate.h"
#include "fuselage/gui/wizard/ProgettoSheet.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/CutSettingsEditors.h"
#include "hotwire/cut/BlockCutSheet.h"
#include "hotwire/gui/CutSettingsDialogs.h"
#include "hotwire/gui/GCode4AxisDlgWnd.h"
#include "hotwire/gui/GmfcCutDlgWnd.h"
#include "hotwire/gui/wizard/BlockCutWizard.h"
#include "hotwire/gui/wizard/BlockPage5.h"
#include "hotwire/gui/wizard/CutBlocksDlg.h"
#include "ui/ControlId.h"
#include "ui/NumericEdit.h"
#include "ui/list/ListCtrlEx.h"
#include "ui/list/TreeCtrlEx.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

void Click(QWidget* window, int id)
{
    auto* button = qobject_cast<QAbstractButton*>(GetDlgItem(window, id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}

// The canonical feeds and traverses rs274 makes of the program: (x, y, z, a) each.
struct Canon {
    int exitCode = -1;
    std::string errors;
    std::vector<std::array<double, 4>> feeds;
    std::vector<std::array<double, 4>> traverses;
};

Canon FeedsOf(const std::string& program, const std::string& folder)
{
    const Rs274Output run = RunRs274(program, folder);
    Canon canon;
    canon.exitCode = run.exitCode;
    canon.errors = run.errors;
    std::istringstream text(run.canon);
    const std::regex move(R"(STRAIGHT_(FEED|TRAVERSE)\(([-0-9.]+), ([-0-9.]+), ([-0-9.]+), ([-0-9.]+))");
    std::string line;
    while (std::getline(text, line)) {
        std::smatch m;
        if (std::regex_search(line, m, move))
            (m[1] == "FEED" ? canon.feeds : canon.traverses)
                .push_back({std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), std::stod(m[5])});
    }
    return canon;
}

class SampleRoad : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The program's main installs these before its windows open.
        InstallCutSettingsDialogs();
        messages = std::make_unique<MessageRecorder>();
        saves = std::make_unique<ScriptedSave>();
        // Stand-ins for the simulators: they only leave a mark; the job they
        // would read is read here by the simulators' own reader.
        for (const char* simulator : {"TavroSim4", "Pevra"}) {
            const std::string path = simulators.file(simulator);
            WriteAll(path,
                     "#!/bin/sh\ntouch '" + simulators.file(std::string(simulator) + ".started") + "'\n");
            fs::permissions(path, fs::perms::owner_all);
        }
        app.GetHandOver().SetProgramsFolder(simulators.folder());
    }
    void TearDown() override
    {
        // Closing windows with unsaved changes: No, keep nothing.
        if (messages)
            messages->answers.assign(50, IDNO);
        ProgramFixture::TearDown();
        SetGCodeSettingsEditor(nullptr);
        SetGmfcSettingsEditor(nullptr);
    }

    bool Started(const std::string& simulator)
    {
        const std::string mark = simulators.file(simulator + ".started");
        QElapsedTimer timer;
        timer.start();
        while (!fs::exists(mark) && timer.elapsed() < 10000)
            QTest::qWait(20);
        return fs::exists(mark);
    }

    // Every message shown so far, each with its placeholders filled.
    void ExpectFilledMessages()
    {
        static const QRegularExpression placeholder(QStringLiteral("%[-0-9.]*[sdfgiuxl]|%[0-9]"));
        for (const auto& m : messages->messages)
            EXPECT_FALSE(QString::fromStdString(m.text).contains(placeholder)) << m.text;
    }

    std::string MessageTexts() const
    {
        std::string all;
        for (const auto& m : messages->messages)
            all += m.text + "\n";
        return all;
    }

    TempDir simulators, out;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<ScriptedSave> saves;
};

} // namespace

TEST_F(SampleRoad, FromTheProjectsDialogToBothSimulators)
{
    TF_REQUIRE_RS274();
    const std::string sample = "SampleFuselage";
    ASSERT_TRUE(fs::exists(g_strProjectsFolder + sample + "/Settings.ini")) << "unpacked at start";
    double movedTo = 0.0;
    const int movedRow = 6;

    // --- The wizard on the sample, one former moved through the formers dialog.
    const auto inWizard = [&](CArchivioDlg* projects) {
        bool listed = false;
        for (int i = 0; i < projects->GetList()->topLevelItemCount(); ++i)
            listed |= projects->GetList()->topLevelItem(i)->text(0).toStdString() == sample;
        ASSERT_TRUE(listed);
        projects->SelectProject(sample);
        OnModal<CProgettoSheet>("project wizard", [&](CProgettoSheet* wizard) {
            // To the formers page, from wherever the project was left.
            for (int step = 0; step < 12 && wizard->GetActivePageIndex() != 3; ++step)
                (wizard->GetActivePageIndex() < 3 ? wizard->GetNextButton() : wizard->GetBackButton())
                    ->click();
            ASSERT_EQ(wizard->GetActivePageIndex(), 3) << MessageTexts();
            auto* formers = qobject_cast<CProgettoPageOrdinate*>(wizard->GetPage(3));
            ASSERT_NE(formers, nullptr);
            OnModal<CFormersShapeDlg>("formers dialog", [&](CFormersShapeDlg* dialog) {
                dialog->SelectRow(movedRow);
                if (!dialog->GetPercentBox()->isChecked())
                    dialog->GetPercentBox()->click();
                CLengthEdit* position = dialog->GetValueEdit(CFormersShapeDlg::kPosition);
                movedTo = position->GetValue(true) + 1.0;
                position->SetValue(movedTo, 1, true);
                Click(dialog, CFormersShapeDlg::IDC_APPLY);
                Click(dialog, IDOK);
            });
            Click(formers, CProgettoPageOrdinate::IDC_EDIT_FORMERS);
            for (int step = 0; step < 12 && !wizard->GetFinishButton()->isVisible(); ++step)
                wizard->GetNextButton()->click();
            ASSERT_TRUE(wizard->GetFinishButton()->isVisible()) << MessageTexts();
            wizard->GetFinishButton()->click();
        });
        Click(projects, CArchivioDlg::IDC_MODIFY);
    };

    // --- One block's hot-wire cut: G-code, .cut file, and TavroSim4.
    const std::string gcode = out.file("block.nc"), cut = out.file("block.cut");
    size_t carriagePoints = 0;
    std::optional<CSimJob4> handedCut;
    const auto cutBlock = [&](CArchivioDlg* projects) {
        OnModal<CCutBlocksDlg>("block list", [&](CCutBlocksDlg* blocks) {
            ASSERT_GE(blocks->GetList()->topLevelItemCount(), 10);
            blocks->GetList()->clearSelection();
            blocks->GetList()->topLevelItem(movedRow)->setSelected(true);
            OnModal<CBlockCutWizard>("block wizard", [&](CBlockCutWizard* wizard) {
                for (int page = 0; page < 4; ++page) {
                    Click(wizard, ID_WIZNEXT);
                    ASSERT_EQ(wizard->GetActiveIndex(), page + 1) << MessageTexts();
                }
                CBlockPage5* outputs = wizard->GetPage5();
                saves->answers = {gcode, cut};
                // A fresh user's footer is empty, and LinuxCNC wants the
                // program ended: typed as a LinuxCNC user does.
                OnModal<CGCode4AxisDlgWnd>("G-code settings", [](QWidget* d) {
                    auto* footer =
                        qobject_cast<QPlainTextEdit*>(GetDlgItem(d, CGCode4AxisDlgWnd::IDC_FOOTER));
                    ASSERT_NE(footer, nullptr);
                    footer->setPlainText(QStringLiteral("M2"));
                    Click(d, IDOK);
                });
                Click(outputs, 1246);
                OnModal<CGmfcCutDlgWnd>("GMFC settings", [](QWidget* d) { Click(d, IDOK); });
                Click(outputs, 1258);
                carriagePoints = wizard->GetModel().m_CarriagePathLeft.size();
                Click(outputs, 1245);
                CSimJob4 job;
                if (job.LoadFromMapping())
                    handedCut = std::move(job);
                Click(wizard, ID_WIZFINISH);
            });
            Click(blocks, CCutBlocksDlg::IDC_RUN_BLOCK_WIZARD);
            blocks->reject();
        });
        Click(projects, CArchivioDlg::IDC_CUT_BLOCKS);
    };

    // --- The milling parts nested on a sheet, opened as CAM windows.
    const auto selectTool = [](const char* name) {
        return [name](CToolDatabaseDlg* dialog) {
            QTreeWidgetItem* found = nullptr;
            for (QTreeWidgetItemIterator it(dialog->Tree()); *it && !found; ++it)
                if ((*it)->text(0).toStdString() == name)
                    found = *it;
            ASSERT_NE(found, nullptr) << name;
            dialog->Tree()->setCurrentItem(found);
            Click(dialog, IDOK);
        };
    };
    const auto cutParts = [&](CArchivioDlg* projects) {
        OnModal<CExportCamWizardSheet>("parts milling wizard", [&](CExportCamWizardSheet* wizard) {
            ASSERT_TRUE(wizard->Next());
            qobject_cast<CLengthEdit*>(wizard->Control(1, 1753))->setText("1000");
            qobject_cast<CLengthEdit*>(wizard->Control(1, 1754))->setText("500");
            qobject_cast<CLengthEdit*>(wizard->Control(1, 1755))->setText("5");
            // The origin on the top face, where a home Z of 0 is the face itself.
            auto* origin = wizard->findChild<COriginPicture*>();
            ASSERT_NE(origin, nullptr);
            QTest::mouseClick(origin, Qt::LeftButton, {},
                              COriginPicture::SpotCentre(9, origin->size()).toPoint());
            ASSERT_EQ(origin->GetIndex(), 9);
            // Labels on the parts, engraved with a tool of their own.
            qobject_cast<QCheckBox*>(wizard->Control(1, 1163))->setChecked(true);
            ASSERT_TRUE(wizard->Next()) << MessageTexts();
            qobject_cast<QCheckBox*>(wizard->Control(2, 1170))->setChecked(true);
            OnModal<CToolDatabaseDlg>("cutting tool", selectTool("Flat end mill 3 mm"));
            wizard->Next();
            OnModal<CToolDatabaseDlg>("engraving tool", selectTool("V-bit 60 degrees 6 mm"));
            wizard->Next();
            ASSERT_TRUE(wizard->Next()) << MessageTexts();
            ASSERT_EQ(wizard->GetPage(), 3);
            wizard->Finish();
        });
        Click(projects, CArchivioDlg::IDC_CUT_PARTS);
    };

    // The projects dialog as the program opens it from its menu.
    OnModal<CArchivioDlg>("projects dialog", [&](CArchivioDlg* projects) {
        inWizard(projects);
        if (!HasFatalFailure())
            cutBlock(projects);
        if (!HasFatalFailure())
            cutParts(projects);
        if (projects->isVisible())
            projects->reject();
    });
    ASSERT_TRUE(windows->frame->OnCommand(32771));
    WaitForModalsDone();
    ASSERT_FALSE(HasFatalFailure());

    // The moved former is saved with the project.
    {
        CProgetto saved(sample);
        ASSERT_GT(saved.m_Ordinate.GetCount(), movedRow);
        EXPECT_NEAR(saved.m_Ordinate.GetAt(movedRow)->PosPerc * 100.0, movedTo, 0.01);
    }

    // The four-axis program runs in rs274, one feed per cutting point at most.
    const Canon wire = FeedsOf(gcode, out.folder());
    EXPECT_EQ(wire.exitCode, 0) << wire.errors;
    EXPECT_GT(wire.feeds.size(), 10u);
    EXPECT_LE(wire.feeds.size(), carriagePoints);
    const std::string cutText = ReadAll(cut);
    EXPECT_GT(std::count(cutText.begin(), cutText.end(), '\n'), 10);
    // TavroSim4 was started and its reader takes the job.
    EXPECT_TRUE(Started("TavroSim4"));
    ASSERT_TRUE(handedCut.has_value());
    EXPECT_EQ(handedCut->m_bLoaded, 1);
    EXPECT_GE(handedCut->m_leftPath.GetCount(), int(carriagePoints));

    // --- The CAM window the export opened: machining code, then Pevra.
    auto* cam = qobject_cast<CChildFrameCam*>(windows->frame->GetActiveChild());
    ASSERT_NE(cam, nullptr) << "no CAM window after the parts export";
    CCamDrawing* drawing = cam->GetDocument()->GetCamDrawing();
    ASSERT_GE(drawing->m_toolpaths.size(), 2u);

    const std::string machining = out.file("parts.nc");
    saves->answers = {machining};
    OnModal<CSaveToolpathsDlg>("machining code dialog", [](CSaveToolpathsDlg* dialog) {
        Click(dialog, CToolpathOutputDlg::IDC_ALL);
        Click(dialog, CSaveToolpathsDlg::IDC_BROWSE_OUTPUT);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(windows->frame->OnCommand(34149));
    WaitForModalsDone();
    ASSERT_TRUE(fs::exists(machining)) << MessageTexts();
    const Canon milling = FeedsOf(machining, out.folder());
    EXPECT_EQ(milling.exitCode, 0) << milling.errors;
    EXPECT_GT(milling.feeds.size(), 100u);
    double lowest = 1e9;
    for (const auto& feed : milling.feeds)
        lowest = std::min(lowest, feed[2]);
    const double stockTop = drawing->m_nZOrigin ? 0.0 : drawing->m_dStockThickness;
    EXPECT_NEAR(lowest, stockTop - drawing->m_dStockThickness, 0.01) << "the parts are cut through";
    // The tool goes home at the end no lower than it moves between cuts.
    ASSERT_FALSE(milling.traverses.empty());
    for (const auto& toolpath : drawing->m_toolpaths) {
        EXPECT_GT(toolpath->m_dSafeZ, stockTop) << toolpath->m_strName;
        EXPECT_GE(milling.traverses.back()[2], toolpath->m_dSafeZ - 1e-3) << toolpath->m_strName;
    }

    OnModal<CSimulateToolpathsDlg>("simulation dialog", [](CSimulateToolpathsDlg* dialog) {
        Click(dialog, CToolpathOutputDlg::IDC_ALL);
        Click(dialog, IDOK);
    });
    ASSERT_TRUE(windows->frame->OnCommand(34151));
    WaitForModalsDone();
    CSimJob milled;
    ASSERT_TRUE(milled.LoadFromMapping()) << MessageTexts();
    EXPECT_GT(milled.m_positions.size(), 100u);
    EXPECT_TRUE(milled.m_grid.HasCells());
    EXPECT_TRUE(Started("Pevra"));

    ExpectFilledMessages();
}
