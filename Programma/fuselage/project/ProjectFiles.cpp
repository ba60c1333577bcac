#include "fuselage/project/ProjectFiles.h"

#include "core/AtomicFile.h"
#include "core/AtomicFileSet.h"
#include "core/TextFile.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> ListPlainFiles(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (fs::is_regular_file(it->symlink_status(statusError)) && !statusError)
            names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool CopyFileReplacing(const std::string& source, const std::string& target, uint64_t maxBytes)
{
    std::string bytes;
    return ReadFileBytes(source, bytes, nullptr, maxBytes) && SaveFileAtomic(target, bytes);
}

bool CopyFilesTogether(const std::string& from, const std::vector<std::string>& names, const std::string& to)
{
    CAtomicFileSet files;
    for (const std::string& name : names) {
        std::string bytes;
        if (!ReadFileBytes(from + name, bytes) || !files.Stage(to + name, bytes))
            return false;
    }
    return files.Commit();
}

bool DeletePlainFiles(const std::string& folder)
{
    bool all = true;
    for (const std::string& name : ListPlainFiles(folder)) {
        std::error_code ec;
        all = fs::remove(fs::path(folder) / name, ec) && all;
    }
    return all;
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
