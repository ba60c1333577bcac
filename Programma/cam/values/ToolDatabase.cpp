/*
 * Keeps a tool tree together with the path of its file and a flag for a failed load. Open sets all
 * three, and Save checks the flag before it writes to the path.
 */
#include "cam/values/ToolDatabase.h"

#include "core/SettingsFile.h"

#include <filesystem>

namespace {

constexpr const char* kSection = "Cam";
constexpr const char* kKey = "ActualFileNameToolsDB";

} // namespace

std::string CToolDatabase::CurrentFile(CSettingsFile& settings, const std::string& defaultFolder)
{
    return settings.GetString(kSection, kKey, defaultFolder + "Default.too");
}

void CToolDatabase::Open(const std::string& path)
{
    m_strDatabaseFile = path;
    m_tools.DeleteAll();
    m_bModified = 0;
    std::error_code error;
    m_bLoadFailed = std::filesystem::exists(path, error) && !m_tools.LoadFromFile(path);
}

bool CToolDatabase::SaveOnOk(CTool* selected)
{
    // The old flags go first, so a null selection leaves no node current.
    m_tools.ClearCurrentFlags();
    if (selected)
        selected->m_bCurrent = 1;
    return Save();
}

bool CToolDatabase::Browse(const std::string& path, CSettingsFile& settings)
{
    // A separate list takes the read, since a failed one may leave a partial tree.
    CToolList read;
    if (!read.LoadFromFile(path))
        return false;
    m_tools.Assign(read, false);
    m_strDatabaseFile = path;
    m_bLoadFailed = false;
    settings.WriteString(kSection, kKey, path);
    return true;
}

bool CToolDatabase::Import(const std::string& path)
{
    CToolList read;
    if (!read.LoadFromFile(path))
        return false;
    m_tools.Assign(read, true);
    m_bModified = 1;
    return true;
}
