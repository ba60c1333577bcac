#pragma once

#include <cstdint>

class CFile;

// Fixed-width little-endian fields of the binary records. The readers throw
// CFileException::endOfFile when the file ends inside a field, so a damaged
// record never yields half-read values.
void WriteInt32LE(CFile* file, int32_t value);
void WriteUInt32LE(CFile* file, uint32_t value);
void WriteDoubleLE(CFile* file, double value);
void WriteInt16LE(CFile* file, int16_t value);
void WriteFloatLE(CFile* file, float value);
void WriteByte(CFile* file, uint8_t value);

int32_t ReadInt32LE(CFile* file);
uint32_t ReadUInt32LE(CFile* file);
double ReadDoubleLE(CFile* file);
uint8_t ReadByte(CFile* file);
int16_t ReadInt16LE(CFile* file);
float ReadFloatLE(CFile* file);

// Throws CFileException::endOfFile unless count records of recordSize bytes
// remain to be read: the check a reader makes before trusting a stored count.
void RequireRemaining(CFile* file, uint64_t count, uint64_t recordSize);
