#pragma once

#include <zip.h>

#include <cstdint>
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

// The archive's list of entries broken at entry index (its header's
// signature spoilt), as a damaged or cut copy has it: the entries before
// stay readable.
inline std::string BreakEntryList(std::string archive, int index)
{
    // The list starts where its end record (the last 22 bytes of an archive
    // without a comment) says.
    const size_t end = archive.size() - 22;
    size_t at = 0;
    for (int i = 3; i >= 0; --i)
        at = at << 8 | uint8_t(archive[end + 16 + size_t(i)]);
    const std::string signature("PK\x01\x02", 4);
    for (int i = 0; i < index && at != std::string::npos; ++i)
        at = archive.find(signature, at + 1);
    if (at != std::string::npos)
        archive[at + 3] = '\x09';
    return archive;
}
