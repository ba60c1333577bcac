/*
 * Tests a text output file that turns line feeds into CR LF and puts its contents in the target's
 * place only when Close succeeds. Open, WriteString and Close are called in that order; leaving
 * out Close, or a failure on the way, must leave the old file untouched. An in-memory mode gives
 * the same bytes without a path.
 */
#include "core/StdioFile.h"
#include "common/FileSizeLimit.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

namespace {

TEST(StdioFile, WritesLineBreaksAsCrLfAndReplacesTheFileOnClose)
{
    TempDir dir;
    const std::string path = dir.file("out.nc");
    WriteAll(path, "old");
    CStdioFile file;
    ASSERT_TRUE(file.Open(path));
    file.WriteString("G21\nG17");
    file.WriteString("\nM5\n");
    // Nothing replaced before the file is closed.
    EXPECT_EQ(ReadAll(path), "old");
    ASSERT_TRUE(file.Close());
    EXPECT_EQ(ReadAll(path), "G21\r\nG17\r\nM5\r\n");

    // Large outputs pass the buffer more than once.
    const std::string line(1000, 'x');
    ASSERT_TRUE(file.Open(path));
    for (int i = 0; i < 200; ++i)
        file.WriteString(line + "\n");
    ASSERT_TRUE(file.Close());
    // Each line is 1000 characters plus CR LF, 1002 bytes.
    EXPECT_EQ(ReadAll(path).size(), 200u * 1002u);
    // The target is the only entry left in the folder, so no temporary file stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    CStdioFile memory;
    memory.OpenInMemory();
    memory.WriteString("a\nb");
    EXPECT_TRUE(memory.Close());
    EXPECT_EQ(memory.GetBytes(), "a\r\nb");
}

TEST(StdioFile, AFailedOrAbandonedWriteKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.file("keep.nc");
    WriteAll(path, "old");
    {
        // Destroyed at the end of this block without a Close.
        CStdioFile abandoned;
        ASSERT_TRUE(abandoned.Open(path));
        abandoned.WriteString("half a program\n");
    }
    EXPECT_EQ(ReadAll(path), "old");

    CFileException error;
    {
        FileSizeLimit full(16);
        CStdioFile file;
        ASSERT_TRUE(file.Open(path));
        // The 10000 lines come to 400000 bytes. The limit may show up as an exception from a write
        // or as a failed Close, and both routes fill the same error.
        try {
            for (int i = 0; i < 10000; ++i)
                file.WriteString("G1 X10.0000 Y20.0000 A10.0000 Z20.0000\n");
            EXPECT_FALSE(file.Close(&error));
        } catch (const CFileException& e) {
            error = e;
        }
    }
    EXPECT_EQ(error.m_cause, CFileException::fileTooLarge);
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

    CStdioFile missing;
    EXPECT_FALSE(missing.Open(dir.file("no/folder.nc"), &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    // Writing after a failed Open throws instead of losing the text silently.
    EXPECT_THROW(missing.WriteString("x"), CFileException);
}

} // namespace
