/*
 * Finds, reads and writes style files on behalf of callers that supply the record format as a
 * function. Saving runs the writer against memory first and touches the disk only after it has
 * succeeded, so a record that fails halfway never reaches a file. File exceptions thrown by a
 * reader or writer end here as false.
 */
#include "drawing/styles/StyleFiles.h"

#include "core/AtomicFile.h"
#include "core/File.h"
#include "core/FileNames.h"
#include "core/MemFile.h"
#include "core/MessageService.h"

#include <algorithm>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

std::string FileTitleOf(const std::string& path)
{
    // The folder is cut off before the dot is looked for, so a dot in a folder name does no harm:
    // "styles.old/Dash.v2.mks" gives "Dash.v2".
    size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool FolderExists(const std::string& folder)
{
    struct stat st {};
    return !folder.empty() && ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> ListStyleFiles(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    if (!FolderExists(folder))
        return names;
    for (const auto& [name, isFolder] : ListFolder(folder))
        if (!isFolder && MatchFileNamePattern(name, "*" + extension))
            names.push_back(name);
    // The sort makes the load order independent of the file system, which decides which file wins
    // when two names differ only in letter case.
    std::sort(names.begin(), names.end());
    return names;
}

bool LoadStyleFile(const std::string& path, const std::function<bool(CFile*)>& reader)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error)) {
        ReportFileException(path, error);
        return false;
    }
    // A reader may throw in the middle of a record; whatever it has already filled in stays, so
    // the caller must discard the object on false.
    try {
        return reader(&file);
    } catch (const CFileException&) {
        return false;
    }
}

namespace {

bool WriteToMemory(const std::function<bool(CFile*)>& writer, CMemFile& memory)
{
    try {
        return writer(&memory);
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace

bool SaveStyleFile(const std::string& path, const std::function<bool(CFile*)>& writer)
{
    CMemFile memory;
    if (!WriteToMemory(writer, memory))
        return false;
    CFileException error;
    if (!SaveFileAtomic(path, memory.View(), &error)) {
        ReportFileException(path, error);
        return false;
    }
    return true;
}

bool ReplaceStyleFolder(const std::string& folder, const std::string& extension,
                        const std::vector<std::pair<std::string, std::function<bool(CFile*)>>>& files)
{
    // Everything is built in memory first: a record that cannot be written
    // leaves the folder untouched.
    std::vector<CMemFile> contents(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        if (!WriteToMemory(files[i].second, contents[i]))
            return false;
    ::mkdir(folder.c_str(), 0777);
    // The result of mkdir is not needed: an existing folder is the normal case, and a folder that
    // could not be made shows up as failed saves below.
    bool ok = true;
    std::set<std::string> written;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = JoinPath(folder, files[i].first);
        CFileException error;
        if (SaveFileAtomic(path, contents[i].View(), &error)) {
            written.insert(files[i].first);
        } else {
            ReportFileException(path, error);
            ok = false;
        }
    }
    // Nothing is deleted until the whole new set is on disk. With A and B in the folder and B and
    // C in the set, A goes only after both saves; an empty set deletes all files with the
    // extension.
    if (!ok)
        return false;
    for (const std::string& name : ListStyleFiles(folder, extension))
        if (!written.count(name))
            ::unlink(JoinPath(folder, name).c_str());
    return true;
}
