#pragma once

#include "common/TempDir.h"
#include "core/ProgramGlobals.h"

#include <string>

// The program's settings file in a folder of the test's own for one test:
// with no user data folder set it lands in the working folder, which every
// test process of one program shares, and outlives the run.
class UserDataScope
{
public:
    UserDataScope() : m_previous(g_strUserDataFolder) { g_strUserDataFolder = m_folder.folder(); }
    ~UserDataScope() { g_strUserDataFolder = m_previous; }
    UserDataScope(const UserDataScope&) = delete;
    UserDataScope& operator=(const UserDataScope&) = delete;

private:
    TempDir m_folder;
    std::string m_previous;
};
