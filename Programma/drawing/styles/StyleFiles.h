#pragma once

#include <functional>
#include <string>
#include <vector>

class CFile;

// The base name of a path: no folder, no extension.
std::string FileTitleOf(const std::string& path);

// The plain files of folder whose names end with the extension (without
// case), sorted by name. Empty when the folder does not exist.
std::vector<std::string> ListStyleFiles(const std::string& folder, const std::string& extension);

bool FolderExists(const std::string& folder);

// Opens a style file and hands it to the reader: false after the file-error
// report when it cannot be opened, or when the reader fails or runs past the end.
bool LoadStyleFile(const std::string& path, const std::function<bool(CFile*)>& reader);

// Writes a file through a temporary file renamed over the old one; the
// writer's false or a failed write leaves the old file as it was and
// reports the failure.
bool SaveStyleFile(const std::string& path, const std::function<bool(CFile*)>& writer);

// Replaces the files of a style folder: every new file is written beside
// the old ones first; only when all were written are the old files with the
// extension that the new set does not hold deleted. On a failure the folder
// keeps its old files (and those of the new ones that were written).
bool ReplaceStyleFolder(const std::string& folder, const std::string& extension,
                        const std::vector<std::pair<std::string, std::function<bool(CFile*)>>>& files);
