#pragma once

#include "core/MemFile.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

class CFile;

// "v1.00": the version every CAM record (points, bridges, tools, toolpaths,
// the height grid, the simulation job) writes first.
std::string GetFormatVersionString();

// Reads a record's version string and compares it as a string with ours. A
// newer one shows message 64033 with the stream's path and gives false; a
// stream cut inside the string throws CFileException.
bool AcceptFormatVersion(CFile* file);
// Whether the bytes at the stream's position begin a record: a version
// string of the form "v1.00", of any version. The position stays where it
// was; nothing is told.
bool NextIsRecord(CFile* file);
// How many versions this thread has refused so far: a reader whose record
// failed tells by it whether the user already heard why.
int RefusedVersionCount();

// The two walkers of a record's field list. A record names its fields once,
// in stream order, in a template Fields(self, archive); writing and reading
// walk that one list, so the two cannot drift apart. Fields are
// little-endian; strings a 32-bit length and the bytes.
class CCamRecordWriter
{
public:
    explicit CCamRecordWriter(CFile* file) : m_file(file) {}
    static constexpr bool kReading = false;
    CFile* File() const { return m_file; }

    void operator()(const int16_t& value);
    void operator()(const uint16_t& value);
    void operator()(const int32_t& value);
    void operator()(const uint32_t& value);
    void operator()(const float& value);
    void operator()(const double& value);
    void operator()(const uint8_t& value);
    void operator()(const std::string& value);

private:
    CFile* m_file;
};

// Reads the fields; a stream that ends inside one throws CFileException.
// Strings that are not UTF-8 are read as Windows-1252.
class CCamRecordReader
{
public:
    explicit CCamRecordReader(CFile* file) : m_file(file) {}
    static constexpr bool kReading = true;
    CFile* File() const { return m_file; }

    void operator()(int16_t& value);
    void operator()(uint16_t& value);
    void operator()(int32_t& value);
    void operator()(uint32_t& value);
    void operator()(float& value);
    void operator()(double& value);
    void operator()(uint8_t& value);
    void operator()(std::string& value);

private:
    CFile* m_file;
};

// A third walker of a field list: it reads nothing and tells whether every
// real of the record is a finite number. No program writes NaN or infinity,
// and the geometry built from such a value never ends or is empty.
class CFiniteFieldCheck
{
public:
    static constexpr bool kReading = false;
    bool Finite() const { return m_finite; }

    void operator()(const double& value) { m_finite = m_finite && std::isfinite(value); }
    void operator()(const float& value) { m_finite = m_finite && std::isfinite(value); }
    template <class Other> void operator()(const Other&) {}

private:
    bool m_finite = true;
};

// How a record's read ended: read; refused for its values, the stream at
// the record's end, so that a list can go on past it; or failed (a newer
// version, a stream damaged or cut short), where what follows is lost.
enum class ERecordRead { ok, refused, failed };

// A writer's refusal of a record whose values its reader would refuse:
// nothing is written to a file or a disk image and CFileException
// valueNotStorable is thrown, so that the save fails and the old file stays.
// In-memory images (undo states, clipboard copies) are written as they are.
void RefuseUnstorable(CFile* file, bool storable);

// Reads a stored count and checks it against the bytes left: count records
// of at least minBytes each must fit, else CFileException::invalidFile is
// thrown before anything is allocated or read.
uint32_t ReadBoundedCount(CFile* file, uint64_t minBytes);

// The bytes of a record file held in memory under the file's path, so that
// messages name the file.
class CRecordImage : public CMemFile
{
public:
    CRecordImage(std::string_view bytes, const std::string& path) : CMemFile(bytes) { m_path = path; }
};

// The file helpers of the two templates below.
bool SaveRecordBytes(const std::string& path, std::string_view bytes);
void ReportRecordFileFailure(const std::string& path, const CFileException& error);
bool LoadRecordBytes(const std::string& path, std::string& bytes);

// A record file: the record written into memory, then saved through a
// temporary file renamed over the old one; a failure, a record the writer
// refused included, is reported with the file-error box and the old file
// stays. False on failure.
template <class Write> bool SaveRecordFile(const std::string& path, Write write)
{
    CMemFile memory;
    try {
        write(&memory);
    } catch (const CFileException& e) {
        ReportRecordFileFailure(path, e);
        return false;
    }
    return SaveRecordBytes(path, memory.View());
}

// Reads a whole record file from memory; an open failure is reported with
// the file-error box. The reader's result, false for a failed open or a
// stream cut short.
template <class Read> bool LoadRecordFile(const std::string& path, Read read)
{
    std::string bytes;
    if (!LoadRecordBytes(path, bytes))
        return false;
    CRecordImage image(bytes, path);
    try {
        return read(&image);
    } catch (const CFileException&) {
        return false;
    }
}
