/*
 * Gives each application test its own home, runtime, settings and program folders. SetUp saves the
 * two environment variables, builds the folders and only then redirects the variables; TearDown
 * puts the variables back. A derived fixture must call this SetUp before it adds files to the
 * program folder.
 */
#pragma once

#include "common/TempDir.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <QByteArray>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// An empty drawing saved as a file.
inline void SaveEmptyDrawing(const std::string& path)
{
    CCadDrawing drawing;
    drawing.Attach(path, new CDDKCurves());
    // A failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(drawing.SaveFile(path, false));
}

// A user of their own for each test: home, runtime and settings folders in
// a temporary folder, and a program folder holding the seed files.
class AppFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        m_oldHome = qgetenv("HOME");
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        home = m_root.folder() + "home";
        runtime = m_root.folder() + "run";
        // Unlike home and runtime, this path ends in a slash, so ProgramFile can simply append a
        // name.
        program = m_root.folder() + "program/";
        fs::create_directories(home);
        fs::create_directories(runtime);
        // The XDG rules want the runtime folder open to its owner alone.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        fs::create_directories(program);
        WriteAll(program + "CadComm.cmd", "\"NEW\",\"New drawing\",0,32797\r\n");
        qputenv("HOME", QByteArray::fromStdString(home));
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
        // Takes effect for QSettings objects made after this call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_root.folder() + "config"));
    }

    void TearDown() override
    {
        qputenv("HOME", m_oldHome);
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    }

    std::string ProgramFile(const std::string& name) const { return program + name; }

    std::string home;
    std::string runtime;
    std::string program;

private:
    TempDir m_root;
    QByteArray m_oldHome;
    QByteArray m_oldRuntime;
};
