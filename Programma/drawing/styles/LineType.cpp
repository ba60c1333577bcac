/*
 * Copies line types, converts them to and from binary records and derives the values that depend
 * on their pattern. A record holds the general fields, the dash steps, the symbol patterns and, if
 * asked for, the name at the very end. The pattern length and the offset flag are not stored; Read
 * works them out last through UpdatePatternLength, while assignment copies them. The file methods
 * leave the name out of the record and take it from the path when loading.
 */
#include "drawing/styles/LineType.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

#include <cmath>

namespace {
// Smallest dash step and symbol pattern records, for checking stored counts.
constexpr uint64_t kStepBytes = 17;
// Version prefix, smallest symbol, then four doubles and one u32, which make up the 36.
constexpr uint64_t kSymbolPatternBytes = 4 + 4 + 36;
} // namespace

CSymbolPattern::CSymbolPattern() : symbol(std::make_unique<CSymbol>()) {}

CSymbolPattern& CSymbolPattern::operator=(const CSymbolPattern& other)
{
    // The old symbol is dropped before the copy, so self-assignment would lose its contents.
    if (this != &other) {
        symbol = std::make_unique<CSymbol>();
        symbol->CopyFrom(*other.symbol);
        scale = other.scale;
        offset = other.offset;
        spacing = other.spacing;
        angle = other.angle;
        align = other.align;
    }
    return *this;
}

int CSymbolPatternArray::AddCopy(const CSymbolPattern& pattern)
{
    // The symbol is held by unique_ptr, which rules out a copy constructor, so the copy is created
    // with defaults and then assigned.
    auto copy = std::make_unique<CSymbolPattern>();
    *copy = pattern;
    push_back(std::move(copy));
    return int(size()) - 1;
}

CLineType& CLineType::operator=(const CLineType& other)
{
    // The symbols are cleared before the other list is walked; on self-assignment that list would
    // already be empty.
    if (this == &other)
        return *this;
    name = other.name;
    description = other.description;
    scaleFactor = other.scaleFactor;
    lineweight = other.lineweight;
    solid = other.solid;
    steps.Copy(other.steps, false);
    patternLength = other.patternLength;
    hasOffsets = other.hasOffsets;
    symbols.clear();
    for (const auto& pattern : other.symbols)
        symbols.AddCopy(*pattern);
    adjustToCurve = other.adjustToCurve;
    return *this;
}

bool CLineType::Write(CFile* file, bool withName) const
{
    if (!file)
        return false;
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteLengthPrefixedString(file, description);
    WriteUInt32LE(file, adjustToCurve);
    WriteUInt32LE(file, solid);
    WriteDoubleLE(file, scaleFactor);
    WriteDoubleLE(file, lineweight);
    // Each step takes 17 bytes, two doubles and the flag byte, which is the size Read checks the
    // count against.
    WriteUInt32LE(file, uint32_t(steps.size()));
    for (const auto& step : steps) {
        const CPointListPoint& p = *step;
        WriteDoubleLE(file, p.x);
        WriteDoubleLE(file, p.y);
        WriteByte(file, p.flag);
    }
    WriteLengthPrefixedString(file, CSymbolPatternArray::GetVersion());
    WriteUInt32LE(file, uint32_t(symbols.size()));
    for (const auto& pattern : symbols) {
        WriteLengthPrefixedString(file, kFormatVersion);
        pattern->symbol->Write(file, true);
        WriteDoubleLE(file, pattern->scale);
        WriteDoubleLE(file, pattern->offset);
        WriteDoubleLE(file, pattern->spacing);
        WriteDoubleLE(file, pattern->angle);
        WriteUInt32LE(file, pattern->align);
    }
    if (withName)
        WriteLengthPrefixedString(file, name);
    return true;
}

bool CLineType::Read(CFile* file, bool withName)
{
    if (!file)
        return false;
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    // From here on the old contents are gone. A refused symbol further down leaves the line type
    // partly filled, with its pattern length not updated, so a caller should drop the object on
    // false.
    steps.RemoveAll();
    symbols.clear();
    description = ReadRecordString(file);
    adjustToCurve = ReadUInt32LE(file);
    solid = ReadUInt32LE(file);
    scaleFactor = ReadDoubleLE(file);
    lineweight = ReadDoubleLE(file);
    const uint32_t n = ReadUInt32LE(file);
    RequireRemaining(file, n, kStepBytes);
    for (uint32_t i = 0; i < n; ++i) {
        CPointListPoint p(0.0, 0.0, 1);
        p.x = ReadDoubleLE(file);
        p.y = ReadDoubleLE(file);
        p.flag = ReadByte(file);
        steps.AddCopy(p);
    }
    // The version of the symbol array is read only to move past it; the same goes for the version
    // of each pattern in the loop below.
    ReadRecordString(file);
    const uint32_t m = ReadUInt32LE(file);
    RequireRemaining(file, m, kSymbolPatternBytes);
    for (uint32_t i = 0; i < m; ++i) {
        symbols.push_back(std::make_unique<CSymbolPattern>());
        CSymbolPattern& pattern = *symbols.back();
        ReadRecordString(file);
        if (!pattern.symbol->Read(file, true))
            return false;
        pattern.scale = ReadDoubleLE(file);
        pattern.offset = ReadDoubleLE(file);
        pattern.spacing = ReadDoubleLE(file);
        pattern.angle = ReadDoubleLE(file);
        pattern.align = ReadUInt32LE(file);
    }
    // The name follows the symbols here, whereas a hatch style keeps it right after the version.
    if (withName)
        name = ReadRecordString(file);
    UpdatePatternLength();
    return true;
}

bool CLineType::LoadFromFile(const std::string& path)
{
    // The name changes before the file is opened, so it stays changed even when loading fails.
    name = FileTitleOf(path);
    return LoadStyleFile(path, [this](CFile* f) { return Read(f, false); });
}

bool CLineType::SaveToFile(const std::string& path) const
{
    return SaveStyleFile(path, [this](CFile* f) { return Write(f, false); });
}

// Must be called again after the steps, the symbols or the solid flag change, as nothing updates
// the two results by itself.
void CLineType::UpdatePatternLength()
{
    patternLength = 0.0;
    hasOffsets = 0;
    // Steps take precedence over symbols: steps with x of 5, 2 and 1 give a length of 8, whatever
    // spacing the symbols have.
    if (!solid && !steps.empty()) {
        for (const auto& step : steps) {
            const CPointListPoint& p = *step;
            patternLength += p.x;
            if (std::fabs(p.y) > 1e-7)
                hasOffsets = 1;
        }
        return;
    }
    // A solid line, or one without steps, repeats with its first symbol; with no symbols either,
    // the length stays 0.
    if (!symbols.empty())
        patternLength = symbols.front()->spacing;
}

bool CLineType::IsContinuous() const
{
    // The first step's flag is not looked at, so a list of no steps or one step counts as
    // continuous.
    for (size_t i = 1; i < steps.size(); ++i)
        if (!steps[i]->flag)
            return false;
    return true;
}
