#pragma once

#include <string>

class CFile;

// The string of every serialised record: a 32-bit little-endian byte count,
// then the bytes, no terminator. File errors pass to the caller.
void WriteLengthPrefixedString(CFile* file, const std::string& text);

// Reads one such string; the text ends at its first zero byte although every
// stored byte is consumed. A count larger than what is left in the file
// throws CFileException::endOfFile before anything is allocated.
std::string ReadLengthPrefixedString(CFile* file);
