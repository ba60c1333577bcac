#include "core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
mode_t newFileMode()
{
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}
} // namespace

CAtomicFile::~CAtomicFile()
{
    Discard();
}

bool CAtomicFile::Open(const std::string& targetPath, unsigned, CFileException* error)
{
    Discard();
    std::vector<char> name(targetPath.begin(), targetPath.end());
    const char suffix[] = ".tmpXXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        if (error)
            error->Set(CFileException::CauseFromErrno(errno), targetPath, errno);
        return false;
    }
    // Keep the permissions of the file being replaced, or the usual ones of a new file.
    struct stat st {};
    mode_t mode = ::stat(targetPath.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
    ::fchmod(fd, mode);
    m_fd = fd;
    m_path = targetPath;
    m_target = targetPath;
    m_tempPath = name.data();
    return true;
}

bool CAtomicFile::Seal(CFileException* error)
{
    if (m_tempPath.empty()) {
        if (error)
            error->Set(CFileException::invalidFile, m_target);
        return false;
    }
    try {
        Flush();
        Close();
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        Discard();
        return false;
    }
    return true;
}

bool CAtomicFile::Commit(CFileException* error)
{
    if (!Seal(error))
        return false;
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0) {
        int err = errno;
        if (error)
            error->Set(CFileException::CauseFromErrno(err), m_target, err);
        Discard();
        return false;
    }
    m_tempPath.clear();
    return true;
}

void CAtomicFile::Discard()
{
    Abort();
    if (!m_tempPath.empty())
        ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

bool CAtomicFile::OpenAndWrite(const std::string& targetPath, std::string_view bytes, CFileException* error)
{
    if (!Open(targetPath, modeWrite, error))
        return false;
    try {
        for (size_t done = 0; done < bytes.size();) {
            const uint32_t chunk = uint32_t(std::min<size_t>(bytes.size() - done, 1u << 30));
            Write(bytes.data() + done, chunk);
            done += chunk;
        }
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        Discard();
        return false;
    }
    return true;
}

bool SaveFileAtomic(const std::string& path, std::string_view bytes, CFileException* error)
{
    CAtomicFile file;
    return file.OpenAndWrite(path, bytes, error) && file.Commit(error);
}
