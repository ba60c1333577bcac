/*
 * Checks how failures and string-table entries turn into the text a user reads. The tests of
 * reports and message boxes keep a MessageRecorder in scope, raise a message and then look at the
 * recorded text, type and help id, or at the scripted answer. The string-table tests load a
 * tab-separated language file from a temporary folder. Its entries stay in force across calls
 * until ResetLanguageStrings, so each of these tests resets them for the tests that run later.
 */
#include "core/MessageService.h"
#include "core/FileException.h"
#include "core/StringTable.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// A cause with no text of its own, such as none or the unknown 99, still yields the first line and
// its line break, with nothing after it.
TEST(MessageService, FileErrorReportNamesFileAndCause)
{
    struct Case {
        int cause;
        const char* tail;
    } cases[] = {{CFileException::fileNotFound, "File not found"},
                 {CFileException::genericException, "Unhandled error"},
                 {CFileException::tooManyOpenFiles, "Unhandled error"},
                 {CFileException::diskFull, "Disk full"},
                 {CFileException::endOfFile, "End of file reached"},
                 {CFileException::fileTooLarge, "File too large"},
                 {CFileException::notRegularFile, "Not a regular file"},
                 {CFileException::none, ""},
                 {99, ""}};
    MessageRecorder recorder;
    for (const auto& c : cases)
        ReportFileException("/x/a.mk1", CFileException(c.cause));
    // The loop below indexes the messages by case, so a missing one must stop the test here.
    ASSERT_EQ(recorder.messages.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(recorder.messages[i].text, std::string("Failure on /x/a.mk1\n") + cases[i].tail);
        EXPECT_EQ(recorder.messages[i].type, unsigned(MB_ICONWARNING));
    }
}

// A failed system call's cause as the user reads it: a write past the
// file-size limit leaves room on the disk, and a folder, device or pipe in
// a file's place is no question of permissions.
TEST(MessageService, SystemErrorsGiveTheirCauses)
{
    const std::pair<int, const char*> cases[] = {
        {EFBIG, "File too large"},      {ENOSPC, "Disk full"},         {EDQUOT, "Disk full"},
        {EISDIR, "Not a regular file"}, {ENXIO, "Not a regular file"}, {ENODEV, "Not a regular file"},
        {EACCES, "Access denied"},      {EROFS, "Access denied"},      {ENOENT, "File not found"},
    };
    for (const auto& [err, text] : cases)
        EXPECT_EQ(FileExceptionCause(CFileException(CFileException::CauseFromErrno(err))), text)
            << std::strerror(err);
}

TEST(MessageService, DefaultAnswersAndScriptedAnswers)
{
    EXPECT_EQ(DefaultMessageAnswer(MB_YESNO), IDYES);
    EXPECT_EQ(DefaultMessageAnswer(MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(DefaultMessageAnswer(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(DefaultMessageAnswer(MB_OK | MB_ICONWARNING), IDOK);
    MessageRecorder recorder;
    recorder.answers = {IDNO};
    // The recorder hands back the scripted IDNO, where the default answer to MB_YESNO would be
    // IDYES.
    EXPECT_EQ(AfxMessageBox(61458, MB_YESNO), IDNO);
    EXPECT_EQ(recorder.messages.at(0).text, "File not found");
    EXPECT_EQ(recorder.messages.at(0).helpId, 61458);
}

TEST(StringTable, LanguageFileReplacesEntries)
{
    TempDir dir;
    // The middle line has no tab and is skipped without failing the load. Both line endings are
    // accepted, and the two characters backslash and n become a real line break.
    WriteAll(dir.file("lang.txt"), "61458\tFile non trovato\r\nbad line\n61469\tDisco\\npieno\n");
    ASSERT_TRUE(LoadLanguageStrings(dir.file("lang.txt")));
    EXPECT_EQ(LoadString(61458), "File non trovato");
    EXPECT_EQ(LoadString(61469), "Disco\npieno");
    EXPECT_EQ(LoadString(61459), "Invalid path");
    ResetLanguageStrings();
    EXPECT_EQ(LoadString(61458), "File not found");
    EXPECT_FALSE(LoadLanguageStrings(dir.file("missing.txt")));
    EXPECT_EQ(LoadString(1), "");
}

TEST(StringTable, LanguageIdsOutsideIntRangeAreSkipped)
{
    TempDir dir;
    // 2^32 + 61458 and 2^64 + 61458 would wrap onto 61458.
    WriteAll(dir.file("lang.txt"), "4295028754\tWrapped\n18446744073709613074\tHuge\n-61458\tNegative\n");
    ASSERT_TRUE(LoadLanguageStrings(dir.file("lang.txt")));
    EXPECT_EQ(LoadString(61458), "File not found");
    // A negative id within int range is a valid key, so only the two oversized lines are dropped.
    EXPECT_EQ(LoadString(-61458), "Negative");
    ResetLanguageStrings();
}
