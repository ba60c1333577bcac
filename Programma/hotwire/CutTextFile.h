#pragma once

#include <string>

// Writes the text as a text file (each "\n" as CR LF) under the busy
// cursor, replacing the file only once all of it is written. False after
// the file-error report when the file cannot be written.
bool WriteCutTextFile(const std::string& fileName, const std::string& text);
