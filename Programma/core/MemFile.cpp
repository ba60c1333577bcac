/*
 * A growable byte vector with a read and write position behind the CFile interface. The position
 * may be moved past the end: reads there return 0, and the next non-empty write fills the gap with
 * zero bytes.
 */
#include "core/MemFile.h"

#include <algorithm>
#include <cstring>

bool CMemFile::Open(const std::string&, unsigned, CFileException* error)
{
    // A memory file has no path to open.
    if (error)
        error->Set(CFileException::genericException, {});
    return false;
}

uint32_t CMemFile::Read(void* buffer, uint32_t count)
{
    // Also keeps the unsigned subtraction below from wrapping when the position lies past the end.
    if (m_position >= m_data.size())
        return 0;
    uint64_t n = std::min<uint64_t>(count, m_data.size() - m_position);
    std::memcpy(buffer, m_data.data() + m_position, size_t(n));
    m_position += n;
    return uint32_t(n);
}

void CMemFile::Write(const void* buffer, uint32_t count)
{
    if (count == 0)
        return;
    // With 4 bytes held and the position at 6, writing 2 bytes grows the data to 8, bytes 4 and 5
    // being zero.
    uint64_t endPos = m_position + count;
    if (endPos > m_data.size())
        m_data.resize(size_t(endPos));
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = endPos;
}

uint64_t CMemFile::Seek(int64_t offset, SeekPosition from)
{
    int64_t base = from == begin ? 0 : from == current ? int64_t(m_position) : int64_t(m_data.size());
    int64_t target;
    // Throws before m_position is assigned, so a failed seek leaves it unchanged.
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw CFileException(CFileException::badSeek);
    m_position = uint64_t(target);
    return m_position;
}

void CMemFile::SetLength(uint64_t length)
{
    m_data.resize(size_t(length));
    if (m_position > length)
        m_position = length;
}

void CMemFile::Attach(std::string_view bytes)
{
    m_data.assign(bytes.begin(), bytes.end());
    m_position = 0;
}

std::vector<char> CMemFile::Detach()
{
    std::vector<char> out;
    out.swap(m_data);
    m_position = 0;
    return out;
}
