#include "fuselage/project/ProjectFiles.h"

#include "core/AtomicFile.h"
#include "core/AtomicFileSet.h"
#include "core/File.h"
#include "core/FileCopy.h"
#include "core/FileException.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "fuselage/former/Ordinata.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kLeftInPlace = 64976; // "Files that are not part of the Project were left where they are, ..."
constexpr int kRepeatedEntries = 65044; // "The archive '%s' holds more than one entry of the same name: ..."
constexpr size_t kNamesShown = 10;

// A file moved under a name that is free, or not at all.
bool MoveWithoutReplacing(const std::string& from, const std::string& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    // A file system that cannot refuse to replace: a second name first,
    // which fails when the name is taken.
    if (errno != EINVAL || ::link(from.c_str(), to.c_str()) != 0)
        return false;
    return ::unlink(from.c_str()) == 0;
}

} // namespace

bool IsProjectFile(const std::string& name)
{
    for (const char* own : {kProjectSettingsFile, kProjectDrawingFile, kProjectSideViewFile,
                            kProjectTopViewFile, kProjectFullViewFile})
        if (name == own)
            return true;
    return COrdinata::IsBackgroundImageName(name);
}

bool IsLeftoverOfSave(const std::string& name)
{
    for (const std::string& target : {AtomicTemporaryTarget(name), AtomicBackupTarget(name)})
        if (!target.empty() && IsProjectFile(target))
            return true;
    return false;
}

SProjectFolderFiles ListProjectFolder(const std::string& folder, std::error_code* error)
{
    SProjectFolderFiles files;
    for (std::string& name : ListPlainFiles(folder, error)) {
        auto& list = IsProjectFile(name)      ? files.project
                     : IsLeftoverOfSave(name) ? files.leftovers
                                              : files.others;
        list.push_back(std::move(name));
    }
    return files;
}

std::vector<std::string> ListPlainFiles(const std::string& folder, std::error_code* error)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // The type the folder listing gives: no call for each file (a folder
        // of a hundred thousand files took a second more).
        std::error_code statusError;
        if (!it->is_symlink(statusError) && !statusError && it->is_regular_file(statusError) && !statusError)
            names.push_back(it->path().filename().string());
    }
    if (ec)
        names.clear();
    if (error)
        *error = ec;
    std::sort(names.begin(), names.end());
    return names;
}

bool CopyFileReplacing(const std::string& source, const std::string& target, uint64_t maxBytes,
                       CFileException* error)
{
    CFile in;
    if (!in.Open(source, CFile::modeRead, error))
        return false;
    CAtomicFile out;
    try {
        // Refused before the target is touched.
        if (in.GetLength() > maxBytes)
            throw CFileException(CFileException::fileTooLarge, source, EFBIG);
        if (!out.Open(target, CFile::modeWrite, error))
            return false;
        CopyFileContents(in, out, maxBytes);
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        out.Discard();
        return false;
    }
    return out.Commit(error);
}

bool CopyFilesTogether(const std::string& from, const std::vector<std::string>& names, const std::string& to,
                       CFileException* error)
{
    CAtomicFileSet files;
    for (const std::string& name : names)
        if (!files.StageCopy(to + name, from + name, error))
            return false;
    return files.Commit(error);
}

bool DeletePlainFiles(const std::string& folder)
{
    return DeleteFiles(folder, ListPlainFiles(folder));
}

bool DeleteFiles(const std::string& folder, const std::vector<std::string>& names)
{
    bool all = true;
    for (const std::string& name : names) {
        std::error_code ec;
        all = fs::remove(fs::path(folder) / name, ec) && all;
    }
    return all;
}

std::vector<std::string> MoveFilesInto(const std::string& from, const std::vector<std::string>& names,
                                       const std::string& to)
{
    std::vector<std::string> stayed;
    for (const std::string& name : names)
        if (!MoveWithoutReplacing((fs::path(from) / name).string(), (fs::path(to) / name).string()))
            stayed.push_back(name);
    return stayed;
}

namespace {

// The message with the place and the first names, one a line.
std::string NamesMessage(int id, const std::string& place, const std::vector<std::string>& names)
{
    std::string list;
    for (size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        list += (i ? "\n" : "") + names[i];
    if (names.size() > kNamesShown)
        list += "\n...";
    return FormatC(LoadString(id).c_str(), place.c_str(), list.c_str());
}

} // namespace

std::string LeftInPlaceMessage(const std::string& place, const std::vector<std::string>& names)
{
    return NamesMessage(kLeftInPlace, place, names);
}

std::string RepeatedEntriesMessage(const std::string& archive, const std::vector<std::string>& names)
{
    return NamesMessage(kRepeatedEntries, archive, names);
}

bool IsSameFolder(const std::string& a, const std::string& b)
{
    // "x/" and "x" name one folder: compare without the trailing separator.
    auto normal = [](const std::string& path) {
        std::string text = fs::path(path).lexically_normal().string();
        while (text.size() > 1 && text.back() == '/')
            text.pop_back();
        return text;
    };
    return normal(a) == normal(b);
}
