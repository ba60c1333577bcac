/*
 * Drives the simulator's main window through its command ids and checks what the user would see:
 * menus, stored colours, opened jobs, the animation, the hand-over, printing and the drawn
 * picture. The fixture installs the string table around each test, and the tests build their own
 * frames as locals. Where a picture matters, a test first requires OpenGL, usually shows the frame
 * at a fixed size and opens a job, then grabs the framebuffer. Results are judged by the
 * animation's step number, by the enabled state of commands, or by counting pixels that differ
 * from the background.
 */
#include "common/GlTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/SimFrameCommands.h"
#include "common/SimFrameStart.h"
#include "common/SimJob.h"
#include "common/TempDir.h"
#include "core/StringTable.h"
#include "core/StringTableEntry.h"
#include "threeaxis/PevraFrame.h"
#include "threeaxis/PevraView.h"

#include <QAction>
#include <QFile>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

extern const TfStringEntry g_pevraStringEntries[];

namespace {

const QString kFixture = QString(TF_TEST_DATA_DIR) + "/simulators/pocket.pvx";

class PevraWindow : public ::testing::Test
{
protected:
    // The strings have to be set before a frame exists, because its menu texts are compared with
    // the English titles. Frames are locals of the test bodies, so they are gone before TearDown
    // removes the table.
    void SetUp() override { SetBuiltInStrings(g_pevraStringEntries); }
    void TearDown() override { SetBuiltInStrings(nullptr); }

    // A shown frame of a fixed size, its first frame drawn.
    void Show(CPevraFrame& frame)
    {
        // Pixel thresholds such as 20000 depend on this size; a smaller frame would need other
        // limits.
        frame.resize(1000, 700);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    // Counts against colour 0, so the number means "something was drawn" only while the view's
    // background is black.
    static int Drawn(CPevraFrame& frame)
    {
        return CountNonBackground(frame.PevraView()->grabFramebuffer(), 0);
    }
};

TEST_F(PevraWindow, MenusAndToolbarCarryTheCommandIds)
{
    CPevraFrame frame;
    QAction* start = frame.Action(ID_SIM_START);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->text(), "Start");
    EXPECT_EQ(start->data().toInt(), ID_SIM_START);
    EXPECT_EQ(frame.Action(ID_FILE_OPEN)->shortcut(), QKeySequence("Ctrl+O"));
    QStringList titles;
    for (QAction* menu : frame.menuBar()->actions())
        titles << menu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "Simulate", "Options", "&View", "&Help"}));
    QList<int> toolbar;
    // A separator is recorded as 0, so the expected list pins the grouping of the buttons as well
    // as their order.
    for (QAction* a : frame.findChild<QToolBar*>("toolbar128")->actions())
        toolbar << (a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_EQ(toolbar,
              (QList<int>{57665, 57601, 57603, 0,     57609, 57607, 0,     32798, 32806, 32807, 32799,
                          0,     32775, 32778, 32785, 32772, 32771, 32777, 32776, 0,     32774, 32773}));
    EXPECT_TRUE(frame.Action(ID_VIEW_MOLDED)->isChecked());
    EXPECT_FALSE(frame.Action(ID_VIEW_WIREFRAME)->isChecked());
}

TEST_F(PevraWindow, OpensMaximisedWithTheViewTakingMostOfTheScreen)
{
    TF_REQUIRE_GL();
    CPevraFrame frame;
    ExpectUsableFrameAtStart(frame, *frame.PevraView());
}

TEST_F(PevraWindow, ColoursAreReadBackByTheNextRun)
{
    {
        CPevraFrame frame;
        frame.PevraView()->m_rgbBlock = 0x00FF0000; // pure red
        frame.PevraView()->m_rgbBackground = 0x00123456;
        // Closing the first frame comes before the file is read and before the next frame is
        // built, since the colours travel between the two runs through the INI file.
        frame.close();
    }
    QString ini = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Pevra/Pevra.INI";
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The colour is stored as a decimal number: 0x00FF0000 is 255 * 65536 = 16711680.
    EXPECT_TRUE(file.readAll().contains("RGBBlock=16711680"));
    CPevraFrame next;
    EXPECT_EQ(next.PevraView()->m_rgbBlock, 0x00FF0000u);
    EXPECT_EQ(next.PevraView()->m_rgbBackground, 0x00123456u);
    // Colours outlive the frame, so other values are put back before closing. With 0x00123456 left
    // as the background, Drawn() in a later test would count every background pixel.
    next.PevraView()->m_rgbBlock = 0x00FFFF00;
    next.PevraView()->m_rgbBackground = 0;
    next.close();
}

TEST_F(PevraWindow, OpensAJobAndDrawsStockThenMachinedSurface)
{
    TF_REQUIRE_GL();
    MessageRecorder messages;
    CPevraFrame frame;
    Show(frame);
    EXPECT_EQ(Drawn(frame), 0); // no job: only the background
    ASSERT_TRUE(frame.OpenFile(kFixture));
    EXPECT_EQ(frame.Job().m_bLoaded, 1);
    // Taken at step 0, before any cut, so this is the picture of the uncut block.
    int stock = Drawn(frame);
    EXPECT_GT(stock, 20000);
    SaveScreenshot(frame, "pevra_stock");
    frame.RunCommand(ID_SIM_TO_END);
    EXPECT_EQ(frame.Animation().m_nStep, frame.Job().GetLastStep());
    QImage machined = frame.PevraView()->grabFramebuffer();
    EXPECT_GT(CountNonBackground(machined, 0), 20000);
    EXPECT_NE(machined, QImage());
    EXPECT_TRUE(frame.PevraView()->Surface().built);
    EXPECT_EQ(frame.PevraView()->Surface().stepCols, 1);
    SaveScreenshot(frame, "pevra");
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(PevraWindow, AnimationPlaysPausesStepsAndJumps)
{
    TF_REQUIRE_GL();
    CPevraFrame frame;
    Show(frame);
    ASSERT_TRUE(frame.OpenFile(kFixture));
    CSimAnimation& a = frame.Animation();
    frame.RunCommand(ID_SIM_FAST); // 50 ms
    frame.RunCommand(ID_SIM_START);
    EXPECT_FALSE(frame.Action(ID_SIM_START)->isEnabled());
    EXPECT_TRUE(frame.Action(ID_SIM_STOP)->isEnabled());
    // Until the timer has moved it on: a loaded machine may take its time.
    EXPECT_TRUE(QTest::qWaitFor([&a] { return a.m_nStep > 0; }, 20000));
    frame.RunCommand(ID_SIM_STOP);
    int paused = a.m_nStep;
    EXPECT_GT(paused, 0);
    // At 50 ms per step, 200 ms is time for about four steps. A timer still running after the stop
    // would therefore change the number.
    QTest::qWait(200);
    EXPECT_EQ(a.m_nStep, paused);
    frame.RunCommand(ID_SIM_STEP_FORWARD);
    EXPECT_EQ(a.m_nStep, paused + 1);
    frame.RunCommand(ID_SIM_STEP_BACK);
    frame.RunCommand(ID_SIM_STEP_BACK);
    // One step forward and two back end one below the pause: from 3 the steps go 4, 3, 2. The
    // pause is above 0, so the result cannot be negative.
    EXPECT_EQ(a.m_nStep, paused - 1);
    frame.RunCommand(ID_SIM_TO_END);
    EXPECT_EQ(a.m_nStep, frame.Job().GetLastStep());
    EXPECT_FALSE(frame.Action(ID_SIM_TO_END)->isEnabled());
    frame.RunCommand(ID_SIM_TO_BEGIN);
    EXPECT_EQ(a.m_nStep, 0);
    // The interval chosen by the fast command survives stopping, stepping and jumping.
    EXPECT_EQ(a.m_nInterval, 50);
}

TEST_F(PevraWindow, HandedOverJobOpensInTheRunningSimulator)
{
    TF_REQUIRE_GL();
    CPevraFrame frame;
    Show(frame);
    // Makes sure that the job found after the command came through the segment and was not there
    // before.
    EXPECT_EQ(frame.Job().m_bLoaded, 0);
    QProcess sender;
    sender.start(TF_HANDOVER_SENDER, {kHandOverKeyPevra, kFixture});
    ASSERT_TRUE(sender.waitForReadyRead(10000));
    ASSERT_EQ(sender.readLine().trimmed(), "ready");
    frame.RunCommand(ID_FILE_NEW);
    EXPECT_EQ(frame.Job().m_bLoaded, 1);
    EXPECT_GT(frame.Job().GetLastStep(), 10);
    EXPECT_GT(Drawn(frame), 20000);
    sender.closeWriteChannel();
    EXPECT_TRUE(sender.waitForFinished(10000));
}

TEST_F(PevraWindow, PrintsTheFrameOnWhiteToPdf)
{
    TF_REQUIRE_GL();
    CPevraFrame frame;
    Show(frame);
    ASSERT_TRUE(frame.OpenFile(kFixture));
    // A background other than white or black, so that a capture which left its own colour behind
    // would be noticed.
    frame.PevraView()->m_rgbBackground = 0x000000FF;
    frame.CaptureForPrinting();
    EXPECT_EQ(frame.PevraView()->m_rgbBackground, 0x000000FFu); // restored after the capture
    TempDir dir;
    QString pdf = QString::fromStdString(dir.file("frame.pdf"));
    {
        // The printer lives in its own block because its destructor completes the PDF; the size is
        // checked only afterwards.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        frame.PrintPage(&printer);
    }
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFile(pdf).size(), 2000);
    QProcess info;
    info.start("pdfinfo", {pdf});
    // The page count is checked only if pdfinfo could be run and succeeded. On a machine without
    // that tool the test rests on the file's size alone.
    if (info.waitForFinished(10000) && info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0) {
        EXPECT_TRUE(QString(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\b")));
    }
}

TEST_F(PevraWindow, StockOfNoSizeDrawsOnlyTheBackground)
{
    TF_REQUIRE_GL();
    TempDir dir;
    // 0 x 0 stock with a position, a mark and a grid of 2 x 2 cells.
    QByteArray b;
    // These helpers append the value's bytes as they lie in memory, so the field widths of 4, 4
    // and 8 bytes are those of the file.
    auto u32 = [&b](quint32 v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto f32 = [&b](float v) { b.append(reinterpret_cast<const char*>(&v), 4); };
    auto f64 = [&b](double v) { b.append(reinterpret_cast<const char*>(&v), 8); };
    // Writes the length 5 and then the five characters of the version. It stands before each of
    // the three sections, so one left out would shift everything read after it.
    auto ver = [&] {
        u32(5);
        b.append("v1.00");
    };
    ver();
    for (float v : {0.f, 0.f, 10.f, 0.f, 0.f, 0.f})
        f32(v);
    ver();
    u32(1);
    f64(0), f64(0), f64(0);
    b.append('\0');
    u32(1);
    u32(0);
    ver();
    u32(2), u32(2);
    f64(10);
    f64(0), f64(0), f64(0), f64(0);
    // A grid of 2 x 2 cells takes four values; this count has to follow the two sizes written
    // above.
    for (int i = 0; i < 4; ++i)
        f32(10);
    QString path = QString::fromStdString(dir.file("empty.pvx"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(b);
    // Closed before the frame opens the path, so that no buffered bytes are still missing from the
    // file.
    out.close();
    CPevraFrame frame;
    Show(frame);
    ASSERT_TRUE(frame.OpenFile(path));
    // The job counts as loaded although there is nothing to show: a stock without area is no
    // reading error.
    EXPECT_EQ(frame.Job().m_bLoaded, 1);
    EXPECT_EQ(Drawn(frame), 0);
}

} // namespace

TEST_F(PevraWindow, EveryCommandWithAJobOpenKeepsTheProgramAndFitsItsWindows)
{
    TF_REQUIRE_GL();
    CPevraFrame frame;
    Show(frame);
    const std::set<std::string> shown = TriggerEverySimCommand(frame, kFixture, "AUG.60.182a.htm");
    // The returned set holds the class names of the windows that appeared, which proves that these
    // commands really opened theirs.
    EXPECT_TRUE(shown.count("QMessageBox")) << "about";
    EXPECT_TRUE(shown.count("QPrintDialog")) << "print";
}

TEST_F(PevraWindow, ToolpathsOnTheMachinedFloorShowWhole)
{
    TF_REQUIRE_GL();
    CPevraFrame frame;
    Show(frame);
    ASSERT_TRUE(frame.OpenFile(kFixture));
    frame.RunCommand(ID_SIM_TO_END);
    frame.RunCommand(ID_VIEW_AXIS);
    // The next ID_VIEW_MOLDED toggles the surface. It has to be on here, or the two pictures would
    // swap their roles.
    ASSERT_TRUE(frame.PevraView()->m_bMolded);
    // Both pictures are brought to a format without alpha, so comparing pixels compares colours
    // only.
    const QImage both = frame.PevraView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    frame.RunCommand(ID_VIEW_MOLDED);
    const QImage paths = frame.PevraView()->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    SaveScreenshot(frame, "pevra_floor_paths");
    // Every pixel of a path seen alone keeps the path's colour over the
    // surface it was cut in: the floor does not break the lines.
    const QRgb background = paths.pixel(0, 0);
    int line = 0, kept = 0;
    for (int y = 0; y < paths.height(); ++y)
        for (int x = 0; x < paths.width(); ++x)
            if (paths.pixel(x, y) != background) {
                ++line;
                kept += both.pixel(x, y) == paths.pixel(x, y);
            }
    // With hardly any path pixels the ratio below would prove nothing.
    ASSERT_GT(line, 1000);
    // Whole-number arithmetic: for 2000 path pixels more than 1900 have to keep their colour.
    EXPECT_GT(kept, line * 95 / 100);
}

TEST_F(PevraWindow, SimulateNeedsAJobAndEveryJobStartsAtTheStock)
{
    TF_REQUIRE_GL();
    CPevraFrame frame;
    Show(frame);
    const int simulate[] = {ID_SIM_START,    ID_SIM_STOP,   ID_SIM_RUN_BACK,  ID_SIM_SLOW,        ID_SIM_FAST,
                            ID_SIM_TO_BEGIN, ID_SIM_TO_END, ID_SIM_STEP_BACK, ID_SIM_STEP_FORWARD};
    frame.UpdateCommands();
    for (int id : simulate)
        EXPECT_FALSE(frame.Action(id)->isEnabled()) << id;

    ASSERT_TRUE(frame.OpenFile(kFixture));
    const QImage opened = frame.PevraView()->grabFramebuffer();
    // At step 0 with nothing playing there is nothing to stop and nothing to go back to, so those
    // three commands stay disabled and the other six are enabled.
    for (int id : simulate)
        EXPECT_EQ(frame.Action(id)->isEnabled(),
                  id != ID_SIM_STOP && id != ID_SIM_TO_BEGIN && id != ID_SIM_STEP_BACK)
            << id;
    // A job opened after another was played starts at the stock as well.
    frame.RunCommand(ID_SIM_TO_END);
    ASSERT_TRUE(frame.OpenFile(kFixture));
    EXPECT_EQ(frame.Animation().m_nStep, 0);
    // The whole picture is compared, so any cut left over from the job played before would show.
    EXPECT_EQ(frame.PevraView()->grabFramebuffer(), opened);
}
