#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

class CFileException;

// The files a project folder is made of and the projects folder around it.
// Only plain files count: sub-folders, links and devices are neither listed,
// copied, packed nor deleted.

// The project's own files besides the formers' pictures.
inline constexpr const char* kProjectSettingsFile = "Settings.ini";
inline constexpr const char* kProjectDrawingFile = "MainDraw.mk1";
inline constexpr const char* kProjectSideViewFile = "SideView.gif";
inline constexpr const char* kProjectTopViewFile = "TopView.gif";
inline constexpr const char* kProjectFullViewFile = "FullView.gif";

// A name the program gives one of a project's files: the settings, the
// drawing, the three views and the formers' pictures.
bool IsProjectFile(const std::string& name);
// A temporary or a kept old version of one of a project's files, which only a
// save stopped half-way leaves ("Settings.ini.tmpAb12Cd").
bool IsLeftoverOfSave(const std::string& name);

// The plain files of a project folder by whose they are, each list sorted.
struct SProjectFolderFiles {
    std::vector<std::string> project;
    // The files the program does not know are the user's: they stay where
    // they are, never copied into the working copy, written back, cloned,
    // packed or deleted; only a project saved under a new name takes them
    // into its new folder.
    std::vector<std::string> others;
    std::vector<std::string> leftovers;
};
// None when the folder cannot be read (*error then says why).
SProjectFolderFiles ListProjectFolder(const std::string& folder, std::error_code* error = nullptr);

// The names of the plain files of folder, sorted; none when it cannot be
// read (*error then says why).
std::vector<std::string> ListPlainFiles(const std::string& folder, std::error_code* error = nullptr);
// Copies the file over target through a temporary file renamed over it, in
// pieces (never whole in memory): target is either its old self or the
// whole copy. A source larger than maxBytes is not read (fileTooLarge).
// False with *error filled, naming the file that failed, on any failure.
bool CopyFileReplacing(const std::string& source, const std::string& target, uint64_t maxBytes = UINT64_MAX,
                       CFileException* error = nullptr);
// Copies the named files of one folder into another together, in pieces:
// the target folder ends with all of them new, or, when one cannot be
// copied, with its files as they were (and *error naming the file that
// failed).
bool CopyFilesTogether(const std::string& from, const std::vector<std::string>& names, const std::string& to,
                       CFileException* error = nullptr);
// Deletes the plain files of folder; false when one stays.
bool DeletePlainFiles(const std::string& folder);
// Deletes the named files of folder; false when one stays.
bool DeleteFiles(const std::string& folder, const std::vector<std::string>& names);
// Moves the named files of one folder into another on the same disk, never
// over a file already there. The names that stayed where they were.
std::vector<std::string> MoveFilesInto(const std::string& from, const std::vector<std::string>& names,
                                       const std::string& to);
// The message that names files left where they are, in place (a folder or
// an archive): at most ten names, then "...".
std::string LeftInPlaceMessage(const std::string& place, const std::vector<std::string>& names);
// The message that names the archive's entries left out as they repeat a
// name unpacked before, in the same way.
std::string RepeatedEntriesMessage(const std::string& archive, const std::vector<std::string>& names);
// Two folder paths naming the same folder once normalised. Case counts: on
// this system "Glider" and "glider" are two folders.
bool IsSameFolder(const std::string& a, const std::string& b);
