/*
 * Reads and writes whole files as bytes or lines. Reading text goes from raw bytes, past a
 * byte-order mark, through legacy decoding and then splitting, so callers get UTF-8 lines without
 * their ends; writing joins the lines and hands them to the atomic save as one block.
 */
#include "core/TextFile.h"

#include "core/AtomicFile.h"
#include "core/File.h"
#include "core/TextEncoding.h"

#include <cerrno>

bool ReadFileBytes(const std::string& path, std::string& bytes, CFileException* error, uint64_t maxBytes)
{
    // The file refuses a device, a pipe or a folder (notRegularFile).
    CFile file;
    // A failed open leaves bytes as it was; a later read error may leave the part read so far.
    if (!file.Open(path, CFile::modeRead, error))
        return false;
    try {
        bytes.clear();
        // Refused before reading, and again should the file grow meanwhile.
        const auto tooLarge = [&](uint64_t size) {
            // A size equal to maxBytes is still accepted.
            if (size <= maxBytes)
                return false;
            bytes.clear();
            if (error)
                error->Set(CFileException::fileTooLarge, path, EFBIG);
            return true;
        };
        if (tooLarge(file.GetLength()))
            return false;
        // Grown once, not doubled on the way with two copies held.
        bytes.reserve(size_t(file.GetLength()));
        char buffer[65536];
        for (;;) {
            uint32_t n = file.Read(buffer, sizeof buffer);
            if (n == 0)
                break;
            bytes.append(buffer, n);
            // Tested after each block, so at most one buffer beyond the limit is ever held.
            if (tooLarge(bytes.size()))
                return false;
        }
    } catch (const CFileException& e) {
        if (error)
            *error = e;
        return false;
    }
    return true;
}

std::vector<std::string> SplitTextLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t lf = text.find('\n', start);
        size_t stop = lf == std::string_view::npos ? text.size() : lf;
        size_t len = stop - start;
        // Only one CR goes, and only before an LF: "a\r\r\n" gives "a\r", and a CR at the end of
        // an unterminated last line stays.
        if (lf != std::string_view::npos && len > 0 && text[stop - 1] == '\r')
            --len;
        lines.emplace_back(text.substr(start, len));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    return lines;
}

bool ReadTextFileLines(const std::string& path, std::vector<std::string>& lines, CFileException* error,
                       uint64_t maxBytes)
{
    std::string bytes;
    if (!ReadFileBytes(path, bytes, error, maxBytes))
        return false;
    std::string_view view(bytes);
    // The mark is itself valid UTF-8, so decoding would keep it as the first character of the
    // first line.
    if (view.substr(0, 3) == "\xEF\xBB\xBF")
        view.remove_prefix(3);
    lines = SplitTextLines(DecodeLegacyText(view));
    return true;
}

std::string JoinLinesCrLf(const std::vector<std::string>& lines)
{
    std::string out;
    size_t total = 0;
    // Two more bytes per line for CR LF, so "a" and "bc" reserve 7.
    for (const auto& l : lines)
        total += l.size() + 2;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

bool WriteTextFileLines(const std::string& path, const std::vector<std::string>& lines, CFileException* error)
{
    // The last line is ended too, so a file read without a final line end gains one when written
    // back.
    return SaveFileAtomic(path, JoinLinesCrLf(lines), error);
}
