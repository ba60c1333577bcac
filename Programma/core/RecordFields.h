#pragma once

#include <cstdint>
#include <string>

class CFile;
class CTransform2D;
struct CPointListPoint;

// A record whose layout is a list of fields names the list once,
//
//     template <class Self, class Archive> static void Fields(Self& self, Archive& ar)
//     {
//         ar(self.name, self.x, self.y);
//     }
//
// and writing and reading both walk it (CRecordWriter, CRecordReader), so
// the two directions cannot drift apart. A field is a fixed-width integer,
// a float or double, a std::string (length-prefixed; read as UTF-8 or
// Windows-1252), a point (x and y; read with flag 1), a transform, the
// wrappers below, a record with a Fields list of its own, or any type with
//
//     void WriteRecordField(CFile*, const T&);
//     bool ReadRecordField(CFile*, T&); // false: the bytes are refused
//
// found by argument-dependent lookup. Reading stops at the first refused
// field; the fields after it keep their values. File errors throw
// CFileException as the single field readers do.

void WriteRecordField(CFile* file, uint8_t value);
void WriteRecordField(CFile* file, int16_t value);
void WriteRecordField(CFile* file, int32_t value);
void WriteRecordField(CFile* file, uint32_t value);
void WriteRecordField(CFile* file, float value);
void WriteRecordField(CFile* file, double value);
void WriteRecordField(CFile* file, const std::string& value);
void WriteRecordField(CFile* file, const CPointListPoint& value);
void WriteRecordField(CFile* file, const CTransform2D& value);

bool ReadRecordField(CFile* file, uint8_t& value);
bool ReadRecordField(CFile* file, int16_t& value);
bool ReadRecordField(CFile* file, int32_t& value);
bool ReadRecordField(CFile* file, uint32_t& value);
bool ReadRecordField(CFile* file, float& value);
bool ReadRecordField(CFile* file, double& value);
bool ReadRecordField(CFile* file, std::string& value);
bool ReadRecordField(CFile* file, CPointListPoint& value);
bool ReadRecordField(CFile* file, CTransform2D& value);

// Bytes kept exactly as they are: u32 count, then the bytes (no decoding,
// zero bytes kept). ar(RecordBytes{self.document}).
template <class S> struct RecordBytes {
    S& bytes;
};
template <class S> RecordBytes(S&) -> RecordBytes<S>;
void WriteRecordField(CFile* file, const RecordBytes<const std::string>& value);
bool ReadRecordField(CFile* file, RecordBytes<std::string>& value);

// A style record stored with its name: T::Write(file, true), T::Read(file, true).
template <class T> struct NamedRecord {
    T& record;
};
template <class T> NamedRecord(T&) -> NamedRecord<T>;
template <class T> void WriteRecordField(CFile* file, const NamedRecord<T>& value)
{
    value.record.Write(file, true);
}
template <class T> bool ReadRecordField(CFile* file, NamedRecord<T>& value)
{
    return value.record.Read(file, true);
}

class CRecordWriter
{
public:
    static constexpr bool kReading = false;
    explicit CRecordWriter(CFile* file) : m_file(file) {}
    template <class... T> void operator()(const T&... fields) { (Put(fields), ...); }
    CFile* File() const { return m_file; }
    bool Ok() const { return true; }

private:
    template <class T> void Put(const T& field)
    {
        // A record inside the record walks its own list.
        if constexpr (requires { T::Fields(field, *this); })
            T::Fields(field, *this);
        else
            WriteRecordField(m_file, field);
    }

    CFile* m_file;
};

class CRecordReader
{
public:
    static constexpr bool kReading = true;
    explicit CRecordReader(CFile* file) : m_file(file) {}
    template <class... T> void operator()(T&&... fields) { (Get(fields), ...); }
    CFile* File() const { return m_file; }
    bool Ok() const { return m_ok; }

private:
    template <class T> void Get(T& field)
    {
        if (!m_ok)
            return;
        if constexpr (requires { T::Fields(field, *this); })
            T::Fields(field, *this);
        else
            m_ok = ReadRecordField(m_file, field);
    }

    CFile* m_file;
    bool m_ok = true;
};

// Writes the record's fields (T::Fields, above).
template <class T> void WriteRecordFields(CFile* file, const T& record)
{
    CRecordWriter writer(file);
    T::Fields(record, writer);
}

// Reads them; false at the first refused field.
template <class T> bool ReadRecordFields(CFile* file, T& record)
{
    CRecordReader reader(file);
    T::Fields(record, reader);
    return reader.Ok();
}
