/*
 * Gathers text in a buffer with each LF turned into CR LF, then passes it in large blocks to an
 * atomic file that Close commits. In memory mode the buffer itself is the result and nothing
 * reaches the file.
 */
#include "core/StdioFile.h"

namespace {
// Bytes gathered before they go to disk.
constexpr size_t kFlushSize = 64 * 1024;
} // namespace

CStdioFile::~CStdioFile()
{
    Abort();
}

bool CStdioFile::Open(const std::string& path, CFileException* error)
{
    Abort();
    // Abort keeps the bytes of a memory file, so they are cleared here before the object is
    // reused.
    m_buffer.clear();
    if (!m_file.Open(path, CFile::modeWrite | CFile::modeCreate, error))
        return false;
    m_open = true;
    m_inMemory = false;
    return true;
}

void CStdioFile::OpenInMemory()
{
    Abort();
    m_buffer.clear();
    m_open = true;
    m_inMemory = true;
}

void CStdioFile::WriteString(std::string_view text)
{
    if (!m_open)
        throw CFileException(CFileException::invalidFile, m_file.TargetPath());
    // Copies whole runs between line feeds: "a\nb" appends "a", CR LF, then "b".
    for (size_t start = 0; start < text.size();) {
        const size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            m_buffer.append(text.substr(start));
            break;
        }
        m_buffer.append(text.substr(start, lf - start));
        m_buffer.append("\r\n");
        start = lf + 1;
    }
    if (!m_inMemory && m_buffer.size() >= kFlushSize)
        FlushBuffer();
}

void CStdioFile::FlushBuffer()
{
    if (m_buffer.empty())
        return;
    m_file.Write(m_buffer.data(), uint32_t(m_buffer.size()));
    m_buffer.clear();
}

bool CStdioFile::Close(CFileException* error)
{
    if (!m_open) {
        if (error)
            error->Set(CFileException::invalidFile, m_file.TargetPath());
        return false;
    }
    m_open = false;
    if (m_inMemory)
        return true;
    try {
        FlushBuffer();
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        // A failed last flush drops the temporary file, so Commit never replaces the target with a
        // truncated one.
        m_file.Discard();
        return false;
    }
    return m_file.Commit(error);
}

void CStdioFile::Abort()
{
    m_open = false;
    // A memory file's bytes stay readable through GetBytes after Abort.
    if (!m_inMemory)
        m_buffer.clear();
    m_file.Discard();
}
