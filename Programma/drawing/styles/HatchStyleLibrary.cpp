/*
 * Fills the hatch style library from a folder of style files or from a library block, and writes
 * that block. Both loaders build each style separately and add it only once it has been read in
 * full. The set of families is kept beside the styles: a folder load takes it from the families
 * text file, a block load gathers it from the styles it adds.
 */
#include "drawing/styles/HatchStyleLibrary.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/FileNames.h"
#include "core/LengthPrefixedString.h"
#include "core/TextFile.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

namespace {
// Version, name, description, family, two f64, u32, u16, u8, two array heads.
constexpr uint64_t kMinHatchStyleBytes = 16 + 16 + 4 + 2 + 1 + 16;
} // namespace

int CHatchStyleLibrary::Find(const std::string& name, bool* found) const
{
    int index = IndexOfName(name);
    if (found)
        *found = index >= 0;
    return index;
}

void CHatchStyleLibrary::RemoveAll()
{
    // The base class knows nothing of families, so this version must be the one called to empty
    // both.
    CNamedStyleArray<CHatchStyle>::RemoveAll();
    families.clear();
}

std::string CHatchStyleLibrary::GetFamiliesPath(const std::string& folder)
{
    return JoinPath(folder, "Families.txt");
}

bool CHatchStyleLibrary::LoadFamilies(const std::string& folder)
{
    families.clear();
    std::vector<std::string> lines;
    if (!ReadTextFileLines(GetFamiliesPath(folder), lines))
        return false;
    families.insert(lines.begin(), lines.end());
    return true;
}

bool CHatchStyleLibrary::LoadFolder(const std::string& folder)
{
    if (!FolderExists(folder))
        return false;
    CNamedStyleArray<CHatchStyle>::RemoveAll();
    // The result is ignored on purpose of the flow: without a readable list the families are
    // simply left empty and the styles still load.
    LoadFamilies(folder);
    for (const std::string& file : ListStyleFiles(folder, GetHatchStyleFileExtension())) {
        auto style = std::make_unique<CHatchStyle>();
        if (style->LoadFromFile(JoinPath(folder, file)))
            AddOwned(style);
    }
    return true;
}

bool CHatchStyleLibrary::Write(CFile* file) const
{
    // The families are not stored, so one that no style belongs to does not come back through
    // Read.
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteUInt32LE(file, uint32_t(size()));
    for (const auto& style : *this)
        style->Write(file, true);
    return true;
}

bool CHatchStyleLibrary::Read(CFile* file)
{
    RemoveAll();
    // The block's own version is not checked; each style checks its own.
    ReadRecordString(file);
    const uint32_t count = ReadUInt32LE(file);
    // At 55 bytes for the smallest style, a count of 3 needs at least 165 bytes.
    RequireRemaining(file, count, kMinHatchStyleBytes);
    for (uint32_t i = 0; i < count; ++i) {
        auto style = std::make_unique<CHatchStyle>();
        if (!style->Read(file, true))
            return false;
        MakeUniqueName(style.get());
        // AddOwned takes the pointer by reference and may empty it, so the family is copied out
        // beforehand.
        const std::string family = style->family;
        if (AddOwned(style) >= 0)
            families.insert(family);
    }
    return true;
}
