/*
 * Tests text decoding, reading and writing of text files, opening by path, atomic saving and
 * seeking in a memory file. Most cases are failures, and they check the reported cause as well as
 * what is left on disk. Pipes, devices and folders must be refused, and a save that fails must
 * leave both the old file and the folder's contents as they were.
 */
#include "core/TextFile.h"
#include "core/AtomicFile.h"
#include "core/File.h"
#include "core/MemFile.h"
#include "core/MessageService.h"
#include "core/TextEncoding.h"

#include "common/FileSizeLimit.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(TextEncoding, KeepsUtf8AndDecodesWindows1252)
{
    EXPECT_EQ(DecodeLegacyText("caf\xC3\xA9"), "caf\xC3\xA9");
    // A lone 0xE9 is not valid UTF-8, so it is taken as Windows-1252 and becomes the two bytes C3
    // A9.
    EXPECT_EQ(DecodeLegacyText("caf\xE9"), "caf\xC3\xA9");
    EXPECT_EQ(DecodeLegacyText("\x80 5"), "\xE2\x82\xAC 5");
    // A lead byte cut short and an overlong form are not UTF-8.
    EXPECT_EQ(DecodeLegacyText("a\xC3"), "a\xC3\x83");
    // C0 AF is an overlong form of '/', which UTF-8 forbids.
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    EXPECT_TRUE(IsValidUtf8("\xE2\x82\xAC"));
    // The euro sign and the accented e have Windows-1252 bytes, 0x80 and 0xE9; the snowman has
    // none and becomes '?'.
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC\xC3\xA9\xE2\x98\x83"), "\x80\xE9?");
}

TEST(TextFile, AcceptsBothLineEndsAndWritesCrLf)
{
    TempDir dir;
    // Holds a byte order mark, which must not end up in the first line, both kinds of line end,
    // and a last line without one.
    WriteAll(dir.file("in.txt"), "\xEF\xBB\xBFone\r\ntwo\nthree");
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadTextFileLines(dir.file("in.txt"), lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

    ASSERT_TRUE(WriteTextFileLines(dir.file("out.txt"), {"a", "", "b"}));
    // Every line gets its CR LF, the empty one and the last one included.
    EXPECT_EQ(ReadAll(dir.file("out.txt")), "a\r\n\r\nb\r\n");
}

TEST(TextFile, MissingFileReportsNotFound)
{
    TempDir dir;
    std::vector<std::string> lines;
    CFileException error;
    EXPECT_FALSE(ReadTextFileLines(dir.file("none.txt"), lines, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST(TextFile, DevicesPipesAndFoldersAreRefusedWithoutReadingOrBlocking)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // /dev/zero never reaches an end, and opening a pipe for reading normally waits for a writer,
    // so a missing check would show as a hang rather than a failed expectation.
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir.folder()}) {
        SCOPED_TRACE(path);
        std::vector<std::string> lines;
        CFileException error;
        EXPECT_FALSE(ReadTextFileLines(path, lines, &error));
        EXPECT_EQ(FileExceptionMessage(path, error), "Failure on " + path + "\nNot a regular file");
    }
}

TEST(File, OnlyRegularFilesOpen)
{
    // Every reader that opens by path goes through here: a FIFO named like a
    // drawing blocked the open until the program was killed.
    TempDir dir;
    const std::string fifo = dir.file("x.mk1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), fifo, dir.folder()}) {
        SCOPED_TRACE(path);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(path, CFile::modeRead, &error));
        EXPECT_EQ(FileExceptionCause(error), "Not a regular file");
        EXPECT_FALSE(file.IsOpen());
    }
    WriteAll(dir.file("plain.txt"), "text");
    CFile file;
    ASSERT_TRUE(file.Open(dir.file("plain.txt"), CFile::modeRead));
    char bytes[4] = {};
    EXPECT_EQ(file.Read(bytes, 4), 4u);
}

TEST(AtomicFile, FailedSaveKeepsTheOldFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    std::string path = dir.file("keep.txt");
    WriteAll(path, "old contents");
    ::chmod(dir.path().c_str(), 0555);
    // The folder is read-only just for the save. The old file's own mode is not changed, so the
    // refusal comes from the folder, where a replacement has to be created.
    CFileException error;
    EXPECT_FALSE(SaveFileAtomic(path, "new", &error));
    EXPECT_EQ(error.m_cause, CFileException::accessDenied);
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(ReadAll(path), "old contents");
}

// The file-size limit (ulimit -f) refuses the write: the file is too large,
// the disk is not full.
TEST(AtomicFile, AFileSizeLimitKeepsTheOldFileAndLeavesNoTemporary)
{
    TempDir dir;
    std::string path = dir.file("full.txt");
    WriteAll(path, "old");
    CFileException error;
    {
        // The limit covers only the save; the block ends it before the results are checked.
        FileSizeLimit limit(4);
        EXPECT_FALSE(SaveFileAtomic(path, "new and longer contents", &error));
    }
    EXPECT_EQ(FileExceptionCause(error), "File too large");
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A save in the place of a pipe or a folder would put a plain file there
// (or fail only at the end): it is refused first and the pipe stays.
TEST(AtomicFile, APipeOrAFolderInTheFilesPlaceStays)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe.mk1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, dir.folder()}) {
        SCOPED_TRACE(path);
        CFileException error;
        EXPECT_FALSE(SaveFileAtomic(path, "bytes", &error));
        EXPECT_EQ(FileExceptionCause(error), "Not a regular file");
    }
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    // Still a pipe, so the refused save did not swap a plain file into its place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(AtomicFile, ReplacesAndKeepsPermissions)
{
    TempDir dir;
    std::string path = dir.file("p.txt");
    WriteAll(path, "one");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(SaveFileAtomic(path, "two"));
    EXPECT_EQ(ReadAll(path), "two");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replacement takes over the old file's mode 0640 instead of the default for new files.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(MemFile, SeeksOutsideTheRangeFail)
{
    CMemFile file(std::string_view("abc"));
    // The size is 3, so one back from the end is position 2, where the failing seeks below start.
    EXPECT_EQ(file.Seek(-1, CFile::end), 2u);
    // INT64_MAX from position 2 would overflow, -4 from the end gives -1, and -1 from the
    // beginning is negative at once.
    for (auto [offset, from] : {std::pair{INT64_MAX, CFile::current}, std::pair{int64_t(-4), CFile::end},
                                std::pair{int64_t(-1), CFile::begin}}) {
        EXPECT_THROW(file.Seek(offset, from), CFileException) << offset;
    }
    // A refused seek leaves the position where it was.
    EXPECT_EQ(file.GetPosition(), 2u);
}
