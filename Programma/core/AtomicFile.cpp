/*
 * Saves a file by writing a temporary one in the same folder and renaming it over the target. Open
 * creates the temporary, Seal flushes and closes it, and Commit seals and renames. m_tempPath
 * holds the state: while it is set there is a temporary to remove, and Discard, which the
 * destructor also calls, unlinks it.
 */
#include "core/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// mkstemp replaces the six X by letters and digits.
constexpr std::string_view kTemporarySuffix = ".tmpXXXXXX";

// The mask can only be read by setting another, so it is put back at once. A mask of 022 gives
// 0644, where mkstemp alone would leave the file to its owner.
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
    // The rename would put a plain file in the place of a device or a pipe,
    // and fail only at the end over a folder: those are refused first.
    struct stat target {};
    // A target that does not exist yet fails stat and passes.
    if (::stat(targetPath.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        if (error)
            error->Set(CFileException::notRegularFile, targetPath, S_ISDIR(target.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    std::vector<char> name(targetPath.begin(), targetPath.end());
    // Staying in the target's folder keeps the rename within one file system.
    name.insert(name.end(), kTemporarySuffix.begin(), kTemporarySuffix.end());
    name.push_back('\0');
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
    // Empty when nothing was opened, or after a commit or discard.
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
        // Saved first, because later calls may change errno.
        int err = errno;
        if (error)
            error->Set(CFileException::CauseFromErrno(err), m_target, err);
        Discard();
        return false;
    }
    // Nothing is left to remove, so the destructor must not unlink this name.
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
            // The count has 32 bits, so larger data goes in pieces of at most 1 GiB.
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
    // Commit runs only if every byte was written; otherwise the target stays as it was.
    return file.OpenAndWrite(path, bytes, error) && file.Commit(error);
}

std::string AtomicTemporaryTarget(std::string_view fileName)
{
    const size_t random = 6;
    const size_t fixed = kTemporarySuffix.size() - random;
    // Also turns away a bare suffix, which would name no target.
    if (fileName.size() <= kTemporarySuffix.size())
        return {};
    const std::string_view suffix = fileName.substr(fileName.size() - kTemporarySuffix.size());
    if (suffix.substr(0, fixed) != kTemporarySuffix.substr(0, fixed))
        return {};
    for (const char c : suffix.substr(fixed))
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return {};
    return std::string(fileName.substr(0, fileName.size() - kTemporarySuffix.size()));
}
