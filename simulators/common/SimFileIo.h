#pragma once

#include <functional>
#include <string>

class CFile;
class CFileException;

// Opens a job file and hands it to the reader. A file that cannot be opened
// is reported (the file-error message for the path) and gives false;
// otherwise the reader's result.
bool ReadSimFile(const std::string& path, const std::function<bool(CFile*)>& reader);

// Hands the job waiting in the named hand-over segment to the reader; false
// when there is none.
bool ReadSimHandOver(const std::string& key, const std::function<void(CFile*)>& reader);

// Writes a job file through a temporary file renamed over the old one. Any
// failure is reported, leaves the old file as it was and gives false.
bool WriteSimFile(const std::string& path, const std::function<void(CFile*)>& writer);

// The file-error text of the simulators: the cause's string (its id is
// kSimFileErrorBase + the cause) filled with the path.
constexpr int kSimFileErrorBase = 61728;
std::string SimFileErrorMessage(const std::string& path, const CFileException& error);
