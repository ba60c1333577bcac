// The project's folder as far as the records of its formers, spars and slots go:
// their sections of "Settings.ini".
#include "fuselage/project/Progetto.h"

#include "core/IniDocument.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/SystemFunctions.h"

#include <filesystem>
#include <system_error>

namespace {

constexpr int kNameMissing = 64073; // "You must insert a name for this Project"
const char* const kSettingsFile = "Settings.ini";

} // namespace

std::string CProgetto::GetProjectFolder(const std::string& name)
{
    return g_strProjectsFolder + TrimBlanks(name) + "/";
}

void CProgetto::ClearTempProjectFolder()
{
    DeleteFilesMatching(g_strTempProjectFolder, "*");
}

void CProgetto::ReadFolder()
{
    CSettingsFile settings(GetProjectFolder(m_strName) + kSettingsFile, 1);
    settings.Load();
    m_Ordinate.Load(settings);
    m_Spars.Load(settings);
    m_WingSlots.Load(settings);
    m_CanopySlots.Load(settings);
    CreateDrawing();
    m_strLoadedName = m_strName;
}

int CProgetto::WriteFolder()
{
    WriteBackWorkingFormers();
    const std::string folder = GetProjectFolder(m_strName);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The sections of the other records stay as they are; the file is
    // replaced in one piece when it is complete.
    CSettingsFile settings(folder + kSettingsFile, CSettingsFile::kDocumentMode);
    settings.Load();
    m_Ordinate.Save(settings);
    m_Spars.Save(settings);
    m_WingSlots.Save(settings);
    m_CanopySlots.Save(settings);
    if (!settings.Save())
        return 0;
    m_strLoadedName = m_strName;
    m_bSaved = 1;
    m_bModified = 0;
    return 1;
}

int CProgetto::SaveWithChecks()
{
    if (TrimBlanks(m_strName).empty()) {
        AfxMessageBox(kNameMissing);
        return 0;
    }
    return WriteFolder();
}
