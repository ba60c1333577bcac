#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CFileException;

// An INI file as the lines it holds, for reading and changing single keys
// while every other line (comments, blank lines, order, odd bytes) stays as
// it was. Section and key names compare without case and without the blanks
// around them.
class CIniDocument
{
public:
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

    // The value of the first matching key: blanks around it trimmed and one
    // pair of enclosing quotes removed. Empty when the section or key is missing.
    std::optional<std::string> GetValue(const std::string& section, const std::string& key) const;
    // Replaces the key's line in place, or appends the key to its section,
    // or appends the section at the end.
    void SetValue(const std::string& section, const std::string& key, const std::string& value);

    const std::vector<std::string>& Lines() const { return m_lines; }
    // How many keys the section holds (0 when it is missing) and how many
    // section headers the file holds.
    int CountKeys(const std::string& section) const;
    int CountSections() const;

private:
    struct Range {
        size_t header;
        size_t end; // one past the section's last line
    };
    std::optional<Range> FindSection(const std::string& section) const;
    std::optional<size_t> FindKey(const Range& range, const std::string& key) const;

    std::vector<std::string> m_lines; // raw bytes of each line, without its end
    bool m_byteOrderMark = false;     // the file began with a UTF-8 one, kept on saving
};

// The text with every CR and LF turned into a blank: a value written into
// an INI line must not start lines of its own.
std::string OneIniLine(std::string text);
// Blanks and tabs removed from both ends.
std::string TrimBlanks(const std::string& text);
// ASCII letters folded, then the bytes compared: <0, 0, >0.
int CompareNoCase(const std::string& a, const std::string& b);
