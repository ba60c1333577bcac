/*
 * Puts a buffer between a caller and another CFile. Reading fills the buffer from the wrapped file
 * and hands out pieces; writing collects pieces and passes them on when they no longer fit.
 * m_start is the file offset of the buffer's first byte, and the position, seeks and length are
 * worked out from it. A writer must call FlushBuffer, Flush or Close before destruction, or the
 * held bytes are lost.
 */
#include "core/BufferedFile.h"

#include <algorithm>
#include <cstring>

CBufferedFile::CBufferedFile(CFile& file, Direction direction, uint32_t bufferBytes)
    : m_file(file), m_direction(direction), m_capacity(std::max(bufferBytes, 1u))
{
    m_path = file.GetFilePath();
    m_start = file.GetPosition();
    // A small file gets a small buffer: most files read or written are far
    // smaller than the largest buffer, which would cost more to set up than
    // the file to read.
    if (direction == forReading) {
        m_length = file.GetLength();
        const uint64_t rest = m_length > m_start ? m_length - m_start : 0;
        // With 300 bytes left the buffer is 300 bytes; at the end of the file it is still 1, so
        // the capacity is never zero.
        m_capacity = uint32_t(std::clamp<uint64_t>(rest, 1, m_capacity));
        m_allocated = m_capacity;
    } else {
        m_allocated = std::min(m_capacity, kFirstWriteBuffer);
    }
    m_buffer = std::make_unique_for_overwrite<char[]>(m_allocated);
}

CBufferedFile::~CBufferedFile() = default;

uint32_t CBufferedFile::Read(void* buffer, uint32_t count)
{
    if (m_direction != forReading)
        throw CFileException(CFileException::genericException, m_path);
    char* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        if (m_next == m_filled) {
            // The other file stands at the buffer's end: the next piece starts there.
            m_start += m_filled;
            m_filled = m_next = 0;
            // A request at least as large as the buffer goes straight to the caller's memory,
            // which saves a copy; it may return short at the end of the file.
            if (count - done >= m_capacity) {
                const uint32_t got = m_file.Read(out + done, count - done);
                m_start += got;
                return done + got;
            }
            m_filled = m_file.Read(m_buffer.get(), m_capacity);
            if (m_filled == 0)
                break;
        }
        const uint32_t n = std::min(count - done, m_filled - m_next);
        std::memcpy(out + done, m_buffer.get() + m_next, n);
        m_next += n;
        done += n;
    }
    return done;
}

void CBufferedFile::Write(const void* buffer, uint32_t count)
{
    if (m_direction != forWriting)
        throw CFileException(CFileException::genericException, m_path);
    // With 60 KiB held in the first 64 KiB, another 10 KiB grows the buffer to 128 KiB instead of
    // flushing.
    if (count > m_allocated - m_filled && m_allocated < m_capacity)
        Grow(uint64_t(m_filled) + count);
    if (count > m_allocated - m_filled)
        FlushBuffer();
    // Nothing is held at this point, since a count this large has just forced a flush of any held
    // bytes; the direct write therefore keeps the byte order.
    if (count >= m_capacity) {
        m_file.Write(buffer, count);
        m_start += count;
        return;
    }
    std::memcpy(m_buffer.get() + m_filled, buffer, count);
    m_filled += count;
}

void CBufferedFile::Grow(uint64_t needed)
{
    // The sizes are compared in 64 bits, so neither the doubling nor the sum can wrap before the
    // capacity limits them.
    const uint32_t size =
        uint32_t(std::min<uint64_t>(m_capacity, std::max<uint64_t>(needed, 2ull * m_allocated)));
    auto bigger = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(bigger.get(), m_buffer.get(), m_filled);
    m_buffer = std::move(bigger);
    m_allocated = size;
}

void CBufferedFile::FlushBuffer()
{
    if (m_direction != forWriting || m_filled == 0)
        return;
    m_file.Write(m_buffer.get(), m_filled);
    m_start += m_filled;
    m_filled = 0;
}

uint64_t CBufferedFile::Seek(int64_t offset, SeekPosition from)
{
    if (m_direction == forWriting) {
        // The held bytes belong at the old position, and a seek from the current one needs the
        // other file to have caught up.
        FlushBuffer();
        m_start = m_file.Seek(offset, from);
        return m_start;
    }
    // While reading, the other file stands ahead of the caller, so a relative seek starts from the
    // logical position.
    const int64_t base = from == begin ? 0 : from == current ? int64_t(GetPosition()) : int64_t(m_length);
    int64_t target;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        throw CFileException(CFileException::badSeek, m_path);
    const uint64_t at = uint64_t(target);
    // Within the bytes held: no system call.
    if (at >= m_start && at <= m_start + m_filled) {
        // With 500 bytes held from offset 1000, a seek to 1200 sets m_next to 200. The other file
        // stays at the buffer's end, where the next refill expects it.
        m_next = uint32_t(at - m_start);
        return at;
    }
    m_file.Seek(target, begin);
    m_start = at;
    m_filled = m_next = 0;
    return at;
}

uint64_t CBufferedFile::GetPosition() const
{
    return m_direction == forReading ? m_start + m_next : m_start + m_filled;
}

uint64_t CBufferedFile::GetLength() const
{
    if (m_direction == forReading)
        return m_length;
    // Held bytes may reach past the other file's present end.
    return std::max(m_file.GetLength(), m_start + m_filled);
}

void CBufferedFile::SetLength(uint64_t length)
{
    if (m_direction != forWriting)
        throw CFileException(CFileException::genericException, m_path);
    FlushBuffer();
    m_file.SetLength(length);
}

void CBufferedFile::Flush()
{
    FlushBuffer();
    m_file.Flush();
}

void CBufferedFile::Close()
{
    // Held writes are passed on here, whereas Abort drops them.
    FlushBuffer();
    m_filled = m_next = 0;
}

void CBufferedFile::Abort()
{
    m_filled = m_next = 0;
}
