/*
 * Copies hatch styles and converts them to and from binary records. A style's own fields come
 * first, then an array of line families and an array of symbol families; the style, both arrays
 * and their records each start with a version that must be accepted before the rest is read. Each
 * Read mirrors its Write field by field, so an order changed in one must change in the other. A
 * refusal at an inner level comes back as false and ends the whole read.
 */
#include "drawing/styles/HatchStyle.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

namespace {
// Smallest records: version and the embedded record's fixed part.
constexpr uint64_t kMinHatchLineBytes = 4 + 44 + 4 + 40;
constexpr uint64_t kMinHatchSymbolBytes = 4 + 12 + 4 + 64;

bool ReadVersion(CFile* file)
{
    return AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion);
}
} // namespace

template <class T> bool CHatchRecordArray<T>::Read(CFile* file, uint64_t minRecordBytes)
{
    // Each record is appended before it is read, so after a refused record the array still ends
    // with that partly read entry.
    this->clear();
    if (!ReadVersion(file))
        return false;
    const uint32_t count = ReadUInt32LE(file);
    // The count comes from the file, so it is checked against the bytes left before the loop
    // allocates: 100 hatch lines at 92 bytes each need at least 9200.
    RequireRemaining(file, count, minRecordBytes);
    for (uint32_t i = 0; i < count; ++i)
        if (!AddNew().Read(file))
            return false;
    return true;
}

template <class T> bool CHatchRecordArray<T>::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteUInt32LE(file, uint32_t(this->size()));
    for (const auto& record : *this)
        record->Write(file);
    return true;
}

// The template bodies live in this source file, so a further record type must be instantiated here
// too or its Read and Write will not link.
template class CHatchRecordArray<CHatchLine>;
template class CHatchRecordArray<CHatchSymbol>;

bool CHatchLine::Read(CFile* file)
{
    if (!ReadVersion(file) || !lineType.Read(file, true))
        return false;
    color = ReadInt16LE(file);
    lineweight = ReadInt16LE(file);
    angle = ReadDoubleLE(file);
    shift = ReadDoubleLE(file);
    spacing = ReadDoubleLE(file);
    originX = ReadDoubleLE(file);
    originY = ReadDoubleLE(file);
    return true;
}

bool CHatchLine::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    lineType.Write(file, true);
    WriteInt16LE(file, color);
    WriteInt16LE(file, lineweight);
    WriteDoubleLE(file, angle);
    WriteDoubleLE(file, shift);
    WriteDoubleLE(file, spacing);
    WriteDoubleLE(file, originX);
    WriteDoubleLE(file, originY);
    return true;
}

CHatchSymbol::CHatchSymbol() : symbol(std::make_unique<CSymbol>()) {}

CHatchSymbol& CHatchSymbol::operator=(const CHatchSymbol& other)
{
    // Without this test a self-assignment would replace the symbol with an empty one and then copy
    // that onto itself.
    if (this != &other) {
        symbol = std::make_unique<CSymbol>();
        symbol->CopyFrom(*other.symbol);
        color = other.color;
        lineweight = other.lineweight;
        std::copy(std::begin(other.parameters), std::end(other.parameters), parameters);
    }
    return *this;
}

// The stored order puts parameter 2 before parameter 1.
bool CHatchSymbol::Read(CFile* file)
{
    if (!ReadVersion(file) || !symbol->Read(file, true))
        return false;
    color = ReadInt16LE(file);
    lineweight = ReadInt16LE(file);
    parameters[1] = ReadDoubleLE(file);
    parameters[0] = ReadDoubleLE(file);
    for (int i = 2; i < 8; ++i)
        parameters[i] = ReadDoubleLE(file);
    return true;
}

bool CHatchSymbol::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    symbol->Write(file, true);
    WriteInt16LE(file, color);
    WriteInt16LE(file, lineweight);
    // Read takes index 1 first as well, so the swap must stay in both. The default parameters are
    // stored as 0, 1, 0, 0, 0, 20, 0, 0.
    WriteDoubleLE(file, parameters[1]);
    WriteDoubleLE(file, parameters[0]);
    for (int i = 2; i < 8; ++i)
        WriteDoubleLE(file, parameters[i]);
    return true;
}

CHatchStyle& CHatchStyle::operator=(const CHatchStyle& other)
{
    // CopyFrom clears its target before copying, so assigning a style to itself would lose its
    // lines and symbols.
    if (this == &other)
        return *this;
    name = other.name;
    description = other.description;
    family = other.family;
    scale = other.scale;
    angle = other.angle;
    solidFill = other.solidFill;
    fillColor = other.fillColor;
    fillTransparency = other.fillTransparency;
    lines.CopyFrom(other.lines);
    symbols.CopyFrom(other.symbols);
    return *this;
}

bool CHatchStyle::Read(CFile* file, bool withName)
{
    if (!file || !ReadVersion(file))
        return false;
    // Nothing in the record tells whether a name is present, so withName must match the value used
    // for writing.
    if (withName)
        name = ReadRecordString(file);
    description = ReadRecordString(file);
    family = ReadRecordString(file);
    scale = ReadDoubleLE(file);
    angle = ReadDoubleLE(file);
    solidFill = ReadUInt32LE(file);
    fillColor = ReadInt16LE(file);
    fillTransparency = ReadByte(file);
    // Records carry no length, so the symbols can only be found once every line has been read; a
    // refused line therefore skips them.
    return lines.Read(file, kMinHatchLineBytes) && symbols.Read(file, kMinHatchSymbolBytes);
}

bool CHatchStyle::Write(CFile* file, bool withName) const
{
    if (!file)
        return false;
    WriteLengthPrefixedString(file, kFormatVersion);
    if (withName)
        WriteLengthPrefixedString(file, name);
    WriteLengthPrefixedString(file, description);
    WriteLengthPrefixedString(file, family);
    WriteDoubleLE(file, scale);
    WriteDoubleLE(file, angle);
    WriteUInt32LE(file, solidFill);
    WriteInt16LE(file, fillColor);
    WriteByte(file, fillTransparency);
    lines.Write(file);
    symbols.Write(file);
    return true;
}

bool CHatchStyle::LoadFromFile(const std::string& path)
{
    // The title set here survives because Read is told to expect no name.
    name = FileTitleOf(path);
    return LoadStyleFile(path, [this](CFile* f) { return Read(f, false); });
}
