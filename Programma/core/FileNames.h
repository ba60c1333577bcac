#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

// Makes a base name safe for a file name: * blank : \ | . " < > / ? become
// '-'; an empty result becomes "Unnamed".
void SanitizeFileName(std::string& name);

// The path itself when free, otherwise the first free variant: plan.dxf,
// plan_1.dxf, plan_2.dxf ...
std::string MakeUniqueFileName(const std::string& path);

// Deletes the plain files of folder matching the pattern (* and ?); stops
// deleting at the first failure. False for an empty folder text or a failure.
bool DeleteFilesInFolder(const std::string& folder, const std::string& pattern);

// Deletes every plain file of the folder and, unless keepSubFolders, every
// sub-folder with its contents. The folder itself stays.
bool DeleteDirectoryTree(const std::string& folder, bool keepSubFolders);

// DeleteDirectoryTree, then the folder itself; the result is the tree's.
bool RemoveFolder(const std::string& folder);

// The normalised full path of relativePath taken from baseFile's folder; the
// relative path unchanged when it cannot be normalised.
void ResolvePathAgainstFile(const std::string& relativePath, std::string* result,
                            const std::string& baseFile);

// False, *modified untouched, when the file's status cannot be read.
bool GetFileModifiedTime(const std::string& path, std::time_t* modified);

// Whether a file name matches a pattern with the wildcards * and ?, without
// case; "*.*" matches every name.
bool MatchFileNamePattern(const std::string& name, const std::string& pattern);

// The entries of a folder (without "." and ".."), each with whether it is a folder.
std::vector<std::pair<std::string, bool>> ListFolder(const std::string& folder);

// folder + "/" + name, without doubling a trailing '/'.
std::string JoinPath(const std::string& folder, const std::string& name);
