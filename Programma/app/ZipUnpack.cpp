#include "app/ZipUnpack.h"

#include "core/FileException.h"
#include "core/FileNames.h"
#include "core/WriteFully.h"

#include <unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

std::string SafeEntryFileName(const std::string& storedName)
{
    const size_t slash = storedName.find_last_of("/\\");
    std::string name = slash == std::string::npos ? storedName : storedName.substr(slash + 1);
    if (name == "." || name == ".." || name.find('\0') != std::string::npos)
        return {};
    return name;
}

namespace {

// Unix archivers keep the file type in the high 16 bits of the external attributes.
bool IsSymbolicLink(const unz_file_info64& info)
{
    const unsigned long madeBy = info.version >> 8;
    return madeBy == 3 && ((info.external_fa >> 16) & S_IFMT) == S_IFLNK;
}

// Writes the current entry to a new file of that path, refusing one that
// holds more than maxBytes (its partial file removed); an existing file or
// link is never written over or through. The failure's cause and errno, or
// none.
std::pair<int, int> WriteCurrentEntry(unzFile zip, const std::string& path, uint64_t maxBytes,
                                      uint64_t* written)
{
    *written = 0;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return {CFileException::invalidFile, 0};
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    std::pair<int, int> failure{CFileException::none, 0};
    if (fd < 0)
        failure = {CFileException::CauseFromErrno(errno), errno};
    std::vector<char> buffer(64 * 1024);
    while (failure.first == CFileException::none) {
        const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (n == 0)
            break;
        // The stored sizes are the archive's word: the bytes are counted.
        if (n < 0)
            failure = {CFileException::invalidFile, 0};
        else if (*written + uint64_t(n) > maxBytes)
            failure = {CFileException::fileTooLarge, EFBIG};
        else if (!WriteFully(fd, buffer.data(), size_t(n)))
            failure = {CFileException::CauseFromErrno(errno), errno};
        else
            *written += uint64_t(n);
    }
    if (fd >= 0)
        ::close(fd);
    // A file cut short is left without its CRC check: closing fails then.
    if (unzCloseCurrentFile(zip) != UNZ_OK && failure.first == CFileException::none)
        failure = {CFileException::invalidFile, 0};
    if (failure.first != CFileException::none && fd >= 0) {
        ::unlink(path.c_str());
        *written = 0;
    }
    return failure;
}

} // namespace

int UnpackArchive(const std::string& archivePath, const std::string& folder, const SUnpackLimits& limits,
                  CFileException* refused, const std::function<bool(const std::string& name)>& accept,
                  std::vector<std::string>* repeated)
{
    // Only a regular file: a FIFO would block the open.
    std::error_code error;
    if (!std::filesystem::is_regular_file(archivePath, error))
        return -1;
    unzFile zip = unzOpen64(archivePath.c_str());
    if (!zip)
        return -1;
    const auto refuse = [refused](int cause, const std::string& path, int err) {
        if (refused && refused->m_cause == CFileException::none)
            refused->Set(cause, path, err);
    };
    int files = 0;
    uint64_t total = 0;
    std::set<std::string> names;
    int more = UNZ_OK;
    for (more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        if (total >= limits.archiveBytes) {
            refuse(CFileException::fileTooLarge, archivePath, EFBIG);
            more = UNZ_END_OF_LIST_OF_FILE;
            break;
        }
        unz_file_info64 info{};
        char stored[4096];
        if (unzGetCurrentFileInfo64(zip, &info, stored, sizeof stored, nullptr, 0, nullptr, 0) != UNZ_OK) {
            refuse(CFileException::invalidFile, archivePath, 0);
            continue;
        }
        const std::string storedName(stored, ::strnlen(stored, sizeof stored));
        const std::string name = SafeEntryFileName(storedName);
        if (name.empty() || IsSymbolicLink(info))
            continue;
        // A second entry of a name seen before is refused, not written over the first.
        if (!names.insert(name).second) {
            if (repeated)
                repeated->push_back(storedName);
            continue;
        }
        if (accept && !accept(name))
            continue;
        const std::string path = JoinPath(folder, name);
        const uint64_t room = std::min(limits.entryBytes, limits.archiveBytes - total);
        // An entry that says it is too large is not begun; one that lies is
        // stopped as it grows.
        if (info.uncompressed_size > room) {
            refuse(CFileException::fileTooLarge, path, EFBIG);
            continue;
        }
        uint64_t written = 0;
        const auto [cause, err] = WriteCurrentEntry(zip, path, room, &written);
        if (cause != CFileException::none) {
            refuse(cause, path, err);
            continue;
        }
        ++files;
        total += written;
    }
    // A list of entries that breaks off (a damaged or cut archive) ends the
    // walk as its end would: the entries after the break were never seen.
    if (more != UNZ_END_OF_LIST_OF_FILE)
        refuse(CFileException::archiveCutShort, archivePath, 0);
    unzClose(zip);
    return files;
}
