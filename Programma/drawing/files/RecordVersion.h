#pragma once

#include <string>

class CFile;

// The version string most records begin with.
inline constexpr const char* kFormatVersion = "v1.00";

// Byte-wise comparison of version strings, as the stored files expect.
int CompareVersion(const std::string& a, const std::string& b);

// True when the stored version is not newer than the newest one the reader
// knows; otherwise shows message 64033 with the stream's path and returns false.
bool AcceptRecordVersion(CFile* file, const std::string& stored, const std::string& newest);

// A record string: UTF-8 kept, other bytes read as Windows-1252. A length
// the stream cannot hold throws CFileException::endOfFile.
std::string ReadRecordString(CFile* file);

// Shows message 64033 for the stream's path.
void ReportNewerVersion(CFile* file);
