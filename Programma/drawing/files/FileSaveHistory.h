#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CFile;

// One file saved as a copy of the drawing.
class CSavedCopy
{
public:
    explicit CSavedCopy(int32_t entryId = 0);
    virtual ~CSavedCopy() = default;
    bool FileExists() const;

    int32_t id = 0;
    int32_t time = 0;
    std::string path;
    int32_t spare = 0; // not stored
};

// The drawing's file-save options and its history of saved copies. The
// options start from the settings file's "FileHistory" section.
class CFileSaveHistory
{
public:
    // Reads the defaults from the program's settings file.
    CFileSaveHistory();
    // Reads the defaults from the settings file at settingsPath.
    explicit CFileSaveHistory(const std::string& settingsPath);
    virtual ~CFileSaveHistory() = default;

    bool Write(CFile* file) const;
    // Empties the history (files kept), then reads; false on a newer version
    // or when an entry fails.
    bool Read(CFile* file);
    CSavedCopy* AddNew();
    void RemoveAt(int index, bool deleteFile);
    void RemoveAll(bool deleteFiles);
    int GetCount() const { return int(m_entries.size()); }
    CSavedCopy* GetAt(int index) const { return m_entries[size_t(index)].get(); }

    int32_t created = 0;
    int32_t maxItems = 2;
    int32_t folderType = 1;
    std::string customFolder;
    int32_t saveType = 0;
    int32_t saveAsType = 1;
    int32_t lastId = 0;

private:
    void LoadDefaults(const char* settingsPath);

    std::vector<std::unique_ptr<CSavedCopy>> m_entries;
};
