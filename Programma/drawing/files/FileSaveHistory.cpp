/*
 * Keeps a drawing's save options together with the list of its saved copies, and stores both as
 * one versioned record. Construction fills the options from the settings; Read later replaces them
 * with the stored ones. Write and Read walk the same fields in the same order, so a change to one
 * needs the same change in the other. New ids come from lastId, which AddNew raises and Read and
 * RemoveAll set anew.
 */
#include "drawing/files/FileSaveHistory.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/LengthPrefixedString.h"
#include "core/SettingsFile.h"
#include "drawing/files/RecordVersion.h"

#include <ctime>
#include <filesystem>

namespace {

constexpr const char* kSection = "FileHistory";

int32_t Now()
{
    return int32_t(std::time(nullptr));
}

} // namespace

CSavedCopy::CSavedCopy(int32_t entryId) : id(entryId), time(Now()) {}

bool CSavedCopy::FileExists() const
{
    // With the error_code overload a failed lookup gives false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

CFileSaveHistory::CFileSaveHistory()
{
    LoadDefaults(nullptr);
}

CFileSaveHistory::CFileSaveHistory(const std::string& settingsPath)
{
    LoadDefaults(settingsPath.c_str());
}

void CFileSaveHistory::LoadDefaults(const char* settingsPath)
{
    created = Now();
    CSettingsFile settings(settingsPath);
    maxItems = settings.GetInt(kSection, "NumMaxItems", 2);
    folderType = settings.GetInt(kSection, "TipoCartella", 1);
    customFolder = settings.GetString(kSection, "CartellaCustom", "");
    saveType = settings.GetInt(kSection, "TipoSave", 0);
    saveAsType = settings.GetInt(kSection, "TipoSaveAs", 1);
    // The number of copies is fixed whatever the settings say.
    maxItems = 2;
}

bool CFileSaveHistory::Write(CFile* file) const
{
    WriteLengthPrefixedString(file, kFormatVersion);
    WriteInt32LE(file, created);
    WriteInt32LE(file, maxItems);
    WriteInt32LE(file, folderType);
    WriteInt32LE(file, saveType);
    WriteInt32LE(file, saveAsType);
    WriteLengthPrefixedString(file, customFolder);
    WriteInt32LE(file, int32_t(m_entries.size()));
    for (const auto& entry : m_entries) {
        WriteLengthPrefixedString(file, kFormatVersion);
        WriteInt32LE(file, entry->id);
        WriteInt32LE(file, entry->time);
        WriteLengthPrefixedString(file, entry->path);
    }
    return true;
}

bool CFileSaveHistory::Read(CFile* file)
{
    RemoveAll(false);
    // A refused header leaves the list empty and the options as they were, since none has been
    // assigned yet.
    if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion))
        return false;
    created = ReadInt32LE(file);
    maxItems = ReadInt32LE(file);
    folderType = ReadInt32LE(file);
    saveType = ReadInt32LE(file);
    saveAsType = ReadInt32LE(file);
    customFolder = ReadRecordString(file);
    int32_t count = ReadInt32LE(file);
    // Each entry: version, id, time and path at the least.
    RequireRemaining(file, uint64_t(count < 0 ? 0 : count), 4 + 4 + 4 + 4);
    bool ok = true;
    // A negative count runs no turns. A refused entry ends the loop, and the entries before it
    // stay in the list.
    for (int32_t i = 0; i < count; ++i) {
        if (!AcceptRecordVersion(file, ReadRecordString(file), kFormatVersion)) {
            ok = false;
            break;
        }
        auto entry = std::make_unique<CSavedCopy>(ReadInt32LE(file));
        entry->time = ReadInt32LE(file);
        entry->path = ReadRecordString(file);
        m_entries.push_back(std::move(entry));
    }
    // AddNew goes on from the last stored id: after 3, 4 and 7 the next copy gets 8.
    lastId = m_entries.empty() ? 0 : m_entries.back()->id;
    maxItems = 2;
    return ok;
}

CSavedCopy* CFileSaveHistory::AddNew()
{
    // The list holds pointers, so the returned object stays put when the list grows; it dies when
    // its entry is removed.
    m_entries.push_back(std::make_unique<CSavedCopy>(++lastId));
    return m_entries.back().get();
}

void CFileSaveHistory::RemoveAt(int index, bool deleteFile)
{
    if (index < 0 || index >= GetCount())
        return;
    CSavedCopy* entry = m_entries[size_t(index)].get();
    // The file goes first because the path dies with the entry. A failed deletion is ignored and
    // the entry is dropped all the same.
    if (deleteFile && entry->FileExists()) {
        std::error_code ec;
        std::filesystem::remove(entry->path, ec);
    }
    m_entries.erase(m_entries.begin() + index);
}

void CFileSaveHistory::RemoveAll(bool deleteFiles)
{
    while (!m_entries.empty())
        RemoveAt(0, deleteFiles);
    lastId = 0;
}
