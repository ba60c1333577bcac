#include "../hotwire/HotwireFixture.h"

#include "app/SimulatorHandOver.h"
#include "common/GlTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/SimJob4.h"
#include "core/StringTable.h"
#include "core/StringTableEntry.h"
#include "fouraxis/Pevra4Frame.h"
#include "fouraxis/Pevra4View.h"
#include "hotwire/Simulator4Job.h"

#include <QElapsedTimer>
#include <QTest>

#include <filesystem>

extern const TfStringEntry g_tavrosim4StringEntries[];

namespace {

// A cut computed by the design program, handed over as the program does it
// (the shared segment, then the simulator started by its full path), opens
// in the four-axis simulator and shows its last step.
TEST(HotwireCutHandOver, ACutHandedOverOpensAndAnimatesToItsLastStep)
{
    TF_REQUIRE_GL();
    TempDir programs;
    // The simulator's stand-in leaves a mark that it was started; the
    // window below reads the segment as the simulator does at start-up.
    const std::string started = programs.file("started");
    WriteAll(programs.file("TavroSim4"), "#!/bin/sh\ntouch '" + started + "'\n");
    std::filesystem::permissions(programs.file("TavroSim4"), std::filesystem::perms::owner_all);

    MessageRecorder messages;
    CSimulatorHandOver handOver;
    handOver.SetProgramsFolder(programs.folder());
    ISimulatorService* previous = SetSimulatorService(&handOver);
    const CFixtureCut cut = DenseCut(400);
    EXPECT_EQ(SendCutToSimulator4(cut.leftPath, cut.rightPath, cut.values), 1);
    SetSimulatorService(previous);
    EXPECT_TRUE(messages.messages.empty());
    QElapsedTimer timer;
    timer.start();
    while (!std::filesystem::exists(started) && timer.elapsed() < 10000)
        QTest::qWait(20);
    EXPECT_TRUE(std::filesystem::exists(started));

    SetBuiltInStrings(g_tavrosim4StringEntries);
    {
        CPevra4Frame frame;
        frame.resize(1000, 700);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        frame.RunCommand(ID_FILE_NEW);
        const CSimJob4& job = frame.Job();
        EXPECT_EQ(job.m_bLoaded, 1);
        EXPECT_FLOAT_EQ(job.HeaderFloat(CSimJob4::slotW), float(cut.values.W));
        EXPECT_FLOAT_EQ(job.HeaderFloat(CSimJob4::slotMaxX), float(cut.values.MaxX));
        // The carriage paths arrive whole, then subdivided for the animation.
        EXPECT_GE(job.m_leftPath.GetCount(), int(cut.leftPath.size()));
        EXPECT_EQ(job.m_leftPath.GetCount(), job.m_rightPath.GetCount());
        EXPECT_DOUBLE_EQ(job.m_leftPath.GetAt(job.GetLastStep())->x, cut.leftPath.back()->x);
        // A job opens at its first step; To End runs it to its last.
        EXPECT_EQ(frame.Animation().m_nStep, 0);
        frame.RunCommand(ID_SIM_TO_END);
        EXPECT_EQ(frame.Animation().m_nStep, job.GetLastStep());
        EXPECT_GT(CountNonBackground(frame.Pevra4View()->grabFramebuffer(), 0), 20000);
        SaveScreenshot(frame, "tavrosim4_handed_cut");
    }
    SetBuiltInStrings(nullptr);
}

} // namespace
