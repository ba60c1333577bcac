#include "app/ProjectArchive.h"

#include "app/ZipUnpack.h"
#include "core/FileException.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/TextFile.h"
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

namespace fs = std::filesystem;

namespace {

std::string TrimBlanks(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::vector<SProjectEntry> ListProjects()
{
    std::vector<SProjectEntry> projects;
    std::error_code ec;
    for (fs::directory_iterator it(g_strProjectsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (!fs::is_directory(it->status(statusError)))
            continue;
        const std::string name = it->path().filename().string();
        if (!fs::is_regular_file(it->path() / "Settings.ini", statusError))
            continue;
        projects.push_back({name, CProgetto::ReadProjectDescription(name)});
    }
    std::sort(projects.begin(), projects.end(),
              [](const SProjectEntry& a, const SProjectEntry& b) { return a.name < b.name; });
    return projects;
}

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

std::string CloneProject(const std::string& name, CFileException* error)
{
    std::string source = CProgetto::GetProjectFolder(name);
    source.pop_back();
    const std::string target = NextCloneFolder(source, [](const std::string& path) {
        std::error_code ec;
        return fs::exists(path, ec);
    });
    std::error_code ec;
    if (!fs::create_directory(target, ec)) {
        if (error)
            error->Set(CFileException::CauseFromErrno(ec.value()), target, ec.value());
        return {};
    }
    std::error_code listError;
    const std::vector<std::string> files = ListPlainFiles(source, &listError);
    bool copied = !listError;
    if (listError && error)
        error->Set(CFileException::CauseFromErrno(listError.value()), source, listError.value());
    for (size_t i = 0; copied && i < files.size(); ++i)
        copied = CopyFileReplacing(source + "/" + files[i], target + "/" + files[i], UINT64_MAX, error);
    if (!copied) {
        // A clone is whole or not there.
        DeletePlainFiles(target + "/");
        fs::remove(target, ec);
        return {};
    }
    return fs::path(target).filename().string();
}

void DeleteProject(const std::string& name)
{
    const std::string folder = CProgetto::GetProjectFolder(name);
    DeletePlainFiles(folder);
    std::error_code ec;
    fs::remove(folder, ec); // stays when something else is left in it
}

bool PackProject(const std::string& name, const std::string& archivePath, CFileException* error)
{
    const std::string folder = CProgetto::GetProjectFolder(name);
    const std::string temporary = archivePath + ".tmp";
    // The archive writer says only that it failed: errno says why.
    const auto failed = [&](const std::string& path) {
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
    bool ok = true;
    for (const std::string& file : ListPlainFiles(folder)) {
        std::string bytes;
        if (!ReadFileBytes(folder + file, bytes, error)) {
            ok = false;
            break;
        }
        zip_fileinfo info{};
        errno = 0;
        ok = zipOpenNewFileInZip64(zip, file.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                   Z_DEFAULT_COMPRESSION, bytes.size() >= 0xffffffffu ? 1 : 0) == ZIP_OK &&
             zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size())) == ZIP_OK &&
             zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok) {
            failed(archivePath);
            break;
        }
    }
    errno = 0;
    if (zipClose(zip, nullptr) != ZIP_OK && ok) {
        failed(archivePath);
        ok = false;
    }
    std::error_code ec;
    if (ok)
        fs::rename(temporary, archivePath, ec);
    if (ok && ec) {
        if (error)
            error->Set(CFileException::CauseFromErrno(ec.value()), archivePath, ec.value());
        ok = false;
    }
    if (!ok)
        fs::remove(temporary, ec);
    return ok;
}

std::string UnpackProject(const std::string& archivePath, CFileException* error)
{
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
    const int files = UnpackArchive(archivePath, folder, {}, &refused);
    if (files < 0 || refused.m_cause != CFileException::none) {
        // A project is imported whole or not at all: one without its
        // drawing would open with a new one.
        DeletePlainFiles(folder);
        fs::remove(folder, ec);
        if (error && files >= 0)
            *error = refused;
        return {};
    }
    return name;
}
