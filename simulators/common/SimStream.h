#pragma once

#include <cstdint>
#include <string>

class CFile;

// The pieces the simulation jobs share: float32 fields, the one-byte flag and
// the format version every versioned record starts with.
void WriteFloatLE(CFile* file, float value);
float ReadFloatLE(CFile* file);
void WriteByte(CFile* file, uint8_t value);

// "v1.00": the version every job record writes first.
std::string GetFormatVersionString();

// Reads a record's version string. A version that sorts after ours is refused
// with message 61450 naming the stream's file (empty for the hand-over).
// A stream cut inside the string throws CFileException.
bool ReadFormatVersion(CFile* file);
