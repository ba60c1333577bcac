#pragma once

#include "core/File.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Reads or writes another file through a buffer of its own, so that the
// records' many small values cost no system call each and a large file
// never has to be held in memory whole. The other file stays open and
// owned by the caller; one direction per buffer: made for reading it
// refuses writes, made for writing it refuses reads.
class CBufferedFile : public CFile
{
public:
    enum Direction { forReading, forWriting };

    // The other file is read or written from its current position on. Its
    // length is taken once for reading: a file that changes meanwhile ends
    // where it ended then.
    CBufferedFile(CFile& file, Direction direction, uint32_t bufferBytes = 1u << 20);
    // Writes nothing: what is still buffered is lost unless FlushBuffer ran.
    ~CBufferedFile() override;

    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override;
    uint64_t GetLength() const override;
    void SetLength(uint64_t length) override;
    // The buffered bytes, then the other file's own flush.
    void Flush() override;
    // Drops the buffer; the other file stays open.
    void Close() override;
    void Abort() override;

    // Hands the buffered bytes to the other file.
    void FlushBuffer();

private:
    // A write buffer starts this large and doubles up to the capacity.
    static constexpr uint32_t kFirstWriteBuffer = 64u << 10;

    void Grow(uint64_t needed);

    CFile& m_file;
    Direction m_direction;
    std::unique_ptr<char[]> m_buffer;
    uint32_t m_capacity;
    uint32_t m_allocated = 0;
    // The other file's position at the buffer's first byte.
    uint64_t m_start = 0;
    // Reading: bytes held and the next one to give; writing: bytes held.
    uint32_t m_filled = 0;
    uint32_t m_next = 0;
    uint64_t m_length = 0;
};
