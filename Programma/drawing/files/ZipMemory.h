#pragma once

#include "core/File.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A zip archive of one entry, built and read in memory with minizip.

// Packs bytes into a new archive with one entry. progress (may be empty) is
// told how many bytes have been compressed, about thirty times.
bool ZipOneEntry(const char* data, size_t length, const std::string& entryName, std::vector<char>& archive,
                 const std::function<void(size_t done)>& progress = {});

// Unpacks the first entry, which must hold exactly expectedLength bytes
// (the length recorded when it was packed).
bool UnzipFirstEntry(const std::vector<char>& archive, uint64_t expectedLength, std::vector<char>& out);

// The first entry of an archive held in memory, read as a file: its bytes
// are inflated as the reader asks for them, so a reader that stops at the
// first value its record cannot hold stops the inflating there too, however
// much the entry would unpack to. Its length is the size the entry states
// (minizip reads no further); the bytes read are kept, so the reader may
// seek back. A damaged stream throws CFileException::invalidFile.
class CZipEntryFile : public CFile
{
public:
    // path names the file in messages.
    CZipEntryFile(std::vector<char> archive, const std::string& path);
    ~CZipEntryFile() override;

    // False when there is no first entry to inflate.
    bool OpenEntry();
    // What the entry states: its unpacked and packed sizes.
    uint64_t GetStatedLength() const { return m_length; }
    uint64_t GetPackedLength() const { return m_packed; }
    // How many bytes were inflated so far.
    uint64_t GetInflatedLength() const { return m_bytes.size(); }
    // Inflates what the reader left, without keeping it, and checks the
    // entry's CRC: false for an entry damaged after what was read.
    bool CheckRest();

    bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return m_position; }
    uint64_t GetLength() const override { return m_length; }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override;
    void Abort() override;

private:
    struct Archive;
    // Inflates until that many bytes are held or the entry ends.
    void InflateTo(uint64_t wanted);

    std::unique_ptr<Archive> m_archive;
    std::vector<char> m_bytes;
    uint64_t m_position = 0;
    uint64_t m_length = 0;
    uint64_t m_packed = 0;
    bool m_ended = false;
};
