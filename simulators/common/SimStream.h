#pragma once

#include "cam/records/RecordFields.h"
#include "core/BinaryStream.h"

#include <string>

class CFile;

// The job records start with the CAM records' format version
// (GetFormatVersionString); float32 fields and the one-byte flag come from
// core's binary stream helpers.

// Reads a record's version string. A version that sorts after ours is refused
// with message 61450 naming the stream's file (empty for the hand-over).
// A stream cut inside the string throws CFileException.
bool ReadFormatVersion(CFile* file);
