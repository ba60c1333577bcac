// Feeds arbitrary bytes as the "Settings.ini" of a project folder: the
// project is read (folder copied to the working folder, drawing, settings,
// records), its one-line description taken as the projects list does, then
// saved and read once more. Then the same settings padded past the size
// cap: the project must be refused and no save may touch its folder.

#include "FuzzFiles.h"
#include "FuzzMessages.h"

#include "core/IniDocument.h"
#include "core/ProgramGlobals.h"
#include "fuselage/project/Progetto.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentFuzzMessages silent;
    SetMessageService(&silent);
    static const std::string root = MakeFuzzFolder("tf_project_fuzz");
    g_strProjectsFolder = root + "Projects/";
    g_strTempProjectFolder = root + "TempProject/";
    g_strTempFolder = root;
    std::filesystem::remove_all(g_strProjectsFolder);
    std::filesystem::create_directories(g_strProjectsFolder + "P");
    std::filesystem::create_directories(g_strTempProjectFolder);
    WriteFuzzFile(g_strProjectsFolder + "P/Settings.ini", data, size);

    CProgetto::ReadProjectDescription("P");
    {
        CProgetto project("P");
        project.m_bModified = 1;
        project.WriteFolder();
    }
    CProgetto again("P");

    const std::string settings = g_strProjectsFolder + "P/Settings.ini";
    WriteFuzzFile(settings, data, size);
    std::filesystem::resize_file(settings, CIniDocument::kMaxFileBytes + 1);
    const auto written = std::filesystem::last_write_time(settings);
    {
        CProgetto unreadable("P");
        unreadable.m_bModified = 1;
        if (!unreadable.IsUnreadable() || unreadable.WriteFolder())
            std::abort();
    }
    if (std::filesystem::file_size(settings) != CIniDocument::kMaxFileBytes + 1 ||
        std::filesystem::last_write_time(settings) != written)
        std::abort();
    return 0;
}
