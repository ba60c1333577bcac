// Table blocks of the style tables whose entries are not built yet: the
// block is written with no entries, and a block that holds entries is
// refused, since their records' lengths are not known here.
#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/StringTable.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/LineTypeTable.h"

namespace {

void WriteEmptyBlock(CFile* file)
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteUInt32LE(file, 0);
}

bool ReadEmptyBlock(CFile* file, bool checkVersion)
{
    std::string version = ReadRecordString(file);
    if (checkVersion && !AcceptRecordVersion(file, version, kFormatVersion))
        return false;
    return ReadUInt32LE(file) == 0;
}

} // namespace

std::string CLineTypeTable::GetName(int index) const
{
    return index == -3 ? LoadString(63231) : std::string();
}

bool CLineTypeTable::Write(CFile* file) const
{
    WriteEmptyBlock(file);
    return true;
}

bool CLineTypeTable::Read(CFile* file)
{
    return ReadEmptyBlock(file, true);
}

bool CHatchStyleLibrary::Write(CFile* file) const
{
    WriteEmptyBlock(file);
    return true;
}

bool CHatchStyleLibrary::Read(CFile* file)
{
    return ReadEmptyBlock(file, false);
}

bool CDimStyleTable::Write(CFile* file) const
{
    WriteEmptyBlock(file);
    return true;
}

bool CDimStyleTable::Read(CFile* file)
{
    return ReadEmptyBlock(file, true);
}
