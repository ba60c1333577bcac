/*
 * Crashes a real child process and checks what the next start makes of its traces, then checks how
 * backup files turn into documents. A first app run creates the drawing and ends, a forked child
 * registers it as open and dies, and a second app object in the parent picks up the marker and
 * log. Those two must be examined before the second InitInstance, which removes them.
 */
#include "AppFixture.h"

#include "app/TavroFoamApp.h"
#include "common/MessageRecorder.h"
#include "core/CrashDocuments.h"
#include "core/CrashHandler.h"
#include "core/ProgramGlobals.h"
#include "core/StringTable.h"
#include "core/TextFile.h"

#include <filesystem>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Registered with the crash handler for as long as it lives. It claims to be modified but fails to
// save a copy, so the next start has the drawing's own path to offer.
class OpenDrawing : public ICrashDocument
{
public:
    explicit OpenDrawing(std::string path) : m_path(std::move(path)) { RegisterCrashDocument(this); }
    ~OpenDrawing() override { UnregisterCrashDocument(this); }
    bool IsModified() const override { return true; }
    std::string GetPathName() const override { return m_path; }
    std::string GetDefaultFileName() const override { return "Drawing1.mk1"; }
    bool SaveCopyAs(const std::string&) override { return false; }

private:
    std::string m_path;
};

// The pointer itself is volatile, so the compiler has to read it at run time and cannot drop the
// write as a known null access.
int* volatile g_nowhere = nullptr;

// With the null sanitizer on, its check would step in ahead of the SIGSEGV the test waits for.
__attribute__((no_sanitize("null"))) void WriteThroughNull()
{
    *g_nowhere = 1;
}

using CrashRecovery = AppFixture;

} // namespace

TEST_F(CrashRecovery, ACrashedRunIsReportedAtTheNextStartWithItsDrawingsToReopen)
{
    MessageRecorder messages;
    std::string drawing;
    {
        CTavroFoamApp app;
        app.m_bWindowServices = false;
        ASSERT_TRUE(app.InitInstance({}, program));
        drawing = g_strDocumentsFolder + "fuselage.mk1";
        WriteAll(drawing, "saved");
        app.ExitInstance();
    }

    // The child inherits the folder globals, so its marker and log land where the parent looks.
    const pid_t pid = ::fork();
    if (pid == 0) {
        OpenDrawing open(drawing);
        InstallCrashHandlers();
        // Should this return, _exit ends the child before it can run the rest of the test, and
        // WIFSIGNALED below fails.
        WriteThroughNull();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(CrashMarkerPath()));
    const std::vector<std::string> log = SplitTextLines(ReadAll(g_strTempFolder + "log.txt"));
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("SIGSEGV"), std::string::npos);

    // The report, no mail, yes to reopening.
    messages.answers = {IDOK, IDNO, IDYES};
    CTavroFoamApp app;
    app.m_bWindowServices = false;
    ASSERT_TRUE(app.InitInstance({}, program));
    for (const auto& m : messages.messages)
        SCOPED_TRACE(m.text);
    ASSERT_EQ(messages.messages.size(), 3u) << messages.messages.back().text;
    EXPECT_EQ(messages.messages[0].text, LoadString(63916));
    EXPECT_EQ(messages.messages[1].text, LoadString(63919));
    EXPECT_EQ(messages.messages[2].text, LoadString(63921) + "\n\n" + drawing);
    EXPECT_EQ(app.m_filesToReopen, std::vector<std::string>{drawing});
    EXPECT_FALSE(fs::exists(CrashMarkerPath()));
    // The old log went with the rest of Temp once it had been offered.
    EXPECT_FALSE(fs::exists(g_strTempFolder + "log.txt"));
    app.ExitInstance();
}

TEST_F(CrashRecovery, BackupsBecomeDocumentsUnderFreeNamesAndStay)
{
    const std::string folder = program;
    WriteAll(folder + "D.mk1.bck1", "cad backup");
    WriteAll(folder + "P.mk2.BCK2", "cam backup");
    WriteAll(folder + "notes.txt", "text");

    // Starts at -1, so the 1, 2 and 0 seen below must have been set by the calls.
    int position = -1;
    EXPECT_EQ(RecoverBackupFile(folder + "D.mk1.bck1", position), folder + "D.mk1.bck1.mk1");
    EXPECT_EQ(position, 1);
    // The first result still exists, so "_1" goes in before the added extension.
    EXPECT_EQ(RecoverBackupFile(folder + "D.mk1.bck1", position), folder + "D.mk1.bck1_1.mk1");
    EXPECT_EQ(ReadAll(folder + "D.mk1.bck1_1.mk1"), "cad backup");
    EXPECT_EQ(ReadAll(folder + "D.mk1.bck1"), "cad backup");

    EXPECT_EQ(RecoverBackupFile(folder + "P.mk2.BCK2", position), folder + "P.mk2.BCK2.mk2");
    EXPECT_EQ(position, 2);
    EXPECT_EQ(RecoverBackupFile(folder + "notes.txt", position), "");
    EXPECT_EQ(position, 0);
}
