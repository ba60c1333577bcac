/*
 * Holds one program-wide set of style tables and fills it from the style folders on disk. Line
 * pattern and hatch folders that do not exist are first created and filled from a folder of the
 * same name under the program folder, so seeding has to run before loading.
 */
#include "drawing/styles/ProgramStyles.h"

#include "core/FileNames.h"
#include "core/ProgramGlobals.h"
#include "core/SystemFunctions.h"
#include "drawing/styles/StyleFiles.h"

#include <sys/stat.h>

namespace {

// The last folder name of a folder path ending with '/'.
std::string LastFolderName(const std::string& folder)
{
    // The slashes at the end go first, or the cut below would return an empty name:
    // "/home/docs/Hatches/" gives "Hatches".
    std::string trimmed = folder;
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    const size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

void SeedFolder(const std::string& folder)
{
    // A folder that exists is left alone even when it is empty, so files the user deleted do not
    // come back.
    if (folder.empty() || FolderExists(folder))
        return;
    ::mkdir(folder.c_str(), 0777);
    const std::string seed = JoinPath(g_strProgramFolder, LastFolderName(folder)) + "/";
    if (FolderExists(seed))
        CopyFolderFiles("*.*", seed, folder, false);
}

} // namespace

CProgramStyles& GetProgramStyles()
{
    static CProgramStyles styles;
    return styles;
}

void LoadProgramStyles(CProgramStyles& styles)
{
    SeedFolder(g_strLinePatternsFolder);
    styles.lineTypes.LoadFolder(g_strLinePatternsFolder);
    SeedFolder(g_strHatchStylesFolder);
    styles.hatchStyles.LoadFolder(g_strHatchStylesFolder);
    styles.textStyles.LoadFolder(g_strTextStylesFolder);
    styles.dimStyles.LoadFolder(g_strDimensionStylesFolder);
    styles.symbols.LoadFolder(g_strSymbolsFolder);
    styles.fontSizes.Load(JoinPath(g_strUserDataFolder, "FontsSizeK.txt"));
    styles.fontSizes.GetFactor("Arial");
}
