#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The settings of an INI file held in memory: sections and keys found
// without case, a repeated section read into its first, a repeated key
// giving its first name and its last value. The file's text is kept in one
// buffer and the names and values are places in it: a large file costs its
// bytes and a few words a key, not an allocation per name.
class CIniStore
{
public:
    void Clear();
    // Reads text (UTF-8, no byte-order mark) as the store's own. True when
    // it held lines of text (other than comments) before any section.
    bool Parse(std::string text);

    // The key's value as read or set, untrimmed; nothing when missing.
    std::optional<std::string_view> Get(std::string_view section, std::string_view key) const;
    void Set(std::string_view section, std::string_view key, std::string_view value);

    bool HasSection(std::string_view section) const { return Find(section) != kNone; }
    int CountKeys(std::string_view section) const;
    int CountSections() const { return m_liveSections; }

    // The numbers n, ascending, of the sections named prefix + n and of the
    // keys of a section named prefix + n + suffix (suffix folded).
    std::vector<int> NumberedSections(std::string_view prefix) const;
    std::vector<int> NumberedKeys(std::string_view section, std::string_view prefix,
                                  std::string_view suffix) const;
    // Removes those for which stale(n) or stale(n, what follows n) holds.
    void RemoveNumberedSections(std::string_view prefix, const std::function<bool(int)>& stale);
    void RemoveNumberedKeys(std::string_view section, std::string_view prefix,
                            const std::function<bool(int, std::string_view)>& stale);
    // Gives the sections named prefix + n, and the keys of a section named
    // prefix + n + anything, the number to(n), or removes them where it is
    // none; to must give distinct numbers.
    void MoveNumberedSections(std::string_view prefix, const std::function<std::optional<int>(int)>& to);
    void MoveNumberedKeys(std::string_view section, std::string_view prefix,
                          const std::function<std::optional<int>(int)>& to);

    // Every section and key in the order of their names, each line ending
    // with CR LF.
    std::string Text() const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr uint32_t kOwned = UINT32_MAX; // a Span's size: at indexes m_owned
    struct Span {
        uint32_t at = 0;
        uint32_t size = 0;
    };
    struct Entry {
        Span key, value;
    };
    struct Section {
        Span name;
        // The first `sorted` in the order of their names, then those added since.
        mutable std::vector<Entry> entries;
        mutable uint32_t sorted = 0;
        bool removed = false;
    };

    std::string_view View(Span span) const;
    Span Own(std::string_view text);
    void Assign(Span& span, std::string_view text);
    uint32_t Find(std::string_view name) const;
    uint32_t AddSection(Span name);
    void IndexSection(uint32_t id);
    void Reindex();
    // Entries in name order; the first of each name kept, with the last value given.
    void SortEntries(const Section& section, bool merge) const;
    const Entry* FindEntry(const Section& section, std::string_view key) const;
    // The entries flagged in drop removed, the others kept in their order.
    static void DropEntries(const Section& section, const std::vector<bool>& drop);
    const std::vector<uint32_t>& SectionsInOrder() const;

    std::string m_text;
    std::vector<std::string> m_owned; // names and values set since Parse
    std::vector<Section> m_sections;
    std::vector<uint32_t> m_slots; // open addressing by folded name: section ids
    int m_liveSections = 0;
    mutable std::vector<uint32_t> m_order; // live sections by name, made when asked
};
