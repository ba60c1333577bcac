/*
 * Redirects the global state of the crash report to a temporary folder, a clock moved by hand and
 * a shell script as mail program, and supplies a fake drawing that takes part in reports while it
 * lives. The fixture remembers the old folders and mail program before it changes them and puts
 * them back at the end, so that one test does not disturb the next. Messages are not handled here;
 * a test adds its own recorder.
 */
#pragma once

#include "core/CrashDocuments.h"
#include "core/CrashReport.h"
#include "core/MapiMail.h"
#include "core/ProgramGlobals.h"

#include "common/TempDir.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/stat.h>

// Folders, clock, crash log and mail program of the crash report pointed at a
// fresh folder for one test.
class CrashFixtureBase
{
public:
    CrashFixtureBase()
        : m_oldUserData(g_strUserDataFolder), m_oldDocuments(g_strDocumentsFolder),
          m_oldTemp(g_strTempFolder), m_oldMailProgram(CMapiMail::GetMailProgram())
    {
        g_strUserDataFolder = dir.folder() + "data/";
        g_strDocumentsFolder = dir.folder() + "docs/";
        g_strTempFolder = g_strDocumentsFolder + "Temp/";
        std::filesystem::create_directories(g_strUserDataFolder);
        // Temp lies inside the documents folder, so this call creates both.
        std::filesystem::create_directories(g_strTempFolder);
        g_crashLog.RemoveAll();
        s_now = 1000;
        SetCrashReportClock(&Now);
        SetFakeMailer(0);
    }
    ~CrashFixtureBase()
    {
        SetCrashReportClock(nullptr);
        CMapiMail::SetMailProgram(m_oldMailProgram);
        g_crashLog.RemoveAll();
        g_strUserDataFolder = m_oldUserData;
        g_strDocumentsFolder = m_oldDocuments;
        g_strTempFolder = m_oldTemp;
    }

    // A mail program that writes its arguments, one a line, to mailArgs() and exits with the code.
    void SetFakeMailer(int exitCode)
    {
        std::string script = dir.file("mailer.sh");
        // The output path stands in single quotes within the script, so the temporary folder's
        // name must not contain one.
        WriteAll(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + mailArgs() +
                             "'\nexit " + std::to_string(exitCode) + "\n");
        ::chmod(script.c_str(), 0755);
        CMapiMail::SetMailProgram(script);
    }
    std::string mailArgs() const { return dir.file("mail-args.txt"); }

    // Static, because the clock is handed over as a plain function without an object. Its time is
    // therefore shared by all tests, and the constructor sets it back to 1000.
    static std::int64_t Now() { return s_now; }
    static inline std::int64_t s_now = 0;

    TempDir dir;

private:
    std::string m_oldUserData, m_oldDocuments, m_oldTemp, m_oldMailProgram;
};

// A drawing that saves its text.
class FakeDocument : public ICrashDocument
{
public:
    FakeDocument(std::string path, bool modified, std::string text)
        : m_path(std::move(path)), m_modified(modified), m_text(std::move(text))
    {
        // The address of this very object is registered, so a fake drawing must not be copied or
        // moved.
        RegisterCrashDocument(this);
    }
    ~FakeDocument() override { UnregisterCrashDocument(this); }

    bool IsModified() const override { return m_modified; }
    std::string GetPathName() const override { return m_path; }
    std::string GetDefaultFileName() const override { return "Drawing1.tfc"; }
    bool SaveCopyAs(const std::string& path) override
    {
        // Noted before the throw, so the list holds attempts, not successes.
        savedTo.push_back(path);
        if (throwOnSave)
            throw std::runtime_error("disk gone");
        WriteAll(path, m_text);
        return true;
    }

    std::vector<std::string> savedTo;
    bool throwOnSave = false;

private:
    std::string m_path;
    bool m_modified;
    std::string m_text;
};
