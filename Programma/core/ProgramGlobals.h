#pragma once

#include "core/CrashLog.h"

#include <string>

// Folders end with '/'. Until the application sets them, the documents and
// user data folders hold the program folder.
extern std::string g_strProgramFolder;
extern std::string g_strUserDataFolder;
extern std::string g_strDocumentsFolder;
extern std::string g_strSharedFolder;
extern std::string g_strTempFolder;
extern std::string g_strTempProjectFolder;
extern std::string g_strProjectsFolder;
extern std::string g_strOutlineTemplatesFolder;
extern std::string g_strImagesFolder;
extern std::string g_strLinePatternsFolder;
extern std::string g_strHatchStylesFolder;
extern std::string g_strTextStylesFolder;
extern std::string g_strDimensionStylesFolder;
extern std::string g_strSymbolsFolder;
extern std::string g_strPostProcessorFolder;
extern std::string g_strToolsDBFolder;
extern std::string g_strPicsFolder;
extern std::string g_strUserCommandsFolder;
extern std::string g_strRasterFolder;
extern std::string g_strHtmlHelpFolder;

extern std::string g_strProgramTitle;
extern std::string g_strDateFormat;
extern std::string g_strContextHelpFile;
extern std::string g_strContextHelpPopupFile;
extern std::string g_strByLayer;
extern std::string g_strByBlock;
extern std::string g_strByBoundary;
extern std::string g_strNoStyle;
extern std::string g_strActiveCadPath;
extern std::string g_strActiveCamPath;
extern std::string g_strTextBuffer1;
extern std::string g_strTextBuffer2;

// The crash log's lines, oldest first.
extern CCrashLog g_crashLog;

// Sets the program folder and the three base folders, and derives every
// sub-folder from them. Each argument gets a trailing '/' when it lacks one.
void SetProgramFolders(const std::string& programFolder, const std::string& documentsFolder,
                       const std::string& userDataFolder, const std::string& sharedFolder);

// Loads the language-dependent texts from the string table; english picks the
// English date format.
void LoadProgramTexts(bool english);

// True when |value| is below the curve kernel's distance tolerance or at most 1e-11.
bool IsWithinDistanceTolerance(double value);

// A folder path with exactly one trailing '/'.
std::string WithTrailingSlash(const std::string& folder);
