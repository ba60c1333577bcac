/*
 * Reads the version string that opens a job record and reports a newer one to the user.
 */
#include "common/SimStream.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

#include <cstdio>
#include <vector>

bool ReadFormatVersion(CFile* file)
{
    std::string version = ReadLengthPrefixedString(file);
    // The strings compare character by character; an equal or earlier version passes.
    if (!(GetFormatVersionString() < version))
        return true;
    std::string format = LoadString(61450);
    std::vector<char> text(format.size() + file->GetFilePath().size() + 1);
    std::snprintf(text.data(), text.size(), format.c_str(), file->GetFilePath().c_str());
    AfxMessageBox(text.data(), MB_ICONERROR);
    return false;
}
