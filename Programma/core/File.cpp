/*
 * Wraps a POSIX descriptor for regular files and reports failures as CFileException with the path.
 * Open stores the descriptor that the other methods work on; without one, reading, writing,
 * seeking and sizing throw invalidFile, while Flush and Close do nothing. Reads, writes and seeks
 * share the descriptor's one file position. Close reports a failure, whereas Abort, used by the
 * destructor and before reopening, ignores it.
 */
#include "core/File.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile(const std::string& path, unsigned flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile()
{
    Abort();
}

bool CFile::Open(const std::string& path, unsigned flags, CFileException* error)
{
    // A file already open is let go even if the new open then fails.
    Abort();
    int oflags = O_CLOEXEC;
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    // Only regular files: a FIFO or a device may never end or never answer,
    // and opening a device may already do something.
    struct stat st {};
    // A failing stat is let through, since the file may be about to be created; open then reports
    // any real error.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (error)
            error->Set(CFileException::notRegularFile, path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        return false;
    }
    // Without O_NONBLOCK a FIFO that took the file's place after the check
    // would block the open itself until a writer came.
    int fd = ::open(path.c_str(), oflags | O_NONBLOCK, 0666);
    if (fd < 0) {
        if (error)
            error->Set(CFileException::CauseFromErrno(errno), path, errno);
        return false;
    }
    // Checked again on the descriptor, because the path may have come to name something else since
    // the stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int cause = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        if (error)
            error->Set(CFileException::notRegularFile, path, cause);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_fd = fd;
    m_path = path;
    return true;
}

void CFile::ThrowErrno(int err) const
{
    throw CFileException(CFileException::CauseFromErrno(err), m_path, err);
}

uint32_t CFile::Read(void* buffer, uint32_t count)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    char* out = static_cast<char*>(buffer);
    uint32_t done = 0;
    // read may deliver less than asked, so it is repeated until the count is met or the file ends.
    // A short result therefore means end of file, not an error.
    while (done < count) {
        ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += uint32_t(n);
    }
    return done;
}

void CFile::Write(const void* buffer, uint32_t count)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    const char* in = static_cast<const char*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += uint32_t(n);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(m_fd, offset, whence);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, m_path, errno);
    return uint64_t(pos);
}

uint64_t CFile::GetPosition() const
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        throw CFileException(CFileException::badSeek, m_path, errno);
    return uint64_t(pos);
}

uint64_t CFile::GetLength() const
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        ThrowErrno(errno);
    return uint64_t(st.st_size);
}

uint64_t CFile::GetRemaining() const
{
    uint64_t length = GetLength();
    uint64_t position = GetPosition();
    // A position past the end, which Seek permits, gives 0 instead of wrapping the unsigned
    // difference: length 100 and position 120 return 0.
    return position < length ? length - position : 0;
}

void CFile::SetLength(uint64_t length)
{
    if (m_fd < 0)
        throw CFileException(CFileException::invalidFile, m_path);
    // The file position does not move, so after shrinking it may lie past the new end.
    if (::ftruncate(m_fd, off_t(length)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    // EINVAL means that this file does not support syncing, which is not treated as a failure.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    // The member is cleared before closing, so that after a failed close the destructor does not
    // close the same number again, which might by then belong to another file.
    int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        ThrowErrno(errno);
}

void CFile::Abort()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
