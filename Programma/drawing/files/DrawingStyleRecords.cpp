/*
 * Writes and reads back three style records of a drawing file: colours, line weights and symbols.
 * Each Read takes the fields in exactly the order its Write puts them, so the two must change
 * together. The palette carries no version; the other two begin with one, and their Read returns
 * false when it is not accepted.
 */
#include "drawing/files/DrawingStyleRecords.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/list/DDKCurves.h"

namespace {

// A symbol needs at least its version, a body header and its name.
constexpr uint64_t kMinSymbolBytes = 4 + 9 + 4;

} // namespace

CDrawingPaletteRecord::CDrawingPaletteRecord()
{
    // Grey ramp until the palette table supplies the program's colours.
    for (size_t i = 0; i < colors.size(); ++i)
        colors[i] = uint32_t(i) * 0x010101u;
}

bool CDrawingPaletteRecord::Write(CFile* file) const
{
    for (uint32_t c : colors)
        WriteUInt32LE(file, c);
    return true;
}

bool CDrawingPaletteRecord::Read(CFile* file)
{
    // 256 colours of 4 bytes: the stream must still hold 1024 bytes before the first colour is
    // replaced.
    RequireRemaining(file, colors.size(), 4);
    for (uint32_t& c : colors)
        c = ReadUInt32LE(file);
    return true;
}

CLineWeightSettingsRecord::CLineWeightSettingsRecord()
{
    for (int16_t w :
         {0, 5, 9, 13, 15, 18, 20, 25, 30, 35, 40, 50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211})
        weights.push_back(w);
}

bool CLineWeightSettingsRecord::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, int32_t(weights.size()));
    for (int16_t w : weights)
        WriteInt16LE(file, w);
    file->Write(settings.data(), uint32_t(settings.size()));
    WriteInt32LE(file, value1);
    WriteInt16LE(file, value2);
    WriteInt32LE(file, value3);
    WriteInt32LE(file, value4);
    return true;
}

bool CLineWeightSettingsRecord::Read(CFile* file)
{
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    int32_t count = ReadInt32LE(file);
    if (count < 0)
        throw CFileException(CFileException::invalidFile, file->GetFilePath());
    RequireRemaining(file, uint64_t(count), 2);
    // The weights go into a local list and reach the member only after the last field is read, so
    // a failure part way keeps the old ones; the settings and values are overwritten as they come.
    std::vector<int16_t> read(size_t(count), 0);
    for (int16_t& w : read)
        w = ReadInt16LE(file);
    // The 14 bytes past the settings are the four values, 4 + 2 + 4 + 4, which makes 526 in all.
    RequireRemaining(file, 1, settings.size() + 14);
    file->Read(settings.data(), uint32_t(settings.size()));
    value1 = ReadInt32LE(file);
    value2 = ReadInt16LE(file);
    value3 = ReadInt32LE(file);
    value4 = ReadInt32LE(file);
    weights = std::move(read);
    return true;
}

CSymbolLibraryRecord::CSymbolLibraryRecord() = default;
CSymbolLibraryRecord::~CSymbolLibraryRecord() = default;

void CSymbolLibraryRecord::RemoveAll()
{
    symbols.clear();
}

bool CSymbolLibraryRecord::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, int32_t(symbols.size()));
    for (const Symbol& s : symbols) {
        WriteLengthPrefixedString(file, kFormatVersion);
        s.content->Write(file, false, false);
        WriteLengthPrefixedString(file, s.name);
    }
    return true;
}

bool CSymbolLibraryRecord::Read(CFile* file)
{
    // The old symbols go before the version is checked, so a refused record leaves the library
    // empty.
    RemoveAll();
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    int32_t count = ReadInt32LE(file);
    // At 17 bytes a symbol at least, a count of 10 needs 170 bytes left.
    RequireRemaining(file, uint64_t(count < 0 ? 0 : count), kMinSymbolBytes);
    for (int32_t i = 0; i < count; ++i) {
        if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
            return false;
        // A symbol joins the list only once its content and name are read; those before it stay
        // when it fails.
        Symbol s;
        s.content = std::make_unique<CDDKCurves>();
        if (!s.content->Read(file, false, true, false, 0))
            return false;
        s.name = ReadRecordString(file);
        symbols.push_back(std::move(s));
    }
    return true;
}
