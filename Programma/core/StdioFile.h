#pragma once

#include "core/AtomicFile.h"
#include "core/FileException.h"

#include <string>
#include <string_view>

// A text file written in text mode: every "\n" of the text becomes CR LF on
// disk. Opened on a path it writes a temporary file beside the target that
// Close renames over it, so a failed write leaves the previous file as it
// was; opened without a path (OpenInMemory) it only collects the bytes.
// WriteString throws CFileException when the disk refuses the bytes.
class CStdioFile
{
public:
    CStdioFile() = default;
    ~CStdioFile();
    CStdioFile(const CStdioFile&) = delete;
    CStdioFile& operator=(const CStdioFile&) = delete;

    // False with *error filled when the file cannot be created.
    bool Open(const std::string& path, CFileException* error = nullptr);
    void OpenInMemory();
    void WriteString(std::string_view text);
    // Writes what is left and replaces the target; false with *error filled
    // on any failure (the target then unchanged). Nothing to do in memory.
    bool Close(CFileException* error = nullptr);
    // Drops what was written; the target is untouched.
    void Abort();

    bool IsOpen() const { return m_open; }
    const std::string& GetFilePath() const { return m_file.TargetPath(); }
    // The bytes of a memory file, CR LF included.
    const std::string& GetBytes() const { return m_buffer; }

private:
    void FlushBuffer();

    CAtomicFile m_file;
    std::string m_buffer;
    bool m_open = false;
    bool m_inMemory = false;
};
