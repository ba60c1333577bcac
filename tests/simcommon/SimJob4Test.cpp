/*
 * Checks how a four-axis job is read, completed with derived values, subdivided and written back.
 * FourAxisJob turns a header and two point lists, left and right, into bytes; ReadJob feeds them
 * to the job through a memory file, and Written returns what the job would save. Comparing those
 * bytes shows both that a good record survives a round trip and that a failed read changed
 * nothing. The fixture installs the simulator's string table, on which the message and report
 * texts depend.
 */
#include "common/SimJob4.h"
#include "JobBytes.h"
#include "SimStringsFixture.h"
#include "common/BlockReport.h"
#include "common/MessageRecorder.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace {

// Passes on the result of Read, so good and damaged records take the same path.
bool ReadJob(CSimJob4& job, const JobBytes& b)
{
    CMemFile in(b.bytes());
    return job.Read(&in);
}

std::string Written(const CSimJob4& job)
{
    CMemFile out;
    job.Write(&out);
    return std::string(out.View());
}

using SimJob4Test = TavroSim4Strings;

TEST_F(SimJob4Test, RecordRoundTripsByteForByte)
{
    // Saved in the state reached after reading: slot 9 derived, no long segments.
    Header4 h;
    // Reading replaces slot 9 by a derived value, so the bytes match after saving just when the
    // input already holds that value, -170 for the default header.
    h.slot9 = std::bit_cast<uint32_t>(-170.0f);
    JobBytes b = FourAxisJob(h, {{0, 0, 1}, {3, 1, 0}, {6, 2, 0}}, {{0, 0, 1}, {2, 1, 0}, {4, 2, 0}});
    // Three points on each of two paths make six of 17 bytes; 89 bytes remain when both paths are
    // empty.
    ASSERT_EQ(b.size(), 89u + 17 * 6);
    CSimJob4 job;
    ASSERT_TRUE(ReadJob(job, b));
    EXPECT_EQ(job.m_bLoaded, 1);
    EXPECT_EQ(Written(job), b.bytes());

    JobBytes empty = FourAxisJob(h, {}, {});
    EXPECT_EQ(empty.size(), 89u);
    CSimJob4 none;
    ASSERT_TRUE(ReadJob(none, empty));
    EXPECT_EQ(Written(none), empty.bytes());
}

TEST_F(SimJob4Test, BlockPlacementDerivesTheSceneValues)
{
    CSimJob4 job;
    ASSERT_TRUE(ReadJob(job, FourAxisJob(Header4{}, {{0, 0, 1}}, {{0, 0, 1}})));
    // The block is 100 wide and 300 high. With 50 to its left and 30 to its right the span is 180,
    // so the faces lie at -90 + 50 = -40 and 90 - 30 = 60. Scene y is minus the middle height,
    // -(320 + 20) / 2 = -170, and the scale fits the height 300 into 4 units.
    EXPECT_DOUBLE_EQ(job.m_blockRect.left, -50);
    EXPECT_DOUBLE_EQ(job.m_blockRect.top, 320);
    EXPECT_DOUBLE_EQ(job.m_blockRect.right, 50);
    EXPECT_DOUBLE_EQ(job.m_blockRect.bottom, 20);
    EXPECT_DOUBLE_EQ(job.m_dSpan, 180);
    EXPECT_DOUBLE_EQ(job.m_dHalfSpan, 90);
    EXPECT_DOUBLE_EQ(job.m_dLeftFace, -40);
    EXPECT_DOUBLE_EQ(job.m_dRightFace, 60);
    EXPECT_FLOAT_EQ(job.HeaderFloat(CSimJob4::slotSceneY), -170);
    EXPECT_DOUBLE_EQ(job.GetSceneScale(), 4.0 / 300);
}

TEST_F(SimJob4Test, SubdivisionCutsLongSegmentsIntoEqualPieces)
{
    // leftX and rightX must have the same length, because one index runs over both.
    struct Case {
        const char* name;
        Point2 l0, l1, r0, r1;
        float step;
        std::vector<double> leftX; // x of the left path after subdivision
        std::vector<double> rightX;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The longer of the two paired segments sets the number of pieces for both: with step 5, a
    // length of 12 gives 4 pieces and 20 gives 6, the whole quotient plus two. A path that stands
    // still gets repeated points, so the paths keep equal counts. Segments with flag 1 are left
    // whole, as are those with a step that is not above zero; comparisons with NaN are false, so
    // that step needs its own case.
    std::vector<Case> cases = {
        {"cut 12 and 3",
         {0, 0, 0},
         {12, 0, 0},
         {0, 0, 0},
         {3, 0, 0},
         5,
         {0, 3, 6, 9, 12},
         {0, 0.75, 1.5, 2.25, 3}},
        {"positioning move", {0, 0, 0}, {12, 0, 1}, {0, 0, 0}, {3, 0, 1}, 5, {0, 12}, {0, 3}},
        {"still left",
         {0, 0, 0},
         {0, 0, 0},
         {0, 0, 0},
         {20, 0, 0},
         5,
         {0, 0, 0, 0, 0, 0, 0},
         {0, 20.0 / 6, 40.0 / 6, 10, 80.0 / 6, 100.0 / 6, 20}},
        {"zero step", {0, 0, 0}, {12, 0, 0}, {0, 0, 0}, {3, 0, 0}, 0, {0, 12}, {0, 3}},
        {"negative step", {0, 0, 0}, {12, 0, 0}, {0, 0, 0}, {3, 0, 0}, -5, {0, 12}, {0, 3}},
        {"NaN step", {0, 0, 0}, {12, 0, 0}, {0, 0, 0}, {3, 0, 0}, float(nan), {0, 12}, {0, 3}},
    };
    for (const Case& c : cases) {
        Header4 h;
        h.step = c.step;
        CSimJob4 job;
        ASSERT_TRUE(ReadJob(job, FourAxisJob(h, {c.l0, c.l1}, {c.r0, c.r1}))) << c.name;
        // The counts are asserted, not just expected, so that GetAt below stays within the paths.
        ASSERT_EQ(job.m_leftPath.GetCount(), int(c.leftX.size())) << c.name;
        ASSERT_EQ(job.m_rightPath.GetCount(), int(c.rightX.size())) << c.name;
        for (size_t i = 0; i < c.leftX.size(); ++i) {
            EXPECT_NEAR(job.m_leftPath.GetAt(int(i))->x, c.leftX[i], 1e-12) << c.name << " " << i;
            EXPECT_NEAR(job.m_rightPath.GetAt(int(i))->x, c.rightX[i], 1e-12) << c.name << " " << i;
            // Inserted points take the flag of their segment's end point.
            if (i > 0) {
                EXPECT_EQ(job.m_leftPath.GetAt(int(i))->flag, c.l1.flag) << c.name;
            }
        }
        // Saved and read again, nothing is long enough to be cut a second time.
        CSimJob4 again;
        // The saved header keeps the step, and pieces of 12 / 4 = 3 are below 5.
        JobBytes saved;
        saved.raw(Written(job));
        ASSERT_TRUE(ReadJob(again, saved));
        EXPECT_EQ(Written(again), saved.bytes()) << c.name;
    }
}

TEST_F(SimJob4Test, SubdivisionIsBoundedAndSkipsUnequalPaths)
{
    Header4 h;
    // 1e6 / 1e-30 is 1e36 pieces, far outside an int, so the count has to be limited before it is
    // converted or used for memory.
    h.step = 1e-30f;
    CSimJob4 job;
    ASSERT_TRUE(ReadJob(
        job, FourAxisJob(h, {{0, 0, 0}, {1e6, 0, 0}, {2e6, 0, 0}}, {{0, 0, 0}, {1e6, 0, 0}, {2e6, 0, 0}})));
    EXPECT_LE(job.m_leftPath.GetCount(), int(CSimJob4::kMaxSubdividedPoints));
    EXPECT_EQ(job.m_leftPath.GetCount(), job.m_rightPath.GetCount());

    // Segments are cut in pairs, so paths of two and one points stay as read.
    CSimJob4 unequal;
    ASSERT_TRUE(ReadJob(unequal, FourAxisJob(Header4{}, {{0, 0, 0}, {100, 0, 0}}, {{0, 0, 0}})));
    EXPECT_EQ(unequal.m_leftPath.GetCount(), 2);
}

TEST_F(SimJob4Test, DamagedRecordsFailAndKeepTheJob)
{
    JobBytes good = FourAxisJob(Header4{}, {{0, 0, 1}, {3, 1, 0}}, {{0, 0, 1}, {2, 1, 0}});
    CSimJob4 job;
    ASSERT_TRUE(ReadJob(job, good));
    std::string before = Written(job);
    // Each shorter prefix is tried on the same loaded job; a field stored before the read has
    // succeeded would show in the final comparison.
    for (size_t n = 0; n < good.size(); ++n) {
        JobBytes cut;
        cut.raw(good.bytes().substr(0, n));
        EXPECT_FALSE(ReadJob(job, cut)) << n;
    }
    JobBytes huge;
    // A lone huge value follows the first 81 bytes, with no data behind it.
    huge.raw(good.bytes().substr(0, 81)).u32(0xFFFFFFF0);
    EXPECT_FALSE(ReadJob(job, huge));
    JobBytes nanPoint = FourAxisJob(Header4{}, {{std::nan(""), 0, 0}}, {{0, 0, 0}});
    EXPECT_FALSE(ReadJob(job, nanPoint));
    EXPECT_EQ(Written(job), before);

    // Created after the failures above, so the single message counted below belongs to the version
    // check.
    MessageRecorder messages;
    JobBytes newer;
    // The first 9 bytes are the version, a 4-byte length and five characters; they are replaced
    // and the rest is kept.
    newer.str("v1.10").raw(good.bytes().substr(9));
    EXPECT_FALSE(ReadJob(job, newer));
    ASSERT_EQ(messages.messages.size(), 1u);
    // From memory (the hand-over) the file name is empty.
    EXPECT_EQ(messages.messages[0].text.rfind("The file '' has an invalid format version", 0), 0u);
}

TEST_F(SimJob4Test, NewJobHasZeroedHeaderAndNoScene)
{
    CSimJob4 job;
    EXPECT_EQ(job.m_bLoaded, 0);
    EXPECT_EQ(job.HeaderInt(CSimJob4::slotBlock), 1);
    // Slots count from 1, so slotCount itself is included.
    for (int slot = 2; slot <= CSimJob4::slotCount; ++slot)
        EXPECT_EQ(job.HeaderInt(slot), 0) << slot;
    // There is no block height to divide by, and the scale is 0 instead of infinite.
    EXPECT_EQ(job.GetSceneScale(), 0.0);
}

TEST_F(SimJob4Test, BlockReportShowsSizesInTheJobUnit)
{
    Header4 h;
    h.inches = 1;
    h.le = 12;
    CSimJob4 job;
    ASSERT_TRUE(ReadJob(job, FourAxisJob(h, {}, {})));
    auto lines = BlockReportLines(job);
    // Numbers are not converted between units: the flag just picks the word, so a width of 100
    // prints as 100.0000 inches.
    EXPECT_EQ(lines[0], "Length (Le) = 12.0000 inches");
    EXPECT_EQ(lines[1], "Width (W) = 100.0000 inches");
    EXPECT_EQ(lines[4], "Y offset (dy) = 10.0000 inches");
    EXPECT_EQ(lines[6], "Right distance (R) = 30.0000 inches");
    h.inches = 0;
    ASSERT_TRUE(ReadJob(job, FourAxisJob(h, {}, {})));
    EXPECT_EQ(BlockReportLines(job)[5], "Left distance (L) = 50.0000 mm");
}

} // namespace
