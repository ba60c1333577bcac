#include "common/HandOver.h"
#include "JobBytes.h"
#include "SimStringsFixture.h"
#include "common/SimJob4.h"

#include <QCoreApplication>
#include <QSharedMemory>

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::string Segment(uint32_t n, const std::string& job)
{
    JobBytes b;
    b.u32(n).raw(job);
    return b.bytes();
}

// The count N must lie within 4 <= N <= the segment's size.
TEST(HandOver, CountIsCheckedAgainstTheSegment)
{
    std::string job = "abcdef";
    struct Case {
        uint32_t n;
        size_t size;
        std::optional<std::string> expected;
    };
    std::vector<Case> cases = {
        {10, 10, job},         {8, 10, "abcd"},       {4, 10, std::string()},         {11, 10, std::nullopt},
        {3, 10, std::nullopt}, {0, 10, std::nullopt}, {0xFFFFFFFF, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        std::string bytes = Segment(c.n, job).substr(0, c.size);
        EXPECT_EQ(JobBytesFromSegment(bytes.data(), bytes.size()), c.expected) << c.n;
    }
    EXPECT_EQ(JobBytesFromSegment("\x04\0", 2), std::nullopt);
    EXPECT_EQ(JobBytesFromSegment(nullptr, 0), std::nullopt);
}

using HandOverJob = TavroSim4Strings;

TEST_F(HandOverJob, JobIsReadFromTheNamedSegment)
{
    // A key of this test process: parallel tests hold the programs' own.
    const std::string key = "TavroSim4-test-" + std::to_string(QCoreApplication::applicationPid());
    CSimJob4 job;
    // No segment: nothing read, the job stays empty.
    EXPECT_FALSE(job.LoadFromMapping(key));
    EXPECT_EQ(job.m_bLoaded, 0);

    JobBytes record = FourAxisJob(Header4{}, {{0, 0, 1}, {1, 1, 0}}, {{0, 0, 1}, {1, 1, 0}});
    std::string bytes = Segment(uint32_t(record.size() + 4), record.bytes());
    QSharedMemory segment(QString::fromStdString(key));
    ASSERT_TRUE(segment.create(qsizetype(bytes.size()))) << segment.errorString().toStdString();
    std::memcpy(segment.data(), bytes.data(), bytes.size());
    EXPECT_TRUE(job.LoadFromMapping(key));
    EXPECT_EQ(job.m_bLoaded, 1);
    EXPECT_EQ(job.m_leftPath.GetCount(), 2);

    // A count beyond the segment holds no job: the loaded one stays.
    std::memcpy(segment.data(), Segment(uint32_t(bytes.size() + 100), "").data(), 4);
    EXPECT_FALSE(job.LoadFromMapping(key));
    EXPECT_EQ(job.m_leftPath.GetCount(), 2);
}

} // namespace
