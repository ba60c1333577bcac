/*
 * Lists, clones, deletes, packs and unpacks projects, each of them a folder of files.
 * ListProjectFolder sorts a folder into project files, leftovers of saves and others; the others
 * are left alone and reported through leftOut. Cloning and unpacking build a fresh folder and
 * packing a temporary file, which they remove again on failure, so that a half-made result is not
 * taken for a whole one. Causes of failure go to an optional CFileException.
 */
#include "app/ProjectArchive.h"

#include "app/ZipUnpack.h"
#include "core/File.h"
#include "core/FileException.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "drawing/styles/StyleFiles.h"
#include "fuselage/project/Progetto.h"
#include "fuselage/project/ProjectFiles.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // At least one character is not blank here, so find_last_not_of finds a position too.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Adds the file to the archive under its name, read in pieces: never whole
// in memory. False with *error naming the file that failed and why.
bool PackFile(zipFile zip, const std::string& path, const std::string& name, const std::string& archivePath,
              CFileException* error)
{
    CFile in;
    if (!in.Open(path, CFile::modeRead, error))
        return false;
    try {
        zip_fileinfo info{};
        // errno is cleared before each archive call, so an old value is not reported as the cause,
        // and copied straight after, as the next call may overwrite it.
        errno = 0;
        bool ok =
            zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, in.GetLength() >= 0xffffffffu ? 1 : 0) == ZIP_OK;
        // The archive writer says only that it failed: errno says why.
        int err = errno;
        std::vector<char> piece(1 << 20);
        while (ok) {
            const uint32_t n = in.Read(piece.data(), uint32_t(piece.size()));
            if (n == 0)
                break;
            errno = 0;
            ok = zipWriteInFileInZip(zip, piece.data(), n) == ZIP_OK;
            err = errno;
        }
        errno = 0;
        // The entry is closed even after a failed write. An error of the close itself counts only
        // when nothing failed before, so the first cause is the one reported.
        if (zipCloseFileInZip(zip) != ZIP_OK && ok) {
            ok = false;
            err = errno;
        }
        if (!ok && error)
            error->Set(err ? CFileException::CauseFromErrno(err) : CFileException::genericException,
                       archivePath, err);
        return ok;
    } catch (const CFileException& e) {
        zipCloseFileInZip(zip);
        if (error)
            *error = e;
        return false;
    }
}

} // namespace

std::vector<SProjectEntry> ListProjects()
{
    std::vector<SProjectEntry> projects;
    std::error_code ec;
    // With an error code the iterator does not throw: a projects folder that cannot be opened
    // gives an empty list, and an error on the way ends the list with what was found so far.
    for (fs::directory_iterator it(g_strProjectsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (!fs::is_directory(it->status(statusError)))
            continue;
        const std::string name = it->path().filename().string();
        if (!fs::is_regular_file(it->path() / "Settings.ini", statusError))
            continue;
        projects.push_back({name, CProgetto::ReadProjectDescription(name)});
    }
    // Directory order is unspecified. Names compare by character code, so "Zeta" comes before
    // "alfa".
    std::sort(projects.begin(), projects.end(),
              [](const SProjectEntry& a, const SProjectEntry& b) { return a.name < b.name; });
    return projects;
}

// Tries one name after another: "Wing" gives "Wing~1", and if that exists "Wing~2". A tail that is
// no positive number is kept as part of the name, so "Wing~old" gives "Wing~old~1". The tilde and
// its tail may take 7 characters together: "~999999" still counts up to "~1000000", after which
// "~1" is appended.
std::string NextCloneFolder(std::string folder, const std::function<bool(const std::string&)>& exists)
{
    while (exists(folder)) {
        const size_t tilde = folder.rfind('~');
        if (tilde == std::string::npos || folder.size() - tilde > 7) {
            folder += "~1";
            continue;
        }
        const int number = std::atoi(folder.c_str() + tilde + 1);
        if (number < 1)
            folder += "~1";
        else
            folder = folder.substr(0, tilde + 1) + FormatC("%i", number + 1);
    }
    return folder;
}

std::string CloneProject(const std::string& name, CFileException* error, std::vector<std::string>* leftOut)
{
    std::string source = CProgetto::GetProjectFolder(name);
    // The project folder ends in a slash, which has to go before a "~1" can be added to the name.
    source.pop_back();
    const std::string target = NextCloneFolder(source, [](const std::string& path) {
        std::error_code ec;
        return fs::exists(path, ec);
    });
    std::error_code ec;
    // This also returns false when the folder has come into being since the exists test, so a
    // clone is not mixed into another folder.
    if (!fs::create_directory(target, ec)) {
        if (error)
            error->Set(CFileException::CauseFromErrno(ec.value()), target, ec.value());
        return {};
    }
    std::error_code listError;
    const SProjectFolderFiles files = ListProjectFolder(source, &listError);
    // A listing that broke off may lack files, so it counts as a failed copy.
    bool copied = !listError;
    if (listError && error)
        error->Set(CFileException::CauseFromErrno(listError.value()), source, listError.value());
    for (size_t i = 0; copied && i < files.project.size(); ++i) {
        const std::string& file = files.project[i];
        copied = CopyFileReplacing(source + "/" + file, target + "/" + file, UINT64_MAX, error);
    }
    if (!copied) {
        // A clone is whole or not there.
        DeletePlainFiles(target + "/");
        fs::remove(target, ec);
        return {};
    }
    if (leftOut)
        *leftOut = files.others;
    return fs::path(target).filename().string();
}

void DeleteProject(const std::string& name, std::vector<std::string>* leftOut)
{
    const std::string folder = CProgetto::GetProjectFolder(name);
    // The files are sorted before anything is deleted; project files and leftovers then go by
    // name, and the others are not touched.
    const SProjectFolderFiles files = ListProjectFolder(folder);
    DeleteFiles(folder, files.project);
    DeleteFiles(folder, files.leftovers);
    std::error_code ec;
    fs::remove(folder, ec); // stays when something else is left in it
    if (leftOut)
        *leftOut = files.others;
}

bool PackProject(const std::string& name, const std::string& archivePath, CFileException* error,
                 std::vector<std::string>* leftOut)
{
    const std::string folder = CProgetto::GetProjectFolder(name);
    const std::string temporary = archivePath + ".tmp";
    // The archive writer says only that it failed: errno says why.
    const auto failed = [&](const std::string& path) {
        // errno is read first, since the calls that follow could change it.
        const int err = errno;
        if (error)
            error->Set(err ? CFileException::CauseFromErrno(err) : CFileException::genericException, path,
                       err);
    };
    errno = 0;
    zipFile zip = zipOpen64(temporary.c_str(), APPEND_STATUS_CREATE);
    if (!zip) {
        failed(archivePath);
        return false;
    }
    const SProjectFolderFiles files = ListProjectFolder(folder);
    bool ok = true;
    for (const std::string& file : files.project) {
        if (!PackFile(zip, folder + file, file, archivePath, error)) {
            ok = false;
            break;
        }
    }
    errno = 0;
    // Closing is needed after a failed file too: it releases the archive handle before the
    // temporary file is removed. Its own error is reported only when no file failed earlier.
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        failed(archivePath);
        ok = false;
    }
    std::error_code ec;
    // The rename is the step that replaces an old archive, and it runs only once the new one is
    // complete and closed. The temporary file lies beside the target, so both are in the same
    // folder.
    if (ok)
        fs::rename(temporary, archivePath, ec);
    if (ok && ec) {
        if (error)
            error->Set(CFileException::CauseFromErrno(ec.value()), archivePath, ec.value());
        ok = false;
    }
    if (!ok)
        fs::remove(temporary, ec);
    if (ok && leftOut)
        *leftOut = files.others;
    return ok;
}

std::string UnpackProject(const std::string& archivePath, CFileException* error,
                          std::vector<std::string>* leftOut, std::vector<std::string>* repeated)
{
    // Only the last extension goes: "Wing.v2.zip" becomes "Wing.v2". A name of nothing but blanks
    // falls back to "NoName".
    std::string name = TrimBlanks(fs::path(archivePath).stem().string());
    if (name.empty())
        name = "NoName";
    std::string folder;
    CProgetto::MakeUniqueProjectName(name, folder);
    std::error_code ec;
    if (!fs::create_directory(folder, ec)) {
        if (error)
            error->Set(CFileException::CauseFromErrno(ec.value()), folder, ec.value());
        return {};
    }
    CFileException refused;
    std::vector<std::string> others;
    // What a save stopped half-way left is no file of the project nor the user's.
    const auto accept = [&others](const std::string& entry) {
        if (IsProjectFile(entry))
            return true;
        if (!IsLeftoverOfSave(entry))
            others.push_back(entry);
        return false;
    };
    std::vector<std::string> twice;
    const int files = UnpackArchive(archivePath, folder, {}, &refused, accept, &twice);
    // A negative count and a recorded cause are separate failures. After a negative count *error
    // stays as the caller passed it, which lets the caller tell the two apart.
    if (files < 0 || refused.m_cause != CFileException::none) {
        // A project is imported whole or not at all: one without its
        // drawing would open with a new one.
        DeletePlainFiles(folder);
        fs::remove(folder, ec);
        if (error && files >= 0)
            *error = refused;
        return {};
    }
    if (leftOut)
        *leftOut = std::move(others);
    if (repeated)
        *repeated = std::move(twice);
    return name;
}
