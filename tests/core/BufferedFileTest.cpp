/*
 * Compares buffered file access with a plain reference: a memory file for reads and seeks, the
 * bytes read back from disk for writes. The same steps run over buffer sizes from one byte to more
 * than the whole data, so that refills and flushes fall at many different places. Writes may sit
 * in the buffer, so a disk error may show only at the flush, which has to come before the file is
 * closed.
 */
#include "core/BufferedFile.h"
#include "common/FileSizeLimit.h"
#include "common/TempDir.h"
#include "core/MemFile.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The i / 7 term keeps the bytes from repeating every 256, so data read from a wrong offset of
// that size would not compare equal by chance.
std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 131 + i / 7) & 0xFF);
    return s;
}

} // namespace

// Random reads and seeks (from every origin, within and beyond the buffer,
// past the end) give what a memory file of the same bytes gives, whatever
// the buffer's size.
TEST(BufferedFile, ReadsAndSeeksLikeAMemoryFile)
{
    TempDir dir;
    const std::string bytes = Pattern(5000);
    WriteAll(dir.file("data.bin"), bytes);
    for (uint32_t capacity : {1u, 7u, 64u, 4096u, 1u << 20}) {
        SCOPED_TRACE(capacity);
        CFile file;
        ASSERT_TRUE(file.Open(dir.file("data.bin"), CFile::modeRead));
        CBufferedFile buffered(file, CBufferedFile::forReading, capacity);
        CMemFile memory(bytes);
        EXPECT_EQ(buffered.GetLength(), 5000u);
        EXPECT_EQ(buffered.GetFilePath(), dir.file("data.bin"));
        // Seeded with the capacity, so a failing step can be reproduced.
        std::mt19937 rng(capacity);
        std::uniform_int_distribution<int> op(0, 3), size(0, 300), far(-6000, 6000);
        for (int step = 0; step < 2000; ++step) {
            switch (op(rng)) {
            case 0:
            case 1: {
                // Every fiftieth step can ask for up to 6000 bytes, more than the 5000 in the
                // file, to cover short reads.
                const uint32_t n = uint32_t(size(rng) * (step % 50 == 0 ? 20 : 1));
                // Both strings start out filled with x, so the comparison also shows any byte
                // written beyond the count that was read.
                std::string a(n, 'x'), b(n, 'x');
                ASSERT_EQ(buffered.Read(a.data(), n), memory.Read(b.data(), n)) << step;
                ASSERT_EQ(a, b) << step;
                break;
            }
            default: {
                const auto from = CFile::SeekPosition(step % 3);
                // Offsets from the beginning run to 6000, past the end; from the other origins
                // they stay within 750 either way.
                const int64_t offset = from == CFile::begin ? std::abs(far(rng)) : far(rng) / 8;
                const int64_t base = from == CFile::begin     ? 0
                                     : from == CFile::current ? int64_t(memory.GetPosition())
                                                              : int64_t(memory.GetLength());
                // A target before the start must throw. The memory file is not moved, so the
                // position check below also proves that the refused seek left the buffered
                // position alone.
                if (base + offset < 0) {
                    EXPECT_THROW(buffered.Seek(offset, from), CFileException);
                    break;
                }
                ASSERT_EQ(buffered.Seek(offset, from), memory.Seek(offset, from)) << step;
                break;
            }
            }
            ASSERT_EQ(buffered.GetPosition(), memory.GetPosition()) << step;
            ASSERT_EQ(buffered.GetRemaining(), memory.GetRemaining()) << step;
        }
        char c;
        EXPECT_THROW(buffered.Write(&c, 1), CFileException);
    }
}

// The largest capacity is reached by growing the buffer as writes come.
TEST(BufferedFile, WritesReachTheFileInOrderOnceFlushed)
{
    TempDir dir;
    const std::string bytes = Pattern(300000);
    for (uint32_t capacity : {1u, 100u, 65536u, 200000u, 1u << 20}) {
        SCOPED_TRACE(capacity);
        CFile file;
        ASSERT_TRUE(file.Open(dir.file("out.bin"), CFile::modeWrite | CFile::modeCreate));
        {
            CBufferedFile buffered(file, CBufferedFile::forWriting, capacity);
            size_t done = 0;
            // Piece sizes run 1, 3, 9 up to 59049, then wrap to 37145, so they fall on both sides
            // of most capacities. They never become zero, since 3 and 70001 share no factor.
            for (size_t n = 1; done < bytes.size(); n = n * 3 % 70001) {
                const size_t piece = std::min(n, bytes.size() - done);
                buffered.Write(bytes.data() + done, uint32_t(piece));
                done += piece;
                // Position and length count the bytes still waiting in the buffer.
                ASSERT_EQ(buffered.GetPosition(), done);
                ASSERT_EQ(buffered.GetLength(), done);
            }
            char c;
            EXPECT_THROW(buffered.Read(&c, 1), CFileException);
            buffered.FlushBuffer();
        }
        file.Close();
        EXPECT_EQ(ReadAll(dir.file("out.bin")), bytes);
    }
}

// A write the disk refuses surfaces as the file's own error, at the latest
// when the buffer is flushed.
TEST(BufferedFile, AFailedWriteThrowsAtTheLatestOnFlush)
{
    TempDir dir;
    const std::string bytes = Pattern(10000);
    CFile file;
    ASSERT_TRUE(file.Open(dir.file("full.bin"), CFile::modeWrite | CFile::modeCreate));
    FileSizeLimit limit(4096);
    CBufferedFile buffered(file, CBufferedFile::forWriting, 1u << 16);
    // Both halves, 10000 bytes in all, fit the 65536-byte buffer and must be accepted; the
    // 4096-byte limit is met at the flush.
    buffered.Write(bytes.data(), uint32_t(bytes.size()) / 2);
    buffered.Write(bytes.data(), uint32_t(bytes.size()) / 2);
    EXPECT_THROW(buffered.FlushBuffer(), CFileException);
}
