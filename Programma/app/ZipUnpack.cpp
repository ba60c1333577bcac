#include "app/ZipUnpack.h"

#include "core/FileNames.h"

#include <unzip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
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

bool WriteCurrentEntry(unzFile zip, const std::string& path)
{
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    // O_NOFOLLOW: a link planted in the folder is not written through.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    std::vector<char> buffer(64 * 1024);
    while (ok) {
        const int n = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
        if (n == 0)
            break;
        ok = n > 0 && ::write(fd, buffer.data(), size_t(n)) == n;
    }
    if (fd >= 0)
        ::close(fd);
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        ok = false;
    if (!ok && fd >= 0)
        ::unlink(path.c_str());
    return ok;
}

} // namespace

int UnpackArchive(const std::string& archivePath, const std::string& folder)
{
    unzFile zip = unzOpen64(archivePath.c_str());
    if (!zip)
        return -1;
    int written = 0;
    for (int more = unzGoToFirstFile(zip); more == UNZ_OK; more = unzGoToNextFile(zip)) {
        unz_file_info64 info{};
        char stored[4096];
        if (unzGetCurrentFileInfo64(zip, &info, stored, sizeof stored, nullptr, 0, nullptr, 0) != UNZ_OK)
            continue;
        const std::string storedName(stored, ::strnlen(stored, sizeof stored));
        const std::string name = SafeEntryFileName(storedName);
        if (name.empty() || IsSymbolicLink(info))
            continue;
        if (WriteCurrentEntry(zip, JoinPath(folder, name)))
            ++written;
    }
    unzClose(zip);
    return written;
}
