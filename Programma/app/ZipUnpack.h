#pragma once

#include <string>

// The name an archive entry is unpacked under: the stored name's last
// component, or empty for a folder, an empty name, "." or "..". Both '/' and
// '\' separate components, so no entry can leave the target folder.
std::string SafeEntryFileName(const std::string& storedName);

// Unpacks every plain entry of the zip archive into folder (which must
// exist), each under its safe name; symbolic-link entries are skipped and an
// existing link in the folder is never followed. The number of files
// written, or -1 when the archive cannot be opened.
int UnpackArchive(const std::string& archivePath, const std::string& folder);
