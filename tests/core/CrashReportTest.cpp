/*
 * Checks the crash report inside a process that goes on running: the exception texts, the
 * breadcrumb log, the mail offer and the rescue of modified drawings. Apart from the first test,
 * each runs on the folders, clock and mail program of CrashFixtureBase. A test queues the answers
 * in a MessageRecorder, triggers the report, then compares the messages shown with g_crashLog and
 * the files on disk. Reports are limited by the clock, so a test that wants another one has to
 * move s_now first.
 */
#include "core/CrashReport.h"
#include "core/SeException.h"
#include "core/StringTable.h"
#include "core/TextFile.h"

#include "CrashTestSupport.h"
#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class CrashReport : public CrashFixtureBase, public ::testing::Test
{
protected:
    // Reports an exception thrown and caught as a handler does.
    void ThrowAndReport(const std::string& label)
    {
        try {
            throw CSeException(CSeException::accessViolation, 0x401000);
        } catch (const std::exception& e) {
            ReportCaughtException(label, e);
        }
    }

    // A copy of the log in memory; the file log.txt exists only once a mail has been accepted.
    std::vector<std::string> LogLines() const { return g_crashLog.GetLines(); }
};

} // namespace

TEST(SeException, FormatsKnownAndUnknownCodes)
{
    std::string text;
    // Starts at 99 so that the 0 expected below must have been written by the call.
    unsigned help = 99;
    EXPECT_TRUE(CSeException(CSeException::accessViolation, 0x401000).FormatText(text, &help));
    EXPECT_EQ(text, "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00401000.");
    EXPECT_EQ(help, 0u);
    // Addresses are padded to eight digits but not cut to them: 0x401000 gains two zeros, while
    // this one keeps its twelve digits.
    EXPECT_TRUE(CSeException(0xC00000FD, 0x7ffd12345678).FormatText(text));
    EXPECT_EQ(text, "Exception STACK_OVERFLOW (0xc00000fd) at address 0x7ffd12345678.");
    // An unknown code returns false yet still replaces the text, so the caller has something to
    // show either way.
    EXPECT_FALSE(CSeException(0xE06D7363).FormatText(text));
    EXPECT_EQ(text, "Unknown exception.");

    // The text must fit with its terminator.
    CSeException fault(CSeException::intDivideByZero, 0x10);
    std::string expected = fault.what();
    // One byte too small, as the terminator has no room. The call must then fail with an empty
    // string instead of a shortened text, and the 'x' filling proves that the zero was written.
    std::vector<char> buffer(expected.size(), 'x');
    EXPECT_FALSE(fault.GetErrorMessage(buffer.data(), static_cast<unsigned>(buffer.size())));
    EXPECT_EQ(buffer[0], '\0');
    buffer.resize(expected.size() + 1);
    EXPECT_TRUE(fault.GetErrorMessage(buffer.data(), static_cast<unsigned>(buffer.size())));
    EXPECT_EQ(std::string(buffer.data()), expected);
}

TEST_F(CrashReport, ReportsAtMostOnceAMinute)
{
    MessageRecorder messages;
    messages.answers = {IDOK, IDNO};
    ThrowAndReport("CViewCad::OnPaint - ");
    ASSERT_EQ(messages.messages.size(), 2u); // no modified drawing: 63922 is not asked
    EXPECT_EQ(messages.messages[0].text, LoadString(63916));
    EXPECT_EQ(messages.messages[1].text, LoadString(63919));
    EXPECT_EQ(messages.messages[1].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"CViewCad::OnPaint - ",
                                        "Exception ACCESS_VIOLATION (0xc0000005) at address 0x00401000."}));

    // The first report came at 1000, so this one at 1030 is dropped whole, without a message or a
    // log line. The next, at 1060, passes because exactly 60 seconds have gone since the last
    // report shown; counted from the dropped one it would be only 30.
    s_now += 30;
    ThrowAndReport("CViewCad::OnTimer - ");
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(g_crashLog.GetCount(), 2);

    s_now += 30;
    messages.answers = {IDOK, IDNO};
    try {
        throw std::runtime_error("boom");
    } catch (...) {
        // Without an exception argument the function has to find the current one itself, so it
        // must be called while the handler is still active.
        ReportCaughtException("CViewCad::OnMouseMove - ");
    }
    EXPECT_EQ(messages.messages.size(), 4u);
    EXPECT_EQ(LogLines().back(), "Exception: boom");

    s_now += 60;
    try {
        // An int has no what(), so the log gets the general text.
        throw 42;
    } catch (...) {
        ReportCaughtException("CViewCad::OnSize - ");
    }
    EXPECT_EQ(LogLines().back(), "Unknown exception.");
}

TEST_F(CrashReport, LogKeepsTheLast200Breadcrumbs)
{
    for (int i = 0; i < 250; ++i)
        CrashLogAddLine("line " + std::to_string(i));
    std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 200u);
    EXPECT_EQ(lines.front(), "line 50");
    EXPECT_EQ(lines.back(), "line 249");

    CrashLogAddPoint(1.5, -2.25);
    EXPECT_EQ(LogLines().back(), "1.5000000, -2.2500000");
    EXPECT_EQ(LogLines().front(), "line 51");

    // The report's own exception line comes on top of the 200.
    MessageRecorder messages;
    messages.answers = {IDOK, IDNO};
    ThrowAndReport("CPageWing::OnSetActive - ");
    // The log was full at 200. The label and the exception line add two, but only one old line
    // makes room: 200 + 2 - 1 = 201.
    EXPECT_EQ(g_crashLog.GetCount(), 201);
}

TEST_F(CrashReport, MailsTheLogSystemLinesFirst)
{
    // Width, height, colour depth in bits, then refresh rate, as the lines checked below show.
    SetCrashScreenInfo({1920, 1080, 24, 60});
    CrashLogAddLine("CPageWing::OnSetActive()");
    CrashLogAddLine("last breadcrumb");

    MessageRecorder messages;
    messages.answers = {IDYES};
    CrashOfferMailLog();
    // The fixture does not reset the screen data, so it is cleared here to keep it out of later
    // tests.
    SetCrashScreenInfo({});

    std::vector<std::string> file = SplitTextLines(ReadAll(g_strTempFolder + "log.txt"));
    ASSERT_GT(file.size(), 8u);
    EXPECT_EQ(file.front(), "Tavro Foam v2 - 2.05a");
    // These values depend on the machine, so rfind at position 0 compares only the start of the
    // line.
    EXPECT_EQ(file[1].rfind("Operating system: ", 0), 0u);
    EXPECT_EQ(file[2].rfind("Number of CPU(s): ", 0), 0u);
    EXPECT_EQ(file[3].rfind("Installed RAM: ", 0), 0u);
    EXPECT_EQ(file[4].rfind("Percent of used RAM: %", 0), 0u);
    EXPECT_EQ(file[5].rfind("Memory Available: ", 0), 0u);
    EXPECT_EQ(file[6], "Screen resolution: 1920x1080");
    EXPECT_EQ(file[9], "Refresh frequency: 60 Hz");
    EXPECT_EQ(file[12], "Color depth: 24 Bits per pixel.");
    EXPECT_EQ(file[13].rfind("Error: ", 0), 0u);
    // The breadcrumbs were added before the mail offer, yet they stand after the system lines,
    // with the newest last.
    EXPECT_EQ(file[file.size() - 2], "CPageWing::OnSetActive()");
    EXPECT_EQ(file.back(), "last breadcrumb");

    // The mail script writes one argument a line, so this comparison also relies on subject and
    // body having no line breaks. The mailbox comes last, without an option before it.
    EXPECT_EQ(SplitTextLines(ReadAll(mailArgs())),
              (std::vector<std::string>{"--utf8", "--subject", LoadString(63917), "--body", LoadString(63918),
                                        "--attach", g_strTempFolder + "log.txt", GetCrashReportMailbox()}));
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, LoadString(63920));
}

TEST_F(CrashReport, RefusingTheMailWritesNothing)
{
    CrashLogAddLine("x");
    MessageRecorder messages;
    messages.answers = {IDNO};
    CrashOfferMailLog();
    // File and system lines wait for the yes, so a refusal leaves the log as it was.
    EXPECT_FALSE(std::filesystem::exists(g_strTempFolder + "log.txt"));
    EXPECT_FALSE(std::filesystem::exists(mailArgs()));
    EXPECT_EQ(g_crashLog.GetCount(), 1); // no system lines either
}

TEST_F(CrashReport, AFailedOrMissingMailerIsReported)
{
    MessageRecorder messages;
    // This mailer starts but ends with code 4, which counts as a failed sending: 61842 takes the
    // place of the confirmation 63920.
    SetFakeMailer(4);
    messages.answers = {IDYES};
    CrashOfferMailLog();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, LoadString(61842));

    // A program that does not exist cannot be started at all and has its own message, 61840.
    CMapiMail::SetMailProgram(dir.file("no-such-mailer"));
    messages.messages.clear();
    messages.answers = {IDYES};
    CrashOfferMailLog();
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text, LoadString(61840));
}

TEST_F(CrashReport, SavesModifiedDrawingsUnderNewNamesOnly)
{
    const std::string docs = g_strDocumentsFolder;
    WriteAll(docs + "a.tfc", "last good a");
    WriteAll(docs + "a (recovered).tfc", "an earlier recovery");
    WriteAll(docs + "b.tfc", "b");
    // The three cases are a modified drawing whose first recovery name is taken, an unmodified
    // one, and a modified one without a path. The result keeps this order of registration.
    FakeDocument a(docs + "a.tfc", true, "damaged a");
    FakeDocument b(docs + "b.tfc", false, "b");
    FakeDocument untitled("", true, "new drawing");

    MessageRecorder messages;
    // Acknowledge the report, save the drawings, refuse the mail, reopen.
    messages.answers = {IDOK, IDYES, IDNO, IDYES};
    std::vector<std::string> reopen = CrashTopLevelFilter("EXCEPTION code: UNKNOWN_EXCEPTION");

    // a moves on to number 2 because the earlier recovery must survive, b is listed under its own
    // path without being saved, and the untitled drawing takes its default name in the documents
    // folder.
    const std::vector<std::string> expected = {docs + "a (recovered 2).tfc", docs + "b.tfc",
                                               docs + "Drawing1 (recovered).tfc"};
    EXPECT_EQ(reopen, expected);
    EXPECT_EQ(ReadAll(docs + "a.tfc"), "last good a");
    EXPECT_EQ(ReadAll(docs + "a (recovered).tfc"), "an earlier recovery");
    EXPECT_EQ(ReadAll(docs + "a (recovered 2).tfc"), "damaged a");
    EXPECT_EQ(ReadAll(docs + "Drawing1 (recovered).tfc"), "new drawing");
    EXPECT_TRUE(b.savedTo.empty());

    ASSERT_EQ(messages.messages.size(), 4u);
    EXPECT_EQ(messages.messages[1].text, LoadString(63922));
    EXPECT_EQ(messages.messages[3].text,
              LoadString(63921) + "\n\n" + expected[0] + "\n" + expected[1] + "\n" + expected[2]);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"EXCEPTION code: UNKNOWN_EXCEPTION"}));

    // Within the minute a second one asks nothing.
    s_now += 59;
    EXPECT_TRUE(CrashTopLevelFilter("again").empty());
    EXPECT_EQ(messages.messages.size(), 4u);
}

TEST_F(CrashReport, AFailedSaveLeavesNoEmptyFileAndListsTheOriginal)
{
    const std::string docs = g_strDocumentsFolder;
    WriteAll(docs + "c.tfc", "last good c");
    FakeDocument c(docs + "c.tfc", true, "c");
    // The fake notes the path before it throws, so savedTo shows the attempt although no file
    // results.
    c.throwOnSave = true;
    MessageRecorder messages;
    messages.answers = {IDOK, IDYES, IDNO, IDNO};
    // The exception from the save must stay inside the filter, otherwise the report would stop
    // before its remaining questions.
    CrashTopLevelFilter("x");
    ASSERT_EQ(c.savedTo, (std::vector<std::string>{docs + "c (recovered).tfc"}));
    EXPECT_FALSE(std::filesystem::exists(docs + "c (recovered).tfc"));
    ASSERT_EQ(messages.messages.size(), 4u);
    // The original still holds the last good state, so it is offered in place of the copy that
    // failed.
    EXPECT_EQ(messages.messages[3].text, LoadString(63921) + "\n\n" + docs + "c.tfc");
}

TEST_F(CrashReport, DecliningTheSaveSavesAndListsNothing)
{
    FakeDocument a(g_strDocumentsFolder + "a.tfc", true, "a");
    MessageRecorder messages;
    // Acknowledge the report, refuse the save, refuse the mail.
    messages.answers = {IDOK, IDNO, IDNO};
    EXPECT_TRUE(CrashTopLevelFilter("x").empty());
    EXPECT_TRUE(a.savedTo.empty());
    EXPECT_EQ(messages.messages.size(), 3u); // no question 63921

    // Nothing modified: no question 63922 at all, and the open drawing is not listed.
    FakeDocument b(g_strDocumentsFolder + "b.tfc", false, "b");
    std::vector<std::string> saved;
    messages.messages.clear();
    messages.answers = {IDNO};
    // Called directly, so neither the report message nor the limit of a minute plays a part.
    CrashSaveModifiedDrawings(&saved);
    EXPECT_EQ(messages.messages.size(), 1u); // a is still modified
    // The destructor of a unregisters it once more at the end of the test, so that call has to
    // accept a drawing already removed.
    UnregisterCrashDocument(&a);
    messages.messages.clear();
    CrashSaveModifiedDrawings(&saved);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(saved.empty());
}
