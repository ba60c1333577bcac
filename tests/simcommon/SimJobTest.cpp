/*
 * Checks reading, writing and refusal of three-axis jobs, in memory and in files. A job stream
 * holds a header, positions, step marks that index those positions, and a height grid; the helpers
 * build such streams so that single parts can be damaged. Read must take the whole stream or leave
 * the job as it was, which the tests prove by writing the job out again and comparing bytes.
 * Messages raised on the way are caught by a recorder and checked for their text.
 */
#include "common/SimJob.h"
#include "JobBytes.h"
#include "SimStringsFixture.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

namespace {

// 3 positions, marks 0, 2, 2 and a 4 x 3 grid over (0, 0) - (40, 30).
JobBytes FixtureJobBytes()
{
    JobBytes b =
        ThreeAxisJob({40, 30, 10, -20, -15, 0}, {{0, 0, 12, 1}, {10, 5, 8, 0}, {20, 5, 8, 0}}, {0, 2, 2});
    std::vector<float> cells(12, 10.0f);
    // Cells are stored row by row, so index 5 is column 1 of row 1: 1 + 1 * 4.
    // GridMapsCellsToTheirLowerLeftCorners reads it back.
    cells[5] = 8.0f;
    return GridStream(b, 4, 3, 10.0, 0, 40, 0, 30, cells);
}

std::string Written(const CSimJob& job)
{
    CMemFile out;
    job.Write(&out);
    return std::string(out.View());
}

using SimJobTest = PevraStrings;

TEST_F(SimJobTest, JobRoundTripsByteForByte)
{
    // The 24 header bytes are six floats, and each of the three points takes 25 of the 75 bytes.
    // The last 48 bytes are the 12 grid cells as floats.
    JobBytes fixture = FixtureJobBytes();
    // Header, then 4 + 5 + 4 + 75 bytes of points and 4 + 12 of marks before the grid.
    ASSERT_EQ(fixture.size(), 9u + 24 + 88 + 16 + (9 + 8 + 8 + 32 + 48));
    CSimJob job;
    CMemFile in(fixture.bytes());
    ASSERT_TRUE(job.Read(&in));
    EXPECT_EQ(job.m_bLoaded, 1);
    EXPECT_EQ(job.m_positions.size(), 3u);
    EXPECT_EQ(job.m_positions[0]->flag, 1);
    EXPECT_EQ(job.m_stepMarks, (std::vector<uint32_t>{0, 2, 2}));
    EXPECT_FLOAT_EQ(job.m_fOffsetY, -15.0f);
    EXPECT_EQ(Written(job), fixture.bytes());
}

TEST_F(SimJobTest, GridMapsCellsToTheirLowerLeftCorners)
{
    CSimJob job;
    CMemFile in(FixtureJobBytes().bytes());
    ASSERT_TRUE(job.Read(&in));
    const CHeightGrid& g = job.m_grid;
    // A cell is 40 / 4 = 10 wide and 30 / 3 = 10 high. Row 3 is one past the last, so its lower
    // edge is the grid's upper edge, 30.
    EXPECT_DOUBLE_EQ(g.ToWorldX(2), 20.0);
    EXPECT_DOUBLE_EQ(g.ToWorldY(3), 30.0);
    float h = -1;
    EXPECT_TRUE(g.GetCell(1, 1, &h));
    EXPECT_FLOAT_EQ(h, 8.0f);
    for (auto [c, r] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
        // Reset before each call, since a failed GetCell must leave the caller's value alone.
        h = -1;
        EXPECT_FALSE(g.GetCell(c, r, &h)) << c << "," << r;
        EXPECT_EQ(h, -1);
    }
}

TEST_F(SimJobTest, GridWithoutColumnsReadsNoCells)
{
    JobBytes b = ThreeAxisJob({40, 30, 10, 0, 0, 0}, {}, {});
    // Five rows with no columns is an accepted grid; the row count must still be written back.
    GridStream(b, 0, 5, 10.0, 0, 40, 0, 30, {});
    CSimJob job;
    CMemFile in(b.bytes());
    ASSERT_TRUE(job.Read(&in));
    EXPECT_FALSE(job.m_grid.HasCells());
    EXPECT_EQ(Written(job), b.bytes());
}

// Every cut of the stream fails the read and leaves the loaded job as it was.
TEST_F(SimJobTest, ShortStreamFailsAndKeepsTheJob)
{
    std::string full = FixtureJobBytes().bytes();
    CSimJob job;
    CMemFile first(full);
    ASSERT_TRUE(job.Read(&first));
    job.m_fStockWidth = 77.0f; // marks the job the failed reads must not touch
    // Taken after the stock width is changed, so a read that restored the stream's width would be
    // noticed.
    std::string before = Written(job);
    for (size_t n = 0; n < full.size(); ++n) {
        CMemFile in(full.substr(0, n));
        EXPECT_FALSE(job.Read(&in)) << n;
    }
    EXPECT_EQ(Written(job), before);

    CSimJob fresh;
    CMemFile in(full.substr(0, full.size() - 1));
    EXPECT_FALSE(fresh.Read(&in));
    EXPECT_EQ(fresh.m_bLoaded, 0);
}

TEST_F(SimJobTest, DamagedCountsAreRefused)
{
    struct Case {
        const char* name;
        JobBytes bytes;
    };
    std::vector<Case> cases;
    {
        JobBytes b;
        // The second version text belongs to the point list; its count follows with no points
        // behind it.
        b.str("v1.00").f32(1).f32(1).f32(1).f32(0).f32(0).f32(0).str("v1.00").u32(0xFFFFFFFF);
        cases.push_back({"huge point count", b});
    }
    {
        JobBytes b = ThreeAxisJob({1, 1, 1, 0, 0, 0}, {}, {});
        std::string s = b.bytes();
        // With both lists empty the last 4 bytes are the mark count. The new count, 0x40000000
        // marks of 4 bytes, is 2^32 bytes, which wraps to 0 in 32 bits.
        s.resize(s.size() - 4);
        JobBytes c;
        c.raw(s).u32(0x40000000);
        cases.push_back({"huge mark count", c});
    }
    {
        JobBytes b = ThreeAxisJob({1, 1, 1, 0, 0, 0}, {}, {});
        // -4 * 3 = -12 cells; as an unsigned number that would be an enormous size.
        GridStream(b, -4, 3, 1, 0, 1, 0, 1, {});
        cases.push_back({"negative columns", b});
    }
    {
        JobBytes b = ThreeAxisJob({1, 1, 1, 0, 0, 0}, {}, {});
        // In 32 bits this product wraps to 1, which the three supplied cells would cover, so the
        // check needs a wider or divided form.
        GridStream(b, 0x7FFFFFFF, 0x7FFFFFFF, 1, 0, 1, 0, 1, {1, 2, 3});
        cases.push_back({"cell count past the stream", b});
    }
    {
        JobBytes b = ThreeAxisJob({1, 1, 1, 0, 0, 0}, {}, {});
        // The count is right here; it is the value that must be refused.
        GridStream(b, 1, 1, 1, 0, 1, 0, 1, {std::numeric_limits<float>::quiet_NaN()});
        cases.push_back({"NaN cell", b});
    }
    for (const Case& c : cases) {
        CSimJob job;
        CMemFile in(c.bytes.bytes());
        EXPECT_FALSE(job.Read(&in)) << c.name;
        EXPECT_EQ(job.m_bLoaded, 0) << c.name;
    }
}

TEST_F(SimJobTest, NewerVersionIsRefusedWithTheFileName)
{
    MessageRecorder messages;
    TempDir dir;
    // Versions compare as text, so "w" counts as newer than "v1.00" although it is no number.
    for (const char* version : {"v1.01", "v2.00", "w"}) {
        JobBytes b;
        b.str(version).raw(FixtureJobBytes().bytes().substr(9));
        std::string path = dir.file("newer.pvx");
        WriteAll(path, b.bytes());
        CSimJob job;
        EXPECT_FALSE(job.LoadFromFile(path)) << version;
        // Asserted first, because back() on an empty vector is undefined.
        ASSERT_FALSE(messages.messages.empty());
        EXPECT_NE(messages.messages.back().text.find("'" + path + "'"), std::string::npos);
        EXPECT_NE(messages.messages.back().text.find("newer version of Pevra"), std::string::npos);
    }
    // Older or capitalised versions sort before ours and are read.
    for (const char* version : {"v0.99", "V1.00", ""}) {
        // 'V' sorts before 'v', and the empty text before anything else.
        JobBytes b;
        b.str(version).raw(FixtureJobBytes().bytes().substr(9));
        CSimJob job;
        CMemFile in(b.bytes());
        EXPECT_TRUE(job.Read(&in)) << version;
    }
}

TEST_F(SimJobTest, FilesSaveAndReopen)
{
    MessageRecorder messages;
    TempDir dir;
    CSimJob job;
    CMemFile in(FixtureJobBytes().bytes());
    ASSERT_TRUE(job.Read(&in));
    std::string path = dir.file("job.pvx");
    ASSERT_TRUE(job.SaveToFile(path));
    EXPECT_EQ(ReadAll(path), FixtureJobBytes().bytes());
    CSimJob again;
    EXPECT_TRUE(again.LoadFromFile(path));
    // Success is silent, so the counts of 1 and 2 below come from the two failures.
    EXPECT_TRUE(messages.messages.empty());

    EXPECT_FALSE(again.LoadFromFile(dir.file("missing.pvx")));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, dir.file("missing.pvx") + " was not found.");
    // A save into a folder that does not exist fails and says so.
    EXPECT_FALSE(job.SaveToFile(dir.file("no/such/folder/job.pvx")));
    EXPECT_EQ(messages.messages.size(), 2u);
}

TEST_F(SimJobTest, StepEndsBeyondThePositionsAreClamped)
{
    JobBytes b = ThreeAxisJob({40, 30, 10, 0, 0, 0}, {{0, 0, 1, 1}, {1, 0, 1, 0}}, {0, 1, 900});
    GridStream(b, 0, 0, 10, 0, 40, 0, 30, {});
    CSimJob job;
    CMemFile in(b.bytes());
    ASSERT_TRUE(job.Read(&in));
    // Mark 900 is cut to the last of the two positions, index 1; steps 3 and -1 have no mark and
    // give -1.
    EXPECT_EQ(job.GetStepEnd(2), 1);
    EXPECT_EQ(job.GetStepEnd(3), -1);
    EXPECT_EQ(job.GetStepEnd(-1), -1);
}

} // namespace
