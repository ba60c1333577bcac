/*
 * Checks the binary job handed to the four-axis simulator by building the expected bytes
 * independently and comparing whole strings. One helper captures what the writer produces in
 * memory, while a recording service stands in for the simulator and keeps each job it is sent. The
 * display unit is shared state: the writer takes no unit argument, so it must match the flag given
 * to the expected record.
 */
#include "HotwireFixture.h"

#include "../simcommon/JobBytes.h"
#include "common/SimJob4.h"
#include "core/MioMemFile.h"
#include "core/SimulatorService.h"
#include "hotwire/Simulator4Job.h"

namespace {

// The documented record, field by field, for a unit factor.
std::string ExpectedJob(const CPointList& left, const CPointList& right, const CFoamCutValues& v, bool inches)
{
    const double k = inches ? 1.0 / 25.4 : 1.0;
    // Scales in double and narrows to float last, because the comparison is byte for byte and
    // another rounding order could change the final bit.
    auto len = [k](double mm) { return float(mm * k); };
    JobBytes b;
    b.str("v1.00").i32(1).i32(inches ? 1 : 0);
    b.f32(len(v.W)).f32(len(v.Le)).f32(len(v.H)).f32(len(v.OX)).f32(len(v.OY));
    b.i32(0).i32(0).i32(0);
    b.f32(len(v.L)).f32(len(v.R)).f32(0.0f).f32(0.0f).f32(len(v.MaxX)).f32(len(v.MaxY));
    b.i32(1).f32(len(5.0));
    // Each path carries its own count, so unequal or empty sides remain representable.
    for (const CPointList* path : {&left, &right}) {
        b.u32(uint32_t(path->size()));
        for (const auto& p : *path)
            b.f64(p->x * k).f64(p->y * k).u8(p->flag);
    }
    return b.bytes();
}

std::string JobOf(const CPointList& left, const CPointList& right, const CFoamCutValues& values)
{
    CMioMemFile job;
    WriteSimulator4Job(job, left, right, values);
    const std::vector<char> bytes = job.FreeBuffer();
    return std::string(bytes.begin(), bytes.end());
}

// Installs itself on construction and puts the previous service back on destruction, so it must
// outlive every send it is to record.
class SimulatorRecorder : public ISimulatorService
{
public:
    SimulatorRecorder() : m_previous(SetSimulatorService(this)) {}
    ~SimulatorRecorder() override { SetSimulatorService(m_previous); }
    int Run3DViewer(CMioMemFile& job, const std::string& k, const std::string& p) override
    {
        const std::vector<char> bytes = job.FreeBuffer();
        jobs.emplace_back(bytes.begin(), bytes.end());
        key = k;
        program = p;
        return answer;
    }
    std::vector<std::string> jobs;
    std::string key, program;
    int answer = 1;

private:
    ISimulatorService* m_previous;
};

using Simulator4Job = HotwireTest;

TEST_F(Simulator4Job, RecordHoldsTheDocumentedFieldsInDisplayUnits)
{
    const CFixtureCut cut = SmallCut();
    // Inches come last on purpose: the read-back after the loop relies on that unit still being
    // set.
    for (bool inches : {false, true}) {
        SCOPED_TRACE(inches ? "inches" : "millimetres");
        SetInches(inches);
        const std::string job = JobOf(cut.leftPath, cut.rightPath, cut.values);
        // Each point takes 8 + 8 + 1 = 17 bytes; the 89 include both path counts.
        EXPECT_EQ(job.size(), 89 + 17 * (cut.leftPath.size() + cut.rightPath.size()));
        EXPECT_EQ(job, ExpectedJob(cut.leftPath, cut.rightPath, cut.values, inches));
    }
    // The step in inches, as the simulator reads it.
    CSimJob4 read;
    CMioMemFile file(JobOf(cut.leftPath, cut.rightPath, cut.values));
    ASSERT_TRUE(read.Read(&file));
    EXPECT_EQ(read.HeaderInt(CSimJob4::slotInches), 1);
    // The 5 mm step becomes 5 / 25.4 = 0.19685039.
    EXPECT_FLOAT_EQ(read.HeaderFloat(CSimJob4::slotStep), 0.19685039f);
    EXPECT_FLOAT_EQ(read.HeaderFloat(CSimJob4::slotMaxX), float(600.0 / 25.4));
}

TEST_F(Simulator4Job, EmptyOrUnequalPathsAreWrittenAsTheyAre)
{
    const CFixtureCut cut = SmallCut();
    const CPointList empty;
    EXPECT_EQ(JobOf(empty, empty, cut.values).size(), 89u);
    const std::string job = JobOf(cut.leftPath, empty, cut.values);
    EXPECT_EQ(job, ExpectedJob(cut.leftPath, empty, cut.values, false));
}

TEST_F(Simulator4Job, SendingHandsTheJobToTheFourAxisSimulator)
{
    SimulatorRecorder simulator;
    const CFixtureCut cut = SmallCut();
    EXPECT_EQ(SendCutToSimulator4(cut.leftPath, cut.rightPath, cut.values), 1);
    ASSERT_EQ(simulator.jobs.size(), 1u);
    EXPECT_EQ(simulator.jobs[0], ExpectedJob(cut.leftPath, cut.rightPath, cut.values, false));
    EXPECT_EQ(simulator.key, "TavroSim4");
    EXPECT_EQ(simulator.program, "TavroSim4");
    // A changed answer shows that the service's result reaches the caller instead of a constant 1.
    simulator.answer = 0;
    EXPECT_EQ(SendCutToSimulator4(cut.leftPath, cut.rightPath, cut.values), 0);
}

} // namespace
