#pragma once

#include "cam/records/Tool.h"

#include <string>

class CSettingsFile;

// The tool database the database dialog shows: the tree of the current
// ".too" file, whose path the settings keep (section "Cam", key
// "ActualFileNameToolsDB"). A file that exists but did not read is never
// written over: its tree is empty or partial, and saving it would destroy
// the user's database.
class CToolDatabase
{
public:
    // The settings' current file, by default Default.too in the folder.
    static std::string CurrentFile(CSettingsFile& settings, const std::string& defaultFolder);

    // Reads the file when it exists (a missing file leaves the database
    // empty and writable); a failure is reported by the tool list's reader.
    void Open(const std::string& path);
    // OK of the dialog: the current flag on the selected node only, then the
    // tree saved to the current file, unless its load failed. False when
    // nothing was written.
    bool SaveOnOk(CTool* selected);
    // Switches to another file: only when it reads does the database take
    // its tree, its path and the setting; else all three stay as they were.
    bool Browse(const std::string& path, CSettingsFile& settings);
    // Appends a copy of every top-level node of the file, when it reads.
    bool Import(const std::string& path);
    bool SaveAs(const std::string& path) const { return m_tools.SaveToFile(path); }
    // The tree to the current file, unless its load failed.
    bool Save() const { return !m_bLoadFailed && m_tools.SaveToFile(m_strDatabaseFile); }
    bool LoadFailed() const { return m_bLoadFailed; }

    CToolList m_tools;
    std::string m_strDatabaseFile;
    int m_bModified = 0;

private:
    bool m_bLoadFailed = false;
};
