#include "core/FileCopy.h"

#include "core/File.h"

#include <algorithm>
#include <cerrno>
#include <vector>

void CopyFileContents(CFile& in, CFile& out, uint64_t maxBytes)
{
    const auto refuse = [&in] {
        throw CFileException(CFileException::fileTooLarge, in.GetFilePath(), EFBIG);
    };
    const uint64_t length = in.GetRemaining();
    if (length > maxBytes)
        refuse();
    // A project opens with a few copies: a megabyte set up for each small
    // file was most of the work.
    std::vector<char> piece(size_t(std::clamp<uint64_t>(length, 4096, 1 << 20)));
    uint64_t copied = 0;
    while (const uint32_t n = in.Read(piece.data(), uint32_t(piece.size()))) {
        copied += n;
        // It may have grown since it was measured.
        if (copied > maxBytes)
            refuse();
        out.Write(piece.data(), n);
    }
}
