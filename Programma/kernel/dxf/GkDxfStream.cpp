/*
 * Reads bytes, text lines and NUL-terminated strings from a C file through one 64 KB buffer. The
 * reading methods consume the buffer at m_index and call fill() once it reaches m_length; fill()
 * moves m_bufferStart on by the bytes used up, so tell() does not change across a refill. seek()
 * stays inside the buffer where it can and otherwise empties it, leaving the next read to fill it.
 * A limit, set by the caller or by an overlong line, makes fill() fail just as the end of the file
 * does.
 */
#include "kernel/dxf/GkDxfStream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace {

// Appends what is kept of a piece of a line: up to the first NUL (or CR,
// when asked), at most maxKeep bytes in all. True when a stop ended it.
bool AppendKept(std::string& out, const char* begin, size_t span, size_t maxKeep, bool stopAtCr)
{
    size_t keep = span;
    bool stopped = false;
    for (size_t i = 0; i < span; ++i) {
        if (begin[i] == '\0' || (stopAtCr && begin[i] == '\r')) {
            keep = i;
            stopped = true;
            break;
        }
    }
    // Reaching maxKeep is not a stop: with maxKeep 5, 3 bytes held and 4 offered, 2 are added and
    // the result is still false. Later pieces then add nothing.
    if (out.size() < maxKeep)
        out.append(begin, std::min(keep, maxKeep - out.size()));
    return stopped;
}

} // namespace

GkDxfStream::~GkDxfStream()
{
    close();
}

// The file must stand at its start, because positions are counted from 0 here. If the buffer
// cannot be allocated, fill() fails and reads behave as at the end of the file.
void GkDxfStream::attach(std::FILE* file)
{
    close();
    m_file = file;
    m_buffer = new (std::nothrow) char[kBufferSize];
    m_index = m_length = 0;
    m_bufferStart = 0;
}

bool GkDxfStream::close()
{
    bool ok = true;
    if (m_file)
        ok = std::fclose(m_file) == 0;
    m_file = nullptr;
    delete[] m_buffer;
    m_buffer = nullptr;
    m_index = m_length = 0;
    m_bufferStart = 0;
    return ok;
}

bool GkDxfStream::seek(int64_t position)
{
    if (!m_file || position < 0)
        return false;
    // The position just past the last buffered byte counts as inside: the next read calls fill(),
    // which carries on from there without an fseek.
    if (position >= m_bufferStart && position <= m_bufferStart + static_cast<int64_t>(m_length)) {
        m_index = static_cast<size_t>(position - m_bufferStart);
        return true;
    }
    // fseek takes a long, so where long has 32 bits a position above 2147483647 is refused unless
    // it lies in the buffer. A refusal leaves the buffer and the position as they were.
    if (position > LONG_MAX || std::fseek(m_file, static_cast<long>(position), SEEK_SET) != 0)
        return false;
    m_bufferStart = position;
    m_index = m_length = 0;
    return true;
}

void GkDxfStream::setLimit(int64_t end)
{
    m_limit = end;
    // What the buffer holds past it is dropped.
    const int64_t kept = std::max(end - m_bufferStart, static_cast<int64_t>(m_index));
    if (kept < static_cast<int64_t>(m_length))
        m_length = static_cast<size_t>(kept);
}

// To be called only when the buffer is used up (m_index equal to m_length); otherwise the unread
// bytes would be skipped. The end of the file, a read error and the limit all give false.
bool GkDxfStream::fill()
{
    if (!m_file || !m_buffer)
        return false;
    m_bufferStart += static_cast<int64_t>(m_length);
    m_index = 0;
    m_length = 0;
    if (m_bufferStart >= m_limit)
        return false;
    const auto room = static_cast<size_t>(std::min<int64_t>(kBufferSize, m_limit - m_bufferStart));
    m_length = std::fread(m_buffer, 1, room, m_file);
    return m_length > 0;
}

int GkDxfStream::fillAndGet()
{
    if (!fill())
        return -1;
    return static_cast<unsigned char>(m_buffer[m_index++]);
}

bool GkDxfStream::read(void* out, size_t n)
{
    auto* target = static_cast<char*>(out);
    while (n > 0) {
        if (m_index == m_length && !fill())
            return false;
        size_t take = std::min(n, m_length - m_index);
        std::memcpy(target, m_buffer + m_index, take);
        m_index += take;
        target += take;
        n -= take;
    }
    return true;
}

bool GkDxfStream::passedSpan(size_t spanned, size_t span, size_t maxSpan)
{
    // spanned never exceeds maxSpan, since it grows only by spans that passed this test, so the
    // subtraction cannot wrap. With maxSpan 100 and 80 bytes spanned, a span of 20 passes; one of
    // 30 moves on by 20 and stops.
    if (span <= maxSpan - spanned)
        return false;
    m_index += maxSpan - spanned;
    stopOverlong();
    return true;
}

void GkDxfStream::stopOverlong()
{
    m_overlong = true;
    m_limit = tell();
    m_length = m_index;
}

bool GkDxfStream::readLine(std::string& out, size_t maxKeep, bool crEndsLine, size_t maxSpan)
{
    if (crEndsLine)
        return readLineEndingAtCr(out, maxKeep, maxSpan);
    out.clear();
    bool any = false;
    bool cut = false; // a CR or NUL ended the kept text
    for (size_t spanned = 0;;) {
        // A last line without a LF still counts as a line; false needs the end to come before any
        // byte was read.
        if (m_index == m_length && !fill())
            return any;
        any = true;
        const char* begin = m_buffer + m_index;
        const size_t available = m_length - m_index;
        const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', available));
        const size_t span = newline ? static_cast<size_t>(newline - begin) : available;
        if (passedSpan(spanned, span, maxSpan))
            return false;
        spanned += span;
        if (!cut)
            cut = AppendKept(out, begin, span, maxKeep, true);
        m_index += newline ? span + 1 : span;
        if (newline)
            return true;
    }
}

bool GkDxfStream::readLineEndingAtCr(std::string& out, size_t maxKeep, size_t maxSpan)
{
    out.clear();
    bool any = false;
    bool cut = false; // a NUL ended the kept text
    for (size_t spanned = 0;;) {
        if (m_index == m_length && !fill())
            return any;
        any = true;
        const char* begin = m_buffer + m_index;
        const size_t available = m_length - m_index;
        size_t span = 0;
        while (span < available && begin[span] != '\n' && begin[span] != '\r')
            ++span;
        if (passedSpan(spanned, span, maxSpan))
            return false;
        spanned += span;
        if (!cut)
            cut = AppendKept(out, begin, span, maxKeep, false);
        m_index += span;
        // No line end in this piece, so the line goes on in the next buffer.
        if (span == available)
            continue;
        const char end = m_buffer[m_index++];
        if (end == '\r') {
            // The LF of a CR LF may start the next buffer.
            if (m_index == m_length && !fill())
                return true;
            if (m_buffer[m_index] == '\n')
                ++m_index;
        }
        return true;
    }
}

bool GkDxfStream::readCString(std::string& out, size_t maxKeep, size_t maxSpan)
{
    out.clear();
    bool cut = false;
    for (size_t spanned = 0;; ++spanned) {
        // Tested before the read, so maxSpan bytes plus their NUL are accepted: with maxSpan 3 a
        // fourth byte is read, and the string is overlong only if that byte is not NUL.
        if (spanned > maxSpan) {
            stopOverlong();
            return false;
        }
        const int c = get();
        if (c < 0)
            return false;
        if (c == 0)
            return true;
        // Reading goes on to the NUL after a cut, so that the next read begins behind the whole
        // string.
        if (c == '\r' || c == '\n')
            cut = true;
        else if (!cut && out.size() < maxKeep)
            out.push_back(static_cast<char>(c));
    }
}
