/*
 * Turns a failed file operation into an exception carrying a cause code, the errno, the file name
 * and a message built from the three. CauseFromErrno supplies the cause where a system call
 * failed.
 */
#include "core/FileException.h"

#include <cerrno>
#include <cstring>

namespace {
std::string describe(int cause, const std::string& fileName, int osError)
{
    // Cause 2 on plan.dxf with ENOENT reads "file error 2 on plan.dxf: No such file or directory";
    // an empty name or a zero errno drops its part.
    std::string text = "file error " + std::to_string(cause);
    if (!fileName.empty())
        text += " on " + fileName;
    if (osError)
        text += std::string(": ") + std::strerror(osError);
    return text;
}
} // namespace

// The base class is initialised first, so describe reads fileName before the last member moves it
// away.
CFileException::CFileException(int cause, std::string fileName, int osError)
    : std::runtime_error(describe(cause, fileName, osError)), m_cause(cause), m_osError(osError),
      m_strFileName(std::move(fileName))
{
}

// Assigning a whole new exception renews the what() text along with the fields.
void CFileException::Set(int cause, const std::string& fileName, int osError)
{
    *this = CFileException(cause, fileName, osError);
}

int CFileException::CauseFromErrno(int err)
{
    switch (err) {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
        return accessDenied;
    case EISDIR:
    case ENXIO:
    case ENODEV:
        return notRegularFile;
    case EBADF:
        return invalidFile;
    case ESPIPE:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case ENOLCK:
        return lockViolation;
    case ENOSPC:
    case EDQUOT:
        return diskFull;
    // The file-size limit (ulimit -f) refused the write: the disk has room.
    case EFBIG:
        return fileTooLarge;
    default:
        return genericException;
    }
}
