#pragma once

#include <string>
#include <vector>

// A set of names kept unique and in ascending order: byte order, or with the
// no-case flag ASCII letters folded to lower case first.
class CSortedStringArray
{
public:
    explicit CSortedStringArray(bool noCase = false) : m_noCase(noCase) {}

    // The index of the equal name with found = true, or the index where it
    // would be inserted with found = false.
    int Find(const std::string& text, bool& found) const;
    // The index of the newly inserted name, or -1 when an equal one is present.
    int InsertUnique(const std::string& text);
    bool Contains(const std::string& text) const;
    bool Remove(const std::string& text);

    bool IsNoCase() const { return m_noCase; }
    int GetSize() const { return static_cast<int>(m_strings.size()); }
    bool IsEmpty() const { return m_strings.empty(); }
    const std::string& GetAt(int index) const { return m_strings[static_cast<std::size_t>(index)]; }
    void RemoveAt(int index) { m_strings.erase(m_strings.begin() + index); }
    void RemoveAll() { m_strings.clear(); }
    const std::vector<std::string>& Strings() const { return m_strings; }

private:
    // Negative, zero or positive as a sorts before, with or after b.
    int Compare(const std::string& a, const std::string& b) const;

    std::vector<std::string> m_strings;
    bool m_noCase;
};
