/*
 * Holds process-wide folder paths and texts as plain mutable strings, plus a distance test against
 * the geometry kernel's tolerance. Most of them start empty, so SetProgramFolders and
 * LoadProgramTexts must run before their values are read. Each folder is a base or a base plus a
 * fixed subfolder, and nothing is created on disk here.
 */
#include "core/ProgramGlobals.h"

#include "core/StringTable.h"
#include "kernel/GeomKernel.h"

#include <cmath>

std::string g_strProgramFolder;
std::string g_strUserDataFolder;
std::string g_strDocumentsFolder;
std::string g_strSharedFolder;
std::string g_strTempFolder;
std::string g_strTempProjectFolder;
std::string g_strProjectsFolder;
std::string g_strOutlineTemplatesFolder;
std::string g_strImagesFolder;
std::string g_strLinePatternsFolder;
std::string g_strHatchStylesFolder;
std::string g_strTextStylesFolder;
std::string g_strDimensionStylesFolder;
std::string g_strSymbolsFolder;
std::string g_strPostProcessorFolder;
std::string g_strToolsDBFolder;
std::string g_strPicsFolder;
std::string g_strUserCommandsFolder;
std::string g_strRasterFolder;
std::string g_strHtmlHelpFolder;

std::string g_strProgramTitle = "Tavro Foam 2.05a";
std::string g_strDateFormat;
std::string g_strContextHelpFile;
std::string g_strContextHelpPopupFile;
std::string g_strByLayer;
std::string g_strByBlock;
std::string g_strByBoundary;
std::string g_strNoStyle;
std::string g_strActiveCadPath;
std::string g_strActiveCamPath;
std::string g_strTextBuffer1;
std::string g_strTextBuffer2;

CCrashLog g_crashLog;

// Reduces any run of trailing slashes to exactly one, so "/a//" becomes "/a/". The loop keeps the
// last character, so "///" ends as "/"; an empty folder also yields "/".
std::string WithTrailingSlash(const std::string& folder)
{
    std::string out = folder;
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    if (out != "/")
        out += '/';
    return out;
}

void SetProgramFolders(const std::string& programFolder, const std::string& documentsFolder,
                       const std::string& userDataFolder, const std::string& sharedFolder)
{
    g_strProgramFolder = WithTrailingSlash(programFolder);
    g_strDocumentsFolder = WithTrailingSlash(documentsFolder);
    g_strUserDataFolder = WithTrailingSlash(userDataFolder);
    g_strSharedFolder = WithTrailingSlash(sharedFolder);

    // The subfolders are joined by plain concatenation, which relies on the slash added above.
    // They are copies: assigning a base folder directly later leaves them at the old path.
    const std::string& docs = g_strDocumentsFolder;
    g_strTempFolder = docs + "Temp/";
    g_strTempProjectFolder = docs + "TempProject/";
    g_strProjectsFolder = docs + "Projects/";
    g_strOutlineTemplatesFolder = docs + "OutlineTemplates/";
    g_strImagesFolder = docs + "Images/";
    g_strLinePatternsFolder = docs + "LinePatterns/";
    g_strHatchStylesFolder = docs + "HatchStyles/";
    g_strTextStylesFolder = docs + "TextStyles/";
    g_strDimensionStylesFolder = docs + "DimensionStyles/";
    g_strSymbolsFolder = docs + "Symbols/";
    g_strPostProcessorFolder = docs + "PostProcessor/";
    g_strToolsDBFolder = docs + "ToolsDB/";

    const std::string& data = g_strUserDataFolder;
    g_strPicsFolder = data + "Pics/";
    g_strUserCommandsFolder = data + "UserCommands/";
    g_strRasterFolder = data + "Raster/";

    g_strHtmlHelpFolder = g_strProgramFolder + "HtmlHelp/";
}

void LoadProgramTexts(bool english)
{
    // Only the date format depends on the flag; the string ids are the same either way. The
    // English form ends in a space.
    g_strDateFormat = english ? "%B %d, %Y " : "%d %B %Y";
    g_strByLayer = LoadString(63385);
    g_strByBlock = LoadString(63386);
    g_strByBoundary = LoadString(63387);
    g_strNoStyle = LoadString(63404);
}

bool IsWithinDistanceTolerance(double value)
{
    const double distanceTolerance = gk_get_zero_tolerance() * gk_get_tolerance_factor();
    double a = std::fabs(value);
    // The fixed 1e-11 floor keeps zero within tolerance even if the kernel product is 0. NaN fails
    // both comparisons and gives false.
    return a < distanceTolerance || a <= 1e-11;
}
