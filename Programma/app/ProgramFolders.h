#pragma once

// Fills the program-wide folders from the executable's folder and the
// user's documents and application-data locations.
void InitProgramFolders();
