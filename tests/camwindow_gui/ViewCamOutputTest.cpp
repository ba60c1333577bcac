// The CAM window's output commands and menu states, from the menu command
// through the dialog to the file or the hand-over.
#include "CamGuiFixture.h"
#include "app/LayoutPrintJob.h"
#include "app/SimulatorHandOver.h"
#include "cam/gui/window/ToolpathOutputDlgs.h"
#include "common/HandOver.h"
#include "common/ScriptedSave.h"
#include "common/SimJob.h"
#include "common/XWindowTools.h"
#include "core/MioMemFile.h"
#include "core/SettingsFile.h"
#include "core/SimulatorService.h"
#include "drawing/CamTestSupport.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/PrintLayout.h"
#include "drawing/render/DrawCanvas.h"
#include "dxf/DxfDrawing.h"
#include "ui/ControlId.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <functional>

#include <signal.h>

namespace {

class SimulatorRecorder : public ISimulatorService
{
public:
    int Run3DViewer(CMioMemFile& job, const std::string& k, const std::string& p) override
    {
        const std::vector<char> bytes = job.FreeBuffer();
        data.assign(bytes.begin(), bytes.end());
        key = k;
        program = p;
        return 1;
    }
    std::string data, key, program;
};

class CamOutput : public CamGui
{
protected:
    void SetUp() override
    {
        CamGui::SetUp();
        DxfInstallDrawingReader();
        child = Open();
        ASSERT_NE(child, nullptr);
        view = child->GetView();
        drawing = view->GetDrawing();
        CElement* part = drawing->GetCurves()->AddNew();
        ASSERT_TRUE(MakeTestPart(*part));
        part->Move(60, 40);
        part->GetAttachment(true);
        CToolpath path = MakeToolpath(TOOLPATH_PROFILE, 1, {uint32_t(part->GetId())}, 6, 0);
        path.m_strName = "Outer cut";
        path.m_dSafeZ = 25;
        path.m_dHomeZ = 30;
        path.m_tool.m_dFeedRate = 10;
        path.m_tool.m_dPlungeRate = 5;
        drawing->m_toolpaths.AddCopy(path);
        drawing->RecomputeToolpaths(0);
    }

    // The dialog takes "all toolpaths", the output file, and OK.
    void Answer(const std::string& output)
    {
        view->m_outputDialogRunner = [output](CToolpathOutputDlg& dialog) {
            dialog.m_nWhich = 0;
            dialog.UpdateData(false);
            if (auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CToolpathOutputDlg::IDC_OUTPUT)))
                edit->setText(QString::fromStdString(output));
            dialog.accept();
        };
    }

    CChildFrameCam* child = nullptr;
    CViewCam* view = nullptr;
    CCamDrawing* drawing = nullptr;
};

TEST_F(CamOutput, DxfOfTheMovesIsThreeDimensionalOnTheToolpathsLayer)
{
    const std::string path = dir.file("moves.dxf");
    Answer(path);
    ASSERT_TRUE(frame.OnCommand(34143));
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text, "File '" + path + "' created successfully");

    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1]); a=d.audit()\n"
                               "m=d.modelspace()\n"
                               "lines=[e for e in m if e.dxftype()=='LINE']\n"
                               "polys=[e for e in m if e.dxftype()=='POLYLINE']\n"
                               "zs={round(v.dxf.location.z,3) for p in polys for v in p.vertices}\n"
                               "print(len(a.errors), sorted({e.dxf.layer for e in m}), "
                               "any(l.dxf.start.z!=l.dxf.end.z for l in lines),"
                               " len(zs)>1)\n";
    QProcess python;
    python.start("/usr/bin/python3", {"-c", QString::fromStdString(script), QString::fromStdString(path)});
    ASSERT_TRUE(python.waitForFinished(60000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed().toStdString(), "0 ['Id-1_Outer_cut'] True True")
        << python.readAllStandardError().toStdString();
}

// Programs of several documents made one after another: each document's is
// proposed under its own name in the folder last used, and a file that
// exists is emptied only when the user says so.
TEST_F(CamOutput, MachiningCodeIsNamedAfterItsDocumentAndAsksBeforeReplacing)
{
    const std::string folder = dir.file("programs");
    std::filesystem::create_directories(folder);
    const std::string sheet4 = folder + "/Sheet_4.nc";
    WriteAll(sheet4, "sheet 4\n");
    {
        CSettingsFile settings;
        settings.WriteString("CamExportGCode", "NomeFileCon",
                             std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con");
        // The last program made, of another document.
        settings.WriteString("CamExportGCode", "NomeFile", sheet4);
    }
    view->GetDocument()->SetTitle("Sheet_1");
    std::string proposed;
    std::vector<bool> accepted;
    view->m_outputDialogRunner = [&](CToolpathOutputDlg& dialog) {
        auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CToolpathOutputDlg::IDC_OUTPUT));
        auto* ok = qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK));
        ASSERT_TRUE(edit && ok);
        proposed = edit->text().toStdString();
        // The other document's name typed back: No keeps the dialog open.
        edit->setText(QString::fromStdString(sheet4));
        messages.answers = {IDNO};
        ok->click();
        accepted.push_back(dialog.result() == QDialog::Accepted);
        messages.answers = {IDYES};
        ok->click();
        accepted.push_back(dialog.result() == QDialog::Accepted);
    };
    ASSERT_TRUE(frame.OnCommand(34149));
    EXPECT_EQ(proposed, folder + "/Sheet_1.nc");
    EXPECT_EQ(accepted, (std::vector<bool>{false, true}));
    ASSERT_EQ(messages.messages.size(), 3u);
    EXPECT_EQ(messages.messages[0].text,
              "The file '" + sheet4 + "' already exists.\nDo you want to replace it?");
    EXPECT_EQ(messages.messages[0].type & 0xF, unsigned(MB_YESNO));
    EXPECT_EQ(messages.messages[2].text, "File '" + sheet4 + "' created successfully");
    EXPECT_NE(ReadAll(sheet4).find("G0"), std::string::npos);

    // The proposed name, which no file holds, is taken without a question;
    // so is a file the browse dialog chose, as it asked already.
    ScriptedSave saves;
    saves.answers = {sheet4};
    for (bool browse : {false, true}) {
        SCOPED_TRACE(browse);
        messages.messages.clear();
        WriteAll(sheet4, "sheet 4\n");
        view->m_outputDialogRunner = [&](CToolpathOutputDlg& dialog) {
            auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CToolpathOutputDlg::IDC_OUTPUT));
            proposed = edit->text().toStdString();
            if (browse)
                qobject_cast<QPushButton*>(GetDlgItem(&dialog, CSaveToolpathsDlg::IDC_BROWSE_OUTPUT))
                    ->click();
            qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
        };
        ASSERT_TRUE(frame.OnCommand(34149));
        EXPECT_EQ(proposed, folder + "/Sheet_1.nc");
        const std::string written = browse ? sheet4 : folder + "/Sheet_1.nc";
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "File '" + written + "' created successfully");
        EXPECT_NE(ReadAll(written).find("G0"), std::string::npos);
    }
}

// After Browse, a name typed without a folder goes to the folder browsed
// to, and a name without an extension takes the post-processor's; the edit
// holds the whole path, and so does its tip.
TEST_F(CamOutput, ANameTypedAfterBrowseGoesToTheBrowsedFolderWithThePostsExtension)
{
    const std::string elsewhere = dir.file("elsewhere");
    std::filesystem::create_directories(elsewhere);
    {
        CSettingsFile settings;
        settings.WriteString("CamExportGCode", "NomeFileCon",
                             std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con");
    }
    // A long title: the proposed path is wider than the edit's first width.
    view->GetDocument()->SetTitle("Sheet_1_of_the_left_wing_ribs_cut_from_the_blue_foam_block");
    ScriptedSave saves;
    saves.answers = {elsewhere + "/chosen.nc"};
    std::string shown, tip;
    view->m_outputDialogRunner = [&](CToolpathOutputDlg& dialog) {
        auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CToolpathOutputDlg::IDC_OUTPUT));
        dialog.show();
        QApplication::processEvents();
        // The edit shows the whole proposed path, beside its Browse button.
        const QWidget* browse = GetDlgItem(&dialog, CSaveToolpathsDlg::IDC_BROWSE_OUTPUT);
        EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()));
        EXPECT_LT(edit->geometry().right(), browse->geometry().left());
        EXPECT_LE(browse->geometry().right(), dialog.width());
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        qobject_cast<QPushButton*>(GetDlgItem(&dialog, CSaveToolpathsDlg::IDC_BROWSE_OUTPUT))->click();
        edit->setText("part");
        qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
        shown = edit->text().toStdString();
        tip = edit->toolTip().toStdString();
    };
    ASSERT_TRUE(frame.OnCommand(34149));
    EXPECT_EQ(shown, elsewhere + "/part.nc");
    EXPECT_EQ(tip, shown);
    EXPECT_NE(ReadAll(elsewhere + "/part.nc").find("G0"), std::string::npos);
}

// An untitled sheet, with only a bare name remembered from an older run:
// the program goes to the documents folder, not the working folder, and the
// message names where it went; a name typed without a folder goes there too.
TEST_F(CamOutput, MachiningCodeOfAnUntitledSheetGoesToTheDocumentsFolderAndSaysWhere)
{
    {
        CSettingsFile settings;
        settings.WriteString("CamExportGCode", "NomeFileCon",
                             std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con");
        settings.WriteString("CamExportGCode", "NomeFile", "SampleFuselage_1.nc");
    }
    view->GetDocument()->SetTitle("SampleFuselage_2");
    const std::string documents = WithTrailingSlash(g_strDocumentsFolder);
    for (const std::string& typed : {std::string(), std::string("typed.nc")}) {
        SCOPED_TRACE(typed);
        messages.messages.clear();
        std::string proposed;
        view->m_outputDialogRunner = [&](CToolpathOutputDlg& dialog) {
            auto* edit = qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CToolpathOutputDlg::IDC_OUTPUT));
            proposed = edit->text().toStdString();
            if (!typed.empty())
                edit->setText(QString::fromStdString(typed));
            qobject_cast<QPushButton*>(GetDlgItem(&dialog, IDOK))->click();
        };
        ASSERT_TRUE(frame.OnCommand(34149));
        EXPECT_EQ(proposed, documents + "SampleFuselage_2.nc");
        const std::string written = documents + (typed.empty() ? "SampleFuselage_2.nc" : typed);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "File '" + written + "' created successfully");
        EXPECT_NE(ReadAll(written).find("G0"), std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "SampleFuselage_2.nc"));
    }
}

TEST_F(CamOutput, SimulationHandsTheJobToPevra)
{
    SimulatorRecorder recorder;
    ISimulatorService* previous = SetSimulatorService(&recorder);
    Answer({});
    ASSERT_TRUE(frame.OnCommand(34151));
    SetSimulatorService(previous);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(recorder.key, "ClipboardMarlekSim");
    EXPECT_EQ(recorder.program, "Pevra");
    CSimJob job;
    CMioMemFile memory(recorder.data);
    ASSERT_TRUE(job.Read(&memory));
    EXPECT_GT(job.m_positions.size(), 10u);
    EXPECT_EQ(job.m_stepMarks.back(), uint32_t(job.m_positions.size() - 1));
    EXPECT_TRUE(job.m_grid.HasCells());
}

// Pixels of the simulator's view (below its bars, above its status line)
// that differ from the view's most common colour, its background.
int DrawnInView(const QImage& window)
{
    const QImage view = window.copy(0, 90, window.width(), window.height() - 130);
    QHash<QRgb, int> counts;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            ++counts[view.pixel(x, y)];
    int background = 0;
    for (int n : counts)
        background = std::max(background, n);
    return int(view.width() * view.height()) - background;
}

int ViewPixelsThatDiffer(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 90; y < a.height() - 40; ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST_F(CamOutput, PevraOpensTheHandedJobAndAnimatesIt)
{
    if (!HaveXWindowTools())
        GTEST_SKIP() << "no X display with xdotool and xwd";
    CSimulatorHandOver handOver;
    handOver.SetProgramsFolder(TF_PROGRAM_BIN);
    ISimulatorService* previous = SetSimulatorService(&handOver);
    // The simulator draws through OpenGL on the display, whatever this test uses.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "xcb");
    Answer({});
    ASSERT_TRUE(frame.OnCommand(34151));
    qputenv("QT_QPA_PLATFORM", platform);
    SetSimulatorService(previous);
    EXPECT_TRUE(messages.messages.empty());

    // The segment: the count of its bytes with the count's own four, then the job.
    {
        QSharedMemory segment(QString::fromLatin1(kHandOverKeyPevra));
        ASSERT_TRUE(segment.attach(QSharedMemory::ReadOnly));
        const auto* bytes = static_cast<const char*>(segment.constData());
        const std::optional<std::string> jobBytes = JobBytesFromSegment(bytes, size_t(segment.size()));
        ASSERT_TRUE(jobBytes);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes), jobBytes->size() + 4);
        CSimJob job;
        CMioMemFile memory(*jobBytes);
        ASSERT_TRUE(job.Read(&memory));
        EXPECT_GT(job.m_positions.size(), 10u);
    }

    const QByteArray window =
        RunXTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Pevra"}).split('\n').value(0);
    ASSERT_FALSE(window.isEmpty()) << "Pevra did not show its window";
    const pid_t pid = RunXTool("xdotool", {"getwindowpid", window}).trimmed().toInt();
    ASSERT_GT(pid, 0);
    // The simulator this test started ends with the test, whatever fails.
    const std::unique_ptr<const pid_t, void (*)(const pid_t*)> ending(
        &pid, [](const pid_t* p) { ::kill(*p, SIGTERM); });
    const QString id = QString::fromLatin1(window);
    const auto capture = [&] { return ImageFromXwd(RunXTool("xwd", {"-silent", "-id", id})); };
    // A loaded machine may take a while to start the simulator and draw:
    // each picture is waited for up to a deadline, not a fixed time.
    const auto captureWhen = [&](const std::function<bool(const QImage&)>& shows) {
        QElapsedTimer clock;
        clock.start();
        QImage image = capture();
        while ((image.isNull() || !shows(image)) && clock.elapsed() < 15000) {
            QTest::qWait(300);
            image = capture();
        }
        return image;
    };
    RunXTool("xdotool", {"windowsize", "--sync", id, "1000", "700"});
    QTest::qWait(1500);
    const QImage opened = captureWhen([](const QImage& image) { return DrawnInView(image) > 20000; });
    ASSERT_FALSE(opened.isNull());
    EXPECT_GT(DrawnInView(opened), 20000) << "the stock is not drawn";

    // Simulate > Start, from the keyboard: the cut moves on from its first step.
    RunXTool("xdotool", {"windowfocus", "--sync", id});
    RunXTool("xdotool", {"key", "alt"});
    QTest::qWait(300);
    RunXTool("xdotool", {"key", "Right", "Down", "Return"});
    QTest::qWait(2000);
    const QImage running =
        captureWhen([&](const QImage& image) { return ViewPixelsThatDiffer(opened, image) > 200; });
    ASSERT_FALSE(running.isNull());
    // The tool and the path it has run show over the stock.
    EXPECT_GT(ViewPixelsThatDiffer(opened, running), 200) << "the animation did not advance";
}

// A toolpath that arrives without its stages (handed over by the parts
// export, or read from a file) is computed for the output, not left empty.
TEST_F(CamOutput, ToolpathsWithoutStagesAreComputedForTheOutput)
{
    for (CElement* e : *drawing->GetCurves())
        if (CElementAttachment* attachment = e->GetAttachment())
            for (int stage = 1; stage <= 3; ++stage)
                attachment->RemoveItems(stage, drawing->m_toolpaths[0]->m_nId);
    SimulatorRecorder recorder;
    ISimulatorService* previous = SetSimulatorService(&recorder);
    Answer({});
    ASSERT_TRUE(frame.OnCommand(34151));
    SetSimulatorService(previous);
    CSimJob job;
    CMioMemFile memory(recorder.data);
    ASSERT_TRUE(job.Read(&memory));
    EXPECT_GT(job.m_positions.size(), 10u);
}

TEST_F(CamOutput, MenuStatesFollowTheTreeAndTheUndoSteps)
{
    auto state = [this](unsigned id) {
        QAction action;
        child->Commands().Update(id, &action);
        return std::pair{action.isEnabled(), action.text().toStdString()};
    };
    view->m_selectedTreeIndex = [] { return -1; };
    EXPECT_FALSE(state(34121).first);
    view->m_selectedTreeIndex = [] { return 0; };
    EXPECT_TRUE(state(34121).first);
    EXPECT_TRUE(state(34132).first);
    // Toggling the toolpath is an undo step with its caption.
    ASSERT_TRUE(frame.OnCommand(34123));
    EXPECT_EQ(drawing->m_toolpaths[0]->m_bEnabled, 0);
    EXPECT_EQ(state(33152),
              (std::pair{true, std::string("Undo: Toggle Enable/Disable Toolpath 'Outer cut'\tCtrl+Z")}));
    ASSERT_TRUE(frame.OnCommand(34121));
    EXPECT_TRUE(drawing->m_toolpaths.empty());
}

} // namespace

namespace {

// Pixels of the toolpaths' working colour on the page.
int ToolpathPixels(CLayoutPrintJob& job, int page)
{
    QImage sheet(job.PageSizeDots() / 8, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.scale(0.125, 0.125);
    job.DrawPage(page, painter);
    painter.end();
    int count = 0;
    for (int y = 0; y < sheet.height(); ++y)
        for (int x = 0; x < sheet.width(); ++x) {
            const QRgb p = sheet.pixel(x, y);
            count += qGreen(p) > 90 && qRed(p) < 60 && qBlue(p) < 60;
        }
    return count;
}

} // namespace

TEST_F(CamOutput, PrintedPagesCarryTheToolpathsAndTileToPdf)
{
    int32_t id = 0;
    drawing->GetCurves()->FindPrintLayouts(&id, drawing);
    CElement* layout = drawing->GetCurves()->FindById(id);
    ASSERT_NE(layout, nullptr);
    layout->GetPrintLayout()->scale = 0.5; // 2 : 1 spreads the stock over several sheets
    layout->BuildPrintLayoutFrame(drawing->GetCurves(), nullptr);

    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("cam.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    CLayoutPrintJob job(*drawing, *layout, printer);
    ASSERT_GT(job.GetMaxPage(), 1);
    // As after reading the file: the printout computes what it draws.
    drawing->GetCurves()->RemoveAttachmentItems(-1);
    int plain = 0, withToolpaths = 0;
    for (int page = 1; page <= job.GetMaxPage(); ++page)
        plain += ToolpathPixels(job, page);
    job.m_drawOverlay = [this](CDrawCanvas& canvas) { view->DrawPrintOverlay(canvas); };
    for (int page = 1; page <= job.GetMaxPage(); ++page)
        withToolpaths += ToolpathPixels(job, page);
    EXPECT_EQ(plain, 0);
    EXPECT_GT(withToolpaths, 100);

    ASSERT_TRUE(job.PrintAll());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(20000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(text);
    ASSERT_TRUE(pages.hasMatch()) << text.toStdString();
    EXPECT_EQ(pages.captured(1).toInt(), job.GetMaxPage());
}

TEST_F(CamOutput, DialogOkLeavesAnExistingFileAndAFailedExportSaysSo)
{
    // The OK test of the output name writes nothing into the file it names;
    // the question whether to replace it stops on No unless Yes is chosen.
    const std::string old = dir.file("old.dxf");
    WriteAll(old, "old contents");
    for (const int answer : {0, int(IDYES)}) {
        CExportToolpaths3dDxfDlg dialog(view);
        dialog.InitDialog();
        qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CToolpathOutputDlg::IDC_OUTPUT))
            ->setText(QString::fromStdString(old));
        messages.messages.clear();
        if (answer)
            messages.answers = {answer};
        dialog.accept();
        EXPECT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(dialog.result(), answer ? int(IDOK) : 0) << answer;
    }
    EXPECT_EQ(ReadAll(old), "old contents");
    EXPECT_FALSE(std::filesystem::exists(old + ".tfprobe"));

    // A name in a folder that does not exist: the dialog refuses it...
    const std::string missing = dir.file("no/such/folder/moves.dxf");
    Answer(missing);
    view->m_outputDialogRunner = [missing](CToolpathOutputDlg& dialog) {
        qobject_cast<QLineEdit*>(GetDlgItem(&dialog, CToolpathOutputDlg::IDC_OUTPUT))
            ->setText(QString::fromStdString(missing));
        dialog.accept();
        EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
        dialog.reject();
    };
    ASSERT_TRUE(frame.OnCommand(34143));
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages.back().text, "Impossible to open file  '" + missing + "'");
    // ...and the export itself reports failure instead of success.
    EXPECT_EQ(ExportToolpaths3dDxf(*drawing, {0, 0}, -1, missing), EOutputResult::failed);
}

// A layout that prints into a raster file writes the whole CAM drawing with
// its toolpaths, at the layout's resolution and colour depth.
TEST_F(CamOutput, TheRasterFileCarriesTheToolpathsAtTheLayoutsResolution)
{
    CElement* element = view->GetCurrentLayout();
    ASSERT_NE(element, nullptr);
    element->BuildPrintLayoutFrame(drawing->GetCurves(), nullptr);
    CPrintLayoutData& layout = *element->GetPrintLayout();
    layout.printToRaster = 1;
    layout.rasterDpi = 50;
    layout.rasterMarginX = layout.rasterMarginY = 5;
    auto pixels = [&](double mm) { return int(mm * 50 / 25.4 + 0.5); };
    const QSize size(pixels(layout.areaWidth) + 2 * pixels(5), pixels(layout.areaHeight) + 2 * pixels(5));
    const struct {
        int colours;
        const char* name;
        int depth;
    } cases[] = {{3, "cam.png", 24}, {1, "cam_grey.png", 8}, {0, "cam_bw.bmp", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layout.rasterColourMode = int16_t(c.colours);
        const std::string path = dir.file(c.name);
        view->m_rasterFileChooser = [&](std::string& chosen, const std::string&) {
            chosen = path;
            return true;
        };
        ASSERT_TRUE(view->PrintToRasterFile());
        QImageReader reader(QString::fromStdString(path));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.depth() == 32 ? 24 : image.depth(), c.depth);
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, 50, 0.5);
        if (c.colours == 3) {
            int green = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    green += qGreen(p) > 90 && qRed(p) < 60 && qBlue(p) < 60;
                }
            EXPECT_GT(green, 50);
        }
    }
    EXPECT_TRUE(messages.messages.empty());
    // The layout keeps its own file name; cancelling writes nothing.
    EXPECT_TRUE(layout.rasterFileName.empty());
    view->m_rasterFileChooser = [](std::string&, const std::string&) { return false; };
    EXPECT_FALSE(view->PrintToRasterFile());
}
