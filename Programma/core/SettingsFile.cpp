#include "core/SettingsFile.h"

#include "core/AtomicFile.h"
#include "core/FileException.h"
#include "core/IniDocument.h"
#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/ProgramGlobals.h"
#include "core/TextEncoding.h"
#include "core/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

std::string g_programName = "TavroFoam";

// The longest text a direct-mode read gives back.
constexpr size_t kMaxDirectValue = 998;

// There, but it could not be read: writing over it would lose every setting it holds.
bool isUnreadable(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

bool isHeader(std::string_view line)
{
    if (line.empty() || line[0] != '[')
        return false;
    size_t last = line.find_last_not_of(" \t\r\n");
    return last != std::string_view::npos && last > 0 && line[last] == ']';
}

} // namespace

bool SettingsNameLess::operator()(const std::string& a, const std::string& b) const
{
    return CompareNoCase(a, b) < 0;
}

void CSettingsFile::SetProgramName(const std::string& name)
{
    g_programName = name;
}

const std::string& CSettingsFile::GetProgramName()
{
    return g_programName;
}

CSettingsFile::CSettingsFile(const char* path, int inMemory)
    : CSettingsFile(path ? std::string(path) : g_strUserDataFolder + g_programName + ".INI", inMemory)
{
}

CSettingsFile::CSettingsFile(const std::string& path, int inMemory)
    : m_strFilePath(path), m_inMemory(inMemory)
{
    if (inMemory == kDocumentMode || inMemory == kStoreDocumentMode)
        m_document = std::make_unique<CIniDocument>(
            inMemory == kStoreDocumentMode ? CIniDocument::Syntax::Store : CIniDocument::Syntax::Profile);
}

CSettingsFile::~CSettingsFile() = default;

int CSettingsFile::SelectSection(const std::string& name, int create)
{
    if (m_currentSection && *m_currentName == name)
        return 1;
    std::string trimmed = TrimBlanks(name);
    auto it = m_sections.find(trimmed);
    if (it == m_sections.end() && create)
        it = m_sections.emplace(trimmed, CSettingsSection{}).first;
    m_currentSection = it == m_sections.end() ? nullptr : &it->second;
    m_currentName = it == m_sections.end() ? nullptr : &it->first;
    return m_currentSection ? 1 : 0;
}

int CSettingsFile::CountKeys(const std::string& section)
{
    if (m_document)
        return m_document->CountKeys(section);
    if (m_inMemory)
        return SelectSection(section, 0) ? int(m_currentSection->entries.size()) : 0;
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.CountKeys(section);
}

int CSettingsFile::CountSections()
{
    if (m_document)
        return m_document->CountSections();
    if (m_inMemory)
        return int(m_sections.size());
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.CountSections();
}

namespace {

// The numbers of the names of a map ordered without case that are prefix +
// n + suffix; ascending.
template <class Map>
std::vector<int> NumberedNames(const Map& map, const std::string& prefix, const std::string& suffix)
{
    std::vector<int> numbers;
    for (auto it = map.lower_bound(prefix); it != map.end() && StartsWithFolded(it->first, prefix); ++it) {
        const std::string_view rest = std::string_view(it->first).substr(prefix.size());
        size_t digits = 0;
        const std::optional<int> number = ItemNumber(rest, &digits);
        if (number && CompareFolded(rest.substr(digits), suffix) == 0)
            numbers.push_back(*number);
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

} // namespace

std::vector<int> CSettingsFile::NumberedSections(const std::string& prefix)
{
    if (m_document)
        return m_document->NumberedSections(prefix);
    if (m_inMemory)
        return NumberedNames(m_sections, prefix, {});
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.NumberedSections(prefix);
}

std::vector<int> CSettingsFile::NumberedKeys(const std::string& section, const std::string& prefix,
                                             const std::string& suffix)
{
    if (m_document)
        return m_document->NumberedKeys(section, prefix, suffix);
    if (m_inMemory) {
        if (!SelectSection(section, 0))
            return {};
        return NumberedNames(m_currentSection->entries, prefix, suffix);
    }
    CIniDocument ini;
    ini.Load(m_strFilePath);
    return ini.NumberedKeys(section, prefix, suffix);
}

void CSettingsFile::RemoveStaleSections(const std::string& prefix, int count)
{
    if (m_document) {
        m_document->RemoveNumberedSections(prefix, [](int, bool written) { return !written; });
        return;
    }
    if (m_inMemory) {
        for (int n : NumberedNames(m_sections, prefix, {}))
            if (n >= count)
                m_sections.erase(prefix + std::to_string(n));
        m_currentSection = nullptr;
        return;
    }
    CIniDocument ini;
    if (ini.Load(m_strFilePath) &&
        ini.RemoveNumberedSections(prefix, [count](int n, bool) { return n >= count; }) > 0) {
        CFileException error(CFileException::genericException, m_strFilePath);
        Saved(ini.Save(m_strFilePath, &error), error);
    }
}

void CSettingsFile::RemoveStaleItems(const std::string& section, const std::string& prefix, int count,
                                     const std::vector<std::string>& fields)
{
    if (m_document) {
        m_document->RemoveNumberedKeys(section, prefix, [&fields](int, bool written, std::string_view field) {
            return !written && IsItemField(field, fields);
        });
        return;
    }
    const auto stale = [&fields, count](int n, std::string_view field) {
        return n >= count && IsItemField(field, fields);
    };
    if (m_inMemory) {
        if (!SelectSection(section, 0))
            return;
        auto& entries = m_currentSection->entries;
        for (auto it = entries.lower_bound(prefix);
             it != entries.end() && StartsWithFolded(it->first, prefix);) {
            size_t digits = 0;
            const std::string_view rest = std::string_view(it->first).substr(prefix.size());
            const std::optional<int> n = ItemNumber(rest, &digits);
            it = n && stale(*n, rest.substr(digits)) ? entries.erase(it) : std::next(it);
        }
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

void CSettingsFile::RemoveCopiesOfWrittenKeys()
{
    if (m_document)
        m_document->RemoveCopiesOfWrittenKeys();
}

CSettingsEntry* CSettingsFile::FindEntry(const std::string& section, const std::string& key)
{
    if (!SelectSection(section, 0))
        return nullptr;
    auto it = m_currentSection->entries.find(TrimBlanks(key));
    return it == m_currentSection->entries.end() ? nullptr : &it->second;
}

std::string CSettingsFile::GetString(const std::string& section, const std::string& key,
                                     const std::string& defaultValue)
{
    if (m_inMemory == 1) {
        CSettingsEntry* entry = FindEntry(section, key);
        return entry ? entry->value : defaultValue;
    }
    CIniDocument ini;
    if (!m_document)
        ini.Load(m_strFilePath);
    std::string value = (m_document ? *m_document : ini).GetValue(section, key).value_or(defaultValue);
    if (value.size() > kMaxDirectValue) {
        // Cut before a character, never inside one.
        size_t cut = kMaxDirectValue;
        while (cut > 0 && (uint8_t(value[cut]) & 0xC0) == 0x80)
            --cut;
        value.resize(cut);
    }
    return value;
}

int CSettingsFile::GetInt(const std::string& section, const std::string& key, int defaultValue)
{
    if (m_inMemory == 1) {
        CSettingsEntry* entry = FindEntry(section, key);
        return entry ? AtoiC(entry->value) : defaultValue;
    }
    CIniDocument ini;
    if (!m_document)
        ini.Load(m_strFilePath);
    auto value = (m_document ? *m_document : ini).GetValue(section, key);
    return value ? AtoiC(*value) : defaultValue;
}

double CSettingsFile::GetDouble(const std::string& section, const std::string& key, double defaultValue)
{
    if (m_inMemory == 1) {
        CSettingsEntry* entry = FindEntry(section, key);
        return entry ? AtofC(entry->value) : defaultValue;
    }
    return AtofC(GetString(section, key, FormatC("%.8lf", defaultValue)));
}

int CSettingsFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    if (m_document) {
        m_document->SetValue(section, key, value);
        return 1;
    }
    if (m_inMemory) {
        if (!SelectSection(section, 1))
            return 0;
        std::string trimmed = TrimBlanks(key);
        auto& entries = m_currentSection->entries;
        auto it = entries.find(trimmed);
        if (it == entries.end())
            it = entries.emplace(trimmed, CSettingsEntry{}).first;
        it->second.value = value;
        return 1;
    }
    CIniDocument ini;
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
    return WriteString(section, key, FormatC("%.8lf", value));
}

int CSettingsFile::Load()
{
    if (m_document) {
        m_unreadable = false;
        if (m_document->Load(m_strFilePath))
            return 1;
        m_unreadable = isUnreadable(m_strFilePath);
        return 0;
    }
    if (!m_inMemory)
        return 1;
    m_sections.clear();
    m_currentSection = nullptr;
    m_unreadable = false;
    m_textWithoutSections = false;
    std::string bytes;
    if (!ReadFileBytes(m_strFilePath, bytes, nullptr, CIniDocument::kMaxFileBytes)) {
        m_unreadable = isUnreadable(m_strFilePath);
        return 0;
    }
    // An editor's UTF-8 byte-order mark would hide the first section header.
    std::string_view text(bytes);
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    const std::string decoded = DecodeLegacyText(text);
    bytes = std::string();
    // Line by line in place: a large file costs its entries, not a copy of
    // each line.
    CSettingsSection* section = nullptr;
    bool textBeforeSections = false;
    // The lines as the document that saves over this file splits them.
    const std::string_view all(decoded);
    for (size_t at = 0; at < all.size();) {
        const size_t from = at;
        std::string_view line = all.substr(from, IniLineEnd(all, from, &at) - from);
        const size_t start = line.find_first_not_of(" \t");
        line = start == std::string_view::npos ? std::string_view() : line.substr(start);
        if (line.empty())
            continue;
        if (isHeader(line)) {
            const size_t close = line.find_last_not_of(" \t\r\n");
            section =
                &m_sections.try_emplace(std::string(TrimBlanksView(line.substr(1, close - 1)))).first->second;
            continue;
        }
        if (!section && line[0] != ';' && line[0] != '#')
            textBeforeSections = true;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos || eq == 0 || !section)
            continue;
        section->entries.try_emplace(std::string(TrimBlanksView(line.substr(0, eq)))).first->second.value =
            line.substr(eq + 1);
    }
    m_textWithoutSections = textBeforeSections && m_sections.empty();
    return 1;
}

int CSettingsFile::Save()
{
    if (!m_inMemory)
        return 1;
    if (m_unreadable)
        return 0;
    CFileException error(CFileException::genericException, m_strFilePath);
    if (m_document)
        return Saved(m_document->Save(m_strFilePath, &error), error);
    std::string out;
    for (const auto& [name, section] : m_sections) {
        out += OneIniLine("[" + name + "]") + "\r\n";
        for (const auto& [key, entry] : section.entries)
            out += OneIniLine(key + "=" + entry.value) + "\r\n";
    }
    // The old file stays whole unless the new one was written completely.
    return Saved(SaveFileAtomic(m_strFilePath, out, &error), error);
}
