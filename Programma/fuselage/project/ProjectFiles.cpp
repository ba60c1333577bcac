#include "fuselage/project/ProjectFiles.h"

#include "core/AtomicFile.h"
#include "core/AtomicFileSet.h"
#include "core/File.h"
#include "core/FileException.h"
#include "core/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<std::string> ListPlainFiles(const std::string& folder, std::error_code* error)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        if (fs::is_regular_file(it->symlink_status(statusError)) && !statusError)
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
    // In pieces: a file of gigabytes is copied in the memory of one piece, a
    // small file in a piece of its own size (a project opens with a few
    // copies, and a megabyte set up for each was most of the work).
    CFile in;
    if (!in.Open(source, CFile::modeRead, error))
        return false;
    CAtomicFile out;
    try {
        if (in.GetLength() > maxBytes)
            throw CFileException(CFileException::fileTooLarge, source, EFBIG);
        if (!out.Open(target, CFile::modeWrite, error))
            return false;
        std::vector<char> piece(size_t(std::clamp<uint64_t>(in.GetLength(), 4096, 1 << 20)));
        uint64_t copied = 0;
        while (const uint32_t n = in.Read(piece.data(), uint32_t(piece.size()))) {
            copied += n;
            // It may have grown since it was measured.
            if (copied > maxBytes)
                throw CFileException(CFileException::fileTooLarge, source, EFBIG);
            out.Write(piece.data(), n);
        }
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
    for (const std::string& name : names) {
        std::string bytes;
        if (!ReadFileBytes(from + name, bytes, error) || !files.Stage(to + name, bytes, error))
            return false;
    }
    return files.Commit(error);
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
