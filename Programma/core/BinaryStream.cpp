/*
 * Moves fixed-width numbers between memory and a CFile, low byte first whatever the machine's own
 * byte order. The typed functions turn each value into unsigned bits and pass them to writeLE or
 * readLE, which handle one to eight bytes.
 */
#include "core/BinaryStream.h"

#include "core/File.h"

#include <cstring>

namespace {

void writeLE(CFile* file, uint64_t bits, int bytes)
{
    unsigned char buffer[8];
    // With four bytes, 0x01020304 is written as 04 03 02 01.
    for (int i = 0; i < bytes; ++i)
        buffer[i] = uint8_t(bits >> (8 * i));
    file->Write(buffer, uint32_t(bytes));
}

uint64_t readLE(CFile* file, int bytes)
{
    unsigned char buffer[8];
    if (file->Read(buffer, uint32_t(bytes)) != uint32_t(bytes))
        throw CFileException(CFileException::endOfFile, file->GetFilePath());
    uint64_t bits = 0;
    for (int i = 0; i < bytes; ++i)
        bits |= uint64_t(buffer[i]) << (8 * i);
    return bits;
}

} // namespace

void WriteInt32LE(CFile* file, int32_t value)
{
    writeLE(file, uint32_t(value), 4);
}

void WriteUInt32LE(CFile* file, uint32_t value)
{
    writeLE(file, value, 4);
}

void WriteDoubleLE(CFile* file, double value)
{
    uint64_t bits;
    // Copying the bytes keeps the exact bit pattern, which a numeric cast would change.
    std::memcpy(&bits, &value, 8);
    writeLE(file, bits, 8);
}

void WriteInt16LE(CFile* file, int16_t value)
{
    writeLE(file, uint16_t(value), 2);
}

void WriteFloatLE(CFile* file, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    writeLE(file, bits, 4);
}

void WriteByte(CFile* file, uint8_t value)
{
    file->Write(&value, 1);
}

int16_t ReadInt16LE(CFile* file)
{
    // The bits pass through the unsigned type of the same width, so 0xFFFE comes back as -2.
    return int16_t(uint16_t(readLE(file, 2)));
}

float ReadFloatLE(CFile* file)
{
    uint32_t bits = uint32_t(readLE(file, 4));
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

int32_t ReadInt32LE(CFile* file)
{
    return int32_t(uint32_t(readLE(file, 4)));
}

uint32_t ReadUInt32LE(CFile* file)
{
    return uint32_t(readLE(file, 4));
}

double ReadDoubleLE(CFile* file)
{
    uint64_t bits = readLE(file, 8);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

uint8_t ReadByte(CFile* file)
{
    return uint8_t(readLE(file, 1));
}

void RequireRemaining(CFile* file, uint64_t count, uint64_t recordSize)
{
    uint64_t remaining = file->GetRemaining();
    // Dividing avoids the overflow that count * recordSize could have: with 100 bytes left and
    // records of 8, up to 12 pass. A record size of 0 accepts any count.
    if (recordSize != 0 && count > remaining / recordSize)
        throw CFileException(CFileException::endOfFile, file->GetFilePath());
}
