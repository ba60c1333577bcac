#pragma once

#include "core/FileException.h"

#include <cstdint>
#include <string>

// clang takes Qt's hidden friends begin() and end() (QRegularExpression) for
// globals that SeekPosition would shadow.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"

// A binary file. Read, Write and Seek throw CFileException on failure; Read
// returns fewer bytes than asked at the end of the file. The memory file
// derives from it, so a record streams to disk or memory through one interface.
class CFile
{
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    CFile(const std::string& path, unsigned flags); // throws CFileException
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // False with *error filled when the file cannot be opened; only regular
    // files open (a FIFO, a device or a folder is refused at once, before
    // it is opened: notRegularFile).
    virtual bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr);
    virtual uint32_t Read(void* buffer, uint32_t count);
    virtual void Write(const void* buffer, uint32_t count);
    virtual uint64_t Seek(int64_t offset, SeekPosition from);
    virtual uint64_t GetPosition() const;
    virtual uint64_t GetLength() const;
    virtual void SetLength(uint64_t length);
    virtual void Flush();
    virtual void Close();
    // Closes without throwing.
    virtual void Abort();

    uint64_t SeekToEnd() { return Seek(0, end); }
    void SeekToBegin() { Seek(0, begin); }
    // What is left to read from the current position.
    uint64_t GetRemaining() const;
    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_path; }

protected:
    [[noreturn]] void ThrowErrno(int err) const;

    int m_fd = -1;
    std::string m_path;
};
#pragma GCC diagnostic pop
