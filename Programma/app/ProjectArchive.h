#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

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

// The clone's name; empty when the folder could not be made.
std::string CloneProject(const std::string& name);
// The project folder's plain files deleted and the folder removed when
// that left it empty.
void DeleteProject(const std::string& name);
// A zip archive of the project folder's plain files under their names,
// written through a temporary file: an old archive stays when this fails.
bool PackProject(const std::string& name, const std::string& archivePath);
// The archive unpacked into a new project named after the file (made
// unique); the project's name, empty when nothing could be unpacked.
std::string UnpackProject(const std::string& archivePath);
