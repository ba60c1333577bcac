#pragma once

#include <string>

// The folder of the program's read-only data: <exe dir>/../share/tavrofoam/
// when it exists (an installed program), else the executable's folder.
std::string DefaultProgramFolder();

// Fills the program-wide folders from the program folder (empty: the
// default) and the user's documents and application-data locations. A
// location the system cannot give falls back to the program folder, and
// without an application-data location there is no shared folder. Creates
// nothing.
void InitProgramFolders(const std::string& programFolder = {});
