/*
 * Runs the simulator's main window through its commands and checks the result by the job, the
 * animation step and the pixels drawn. Jobs come in either from a fixture file or from a second
 * process that hands one over. Tests that draw first ask for OpenGL, and those that count pixels
 * show the window before they grab its view.
 */
#include "common/GlTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/SimFrameCommands.h"
#include "common/SimFrameStart.h"
#include "common/SimJob4.h"
#include "core/StringTable.h"
#include "core/StringTableEntry.h"
#include "fouraxis/BlockReportDlg.h"
#include "fouraxis/Pevra4Frame.h"
#include "fouraxis/Pevra4View.h"

#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

extern const TfStringEntry g_tavrosim4StringEntries[];

namespace {

const QString kFixture = QString(TF_TEST_DATA_DIR) + "/simulators/wing.pvx4";

// The string table is set before each test builds its frame, as menu and window texts are
// compared, and is taken away again afterwards.
class TavroSim4Window : public ::testing::Test
{
protected:
    void SetUp() override { SetBuiltInStrings(g_tavrosim4StringEntries); }
    void TearDown() override { SetBuiltInStrings(nullptr); }

    void Show(CPevra4Frame& frame)
    {
        // A fixed size keeps the pixel counts comparable with the limits in the tests.
        frame.resize(1000, 700);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    static int Drawn(CPevra4Frame& frame)
    {
        return CountNonBackground(frame.Pevra4View()->grabFramebuffer(), 0);
    }
};

TEST_F(TavroSim4Window, ToolbarAndBlockReportCommand)
{
    CPevra4Frame frame;
    QList<int> toolbar;
    for (QAction* a : frame.findChild<QToolBar*>("toolbar128")->actions())
        toolbar << (a->isSeparator() ? 0 : a->data().toInt());
    EXPECT_EQ(toolbar, (QList<int>{57665, 57601, 57603, 0,     57609, 57607, 0,     32798,
                                   32807, 32814, 32799, 32818, 32816, 0,     32775, 32778,
                                   32785, 32772, 32771, 32777, 32776, 0,     32774, 32773}));
    EXPECT_EQ(frame.Action(ID_VIEW_AREAS)->text(), "Available CNC Path Areas");
    // The report needs a job.
    EXPECT_FALSE(frame.Action(ID_BLOCK_REPORT)->isEnabled());
    ASSERT_TRUE(frame.OpenFile(kFixture));
    EXPECT_TRUE(frame.Action(ID_BLOCK_REPORT)->isEnabled());

    CBlockReportDlg report(frame.Job());
    EXPECT_EQ(report.windowTitle(), "Foam bock size and placement");
    QStringList texts;
    for (QLabel* label : report.findChildren<QLabel*>())
        if (label->property("ctrlId").toInt() == 1000)
            texts << label->text();
    EXPECT_EQ(texts, QStringList{"Length (Le) = 400.0000 mm"});
}

TEST_F(TavroSim4Window, OpensMaximisedWithTheViewTakingMostOfTheScreen)
{
    TF_REQUIRE_GL();
    CPevra4Frame frame;
    ExpectUsableFrameAtStart(frame, *frame.Pevra4View());
}

TEST_F(TavroSim4Window, OpensAJobAtItsBeginningAndAnimates)
{
    TF_REQUIRE_GL();
    MessageRecorder messages;
    CPevra4Frame frame;
    Show(frame);
    // Nothing is drawn without a job, so the later counts come from the job alone.
    EXPECT_EQ(Drawn(frame), 0);
    ASSERT_TRUE(frame.OpenFile(kFixture));
    const CSimJob4& job = frame.Job();
    EXPECT_EQ(job.m_bLoaded, 1);
    // Subdivided on reading: more points than the file's 85 a side.
    EXPECT_GT(job.GetLastStep(), 85);
    // One start state: a job opens where To Begin goes, the uncut block.
    EXPECT_EQ(frame.Animation().m_nStep, 0);
    const QImage opened = frame.Pevra4View()->grabFramebuffer();
    int begin = CountNonBackground(opened, 0);
    EXPECT_GT(begin, 10000);
    frame.RunCommand(ID_SIM_TO_END);
    int end = Drawn(frame);
    EXPECT_GT(end, begin); // the swept surface and the paths
    SaveScreenshot(frame, "tavrosim4");
    frame.RunCommand(ID_SIM_TO_BEGIN);
    // The whole image is compared, not a count: nothing of the swept surface or the paths may
    // remain after going back.
    EXPECT_EQ(frame.Pevra4View()->grabFramebuffer(), opened);

    frame.RunCommand(ID_SIM_FAST);
    frame.RunCommand(ID_SIM_FAST);
    frame.RunCommand(ID_SIM_START);
    // Until the timer has moved it on: a loaded machine may take its time.
    EXPECT_TRUE(QTest::qWaitFor([&frame] { return frame.Animation().m_nStep > 0; }, 20000));
    frame.RunCommand(ID_SIM_STOP);
    // Read only after the stop, since the timer may have gone several steps beyond the first by
    // then. A step forward from there must add exactly one.
    int paused = frame.Animation().m_nStep;
    EXPECT_GT(paused, 0);
    frame.RunCommand(ID_SIM_STEP_FORWARD);
    EXPECT_EQ(frame.Animation().m_nStep, paused + 1);
    // To End has to work from a paused run as well as from the first step.
    frame.RunCommand(ID_SIM_TO_END);
    EXPECT_EQ(frame.Animation().m_nStep, job.GetLastStep());
    EXPECT_TRUE(messages.messages.empty());
}

// A second process offers the fixture under the simulator's key, and New picks it up in a window
// that is already open.
TEST_F(TavroSim4Window, HandedOverJobOpensInTheRunningSimulator)
{
    TF_REQUIRE_GL();
    CPevra4Frame frame;
    Show(frame);
    QProcess sender;
    sender.start(TF_HANDOVER_SENDER, {kHandOverKeyTavroSim4, kFixture});
    ASSERT_TRUE(sender.waitForReadyRead(10000));
    // The sender reports when the job is in place; running New before that could find nothing to
    // open.
    ASSERT_EQ(sender.readLine().trimmed(), "ready");
    frame.RunCommand(ID_FILE_NEW);
    EXPECT_EQ(frame.Job().m_bLoaded, 1);
    EXPECT_EQ(frame.Animation().m_nStep, 0);
    frame.RunCommand(ID_SIM_TO_END);
    EXPECT_GT(Drawn(frame), 20000);
    // Closed only after the job is opened and drawn, so the sender stays alive while its job is
    // read. The end of its input lets it finish.
    sender.closeWriteChannel();
    EXPECT_TRUE(sender.waitForFinished(10000));
}

} // namespace

TEST_F(TavroSim4Window, EveryCommandWithAJobOpenKeepsTheProgramAndFitsItsWindows)
{
    TF_REQUIRE_GL();
    CPevra4Frame frame;
    Show(frame);
    // Returns the class names of the windows that came up. The two checks below make sure that the
    // commands really opened something, and were not just passed over.
    const std::set<std::string> shown = TriggerEverySimCommand(frame, kFixture, "AUG.70.052.htm");
    EXPECT_TRUE(shown.count("QMessageBox")) << "about";
    EXPECT_TRUE(shown.count("CBlockReportDlg")) << "block report";
}
