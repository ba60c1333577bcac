#include "app/DataFolders.h"

#include "app/ZipUnpack.h"
#include "core/FileException.h"
#include "core/FileNames.h"
#include "core/MessageService.h"
#include "core/ProgramGlobals.h"
#include "core/SettingsFile.h"
#include "core/SystemFunctions.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// One level only, as the folders' parents exist by then; true when it was made now.
bool CreateFolder(const std::string& folder)
{
    std::error_code ec;
    return fs::create_directory(folder, ec);
}

// The file's path in folder under any spelling of its name, or empty.
std::string FindFileNoCase(const std::string& folder, const std::string& name)
{
    for (const auto& [entry, isFolder] : ListFolder(folder)) {
        if (!isFolder && MatchFileNamePattern(entry, name) && entry.size() == name.size())
            return JoinPath(folder, entry);
    }
    return {};
}

std::string ProgramSeedFolder(const std::string& name)
{
    return g_strProgramFolder + name + "/";
}

// The folder of a sample project: the projects folder, the trimmed,
// sanitised name and '/', as the project model names its folders.
std::string SampleProjectFolder(const std::string& projectName)
{
    const size_t first = projectName.find_first_not_of(" \t");
    const size_t last = projectName.find_last_not_of(" \t");
    std::string name =
        first == std::string::npos ? std::string() : projectName.substr(first, last - first + 1);
    SanitizeFileName(name);
    return g_strProjectsFolder + name + "/";
}

} // namespace

void CopySeedFile(const std::string& fileName, bool always)
{
    const std::string existing = FindFileNoCase(g_strUserDataFolder, fileName);
    if (!always && !existing.empty())
        return;
    const std::string source = FindFileNoCase(g_strProgramFolder, fileName);
    if (source.empty())
        return;
    std::error_code ec;
    // The user's copy keeps its own spelling of the name.
    fs::copy_file(source, existing.empty() ? g_strUserDataFolder + fileName : existing,
                  fs::copy_options::overwrite_existing, ec);
}

void PrepareBaseFolders()
{
    if (g_strDocumentsFolder != g_strProgramFolder)
        CreateFolder(g_strDocumentsFolder);
    if (g_strUserDataFolder == g_strProgramFolder)
        return;
    CreateFolder(g_strUserDataFolder);
    if (!g_strSharedFolder.empty())
        CreateFolder(g_strSharedFolder);
    // The settings file under the name the settings store opens.
    CopySeedFile(fs::path(CSettingsFile().GetPath()).filename().string(), false);
    CopySeedFile("CadComm.cmd", true);
    CopySeedFile("TavroFoam.uni", false);
    CopySeedFile("PSize.ini", false);
}

void PrepareDataFolders()
{
    enum Seeding { none, missingFiles, whenCreated };
    struct DataFolder {
        const std::string* folder;
        const char* seed;
        Seeding seeding;
    };
    const DataFolder folders[] = {
        {&g_strTempFolder, nullptr, none},
        {&g_strTempProjectFolder, nullptr, none},
        {&g_strProjectsFolder, nullptr, none},
        {&g_strOutlineTemplatesFolder, "InstOutlineTemplates", missingFiles},
        {&g_strPicsFolder, "InstPics", missingFiles},
        {&g_strImagesFolder, "InstImages", missingFiles},
        {&g_strUserCommandsFolder, nullptr, none},
        {&g_strHtmlHelpFolder, nullptr, none},
        {&g_strLinePatternsFolder, "LinePatterns", whenCreated},
        {&g_strHatchStylesFolder, "HatchStyles", whenCreated},
        {&g_strTextStylesFolder, "TextStyles", whenCreated},
        {&g_strDimensionStylesFolder, "DimensionStyles", whenCreated},
        {&g_strSymbolsFolder, "Symbols", whenCreated},
        {&g_strPostProcessorFolder, "InstPostProcessor", whenCreated},
        {&g_strToolsDBFolder, "InstToolsDB", whenCreated},
        {&g_strRasterFolder, nullptr, none},
    };
    for (const DataFolder& entry : folders) {
        const bool created = CreateFolder(*entry.folder);
        if (entry.folder == &g_strTempFolder)
            DeleteDirectoryTree(g_strTempFolder, false);
        else if (entry.folder == &g_strProjectsFolder)
            InstallSampleProjects();
        // Copying never replaces a file already present.
        if (entry.seeding == missingFiles || (entry.seeding == whenCreated && created))
            CopyFolderFiles("*.*", ProgramSeedFolder(entry.seed), *entry.folder, false);
    }
}

void InstallSampleProjects()
{
    const std::string source = ProgramSeedFolder("InstProgetti");
    for (const auto& [entry, isFolder] : ListFolder(source)) {
        if (isFolder || !MatchFileNamePattern(entry, "*.tvfp"))
            continue;
        const std::string folder = SampleProjectFolder(fs::path(entry).stem().string());
        std::error_code ec;
        if (fs::exists(folder, ec) || !fs::create_directory(folder, ec))
            continue;
        // Whole or not at all: a folder left in part would never be unpacked
        // again. What kept it from being whole is told.
        CFileException refused;
        if (UnpackArchive(source + entry, folder, {}, &refused) < 0)
            refused.Set(CFileException::invalidFile, source + entry, 0);
        if (refused.m_cause != CFileException::none) {
            DeleteFilesMatching(folder, "*");
            fs::remove(folder, ec);
            ReportFileException(refused.m_strFileName, refused);
        }
    }
}
