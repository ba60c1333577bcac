#include "app/SimulatorHandOver.h"
#include "common/HandOver.h"
#include "common/MessageRecorder.h"
#include "common/SimJob.h"
#include "common/SimJob4.h"
#include "common/TempDir.h"
#include "core/MioMemFile.h"
#include "core/StringTable.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSharedMemory>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The segment's bytes as another process sees them, or none.
std::optional<std::string> SegmentBytes(const std::string& key)
{
    QSharedMemory reader(QString::fromStdString(key));
    if (!reader.attach(QSharedMemory::ReadOnly))
        return std::nullopt;
    // Copied before the detach, which unmaps the memory that constData points to.
    std::string bytes(static_cast<const char*>(reader.constData()), size_t(reader.size()));
    reader.detach();
    return bytes;
}

// A key of this test process alone.
std::string TestKey(const char* name)
{
    return std::string(name) + std::to_string(::getpid());
}

// Polls until the segment can no longer be attached. Events are processed between looks because Qt
// timers of this thread fire only then; a plain sleep would hold them back.
bool WaitUntilGone(const std::string& key, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (SegmentBytes(key) && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Looks once more, so a segment that goes just as the time runs out still counts as gone.
    return !SegmentBytes(key);
}

// Members are destroyed in reverse order, so handOver goes first, while the recorder and the
// programs folder still exist.
class SimulatorHandOver : public ::testing::Test
{
protected:
    SimulatorHandOver() { handOver.SetProgramsFolder(programs.folder()); }

    // A stand-in simulator that only has to start.
    void InstallSimulator(const std::string& name)
    {
        // The link's name must equal the program name passed to Run3DViewer. The program exits at
        // once and never reads the segment.
        std::filesystem::create_symlink("/bin/true", programs.file(name));
    }

    TempDir programs;
    MessageRecorder messages;
    CSimulatorHandOver handOver;
};

} // namespace

TEST_F(SimulatorHandOver, TheSegmentHoldsTheCountAndTheJobUntilTheIntervalEnds)
{
    InstallSimulator("Pevra");
    const std::string key = TestKey(kHandOverKeyPevra);
    // The length is given because the job holds a zero byte: without it the string would end after
    // "job".
    const std::string job("job\0bytes\xff", 10);
    CMioMemFile file(job);
    // Short enough to end well within the 3000 ms waited below, yet long enough for the checks
    // before it.
    handOver.SetCloseInterval(300);
    EXPECT_TRUE(handOver.Run3DViewer(file, key, "Pevra"));
    EXPECT_TRUE(file.IsEmpty());
    EXPECT_TRUE(messages.messages.empty());

    const std::optional<std::string> bytes = SegmentBytes(key);
    ASSERT_TRUE(bytes);
    // The count comes first, in four bytes with the lowest first, and includes itself: 4 + 10 job
    // bytes = 14, or 0x0e.
    EXPECT_EQ(*bytes, std::string("\x0e\0\0\0", 4) + job);
    EXPECT_EQ(JobBytesFromSegment(bytes->data(), bytes->size()), job);
    EXPECT_EQ(handOver.GetHandleCount(), 1);

    EXPECT_TRUE(WaitUntilGone(key, 3000));
    EXPECT_EQ(handOver.GetHandleCount(), 0);
}

TEST_F(SimulatorHandOver, ASecondHandOverReplacesTheFirstAndExitReleasesIt)
{
    InstallSimulator("TavroSim4");
    const std::string key = TestKey(kHandOverKeyTavroSim4);
    {
        // A local object, so that the end of the scope runs its destructor; no events are
        // processed here that could end an interval first.
        CSimulatorHandOver local;
        local.SetProgramsFolder(programs.folder());
        CMioMemFile first(std::string("first"));
        CMioMemFile second(std::string("second job"));
        EXPECT_TRUE(local.Run3DViewer(first, key, "TavroSim4"));
        EXPECT_TRUE(local.Run3DViewer(second, key, "TavroSim4"));
        // Still one handle: the second job takes the place of the first instead of adding to it.
        EXPECT_EQ(local.GetHandleCount(), 1);
        EXPECT_EQ(SegmentBytes(key), std::string("\x0e\0\0\0", 4) + "second job");
    }
    EXPECT_FALSE(SegmentBytes(key));
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(SimulatorHandOver, AStaleSegmentIsReclaimedAndALiveOneRefused)
{
    InstallSimulator("Pevra");
    const std::string key = TestKey("stale");
    // A creator that dies without releasing its segment.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Neither a delete nor _exit runs the destructor, so the child never detaches in the
        // orderly way.
        auto* leaked = new QSharedMemory(QString::fromStdString(key));
        ::_exit(leaked->create(64) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(SegmentBytes(key));

    CMioMemFile job(std::string("fresh"));
    EXPECT_TRUE(handOver.Run3DViewer(job, key, "Pevra"));
    EXPECT_EQ(SegmentBytes(key), std::string("\x09\0\0\0", 4) + "fresh");
    EXPECT_TRUE(messages.messages.empty());
    // Frees the key, since QSharedMemory::create fails while a segment of that key exists.
    handOver.CloseHandOverHandles();

    // Held by someone alive: refused, nothing started.
    QSharedMemory holder(QString::fromStdString(key));
    ASSERT_TRUE(holder.create(16));
    CMioMemFile refused(std::string("refused"));
    EXPECT_FALSE(handOver.Run3DViewer(refused, key, "Pevra"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, LoadString(64612));
    // The job file is emptied on a refusal too, so a caller cannot hand the same object over
    // again.
    EXPECT_TRUE(refused.IsEmpty());
}

TEST_F(SimulatorHandOver, AMissingSimulatorOrAnEmptyJobIsReported)
{
    const std::string key = TestKey("missing");
    CMioMemFile job(std::string("job"));
    EXPECT_FALSE(handOver.Run3DViewer(job, key, "NoSuchSimulator"));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "Impossible to run the file '" + programs.folder() + "NoSuchSimulator'");
    // The segment stays for the simulator all the same.
    EXPECT_TRUE(SegmentBytes(key));
    EXPECT_EQ(handOver.GetHandleCount(), 1);

    CMioMemFile empty;
    EXPECT_FALSE(handOver.Run3DViewer(empty, key, "NoSuchSimulator"));
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, LoadString(64613));
    // The empty job is refused, but the segment kept from the call before is released all the
    // same.
    EXPECT_EQ(handOver.GetHandleCount(), 0);
}
