/*
 * Helpers for file names and folders: joining, matching, listing, finding a free name, deleting
 * and resolving paths. The deleting functions work on the list ListFolder returns, so the folder
 * is no longer being read when its entries go. DeleteDirectoryTree and RemoveFolder call each
 * other to descend through sub-folders.
 */
#include "core/FileNames.h"

#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool exists(const std::string& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

} // namespace

std::string JoinPath(const std::string& folder, const std::string& name)
{
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool MatchFileNamePattern(const std::string& name, const std::string& pattern)
{
    // As on the original's file system: "*.*" takes names without a dot too, case is ignored.
    const std::string glob = pattern == "*.*" ? "*" : pattern;
    return ::fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<std::pair<std::string, bool>> ListFolder(const std::string& folder)
{
    // A folder that cannot be opened gives the same empty list as one without entries.
    std::vector<std::pair<std::string, bool>> entries;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return entries;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat st {};
        // lstat does not follow links, so a link to a folder counts as a plain entry: a tree
        // deletion unlinks the link and does not descend into its target.
        bool isDir = ::lstat(JoinPath(folder, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        entries.emplace_back(name, isDir);
    }
    ::closedir(dir);
    return entries;
}

void SanitizeFileName(std::string& name)
{
    // The dot is replaced too, so an extension has to be added after this call: "plan 1.dxf"
    // becomes "plan-1-dxf".
    for (char& c : name) {
        switch (c) {
        case '*':
        case ' ':
        case ':':
        case '\\':
        case '|':
        case '.':
        case '"':
        case '<':
        case '>':
        case '/':
        case '?':
            c = '-';
            break;
        default:
            break;
        }
    }
    if (name.empty())
        name = "Unnamed";
}

std::string MakeUniqueFileName(const std::string& path)
{
    std::string current = path;
    while (exists(current)) {
        fs::path p(current);
        std::string folder = p.has_parent_path() ? p.parent_path().string() + "/" : std::string();
        std::string base = p.stem().string();
        std::string ext = p.extension().string();
        size_t underscore = base.rfind('_');
        // At most two characters after the last underscore count as a number: plan_9 gives plan_10
        // and plan_99 gives plan_100, but plan_100 gives plan_100_1. A short ending that is no
        // positive number is replaced, so plan_a gives plan_1.
        if (underscore != std::string::npos && base.size() - underscore < 4) {
            int n = std::atoi(base.c_str() + underscore + 1);
            base.resize(underscore);
            if (n > 0) {
                current = folder + base + "_" + std::to_string(n + 1) + ext;
                continue;
            }
        }
        current = folder + base + "_1" + ext;
    }
    return current;
}

bool DeleteFilesInFolder(const std::string& folder, const std::string& pattern)
{
    if (folder.empty())
        return false;
    bool result = true;
    for (const auto& [name, isDir] : ListFolder(folder)) {
        if (isDir || !MatchFileNamePattern(name, pattern))
            continue;
        // After a failure the loop runs on, but the test of result keeps unlink from being called
        // again.
        if (result && ::unlink(JoinPath(folder, name).c_str()) != 0)
            result = false;
    }
    return result;
}

bool DeleteDirectoryTree(const std::string& folder, bool keepSubFolders)
{
    if (folder.empty())
        return false;
    bool result = true;
    for (const auto& [name, isDir] : ListFolder(folder)) {
        if (!result)
            break;
        std::string full = JoinPath(folder, name);
        if (!isDir)
            result = ::unlink(full.c_str()) == 0;
        else if (!keepSubFolders)
            result = RemoveFolder(full);
    }
    return result;
}

// rmdir takes only an empty folder, so a folder whose tree could not be cleared stays.
bool RemoveFolder(const std::string& folder)
{
    bool result = DeleteDirectoryTree(folder, false);
    if (!folder.empty())
        ::rmdir(folder.c_str());
    return result;
}

void ResolvePathAgainstFile(const std::string& relativePath, std::string* result, const std::string& baseFile)
{
    std::error_code ec;
    fs::path base = fs::absolute(fs::path(baseFile), ec);
    if (ec) {
        *result = relativePath;
        return;
    }
    // Works on the text alone, so the file need not exist: "../c.dxf" against "/a/b/p.dat" gives
    // "/a/c.dxf". An absolute relativePath replaces the base folder altogether.
    fs::path full = (base.parent_path() / relativePath).lexically_normal();
    *result = full.string();
}

bool GetFileModifiedTime(const std::string& path, std::time_t* modified)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    *modified = st.st_mtime;
    return true;
}
