#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

class CFileException;

// The files a project folder is made of and the projects folder around it.
// Only plain files count: sub-folders, links and devices are neither listed,
// copied, packed nor deleted.

// The names of the plain files of folder, sorted; none when it cannot be
// read (*error then says why).
std::vector<std::string> ListPlainFiles(const std::string& folder, std::error_code* error = nullptr);
// Copies the file over target through a temporary file renamed over it:
// target is either its old self or the whole copy. A source larger than
// maxBytes is not read (fileTooLarge). False with *error filled, naming the
// file that failed, on any failure.
bool CopyFileReplacing(const std::string& source, const std::string& target, uint64_t maxBytes = UINT64_MAX,
                       CFileException* error = nullptr);
// Copies the named files of one folder into another together: the target
// folder ends with all of them new, or, when one cannot be copied, with its
// files as they were (and *error naming the file that failed).
bool CopyFilesTogether(const std::string& from, const std::vector<std::string>& names, const std::string& to,
                       CFileException* error = nullptr);
// Deletes the plain files of folder; false when one stays.
bool DeletePlainFiles(const std::string& folder);
// Two folder paths naming the same folder once normalised. Case counts: on
// this system "Glider" and "glider" are two folders.
bool IsSameFolder(const std::string& a, const std::string& b);
