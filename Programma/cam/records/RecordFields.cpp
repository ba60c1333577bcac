/*
 * Moves the values of CAM records between memory and a CFile and decides which version strings and
 * counts are accepted. A reader starts with AcceptFormatVersion and then pulls its fields through
 * CCamRecordReader in the order CCamRecordWriter sent them. RefuseUnstorable stands before the
 * writing, ReadBoundedCount before a loop over stored records. Whole files pass through
 * LoadRecordBytes and SaveRecordBytes, which report their own failures. The only state kept
 * between calls is a per-thread count of refused versions.
 */
#include "cam/records/RecordFields.h"

#include "core/AtomicFile.h"
#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/MioMemFile.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/TextEncoding.h"
#include "core/TextFile.h"

#include <cstring>

std::string GetFormatVersionString()
{
    return "v1.00";
}

namespace {
// Only grows, so a caller compares the values before and after a read; being per thread, it is not
// disturbed by reads on other threads.
thread_local int g_refusedVersions = 0;
}

int RefusedVersionCount()
{
    return g_refusedVersions;
}

bool NextIsRecord(CFile* file)
{
    const uint64_t at = file->GetPosition();
    bool record = false;
    try {
        // "v", digits, ".", digits: a few bytes, read only when they are there.
        const uint32_t length = ReadUInt32LE(file);
        // A length above 16 or past the stream's end leaves the text empty, so unrelated data
        // taken for a length causes no large allocation.
        std::string text(length <= 16 && length <= file->GetRemaining() ? length : 0, '\0');
        if (!text.empty() && file->Read(text.data(), uint32_t(text.size())) == text.size()) {
            const size_t dot = text.find('.');
            const auto digits = [](std::string_view s) {
                return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
            };
            // The test for 'v' comes first, so dot is at least 1 and dot - 1 cannot wrap. "v1.00"
            // splits into "1" and "00"; "v.5" has no digits before the dot and is no record.
            record = text[0] == 'v' && dot != std::string::npos &&
                     digits(std::string_view(text).substr(1, dot - 1)) &&
                     digits(std::string_view(text).substr(dot + 1));
        }
    } catch (const CFileException&) {
        record = false;
    }
    // Reached after a caught read error too, so the caller can go on reading from where it stood.
    file->Seek(int64_t(at), CFile::begin);
    return record;
}

bool AcceptFormatVersion(CFile* file)
{
    const std::string stored = ReadLengthPrefixedString(file);
    // The order is by characters: "v0.99" and even an empty string pass, "v1.01" is refused.
    if (std::strcmp(GetFormatVersionString().c_str(), stored.c_str()) >= 0)
        return true;
    ++g_refusedVersions;
    AfxMessageBox(FormatC(LoadString(64033).c_str(), file->GetFilePath().c_str()), MB_ICONERROR);
    return false;
}

void CCamRecordWriter::operator()(const int16_t& value)
{
    WriteInt16LE(m_file, value);
}

void CCamRecordWriter::operator()(const uint16_t& value)
{
    // The cast keeps the 16 bits: 65535 goes out as -1 and the reader's cast turns it back into
    // 65535.
    WriteInt16LE(m_file, int16_t(value));
}

void CCamRecordWriter::operator()(const float& value)
{
    WriteFloatLE(m_file, value);
}

void CCamRecordWriter::operator()(const int32_t& value)
{
    WriteInt32LE(m_file, value);
}

void CCamRecordWriter::operator()(const uint32_t& value)
{
    WriteUInt32LE(m_file, value);
}

void CCamRecordWriter::operator()(const double& value)
{
    WriteDoubleLE(m_file, value);
}

void CCamRecordWriter::operator()(const uint8_t& value)
{
    WriteByte(m_file, value);
}

void CCamRecordWriter::operator()(const std::string& value)
{
    WriteLengthPrefixedString(m_file, value);
}

void CCamRecordReader::operator()(int16_t& value)
{
    value = ReadInt16LE(m_file);
}

void CCamRecordReader::operator()(uint16_t& value)
{
    value = uint16_t(ReadInt16LE(m_file));
}

void CCamRecordReader::operator()(float& value)
{
    value = ReadFloatLE(m_file);
}

void CCamRecordReader::operator()(int32_t& value)
{
    value = ReadInt32LE(m_file);
}

void CCamRecordReader::operator()(uint32_t& value)
{
    value = ReadUInt32LE(m_file);
}

void CCamRecordReader::operator()(double& value)
{
    value = ReadDoubleLE(m_file);
}

void CCamRecordReader::operator()(uint8_t& value)
{
    value = ReadByte(m_file);
}

void CCamRecordReader::operator()(std::string& value)
{
    std::string bytes = ReadLengthPrefixedString(m_file);
    value = IsValidUtf8(bytes) ? std::move(bytes) : DecodeLegacyText(bytes);
}

void RefuseUnstorable(CFile* file, bool storable)
{
    if (!storable && !IsInMemoryImage(file))
        throw CFileException(CFileException::valueNotStorable, file->GetFilePath());
}

uint32_t ReadBoundedCount(CFile* file, uint64_t minBytes)
{
    const uint32_t count = ReadUInt32LE(file);
    // Dividing avoids the overflow that count times minBytes could have. With 100 bytes left and
    // 37 per record 2 fit, so a count of 3 throws. A minBytes of 0 skips the test.
    if (minBytes && file->GetRemaining() / minBytes < count)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    return count;
}

bool SaveRecordBytes(const std::string& path, std::string_view bytes)
{
    CFileException error(CFileException::genericException, path);
    if (SaveFileAtomic(path, bytes, &error))
        return true;
    ReportFileException(path, error);
    return false;
}

void ReportRecordFileFailure(const std::string& path, const CFileException& error)
{
    ReportFileException(path, error);
}

bool LoadRecordBytes(const std::string& path, std::string& bytes)
{
    // A library of thousands of tools, or a toolpath over a hundred thousand
    // elements, takes a few megabytes: a larger file is refused unread.
    constexpr uint64_t kMaxRecordFileBytes = uint64_t(64) << 20;
    CFileException error;
    if (ReadFileBytes(path, bytes, &error, kMaxRecordFileBytes))
        return true;
    ReportFileException(path, error);
    return false;
}
