#pragma once

#include "core/IniNameIndex.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CFileException;

// An INI file as the lines it holds, for reading and changing single keys
// while every other line (comments, blank lines, order, odd bytes) stays as
// it was. Section and key names compare without case and without the blanks
// around them. Sections and keys are found through indexes, so the work on
// a file grows with its size, not with its square.
class CIniDocument
{
public:
    // How lines are read: as the private-profile functions read them, or as
    // the in-memory settings store does (for a file it reads, saved keeping
    // its other lines).
    enum class Syntax { Profile, Store };
    explicit CIniDocument(Syntax syntax = Syntax::Profile) : m_syntax(syntax) {}

    // The largest settings file read: a project's, with all its records,
    // takes well under a megabyte. A larger one is refused unread.
    static constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;

    // Missing, unreadable or too large files give an empty document; false
    // then. A UTF-8 byte-order mark (an editor's) is set aside, so the first
    // line still counts.
    bool Load(const std::string& path);
    // Writes every line with CR LF, replacing the file atomically; false
    // with *error filled (when given) and the old file as it was on failure.
    bool Save(const std::string& path, CFileException* error = nullptr) const;

    // The value of the first matching key of the first section of that
    // name: blanks around it trimmed and one pair of enclosing quotes
    // removed. Empty when the section or key is missing.
    std::optional<std::string> GetValue(const std::string& section, const std::string& key) const;
    // Replaces the key's line in place, or appends the key to its section,
    // or appends the section at the end.
    void SetValue(const std::string& section, const std::string& key, const std::string& value);

    // How many keys the section holds (0 when it is missing) and how many
    // section headers the file holds.
    int CountKeys(const std::string& section) const;
    int CountSections() const;

    // The numbers n, ascending, of the sections named prefix + n, and of
    // the keys of a section named prefix + n + suffix; n as "%i" writes it
    // (no sign, no leading zero).
    std::vector<int> NumberedSections(const std::string& prefix) const;
    std::vector<int> NumberedKeys(const std::string& section, const std::string& prefix,
                                  const std::string& suffix) const;

    // Removes every section named prefix + n, and every key of a section
    // (of each section of that name) named prefix + n + field, for which
    // stale(n, written) (stale(n, written, field)) holds; written tells
    // whether a SetValue since Load wrote in the section (in the first of its
    // name), or wrote the key. How many were removed.
    int RemoveNumberedSections(const std::string& prefix, const std::function<bool(int, bool)>& stale);
    int RemoveNumberedKeys(const std::string& section, const std::string& prefix,
                           const std::function<bool(int, bool, std::string_view)>& stale);
    // Removes the other copies (later in its section, or in a later section
    // of the same name) of every key a SetValue since Load wrote.
    void RemoveCopiesOfWrittenKeys();
    // Gives every section named prefix + n (each copy of the name) the
    // number to(n), its header's other bytes kept, or removes it whole
    // where to(n) is none; and the same for the keys of a section named
    // prefix + n + anything. to must give distinct numbers. How many
    // sections or keys were renamed or removed.
    int MoveNumberedSections(const std::string& prefix, const std::function<std::optional<int>(int)>& to);
    int MoveNumberedKeys(const std::string& section, const std::string& prefix,
                         const std::function<std::optional<int>(int)>& to);

private:
    struct Line {
        uint32_t at = 0;   // offset in m_text, or index in m_edited
        uint32_t size = 0; // bytes in m_text
        uint8_t flags = 0;
        // Where the name of a header or key line lies in it, found once
        // (flag kNamed; a name too long or too far in is found each time).
        uint8_t nameAt = 0;
        uint16_t nameSize = 0;
    };
    struct Section {
        std::vector<Line> lines; // the header first, but for the lines before any header
        bool header = false;
        bool removed = false;
        bool written = false;
        // By line, made when a key of the section is first looked up.
        mutable std::unique_ptr<CIniNameIndex> keys;
    };

    std::string_view Text(const Line& line) const;
    // Finds the name of the line's text (its section's for a header) once,
    // for LineName; true for a header.
    bool NameLine(Line& line) const;
    // The name of a header line (header) or of a key line (!header).
    std::optional<std::string_view> LineName(const Line& line, bool header) const;
    // The text kept where edited lines are.
    std::string_view Keep(std::string_view text);
    std::string_view SectionName(uint32_t section) const;
    std::string_view KeyOf(const Section& section, uint32_t line) const;
    uint32_t FindSection(std::string_view name) const;
    uint32_t FindKey(const Section& section, std::string_view key) const;
    const CIniNameIndex& Keys(const Section& section) const;
    // visit(section) for every section of that exact name, in file order.
    template <class Visit> void ForEachCopy(std::string_view name, const Visit& visit);
    void RemoveLine(Section& section, uint32_t line);
    // The sections named prefix + n, with n.
    std::vector<std::pair<uint32_t, int>> NumberedSectionIds(const std::string& prefix) const;
    // The line's text with the number that follows prefix in name (a view
    // into the line) replaced by number.
    void RenumberLine(Line& line, std::string_view name, size_t prefix, int number);
    void SetLineText(Line& line, std::string text);

    Syntax m_syntax;
    std::string m_text; // the bytes read
    // The lines set since, their text kept in blocks that never move: a
    // save of many keys makes a few large allocations, not one a line.
    std::vector<std::string_view> m_edited;
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_blockNext = nullptr;
    size_t m_blockLeft = 0;
    std::vector<Section> m_sections;
    CIniNameIndex m_sectionNames; // by section
    int m_headers = 0;
    bool m_byteOrderMark = false; // the file began with a UTF-8 one, kept on saving
    // The section found last, by the name it was asked by.
    mutable uint32_t m_lastSection = CIniNameIndex::kNone;
    mutable std::string m_lastSectionName;
};

// The text with every CR and LF turned into a blank: a value written into
// an INI line must not start lines of its own.
std::string OneIniLine(std::string text);
// Blanks and tabs removed from both ends.
std::string TrimBlanks(const std::string& text);
std::string_view TrimBlanksView(std::string_view text);
// The line of text that starts at start: its end (where its line end
// begins), and in *next where the following line starts. A line ends at LF,
// at CR LF (any CRs before an LF count as one end) or at a lone CR, as
// editors on every system write them.
size_t IniLineEnd(std::string_view text, size_t start, size_t* next);
// ASCII letters folded, then the bytes compared: <0, 0, >0.
int CompareNoCase(const std::string& a, const std::string& b);
// The number an item name carries after its prefix: the digits at the start
// of text, as "%i" writes them (no sign, no leading zero, within int);
// nothing otherwise. *digits gets how many there are.
std::optional<int> ItemNumber(std::string_view text, size_t* digits);
// Whether field (what follows an item's number in a key) is one of the
// names given; "%i" in a name stands for a number as ItemNumber reads it.
bool IsItemField(std::string_view field, const std::vector<std::string>& names);
