/*
 * Keeps the line types that elements refer to by index, and loads and saves them as a folder of
 * files or as one block. Loading clears the table, reads each entry into a new object and adds it
 * only if that succeeded. Position matters throughout, since an entry's place in the table is its
 * index.
 */
#include "drawing/styles/LineTypeTable.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/FileNames.h"
#include "core/LengthPrefixedString.h"
#include "core/StringTable.h"
#include "drawing/files/RecordVersion.h"
#include "drawing/styles/StyleFiles.h"

namespace {
// Version, description, four u32 and two f64 values, array version, name.
constexpr uint64_t kMinLineTypeBytes = 4 + 4 + 8 + 16 + 4 + 4 + 4 + 4;
} // namespace

int CLineTypeTable::Find(const std::string& name, bool* found) const
{
    int index = IndexOfName(name);
    if (found)
        *found = index >= 0;
    return index;
}

std::string CLineTypeTable::GetName(int index) const
{
    // The negative codes stand for no table entry, so they are answered before the table is
    // consulted.
    switch (index) {
    case LINETYPE_SOLID:
        return LoadString(63231);
    case LINETYPE_BYBLOCK:
        return LoadString(63386);
    case LINETYPE_BYLAYER:
        return LoadString(63385);
    default:
        break;
    }
    const CLineType* lineType = GetAt(index);
    return lineType ? lineType->name : std::string();
}

void CLineTypeTable::RemoveByName(const std::string& name)
{
    int index = Find(name);
    if (index >= 0)
        RemoveAt(index);
}

void CLineTypeTable::CopyFrom(const CLineTypeTable& other)
{
    // The source must be a different table, because this one is emptied before the source is
    // walked.
    RemoveAll();
    for (const auto& lineType : other)
        Add(*lineType);
}

bool CLineTypeTable::LoadFolder(const std::string& folder)
{
    if (!FolderExists(folder))
        return false;
    RemoveAll();
    for (const std::string& file : ListStyleFiles(folder, ".lnp")) {
        auto lineType = std::make_unique<CLineType>();
        // A file that cannot be loaded is skipped, so true means that the folder existed, not that
        // every file was taken.
        if (lineType->LoadFromFile(JoinPath(folder, file)))
            AddOwned(lineType);
    }
    return true;
}

bool CLineTypeTable::SaveFolder(const std::string& folder) const
{
    std::vector<std::pair<std::string, std::function<bool(CFile*)>>> files;
    for (const auto& lineType : *this) {
        // Removed slots have an empty name and so nothing to call a file by; indices are therefore
        // not kept through a folder.
        if (lineType->name.empty())
            continue;
        const CLineType* entry = lineType.get();
        std::string fileName = entry->name;
        SanitizeFileName(fileName);
        // The lambda holds a plain pointer into this table, which must stay unchanged until
        // ReplaceStyleFolder returns.
        files.emplace_back(fileName + ".lnp", [entry](CFile* f) { return entry->Write(f, false); });
    }
    return ReplaceStyleFolder(folder, ".lnp", files);
}

bool CLineTypeTable::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    // Unlike SaveFolder, this writes unnamed slots as well, so the count and the positions match
    // the table.
    WriteUInt32LE(file, uint32_t(size()));
    for (const auto& lineType : *this)
        lineType->Write(file, true);
    return true;
}

bool CLineTypeTable::Read(CFile* file)
{
    // The table is emptied before the version check, so a refused block leaves it empty.
    RemoveAll();
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    const uint32_t count = ReadUInt32LE(file);
    RequireRemaining(file, count, kMinLineTypeBytes);
    for (uint32_t i = 0; i < count; ++i) {
        auto lineType = std::make_unique<CLineType>();
        if (!lineType->Read(file, true))
            return false;
        // A repeated name could be refused by the table, which would shift the index of every
        // later entry.
        MakeUniqueName(lineType.get());
        AddOwned(lineType);
    }
    return true;
}
