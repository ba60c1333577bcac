#pragma once

#include "core/MemFile.h"
#include "core/MioMemFile.h"

#include <bit>
#include <cstdint>
#include <string>

// A record built byte by byte in the documented little-endian layout.
class RecordBytes
{
public:
    RecordBytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += char((v >> (8 * i)) & 0xFF);
        return *this;
    }
    RecordBytes& i32(int32_t v) { return u32(uint32_t(v)); }
    RecordBytes& f64(double v)
    {
        const uint64_t b = std::bit_cast<uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            m_bytes += char((b >> (8 * i)) & 0xFF);
        return *this;
    }
    RecordBytes& u8(uint8_t v)
    {
        m_bytes += char(v);
        return *this;
    }
    RecordBytes& str(const std::string& s)
    {
        u32(uint32_t(s.size()));
        m_bytes += s;
        return *this;
    }
    RecordBytes& raw(const std::string& s)
    {
        m_bytes += s;
        return *this;
    }
    const std::string& bytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

// What a record writes into a memory file: a disk image unless asked.
template <class Record> std::string Written(const Record& record, bool memoryImage = false)
{
    CMioMemFile out;
    out.m_bDiskImage = memoryImage ? 0 : 1;
    record.Write(&out);
    return std::string(out.View());
}

// Reads the bytes into the record through a memory file of that kind.
template <class Record> bool ReadFrom(Record& record, const std::string& bytes, bool memoryImage = false)
{
    CMioMemFile in{std::string_view(bytes)};
    in.m_bDiskImage = memoryImage ? 0 : 1;
    return record.Read(&in);
}
