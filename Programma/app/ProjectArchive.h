#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CFileException;

// What the Projects management dialog does on the projects folder: the list
// of projects, and deleting, cloning, packing and unpacking one.

struct SProjectEntry {
    std::string name;
    std::string description; // one line
};

// The sub-folders of the projects folder that hold "Settings.ini", by name.
std::vector<SProjectEntry> ListProjects();

// The folder a clone of folder (no final '/') goes to: "~1" appended, or
// the number after a last '~' within 7 characters of the end raised by one,
// until exists() says the path is free.
std::string NextCloneFolder(std::string folder, const std::function<bool(const std::string&)>& exists);

// Each of these works on the project's own files only; a file of the
// folder (or an entry of an archive) that the program does not know is the
// user's and stays where it is: its name goes to *leftOut.

// The clone's name; empty, with *error naming the file or folder that
// failed and why, when the folder could not be made or a file not copied
// (no part of a clone is left then).
std::string CloneProject(const std::string& name, CFileException* error = nullptr,
                         std::vector<std::string>* leftOut = nullptr);
// The project's files deleted, with what its stopped saves left, and the
// folder removed when that left it empty.
void DeleteProject(const std::string& name, std::vector<std::string>* leftOut = nullptr);
// A zip archive of the project's files under their names, written through
// a temporary file: an old archive stays when this fails, and *error names
// the file that failed and why.
bool PackProject(const std::string& name, const std::string& archivePath, CFileException* error = nullptr,
                 std::vector<std::string>* leftOut = nullptr);
// The archive's project files unpacked into a new project named after the
// file (made unique); the project's name. Empty, and no folder left, when
// it is no archive, or, with *error naming the file and why, when an entry
// could not be unpacked. *repeated gets the entries left out as they repeat
// a name unpacked before.
std::string UnpackProject(const std::string& archivePath, CFileException* error = nullptr,
                          std::vector<std::string>* leftOut = nullptr,
                          std::vector<std::string>* repeated = nullptr);
