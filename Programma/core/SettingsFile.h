#pragma once

#include <map>
#include <memory>
#include <string>

class CFileException;
class CIniDocument;
class CSettingsFile;

// Case-insensitive order of section and key names: ASCII letters folded to
// lower case, then the bytes compared.
struct SettingsNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

struct CSettingsEntry {
    std::string key;
    std::string value; // as read or written: never trimmed
};

struct CSettingsSection {
    std::string name;
    std::map<std::string, CSettingsEntry, SettingsNameLess> entries;
};

// Settings kept in an INI file. Direct mode reads and writes the file at every
// call, keeping the rest of the file (comments, order) as it is; in-memory mode
// parses it once with Load and rewrites it whole, sorted, with Save; document
// mode (inMemory = kDocumentMode) works like direct mode on the file's lines
// held in memory between Load and Save, so that a record of many keys is
// written in its own order at the cost of one file write.
class CSettingsFile
{
public:
    static constexpr int kDocumentMode = 2;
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
    int SelectSection(const std::string& name, int create);
    // How many keys a section holds and how many sections the file holds:
    // the most items a stored count can truthfully claim.
    int CountKeys(const std::string& section);
    int CountSections();

    const std::string& GetPath() const { return m_strFilePath; }
    bool IsInMemory() const { return m_inMemory == 1; }

    // The executable's name without extension, for the default INI file name.
    static void SetProgramName(const std::string& name);
    static const std::string& GetProgramName();

private:
    CSettingsEntry* FindEntry(const std::string& section, const std::string& key);
    // The result of a write; the first failure is reported.
    int Saved(bool ok, const CFileException& error);

    std::map<std::string, CSettingsSection, SettingsNameLess> m_sections;
    std::unique_ptr<CIniDocument> m_document; // document mode
    std::string m_strFilePath;
    int m_inMemory = 0;
    bool m_unreadable = false; // the last Load found the file but could not read it
    bool m_reported = false;   // a failed write has been reported
    CSettingsSection* m_currentSection = nullptr;
};
