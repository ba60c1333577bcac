#pragma once

#include <string>

// The seed files and data folders of the program's base folders. The
// program-wide folder strings must be set first (InitProgramFolders).

// Copies the file from the program folder into the user data folder: always
// (replacing the user's copy), or only when the user data folder lacks it
// (names compared without case). Failures are ignored.
void CopySeedFile(const std::string& fileName, bool always);

// Creates the documents, user data and shared folders and copies the four
// seed files, when the user data folder is not the program folder.
void PrepareBaseFolders();

// Creates every data folder, empties Temp and seeds the folders from the
// program folder's seed folders.
void PrepareDataFolders();

// Unpacks every sample project archive (InstProgetti/*.tvfp) whose project
// folder does not exist yet, each whole or not at all; one that cannot be
// unpacked whole is told with the file-error message.
void InstallSampleProjects();
