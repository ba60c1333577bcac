/*
 * Empties, stores, loads and compares the cell content of a geometric tolerance frame. The stored
 * form is positional, with no tags or counts between the fields, so Write and Read must go through
 * them in exactly the same sequence. Reset also gives a new object its first values, since the
 * constructor calls it and the byte arrays have no initializers of their own.
 */
#include "drawing/element/ToleranceContent.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"

void CToleranceSpec::Reset()
{
    for (int r = 0; r < 2; ++r) {
        symbol[r] = 0;
        for (int i = 0; i < 2; ++i) {
            prefix[r][i] = 0;
            tolerance[r][i].clear();
            toleranceModifier[r][i] = 0;
        }
        for (int i = 0; i < 3; ++i) {
            datum[r][i].clear();
            datumModifier[r][i] = 0;
        }
    }
    thirdRowValue.clear();
    identifier.clear();
    thirdRowSymbol = 0;
}

// Bytes go row by row, but the strings go column by column: tolerance [0][0], [1][0], [0][1],
// [1][1]. The swapped loops are part of the stored format, and tidying them would misplace the
// cells of existing records.
void CToleranceSpec::Write(CFile* file) const
{
    WriteByte(file, symbol[0]);
    WriteByte(file, symbol[1]);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i)
            WriteByte(file, prefix[r][i]);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i)
            WriteByte(file, toleranceModifier[r][i]);
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < 2; ++r)
            WriteLengthPrefixedString(file, tolerance[r][i]);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 3; ++i)
            WriteByte(file, datumModifier[r][i]);
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 2; ++r)
            WriteLengthPrefixedString(file, datum[r][i]);
    WriteLengthPrefixedString(file, thirdRowValue);
    WriteLengthPrefixedString(file, identifier);
    WriteByte(file, thirdRowSymbol);
}

// Fields are overwritten as they are read, so an exception halfway leaves the earlier ones new and
// the later ones old.
void CToleranceSpec::Read(CFile* file)
{
    symbol[0] = ReadByte(file);
    symbol[1] = ReadByte(file);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i)
            prefix[r][i] = ReadByte(file);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 2; ++i)
            toleranceModifier[r][i] = ReadByte(file);
    for (int i = 0; i < 2; ++i)
        for (int r = 0; r < 2; ++r)
            tolerance[r][i] = ReadRecordString(file);
    for (int r = 0; r < 2; ++r)
        for (int i = 0; i < 3; ++i)
            datumModifier[r][i] = ReadByte(file);
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 2; ++r)
            datum[r][i] = ReadRecordString(file);
    thirdRowValue = ReadRecordString(file);
    identifier = ReadRecordString(file);
    thirdRowSymbol = ReadByte(file);
}

// Strings are compared exactly, so a difference in case or a trailing space makes two contents
// unequal.
bool CToleranceSpec::IsEqual(const CToleranceSpec& o) const
{
    for (int r = 0; r < 2; ++r) {
        if (symbol[r] != o.symbol[r])
            return false;
        for (int i = 0; i < 2; ++i)
            if (prefix[r][i] != o.prefix[r][i] || tolerance[r][i] != o.tolerance[r][i] ||
                toleranceModifier[r][i] != o.toleranceModifier[r][i])
                return false;
        for (int i = 0; i < 3; ++i)
            if (datum[r][i] != o.datum[r][i] || datumModifier[r][i] != o.datumModifier[r][i])
                return false;
    }
    return thirdRowValue == o.thirdRowValue && identifier == o.identifier &&
           thirdRowSymbol == o.thirdRowSymbol;
}
