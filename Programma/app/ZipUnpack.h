#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CFileException;

// The name an archive entry is unpacked under: the stored name's last
// component, or empty for a folder, an empty name, "." or "..". Both '/' and
// '\' separate components, so no entry can leave the target folder.
std::string SafeEntryFileName(const std::string& storedName);

// What one archive may put on the disk: a few kilobytes of zeros may claim
// gigabytes. Sample projects are a few megabytes.
struct SUnpackLimits {
    uint64_t entryBytes = uint64_t(64) << 20;
    uint64_t archiveBytes = uint64_t(96) << 20;
};

// Unpacks every plain entry of the zip archive into folder (which must
// exist), each under its safe name; symbolic-link entries are skipped, an
// existing file or link in the folder is never written over or through, and
// a name met a second time is refused. An entry larger than the limits allow
// leaves no file; unpacking stops once the archive's limit is reached. The
// number of files written, or -1 when the archive cannot be opened. *refused
// gets the first entry the archive holds that was not unpacked (too large,
// damaged, or its file not written) and why; a cause of none when there was
// none; when the archive's list of entries breaks off before its end, the
// cause is archiveCutShort, on the archive. Names left out by the rules above are no refusal, nor are those
// accept (when given) turns down: those are neither unpacked nor counted.
// *repeated (when given) gets the stored names of the entries left out as
// their name was met before.
int UnpackArchive(const std::string& archivePath, const std::string& folder, const SUnpackLimits& limits = {},
                  CFileException* refused = nullptr,
                  const std::function<bool(const std::string& name)>& accept = {},
                  std::vector<std::string>* repeated = nullptr);
