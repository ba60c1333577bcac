// A simulation job built by the design program's CAM output, handed over
// through the segment and animated by the simulator.
#include "cam/window/ToolpathOutput.h"
#include "common/GlTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/SimFrameCommands.h"
#include "common/SimJob.h"
#include "common/TempDir.h"
#include "core/StringTable.h"
#include "core/StringTableEntry.h"
#include "drawing/CamTestSupport.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "threeaxis/PevraFrame.h"
#include "threeaxis/PevraView.h"

#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

extern const TfStringEntry g_pevraStringEntries[];

// Follows one job along the whole path: drawing, toolpath, job in memory, file, segment,
// simulator. The in-memory job stays at hand as the yardstick for what the frame finally holds.
TEST(CamJobInPevra, AProfilingJobOpensAndAnimates)
{
    TF_REQUIRE_GL();
    TempDir dir;
    MessageRecorder messages;
    CCamDrawing drawing;
    drawing.Attach({}, nullptr);
    CDDKCurves& list = *drawing.GetCurves();
    CElement* stock = list.AddNew();
    // The outline starts at 0, 0 and the last vertex returns there, which closes the 200 x 120
    // rectangle.
    stock->MakePolyline(0, 0);
    for (auto [x, y] : {std::pair{200.0, 0.0}, {200.0, 120.0}, {0.0, 120.0}, {0.0, 0.0}})
        stock->AddVertex(x, y);
    CElement* part = list.AddNew();
    ASSERT_TRUE(MakeTestPart(*part));
    part->Move(40, 30);
    part->GetAttachment(true);
    drawing.m_dStockThickness = 20;
    CToolpath path = MakeToolpath(TOOLPATH_PROFILE, 1, {uint32_t(part->GetId())}, 6, 0);
    path.m_dSafeZ = 25;
    path.m_dHomeZ = 30;
    drawing.m_toolpaths.AddCopy(path);
    drawing.RecomputeToolpaths(0);
    CSimJob job;
    CDoubleRect rect;
    // The extents are an input of the job built next, so they have to be filled in first.
    ASSERT_TRUE(drawing.GetElement1Extents(rect));
    ASSERT_TRUE(BuildSimulationJob(drawing, {0, 0}, -1, rect, 0, job));
    const std::string file = dir.file("cam.pvx");
    ASSERT_TRUE(job.SaveToFile(file));

    SetBuiltInStrings(g_pevraStringEntries);
    {
        CPevraFrame frame;
        frame.resize(1000, 700);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        QProcess sender;
        sender.start(TF_HANDOVER_SENDER, {kHandOverKeyPevra, QString::fromStdString(file)});
        // The sender prints "ready" only after it has filled and unlocked the segment. Running the
        // command earlier could find no segment.
        ASSERT_TRUE(sender.waitForReadyRead(10000));
        ASSERT_EQ(sender.readLine().trimmed(), "ready");
        frame.RunCommand(ID_FILE_NEW);
        EXPECT_EQ(frame.Job().m_bLoaded, 1);
        // Compared with the job in memory, so a position lost in the file or the segment shows up
        // here.
        EXPECT_EQ(frame.Job().m_positions.size(), job.m_positions.size());
        EXPECT_GT(frame.Job().GetLastStep(), 10);
        frame.RunCommand(ID_SIM_STEP_FORWARD);
        frame.RunCommand(ID_SIM_STEP_FORWARD);
        EXPECT_EQ(frame.Animation().m_nStep, 2);
        EXPECT_GT(CountNonBackground(frame.PevraView()->grabFramebuffer(), 0), 20000);
        // The sender waits in getline on its input. Closing the channel ends that wait, and the
        // process can finish within the ten seconds.
        sender.closeWriteChannel();
        EXPECT_TRUE(sender.waitForFinished(10000));
    }
    SetBuiltInStrings(nullptr);
    EXPECT_TRUE(messages.messages.empty());
}
