#include "common/SimStream.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

#include <bit>
#include <cstdio>
#include <vector>

void WriteFloatLE(CFile* file, float value)
{
    uint32_t bits = std::bit_cast<uint32_t>(value);
    unsigned char b[4] = {uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), uint8_t(bits >> 24)};
    file->Write(b, 4);
}

float ReadFloatLE(CFile* file)
{
    return std::bit_cast<float>(ReadUInt32LE(file));
}

void WriteByte(CFile* file, uint8_t value)
{
    file->Write(&value, 1);
}

std::string GetFormatVersionString()
{
    return "v1.00";
}

bool ReadFormatVersion(CFile* file)
{
    std::string version = ReadLengthPrefixedString(file);
    if (!(GetFormatVersionString() < version))
        return true;
    std::string format = LoadString(61450);
    std::vector<char> text(format.size() + file->GetFilePath().size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), file->GetFilePath().c_str());
    AfxMessageBox(text.data(), MB_ICONERROR);
    return false;
}
