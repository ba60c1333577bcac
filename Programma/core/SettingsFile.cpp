/*
 * Keeps string, integer and floating-point settings by section and key, behind one interface with
 * three ways of working. The document modes act on m_document and the store mode on m_store;
 * there, Load brings in the file and changes reach the disk only through Save. In direct mode
 * neither object exists: a read parses the file anew and a change is saved at once. Load notes in
 * m_unreadable that an existing file could not be read, and Save then refuses to replace it.
 * Failed saves pass through Saved, which shows a message only the first time.
 */
#include "core/SettingsFile.h"

#include "core/AtomicFile.h"
#include "core/FileException.h"
#include "core/IniDocument.h"
#include "core/IniStore.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/TextEncoding.h"
#include "core/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <sys/stat.h>
#include <unordered_map>

namespace {

std::string g_programName = "TavroFoam";

// The longest text a direct-mode read gives back.
constexpr size_t kMaxDirectValue = 998;

// There, but it could not be read: writing over it would lose every setting it holds.
bool isUnreadable(const std::string& path)
{
    struct stat st {};
    // Called after a failed read. Only ENOENT counts as absent; a path that stat cannot examine
    // for another reason, such as a folder without access, counts as unreadable too.
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Where the items of a list written in order go: item i read from
// readAs[i] goes to i; a number no item was read from goes nowhere.
std::function<std::optional<int>(int)> PlacesOfItems(const std::vector<int>& readAs)
{
    // Shared, because the returned function outlives this call and std::function must be able to
    // copy it.
    auto places = std::make_shared<std::unordered_map<int, int>>();
    // A negative entry marks an item that was not read from anywhere, and for a number listed
    // twice the first place wins. With readAs {2, -1, 0}, number 2 goes to 0, number 0 goes to 2,
    // and number 1 has no place.
    for (size_t i = 0; i < readAs.size(); ++i)
        if (readAs[i] >= 0)
            places->try_emplace(readAs[i], int(i));
    return [places](int n) -> std::optional<int> {
        const auto it = places->find(n);
        return it == places->end() ? std::nullopt : std::optional<int>(it->second);
    };
}

} // namespace

void CSettingsFile::SetProgramName(const std::string& name)
{
    g_programName = name;
}

const std::string& CSettingsFile::GetProgramName()
{
    return g_programName;
}

// A null path is resolved here, once: a later change of the program name or data folder does not
// move this object's file. The folder is joined as it stands, with no separator added.
CSettingsFile::CSettingsFile(const char* path, int inMemory)
    : CSettingsFile(path ? std::string(path) : g_strUserDataFolder + g_programName + ".INI", inMemory)
{
}

CSettingsFile::CSettingsFile(const std::string& path, int inMemory)
    : m_strFilePath(path), m_inMemory(inMemory)
{
    // The other methods test m_document before m_inMemory, because m_inMemory is non-zero in the
    // document modes too while m_store stays null. Reversing the tests would dereference that null
    // pointer.
    if (inMemory == kDocumentMode || inMemory == kStoreDocumentMode)
        m_document = std::make_unique<CIniDocument>(
            inMemory == kStoreDocumentMode ? CIniDocument::Syntax::Store : CIniDocument::Syntax::Profile);
    else if (inMemory)
        m_store = std::make_unique<CIniStore>();
}

// Defined here, where the included headers give the complete types the unique_ptr members need for
// deletion.
CSettingsFile::~CSettingsFile() = default;

int CSettingsFile::CountKeys(const std::string& section)
{
    if (m_document)
        return m_document->CountKeys(section);
    if (m_inMemory)
        return m_store->CountKeys(section);
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.CountKeys(section);
}

int CSettingsFile::CountSections()
{
    if (m_document)
        return m_document->CountSections();
    if (m_inMemory)
        return m_store->CountSections();
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.CountSections();
}

std::vector<int> CSettingsFile::NumberedSections(const std::string& prefix)
{
    if (m_document)
        return m_document->NumberedSections(prefix);
    if (m_inMemory)
        return m_store->NumberedSections(prefix);
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.NumberedSections(prefix);
}

std::vector<int> CSettingsFile::NumberedKeys(const std::string& section, const std::string& prefix,
                                             const std::string& suffix)
{
    if (m_document)
        return m_document->NumberedKeys(section, prefix, suffix);
    if (m_inMemory)
        return m_store->NumberedKeys(section, prefix, suffix);
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.NumberedKeys(section, prefix, suffix);
}

void CSettingsFile::RemoveStaleSections(const std::string& prefix, int count)
{
    if (m_document) {
        // Goes by the written mark and ignores count, so the sections to keep must be written
        // before this call.
        m_document->RemoveNumberedSections(prefix, [](int, bool written) { return !written; });
        return;
    }
    if (m_inMemory) {
        // With count 3, numbers 0 to 2 stay and 3 and up go.
        m_store->RemoveNumberedSections(prefix, [count](int n) { return n >= count; });
        return;
    }
    CIniDocument ini;
    // Saves only when the load succeeded and something was removed, so an unreadable file is not
    // overwritten and an unchanged one is not rewritten.
    if (ini.Load(m_strFilePath) &&
        ini.RemoveNumberedSections(prefix, [count](int n, bool) { return n >= count; }) > 0) {
        // Starts with a general cause, which is what gets reported if Save fails without setting
        // another.
        CFileException error(CFileException::genericException, m_strFilePath);
        Saved(ini.Save(m_strFilePath, &error), error);
    }
}

void CSettingsFile::RemoveStaleItems(const std::string& section, const std::string& prefix, int count,
                                     const std::vector<std::string>& fields)
{
    if (m_document) {
        // Both tests must hold, so a key that shares the prefix and a stale number stays when its
        // field is not one of the item's.
        m_document->RemoveNumberedKeys(section, prefix, [&fields](int, bool written, std::string_view field) {
            return !written && IsItemField(field, fields);
        });
        return;
    }
    // Shared by the store and direct modes; the direct mode wraps it below to drop the written
    // argument, which means nothing for a file just loaded.
    const auto stale = [&fields, count](int n, std::string_view field) {
        return n >= count && IsItemField(field, fields);
    };
    if (m_inMemory) {
        m_store->RemoveNumberedKeys(section, prefix, stale);
        return;
    }
    CIniDocument ini;
    if (ini.Load(m_strFilePath) &&
        ini.RemoveNumberedKeys(
            section, prefix, [&stale](int n, bool, std::string_view field) { return stale(n, field); }) > 0) {
        CFileException error(CFileException::genericException, m_strFilePath);
        Saved(ini.Save(m_strFilePath, &error), error);
    }
}

void CSettingsFile::MoveSectionsWithItems(const std::string& prefix, const std::vector<int>& readAs)
{
    // If item 0 of three was deleted, readAs is {1, 2}: number 1 moves to 0, 2 moves to 1, and 0
    // has no place.
    const auto to = PlacesOfItems(readAs);
    if (m_document) {
        m_document->MoveNumberedSections(prefix, to);
        return;
    }
    if (m_inMemory) {
        m_store->MoveNumberedSections(prefix, to);
        return;
    }
    CIniDocument ini;
    if (ini.Load(m_strFilePath) && ini.MoveNumberedSections(prefix, to) > 0) {
        CFileException error(CFileException::genericException, m_strFilePath);
        Saved(ini.Save(m_strFilePath, &error), error);
    }
}

void CSettingsFile::MoveKeysWithItems(const std::string& section, const std::string& prefix,
                                      const std::vector<int>& readAs)
{
    const auto to = PlacesOfItems(readAs);
    if (m_document) {
        m_document->MoveNumberedKeys(section, prefix, to);
        return;
    }
    if (m_inMemory) {
        m_store->MoveNumberedKeys(section, prefix, to);
        return;
    }
    CIniDocument ini;
    if (ini.Load(m_strFilePath) && ini.MoveNumberedKeys(section, prefix, to) > 0) {
        CFileException error(CFileException::genericException, m_strFilePath);
        Saved(ini.Save(m_strFilePath, &error), error);
    }
}

std::string CSettingsFile::Text() const
{
    // Empty in the document and direct modes, which have no store.
    return m_store ? m_store->Text() : std::string();
}

void CSettingsFile::RemoveCopiesOfWrittenKeys()
{
    if (m_document)
        m_document->RemoveCopiesOfWrittenKeys();
}

std::optional<std::string_view> CSettingsFile::Find(const std::string& section, const std::string& key) const
{
    // Needs m_store, so callers check for the store mode first. They also copy the view into a
    // string at once instead of holding on to it.
    return m_store->Get(section, key);
}

std::string CSettingsFile::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue)
{
    // The store gives the value back at full length; the length limit below applies to the other
    // modes only.
    if (m_inMemory == 1) {
        const auto value = Find(section, key);
        return value ? std::string(*value) : defaultValue;
    }
    CIniDocument ini;
    if (!m_document)
        ini.Load(m_strFilePath);
    // The default is put in before the length check, so a long default is cut as well.
    std::string value = (m_document ? *m_document : ini).GetValue(section, key).value_or(defaultValue);
    if (value.size() > kMaxDirectValue) {
        // Cut before a character, never inside one.
        size_t cut = kMaxDirectValue;
        // UTF-8 continuation bytes have the top bits 10. If a two-byte character fills bytes 997
        // and 998, value[998] is its second byte, so cut steps back to 997 and the whole character
        // is left out.
        while (cut > 0 && (uint8_t(value[cut]) & 0xC0) == 0x80)
            --cut;
        value.resize(cut);
    }
    return value;
}

int CSettingsFile::GetInt(const std::string& section, const std::string& key, int defaultValue)
{
    if (m_inMemory == 1) {
        const auto value = Find(section, key);
        return value ? AtoiC(std::string(*value)) : defaultValue;
    }
    CIniDocument ini;
    if (!m_document)
        ini.Load(m_strFilePath);
    auto value = (m_document ? *m_document : ini).GetValue(section, key);
    // The default stands in only for a missing key; a value that is present, even an empty one,
    // goes through AtoiC.
    return value ? AtoiC(*value) : defaultValue;
}

double CSettingsFile::GetDouble(const std::string& section, const std::string& key, double defaultValue)
{
    if (m_inMemory == 1) {
        const auto value = Find(section, key);
        return value ? AtofC(std::string(*value)) : defaultValue;
    }
    // Outside the store mode the default passes through text with eight decimals, so a missing key
    // with default 0.123456789 gives 0.12345679.
    return AtofC(GetString(section, key, FormatC("%.8lf", defaultValue)));
}

int CSettingsFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_document) {
        m_document->SetValue(section, key, value);
        return 1;
    }
    if (m_inMemory) {
        m_store->Set(section, key, value);
        return 1;
    }
    CIniDocument ini;
    // A file that does not exist is fine and gets created by the save. One that exists but cannot
    // be read is left alone, and the caller gets 0 without a message.
    if (!ini.Load(m_strFilePath) && isUnreadable(m_strFilePath))
        return 0;
    ini.SetValue(section, key, value);
    CFileException error(CFileException::genericException, m_strFilePath);
    return Saved(ini.Save(m_strFilePath, &error), error);
}

int CSettingsFile::Saved(bool ok, const CFileException& error)
{
    // One message for a burst of writes, as the other saves give one.
    if (!ok && !m_reported) {
        // Nothing here resets this, so later failures of the same object show only in the returned
        // 0.
        m_reported = true;
        ReportFileException(m_strFilePath, error);
    }
    return ok ? 1 : 0;
}

int CSettingsFile::WriteInt(const std::string& section, const std::string& key, int value)
{
    return WriteString(section, key, FormatC("%i", value));
}

int CSettingsFile::WriteDouble(const std::string& section, const std::string& key, double value)
{
    // Eight decimals are kept: 1e-9 is stored as 0.00000000 and reads back as zero.
    return WriteString(section, key, FormatC("%.8lf", value));
}

int CSettingsFile::Load()
{
    if (m_document) {
        m_unreadable = false;
        if (m_document->Load(m_strFilePath))
            return 1;
        // A missing file also returns 0 but leaves m_unreadable false, so a later Save may create
        // it.
        m_unreadable = isUnreadable(m_strFilePath);
        return 0;
    }
    // Direct mode has nothing to load, so 1 here does not mean that the file exists.
    if (!m_inMemory)
        return 1;
    // Cleared before reading, so a failed load leaves no values from an earlier one.
    m_store->Clear();
    m_unreadable = false;
    m_textWithoutSections = false;
    std::string bytes;
    if (!ReadFileBytes(m_strFilePath, bytes, nullptr, CIniDocument::kMaxFileBytes)) {
        m_unreadable = isUnreadable(m_strFilePath);
        return 0;
    }
    // An editor's UTF-8 byte-order mark would hide the first section header.
    if (std::string_view(bytes).substr(0, 3) == "\xEF\xBB\xBF")
        bytes.erase(0, 3);
    // Bytes of another encoding are made UTF-8; a file in UTF-8 already is
    // kept as read, not copied.
    if (!IsValidUtf8(bytes))
        bytes = DecodeLegacyText(bytes);
    // Parse takes over bytes, which must not be used after this.
    m_textWithoutSections = m_store->Parse(std::move(bytes));
    return 1;
}

int CSettingsFile::Save()
{
    // In direct mode the changes were saved as they were made.
    if (!m_inMemory)
        return 1;
    // Stays refused until a later Load succeeds or finds the file gone.
    if (m_unreadable)
        return 0;
    CFileException error(CFileException::genericException, m_strFilePath);
    if (m_document)
        return Saved(m_document->Save(m_strFilePath, &error), error);
    const std::string out = m_store->Text();
    // The old file stays whole unless the new one was written completely.
    return Saved(SaveFileAtomic(m_strFilePath, out, &error), error);
}
