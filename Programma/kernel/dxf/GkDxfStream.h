#pragma once

#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

// Buffered reading over a C runtime file with cheap position save and restore:
// the DXF scanners go back a group whenever they meet the next entity, so a
// seek inside the current buffer only moves an index.
class GkDxfStream
{
public:
    GkDxfStream() = default;
    ~GkDxfStream();
    GkDxfStream(const GkDxfStream&) = delete;
    GkDxfStream& operator=(const GkDxfStream&) = delete;

    // Takes ownership of an open file.
    void attach(std::FILE* file);
    std::FILE* file() const { return m_file; }
    // Closes the file; false when the runtime reports an error.
    bool close();

    int64_t tell() const { return m_bufferStart + static_cast<int64_t>(m_index); }
    // Reading stops at this position as at the end of the file.
    void setLimit(int64_t end);
    // Moves to an absolute position; false for a negative one or a failed seek.
    bool seek(int64_t position);
    bool rewind() { return seek(0); }

    // Next byte (0-255) or -1 at the end of the file or on a read error.
    int get()
    {
        if (m_index < m_length)
            return static_cast<unsigned char>(m_buffer[m_index++]);
        return fillAndGet();
    }
    // Reads exactly n bytes; false (position unspecified) when fewer remain.
    bool read(void* out, size_t n);

    // Reads one text line whole (the LF is consumed) and keeps at most maxKeep
    // bytes of it, cut at the first CR or NUL. With crEndsLine a CR alone ends
    // the line too, and a CR followed by a LF ends it together with the LF.
    // False at the end of the file, and after maxSpan bytes of a line that has
    // not ended: overlong() then tells it, and reading ends there.
    bool readLine(std::string& out, size_t maxKeep, bool crEndsLine = false, size_t maxSpan = SIZE_MAX);
    // Reads bytes up to a NUL (consumed) and keeps at most maxKeep of them, cut
    // at the first CR or LF. False when the file ends before the NUL, and
    // after maxSpan bytes without one.
    bool readCString(std::string& out, size_t maxKeep, size_t maxSpan = SIZE_MAX);
    // A read stopped at a line or string longer than it allowed.
    bool overlong() const { return m_overlong; }

private:
    int fillAndGet();
    bool fill();
    bool readLineEndingAtCr(std::string& out, size_t maxKeep, size_t maxSpan);
    // Past maxSpan: the line is passed over up to there and noted.
    bool passedSpan(size_t spanned, size_t span, size_t maxSpan);
    // Reading ends where an overlong line was left, as at the file's end.
    void stopOverlong();

    static constexpr size_t kBufferSize = 1 << 16;

    std::FILE* m_file = nullptr;
    char* m_buffer = nullptr;
    size_t m_index = 0;
    size_t m_length = 0;
    int64_t m_bufferStart = 0; // file position of m_buffer[0]
    int64_t m_limit = INT64_MAX;
    bool m_overlong = false;
};
