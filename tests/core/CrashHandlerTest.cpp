/*
 * Crashes child processes on purpose and checks what they leave for the next start: a log file and
 * a marker that CrashCheckPreviousRun turns into questions and a list of drawings to reopen. The
 * fixture forks a child that installs the handlers, adds breadcrumbs and runs a fault, while the
 * parent waits for it and then plays the next program start. The two share nothing but the files,
 * so the folder globals must be set before the fork, which the fixture's constructor does. The
 * last test needs no child and writes its markers by hand.
 */
#include "core/CrashHandler.h"
#include "core/StringTable.h"
#include "core/TextFile.h"

#include "CrashTestSupport.h"
#include "common/MessageRecorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An exception leaving it ends in std::terminate rather than in the test framework's catch.
void RunWithoutCatching(void (*fault)()) noexcept
{
    fault();
}

class CrashHandler : public CrashFixtureBase, public ::testing::Test
{
protected:
    // Runs the fault in a child process that has the handlers installed, one
    // open drawing (none when drawingOpen is false) and two breadcrumbs; the
    // signal that ended the child.
    int CrashChild(void (*fault)(), bool drawingOpen = true)
    {
        // The saved text differs from the unsaved one, so a test can tell whether the crash wrote
        // over the drawing.
        const std::string drawing = g_strDocumentsFolder + "wing.tfc";
        WriteAll(drawing, "saved wing");
        pid_t pid = ::fork();
        if (pid == 0) {
            // Declared outside the if so that the drawing stays registered while the fault runs; a
            // signal ends the process without unwinding this frame.
            std::optional<FakeDocument> open;
            if (drawingOpen)
                open.emplace(drawing, true, "unsaved wing");
            // Installed after the fork, so the test process keeps its own signal handling.
            InstallCrashHandlers();
            CrashLogAddLine("CPageWing::OnSetActive()");
            CrashLogAddLine("Switch to " + drawing);
            // A fault that returns reaches _exit, which skips the exit handlers and the output
            // buffers copied from the parent.
            RunWithoutCatching(fault);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // No signal has the number -1, so a child that ended normally fails the comparison with
        // SIGSEGV or SIGABRT.
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
    }

    std::vector<std::string> LogFile() const { return SplitTextLines(ReadAll(g_strTempFolder + "log.txt")); }
};

// The pointer itself is volatile, so it is read at run time and the compiler cannot use the known
// null to drop or replace the store.
int* volatile g_nowhere = nullptr;

// The fault must reach the handler as SIGSEGV, also under UBSan.
__attribute__((no_sanitize("null"))) void WriteThroughNull()
{
    *g_nowhere = 1;
}

// Deep enough for any stack the test runs with.
int Recurse(long depth)
{
    // Volatile, so that each call really keeps its kilobyte on the stack.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // At over 1 KB a call this depth would need about 100 GB of stack, so the overflow comes
    // first.
    if (depth > 100000000)
        return frame[0];
    // The addition after the call keeps it from becoming a tail call that reuses the frame.
    return Recurse(depth + 1) + frame[0];
}

void OverflowTheStack()
{
    Recurse(0);
}

void ThrowUncaught()
{
    throw std::runtime_error("nobody catches this");
}

} // namespace

TEST_F(CrashHandler, AFaultLeavesTheLogAndAMarkerThatTheNextStartFinds)
{
    ASSERT_EQ(CrashChild(WriteThroughNull), SIGSEGV);

    std::vector<std::string> log = LogFile();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log.front(), "Tavro Foam v2 - 2.05a");
    // Counted from the end, because the exception line comes last with the two breadcrumbs before
    // it, however many lines precede them.
    EXPECT_EQ(log[log.size() - 3], "CPageWing::OnSetActive()");
    EXPECT_EQ(log[log.size() - 2], "Switch to " + g_strDocumentsFolder + "wing.tfc");
    // The address is the faulting instruction's (inside WriteThroughNull), not the data's (0).
    unsigned long long address = 0;
    ASSERT_EQ(std::sscanf(log.back().c_str(),
                          "EXCEPTION code: EXCEPTION_ACCESS_VIOLATION (SIGSEGV) at address %llx", &address),
              1)
        << log.back();
    // A forked child has the same address layout, so the parent's address of the function holds
    // for the child's log too.
    const auto function = reinterpret_cast<std::uintptr_t>(&WriteThroughNull);
    EXPECT_GE(address, function);
    EXPECT_LT(address, function + 1024);
    ASSERT_TRUE(std::filesystem::exists(CrashMarkerPath()));
    EXPECT_EQ(ReadAll(g_strDocumentsFolder + "wing.tfc"), "saved wing");

    // The next start: the report, the mail offer, then the drawing to reopen.
    MessageRecorder messages;
    // Taken in the order of the questions: the report, yes to the mail, its confirmation, yes to
    // reopening.
    messages.answers = {IDOK, IDYES, IDOK, IDYES};
    std::vector<std::string> reopen = CrashCheckPreviousRun();
    EXPECT_EQ(reopen, (std::vector<std::string>{g_strDocumentsFolder + "wing.tfc"}));
    ASSERT_EQ(messages.messages.size(), 4u);
    EXPECT_EQ(messages.messages[0].text, LoadString(63916));
    EXPECT_EQ(messages.messages[1].text, LoadString(63919));
    EXPECT_EQ(messages.messages[2].text, LoadString(63920));
    EXPECT_EQ(messages.messages[3].text, LoadString(63921) + "\n\n" + g_strDocumentsFolder + "wing.tfc");
    EXPECT_NE(ReadAll(mailArgs()).find(g_strTempFolder + "log.txt"), std::string::npos);

    // The marker is gone: the start after that is an ordinary one.
    EXPECT_FALSE(std::filesystem::exists(CrashMarkerPath()));
    messages.messages.clear();
    EXPECT_TRUE(CrashCheckPreviousRun().empty());
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CrashHandler, StackOverflowAndUncaughtExceptionsAreLoggedToo)
{
    // A handler cannot run on a stack that is used up, so the log line also shows that it runs on
    // another one.
    ASSERT_EQ(CrashChild(OverflowTheStack), SIGSEGV);
    ASSERT_FALSE(LogFile().empty());
    EXPECT_EQ(LogFile().back().rfind("EXCEPTION code: EXCEPTION_ACCESS_VIOLATION (SIGSEGV)", 0), 0u);
    // Removed so that the marker read below can come only from the second crash.
    std::filesystem::remove(CrashMarkerPath());

    ASSERT_EQ(CrashChild(ThrowUncaught), SIGABRT);
    ASSERT_GE(LogFile().size(), 2u);
    // The type appears under its mangled name, as GCC and Clang return it from type_info::name();
    // the text of the exception is not in the line.
    EXPECT_EQ(LogFile().back(), "EXCEPTION code: UNKNOWN_EXCEPTION (std::terminate, St13runtime_error)");
    EXPECT_EQ(LogFile()[LogFile().size() - 2], "Switch to " + g_strDocumentsFolder + "wing.tfc");

    // Declining both offers: nothing to reopen.
    MessageRecorder messages;
    // With the mail declined its confirmation 63920 does not come, which leaves three messages
    // instead of four.
    messages.answers = {IDOK, IDNO, IDNO};
    EXPECT_TRUE(CrashCheckPreviousRun().empty());
    EXPECT_EQ(messages.messages.size(), 3u);
}

TEST_F(CrashHandler, WithoutOpenDrawingsTheNextStartOffersOnlyTheLog)
{
    ASSERT_EQ(CrashChild(WriteThroughNull, false), SIGSEGV);
    MessageRecorder messages;
    messages.answers = {IDNO};
    EXPECT_TRUE(CrashCheckPreviousRun().empty());
    ASSERT_EQ(messages.messages.size(), 1u);
    // Even the opening report 63916 is left out here; the mail offer comes first and alone.
    EXPECT_EQ(messages.messages[0].text, LoadString(63919));
}

TEST_F(CrashHandler, DamagedMarkerOffersOnlyWholeExistingPaths)
{
    const std::string drawing = g_strDocumentsFolder + "wing.tfc";
    WriteAll(drawing, "saved wing");
    struct Case {
        const char* what;
        std::string marker;
        std::vector<std::string> offered;
    };
    // The explicit length 5 keeps the zero byte in the string. In the third case a path of 40
    // characters gives 42 bytes for the first line plus 65494 slashes, 65536 in all, so the second
    // copy starts just past that size and only the first line is a whole path.
    const Case cases[] = {
        {"a zero byte after an existing path", drawing + std::string("\0.bak", 5) + "\r\n", {}},
        {"a path past the size a marker can have", std::string(100000, 'x') + "\r\n" + drawing + "\r\n", {}},
        {"a path cut by that size",
         drawing + "\r\n" + std::string(65536 - drawing.size() - 2, '/') + drawing,
         {drawing}},
        {"junk lines around a path", "\r\n\x01\xff\r\n" + drawing + "\n", {drawing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(CrashMarkerPath(), c.marker);
        MessageRecorder messages;
        messages.answers = {IDOK, IDYES};
        EXPECT_EQ(CrashCheckPreviousRun(), c.offered);
        EXPECT_EQ(messages.messages.size(), c.offered.empty() ? 0u : 2u);
        // The marker goes even when it offered nothing, so a damaged one is not met again at every
        // start.
        EXPECT_FALSE(std::filesystem::exists(CrashMarkerPath()));
    }
}
