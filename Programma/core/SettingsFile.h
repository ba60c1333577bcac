#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CFileException;
class CIniDocument;
class CIniStore;

// Settings kept in an INI file. Direct mode reads and writes the file at every
// call, keeping the rest of the file (comments, order) as it is; in-memory mode
// parses it once with Load and rewrites it whole, sorted, with Save; document
// mode (inMemory = kDocumentMode) works like direct mode on the file's lines
// held in memory between Load and Save, so that a record of many keys is
// written in its own order at the cost of one file write. Store document
// mode (kStoreDocumentMode) is document mode that finds sections and keys
// in the lines as in-memory mode reads them: it saves over a file read in
// that mode, keeping the lines it does not write.
class CSettingsFile
{
public:
    static constexpr int kDocumentMode = 2;
    static constexpr int kStoreDocumentMode = 3;
    // A null path names the program's INI file in the user data folder.
    explicit CSettingsFile(const char* path = nullptr, int inMemory = 0);
    CSettingsFile(const std::string& path, int inMemory);
    ~CSettingsFile();
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    int GetInt(const std::string& section, const std::string& key, int defaultValue);
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue);
    double GetDouble(const std::string& section, const std::string& key, double defaultValue);

    int WriteString(const std::string& section, const std::string& key, const std::string& value);
    int WriteInt(const std::string& section, const std::string& key, int value);
    int WriteDouble(const std::string& section, const std::string& key, double value);

    // 0 when the file is missing or cannot be read. After a file that is
    // there could not be read, Save refuses (0) rather than write over it; so
    // does a direct-mode write. A write that fails (a full disk) keeps the
    // old file, returns 0 and shows the file-error message, once per object.
    int Load();
    int Save();
    // In-memory mode: the last Load found lines of text (other than
    // comments) but no section header: a file of another kind or encoding,
    // which a save would not replace but add to.
    bool HeldTextWithoutSections() const { return m_textWithoutSections; }
    // How many keys a section holds and how many sections the file holds:
    // the most items a stored count can truthfully claim.
    int CountKeys(const std::string& section);
    int CountSections();
    // The numbers n, ascending, of the sections named prefix + n, and of the
    // keys of the section named prefix + n + suffix; n as "%i" writes it.
    // The items a stored list holds, whatever its count says.
    std::vector<int> NumberedSections(const std::string& prefix);
    std::vector<int> NumberedKeys(const std::string& section, const std::string& prefix,
                                  const std::string& suffix);
    // After a list of count items is written, the items it no longer has
    // are removed: the sections named prefix + n, or the keys of the
    // section named prefix + n + field where field is one of the item's
    // fields (IsItemField): a key of another name there is the user's and
    // stays, whatever becomes of the item. In document mode those no write
    // since Load gave a value (an item's keys vary with its kind), in the
    // other modes those numbered count or more.
    void RemoveStaleSections(const std::string& prefix, int count);
    void RemoveStaleItems(const std::string& section, const std::string& prefix, int count,
                          const std::vector<std::string>& fields);
    // Before a list is written in order: item i was read from the number
    // readAs[i] (-1: an item made since; the first item to give a number
    // has it). The sections named prefix + n, or the keys of the section
    // named prefix + n + anything, go with their items to the items'
    // places, so that the keys the program does not write stay with the
    // item they stood with; those of a number no item was read from (an
    // item deleted) are removed whole.
    void MoveSectionsWithItems(const std::string& prefix, const std::vector<int>& readAs);
    void MoveKeysWithItems(const std::string& section, const std::string& prefix,
                           const std::vector<int>& readAs);
    // In-memory mode: the text Save writes.
    std::string Text() const;
    // Document mode: removes the copies of each key written that a reader
    // in memory mode would take instead (later in the section or in a later
    // section of the name). The other modes keep one copy of a key.
    void RemoveCopiesOfWrittenKeys();

    const std::string& GetPath() const { return m_strFilePath; }
    bool IsInMemory() const { return m_inMemory == 1; }

    // The executable's name without extension, for the default INI file name.
    static void SetProgramName(const std::string& name);
    static const std::string& GetProgramName();

private:
    // In-memory mode: the value of the key, or nothing.
    std::optional<std::string_view> Find(const std::string& section, const std::string& key) const;
    // The result of a write; the first failure is reported.
    int Saved(bool ok, const CFileException& error);

    std::unique_ptr<CIniStore> m_store;       // in-memory mode
    std::unique_ptr<CIniDocument> m_document; // document mode
    std::string m_strFilePath;
    int m_inMemory = 0;
    bool m_unreadable = false; // the last Load found the file but could not read it
    bool m_reported = false;   // a failed write has been reported
    bool m_textWithoutSections = false;
};
