/*
 * Looks up texts by id in two layers: a loaded language comes first, the built-in table fills its
 * gaps. One mutex guards both maps, and each public function holds it while it touches them.
 */
#include "core/StringTable.h"

#include "core/StringTableEntry.h"
#include "core/TextFile.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

extern const TfStringEntry g_tfStringEntries[];

namespace {

struct Table {
    std::unordered_map<int, std::string> builtIn;
    std::unordered_map<int, std::string> language;
};

std::mutex g_mutex;

std::unordered_map<int, std::string> compiled(const TfStringEntry* entries)
{
    std::unordered_map<int, std::string> map;
    // A null text ends the array; for a repeated id the last entry wins.
    for (const TfStringEntry* e = entries; e->text; ++e)
        map[e->id] = e->text;
    return map;
}

// Call with g_mutex held for as long as the returned reference is used.
Table& table()
{
    static Table t = [] {
        Table init;
        init.builtIn = compiled(g_tfStringEntries);
        return init;
    }();
    return t;
}

std::string unescape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash followed by n or t gives a line feed or tab; before any other character it
        // is dropped and that character kept. A lone one at the end stays.
        if (text[i] == '\\' && i + 1 < text.size()) {
            char c = text[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

void SetBuiltInStrings(const TfStringEntry* entries)
{
    std::lock_guard lock(g_mutex);
    table().builtIn = compiled(entries ? entries : g_tfStringEntries);
}

// Returns a copy, so the text stays valid when another language replaces the map. An id in neither
// layer gives an empty string.
std::string LoadString(int id)
{
    std::lock_guard lock(g_mutex);
    Table& t = table();
    if (auto it = t.language.find(id); it != t.language.end())
        return it->second;
    if (auto it = t.builtIn.find(id); it != t.builtIn.end())
        return it->second;
    return {};
}

bool HasString(int id)
{
    std::lock_guard lock(g_mutex);
    Table& t = table();
    return t.language.count(id) || t.builtIn.count(id);
}

bool LoadLanguageStrings(const std::string& path)
{
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines))
        return false;
    std::unordered_map<int, std::string> entries;
    for (const std::string& line : lines) {
        // The first tab parts id from text; lines without one, or with nothing before it, are
        // skipped.
        size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        // The number must reach exactly to the tab: "12x" stops at the x, so its line is skipped.
        char* end = nullptr;
        errno = 0;
        long long id = std::strtoll(line.c_str(), &end, 10);
        // An id no int holds would wrap onto some other text's id.
        if (end != line.c_str() + tab || errno == ERANGE || id < INT_MIN || id > INT_MAX)
            continue;
        entries[int(id)] = unescape(line.substr(tab + 1));
    }
    // Locked only once parsing is done, so lookups don't wait for the file, and an unreadable file
    // leaves the former language in place.
    std::lock_guard lock(g_mutex);
    table().language = std::move(entries);
    return true;
}

void ResetLanguageStrings()
{
    std::lock_guard lock(g_mutex);
    table().language.clear();
}
