/*
 * Swaps new contents into several files as one step. Stage and StageCopy both end in Add, which
 * seals a temporary file and queues it. Commit then walks the queue in order, keeping each old
 * file under a backup name until the last swap has worked. A failure there goes through RollBack,
 * which undoes the finished swaps, and then Discard, which empties the queue. AtomicBackupTarget
 * turns a leftover backup name back into its file's name.
 */
#include "core/AtomicFileSet.h"

#include "core/FileCopy.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kBackupMark = ".old";

// A name beside path that no file has yet, linked to path's file (or, on a
// file system without hard links, path's file moved there): the old version
// stays reachable while the new one takes its name.
bool KeepOldVersion(const std::string& path, std::string& backup, bool& moved, int& err)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        backup = path + std::string(kBackupMark) + std::to_string(::getpid()) + "_" + std::to_string(attempt);
        moved = false;
        if (::link(path.c_str(), backup.c_str()) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // Only errors that mean "no hard link possible here" go on to the rename; other errors
        // leave the loop with errno intact for the caller.
        if (errno != EPERM && errno != ENOTSUP && errno != EMLINK)
            break;
        // Unlike link, rename silently overwrites an existing file, so the name has to be probed
        // first.
        if (::access(backup.c_str(), F_OK) == 0)
            continue;
        moved = true;
        if (::rename(path.c_str(), backup.c_str()) == 0)
            return true;
        break;
    }
    err = errno;
    // Commit takes an empty backup to mean that there is no old version to remove.
    backup.clear();
    return false;
}

} // namespace

CAtomicFileSet::~CAtomicFileSet()
{
    Discard();
}

bool CAtomicFileSet::Stage(const std::string& path, std::string_view bytes, CFileException* error)
{
    auto file = std::make_unique<CAtomicFile>();
    if (!file->OpenAndWrite(path, bytes, error))
        return false;
    return Add(std::move(file), error);
}

bool CAtomicFileSet::StageCopy(const std::string& path, const std::string& source, CFileException* error)
{
    CFile in;
    auto file = std::make_unique<CAtomicFile>();
    // The source is opened first, so a missing one fails before the target's temporary file is
    // opened.
    if (!in.Open(source, CFile::modeRead, error) || !file->Open(path, CFile::modeWrite, error))
        return false;
    try {
        CopyFileContents(in, *file);
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        return false;
    }
    return Add(std::move(file), error);
}

bool CAtomicFileSet::Add(std::unique_ptr<CAtomicFile> file, CFileException* error)
{
    // Sealing before queueing makes a failure show up while no target has been touched yet; the
    // rejected file is destroyed on return.
    if (!file->Seal(error))
        return false;
    Entry entry;
    entry.file = std::move(file);
    m_entries.push_back(std::move(entry));
    return true;
}

bool CAtomicFileSet::Commit(CFileException* error)
{
    for (Entry& entry : m_entries) {
        const std::string& target = entry.file->TargetPath();
        struct stat status {};
        // lstat does not follow a symbolic link, so the link itself is seen and refused below
        // instead of the file it points to.
        entry.existed = ::lstat(target.c_str(), &status) == 0;
        bool moved = false;
        // Only a plain file is replaced: a folder or a link in its place stays.
        int err = entry.existed && !S_ISREG(status.st_mode) ? EISDIR : 0;
        if (entry.existed && (err || !KeepOldVersion(target, entry.backup, moved, err))) {
            if (error)
                error->Set(CFileException::CauseFromErrno(err), target, err);
            RollBack();
            return false;
        }
        if (!entry.file->Commit(error)) {
            // A moved file must be renamed back, as its name is now vacant. A linked one still has
            // its name, so only the extra link is removed; renaming between two links to the same
            // file would do nothing.
            if (moved)
                ::rename(entry.backup.c_str(), target.c_str());
            else if (!entry.backup.empty())
                ::unlink(entry.backup.c_str());
            entry.backup.clear();
            RollBack();
            return false;
        }
        // Set only once the new file has taken the name, because RollBack skips entries without
        // it.
        entry.replaced = true;
    }
    for (Entry& entry : m_entries)
        if (!entry.backup.empty())
            ::unlink(entry.backup.c_str());
    m_entries.clear();
    return true;
}

void CAtomicFileSet::RollBack()
{
    // Newest first, so a path staged twice passes back through its first new version and ends at
    // the original.
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (!it->replaced)
            continue;
        const std::string& target = it->file->TargetPath();
        if (it->existed)
            ::rename(it->backup.c_str(), target.c_str());
        else
            ::unlink(target.c_str());
    }
    Discard();
}

void CAtomicFileSet::Discard()
{
    // Unreplaced entries remove their temporary files as they go.
    m_entries.clear();
}

std::string AtomicBackupTarget(std::string_view fileName)
{
    // path + ".old" + process id + "_" + attempt, as KeepOldVersion names it.
    const size_t underscore = fileName.rfind('_');
    const size_t mark = fileName.rfind(kBackupMark, underscore);
    // A mark at position 0 would leave an empty file name, so it is refused too.
    if (underscore == std::string_view::npos || mark == std::string_view::npos || mark == 0)
        return {};
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 10 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    const size_t pidStart = mark + kBackupMark.size();
    if (!digits(fileName.substr(pidStart, underscore - pidStart)) || !digits(fileName.substr(underscore + 1)))
        return {};
    // For "a_b.old12_3" the last underscore is at 9 and the mark at 3, which leaves "12" and "3"
    // as digits and gives "a_b".
    return std::string(fileName.substr(0, mark));
}
