/*
 * Reads the strings of stored records and decides by version whether a record can be read at all.
 * The caller passes the stored version and the newest one it knows; a refusal is reported to the
 * user and returned as false.
 */
#include "drawing/files/RecordVersion.h"

#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/TextEncoding.h"

#include <cstring>

int CompareVersion(const std::string& a, const std::string& b)
{
    // strcmp promises only a sign, so the result is reduced to -1, 0 or 1: "v1.00" against "v1.10"
    // gives -1.
    int c = std::strcmp(a.c_str(), b.c_str());
    return (c > 0) - (c < 0);
}

void ReportNewerVersion(CFile* file)
{
    AfxMessageBox(FormatC(LoadString(64033).c_str(), file ? file->GetFilePath().c_str() : ""), MB_ICONERROR);
}

bool AcceptRecordVersion(CFile* file, const std::string& stored, const std::string& newest)
{
    if (CompareVersion(newest, stored) < 0) {
        ReportNewerVersion(file);
        return false;
    }
    return true;
}

std::string ReadRecordString(CFile* file)
{
    std::string bytes = ReadLengthPrefixedString(file);
    return IsValidUtf8(bytes) ? bytes : DecodeLegacyText(bytes);
}
