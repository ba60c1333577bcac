/*
 * Moves single record fields between memory and a CFile, with one write and one read overload per
 * field type. The record writer and reader templates pick the overload by the field's type, so the
 * types in a record's list fix its bytes in the file. A false result would stop the record reader,
 * but the readers here return true and leave file errors to exceptions.
 */
#include "core/RecordFields.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/PointListPoint.h"
#include "core/TextEncoding.h"
#include "core/Transform2D.h"

void WriteRecordField(CFile* file, uint8_t value)
{
    WriteByte(file, value);
}

void WriteRecordField(CFile* file, int16_t value)
{
    WriteInt16LE(file, value);
}

void WriteRecordField(CFile* file, int32_t value)
{
    WriteInt32LE(file, value);
}

void WriteRecordField(CFile* file, uint32_t value)
{
    WriteUInt32LE(file, value);
}

void WriteRecordField(CFile* file, float value)
{
    WriteFloatLE(file, value);
}

void WriteRecordField(CFile* file, double value)
{
    WriteDoubleLE(file, value);
}

void WriteRecordField(CFile* file, const std::string& value)
{
    WriteLengthPrefixedString(file, value);
}

// Two doubles, x first. The point's flag is not stored, which is why reading supplies 1.
void WriteRecordField(CFile* file, const CPointListPoint& value)
{
    WriteDoubleLE(file, value.x);
    WriteDoubleLE(file, value.y);
}

void WriteRecordField(CFile* file, const CTransform2D& value)
{
    value.Write(file);
}

bool ReadRecordField(CFile* file, uint8_t& value)
{
    value = ReadByte(file);
    return true;
}

bool ReadRecordField(CFile* file, int16_t& value)
{
    value = ReadInt16LE(file);
    return true;
}

bool ReadRecordField(CFile* file, int32_t& value)
{
    value = ReadInt32LE(file);
    return true;
}

bool ReadRecordField(CFile* file, uint32_t& value)
{
    value = ReadUInt32LE(file);
    return true;
}

bool ReadRecordField(CFile* file, float& value)
{
    value = ReadFloatLE(file);
    return true;
}

bool ReadRecordField(CFile* file, double& value)
{
    value = ReadDoubleLE(file);
    return true;
}

bool ReadRecordField(CFile* file, std::string& value)
{
    std::string bytes = ReadLengthPrefixedString(file);
    // Bytes that are already UTF-8 are moved as they are; others go through the legacy decoder.
    value = IsValidUtf8(bytes) ? std::move(bytes) : DecodeLegacyText(bytes);
    return true;
}

bool ReadRecordField(CFile* file, CPointListPoint& value)
{
    // Separate statements fix the order of the two reads; as arguments of one call they could run
    // in either order and swap the coordinates.
    const double x = ReadDoubleLE(file);
    const double y = ReadDoubleLE(file);
    value = CPointListPoint(x, y, 1);
    return true;
}

bool ReadRecordField(CFile* file, CTransform2D& value)
{
    value.Read(file);
    return true;
}

void WriteRecordField(CFile* file, const RecordBytes<const std::string>& value)
{
    // Both the stored count and the length passed to Write are 32-bit, so a larger string is
    // refused before a byte is written.
    if (value.bytes.size() > UINT32_MAX)
        throw CFileException(CFileException::genericException, file->GetFilePath());
    WriteUInt32LE(file, uint32_t(value.bytes.size()));
    if (!value.bytes.empty())
        file->Write(value.bytes.data(), uint32_t(value.bytes.size()));
}

bool ReadRecordField(CFile* file, RecordBytes<std::string>& value)
{
    const uint32_t n = ReadUInt32LE(file);
    // A size beyond the record's bytes is damage: nothing is allocated for it.
    RequireRemaining(file, n, 1);
    value.bytes.assign(n, '\0');
    // A zero count makes no Read call. A short read throws, so the zero fill is not taken for
    // data.
    if (n > 0 && file->Read(value.bytes.data(), n) != n)
        throw CFileException(CFileException::endOfFile, file->GetFilePath());
    return true;
}
