// Feeds arbitrary bytes as the "Settings.ini" of a project folder: the
// project is read (folder copied to the working folder, drawing, settings,
// records), its one-line description taken as the projects list does, then
// saved and read once more, and saved again to the same bytes. Beside it lies a file named by the input's
// first bytes: unless that name is one of the project's files or of what a stopped save leaves, it is the
// user's and must come through with its bytes. Then the same settings padded past the size cap: the project
// must be refused and no save may touch its folder.

#include "FuzzFiles.h"
#include "FuzzMessages.h"

#include "core/IniDocument.h"
#include "core/ProgramGlobals.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/project/ProjectFiles.h"

#include <filesystem>

namespace {

// A file name from the input's first bytes (up to a line end): empty when
// they make none.
std::string FileNameOf(const uint8_t* data, size_t size)
{
    std::string name;
    for (size_t i = 0; i < size && i < 64 && data[i] != '\n' && data[i] != '\r'; ++i)
        name += data[i] == '/' || data[i] == 0 ? '_' : char(data[i]);
    return name == "." || name == ".." ? std::string() : name;
}

} // namespace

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
    std::string other = FileNameOf(data, size);
    if (IsProjectFile(other))
        other.clear();
    const bool leftover = IsLeftoverOfSave(other);
    if (!other.empty())
        WriteFuzzFile(g_strProjectsFolder + "P/" + other, reinterpret_cast<const uint8_t*>("user"), 4);

    CProgetto::ReadProjectDescription("P");
    int saved = 0;
    {
        CProgetto project("P");
        project.m_bModified = 1;
        saved = project.WriteFolder();
    }
    const std::string settingsPath = g_strProjectsFolder + "P/Settings.ini";
    const std::string first = saved ? ReadFuzzFile(settingsPath) : std::string();
    CProgetto again("P");
    // What a save wrote opens as it was saved: saved again, it is the same.
    if (saved) {
        again.m_bModified = 1;
        if (!again.WriteFolder() || ReadFuzzFile(settingsPath) != first)
            std::abort();
    }
    // The user's file stays as it was and never reaches the working copy;
    // what a stopped save left is gone after this one.
    std::error_code ec;
    if (!other.empty() &&
        (leftover ? saved && std::filesystem::exists(g_strProjectsFolder + "P/" + other, ec)
                  : std::filesystem::file_size(g_strProjectsFolder + "P/" + other, ec) != 4 ||
                        std::filesystem::exists(g_strTempProjectFolder + other, ec)))
        std::abort();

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
