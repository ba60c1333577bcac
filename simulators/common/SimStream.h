#pragma once

#include "core/BinaryStream.h"

#include <string>

class CFile;

// The format version every versioned job record starts with (float32 fields and
// the one-byte flag come from core's binary stream helpers).

// "v1.00": the version every job record writes first.
std::string GetFormatVersionString();

// Reads a record's version string. A version that sorts after ours is refused
// with message 61450 naming the stream's file (empty for the hand-over).
// A stream cut inside the string throws CFileException.
bool ReadFormatVersion(CFile* file);
