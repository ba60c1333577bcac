#pragma once

#include "core/File.h"

#include <string>
#include <string_view>
#include <vector>

// A file held in memory: writes grow it, reads stop at its end.
class CMemFile : public CFile
{
public:
    CMemFile() = default;
    explicit CMemFile(std::string_view bytes) : m_data(bytes.begin(), bytes.end()) {}
    // Bytes read from a file on disk: its messages name that file.
    CMemFile(std::string_view bytes, std::string path) : CMemFile(bytes) { m_path = std::move(path); }

    bool Open(const std::string& path, unsigned flags, CFileException* error = nullptr) override;
    uint32_t Read(void* buffer, uint32_t count) override;
    void Write(const void* buffer, uint32_t count) override;
    uint64_t Seek(int64_t offset, SeekPosition from) override;
    uint64_t GetPosition() const override { return m_position; }
    uint64_t GetLength() const override { return m_data.size(); }
    void SetLength(uint64_t length) override;
    void Flush() override {}
    void Close() override {}
    void Abort() override {}

    // Room for this many bytes without reallocating.
    void ReserveBytes(uint64_t bytes) { m_data.reserve(size_t(bytes)); }
    // Replaces the contents and rewinds.
    void Attach(std::string_view bytes);
    // Takes the contents out, leaving the file empty.
    std::vector<char> Detach();
    const std::vector<char>& Data() const { return m_data; }
    std::string_view View() const { return {m_data.data(), m_data.size()}; }

private:
    std::vector<char> m_data;
    uint64_t m_position = 0;
};
