/*
 * Compares, writes and reads text styles as fixed-order binary records. Write and Read must keep
 * the same field order, since nothing in the record marks one field from the next. ReadFile takes
 * the name from the path and hands the rest to Read, so a style file's record carries no name.
 */
#include "drawing/styles/TextStyle.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/ProgramContext.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

#include <cmath>

CTextStyle::CTextStyle() : height(float(5.0 / ProgramContext().CurrentUnitFactor)) {}

// Not transitive: a style of height 0 equals one of height 2 and one of height 3, though those two
// differ.
bool CTextStyle::IsEqual(const CTextStyle& other) const
{
    if (name != other.name || face != other.face || styleByte != other.styleByte ||
        backwards != other.backwards || upsideDown != other.upsideDown)
        return false;
    if (std::fabs(widthFactor - other.widthFactor) >= 1e-7 || std::fabs(slant - other.slant) >= 1e-7)
        return false;
    // A style without a height of its own matches any height.
    if (height > 1e-7 && other.height > 1e-7 && std::fabs(height - other.height) > 1e-7)
        return false;
    return true;
}

bool CTextStyle::Write(CFile* file, bool withName) const
{
    if (!file)
        return false;
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteLengthPrefixedString(file, face);
    WriteByte(file, styleByte);
    WriteFloatLE(file, height);
    WriteByte(file, backwards);
    WriteByte(file, upsideDown);
    WriteFloatLE(file, widthFactor);
    WriteFloatLE(file, slant);
    if (withName)
        WriteLengthPrefixedString(file, name);
    return true;
}

bool CTextStyle::Read(CFile* file, bool withName)
{
    if (!file)
        return false;
    // A refused version returns before any field is changed.
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    face = ReadRecordString(file);
    styleByte = ReadByte(file);
    height = ReadFloatLE(file);
    backwards = ReadByte(file);
    upsideDown = ReadByte(file);
    widthFactor = ReadFloatLE(file);
    slant = ReadFloatLE(file);
    if (withName)
        name = ReadRecordString(file);
    return true;
}

bool CTextStyle::ReadFile(const std::string& path)
{
    // Set before loading, so the name changes even when the load fails; Read is told to expect
    // none and leaves it alone.
    name = FileTitleOf(path);
    return LoadStyleFile(path, [this](CFile* f) { return Read(f, false); });
}
