#pragma once

#include "core/FileException.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads a whole file. False with *error filled when it cannot be read, is
// no regular file (a device or pipe could give bytes without end) or holds
// more than maxBytes (fileTooLarge: refused before it is read).
bool ReadFileBytes(const std::string& path, std::string& bytes, CFileException* error = nullptr,
                   uint64_t maxBytes = UINT64_MAX);

// Splits text into lines at LF, dropping one CR before each LF; a last line
// without LF counts, an LF at the very end adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view text);

// Reads a text file as UTF-8 lines: a UTF-8 byte-order mark is dropped,
// Windows-1252 bytes are decoded, CR LF and LF both end a line.
bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines,
                       CFileException* error = nullptr, uint64_t maxBytes = UINT64_MAX);

// Joins lines, each ended with CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Writes the lines with CR LF ends, replacing the file atomically.
bool WriteTextFileLines(const std::string& path, const std::vector<std::string>& lines,
                        CFileException* error = nullptr);
