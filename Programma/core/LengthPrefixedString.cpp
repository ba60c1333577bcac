#include "core/LengthPrefixedString.h"

#include "core/BinaryStream.h"

#include "core/File.h"

#include <cstdint>
#include <cstring>

void WriteLengthPrefixedString(CFile* file, const std::string& text)
{
    if (text.size() > UINT32_MAX)
        throw CFileException(CFileException::genericException, file->GetFilePath());
    uint32_t length = uint32_t(text.size());
    unsigned char prefix[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16),
                               uint8_t(length >> 24)};
    file->Write(prefix, 4);
    if (length)
        file->Write(text.data(), length);
}

std::string ReadLengthPrefixedString(CFile* file)
{
    // A file ending inside the length is damaged, not an empty string.
    const uint32_t length = ReadUInt32LE(file);
    if (length == 0)
        return {};
    // A damaged count must not allocate more than the file still holds.
    if (length > file->GetRemaining())
        throw CFileException(CFileException::endOfFile, file->GetFilePath());
    std::string bytes(length, '\0');
    uint32_t got = file->Read(bytes.data(), length);
    bytes.resize(got);
    size_t zero = bytes.find('\0');
    if (zero != std::string::npos)
        bytes.resize(zero);
    return bytes;
}
