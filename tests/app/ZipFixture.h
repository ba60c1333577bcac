#pragma once

#include <zip.h>

#include <string>
#include <vector>

// Writes a zip archive of the given entries; a link entry is stored as a
// Unix symbolic link whose content is its target.
struct ZipEntry {
    std::string name;
    std::string content;
    bool symbolicLink = false;
};

inline bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        if (entry.symbolicLink)
            info.external_fa = (0120777ul) << 16;
        const uLong madeByUnix = 3 << 8 | 20;
        ok = ok &&
             zipOpenNewFileInZip4_64(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                     Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                     Z_DEFAULT_STRATEGY, nullptr, 0, madeByUnix, 0, 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, entry.content.data(), unsigned(entry.content.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
    }
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}
