#include "core/IniDocument.h"

#include "core/AtomicFile.h"
#include "core/TextEncoding.h"
#include "core/TextFile.h"

#include <algorithm>
#include <string_view>

namespace {

const char* const kByteOrderMark = "\xEF\xBB\xBF";

// The section name of a header line, or nothing. A header without its ']'
// still names the section up to the end of the line.
std::optional<std::string> headerName(const std::string& line)
{
    // Most lines are keys: they are told apart without a copy.
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] != '[')
        return std::nullopt;
    std::string t = TrimBlanks(line);
    size_t close = t.find(']');
    return TrimBlanks(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

// Key of a key line without its blanks, or nothing: a view into the line,
// since a record's every key is looked up over the lines of its section.
std::optional<std::string_view> keyName(const std::string& line)
{
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == ';' || line[first] == '[')
        return std::nullopt;
    size_t eq = line.find('=', first);
    if (eq == std::string::npos || eq == first)
        return std::nullopt;
    while (line[eq - 1] == ' ' || line[eq - 1] == '\t')
        --eq;
    return std::string_view(line).substr(first, eq - first);
}

unsigned char lowerAscii(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

bool sameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const unsigned char ca = lowerAscii(a[i]), cb = lowerAscii(b[i]);
        if (ca != cb)
            return false;
    }
    return true;
}

} // namespace

std::string OneIniLine(std::string text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    size_t a = 0, b = text.size();
    while (a < b && (text[a] == ' ' || text[a] == '\t'))
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\t'))
        --b;
    return text.substr(a, b - a);
}

int CompareNoCase(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = lowerAscii(a[i]), cb = lowerAscii(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

bool CIniDocument::Load(const std::string& path)
{
    m_lines.clear();
    m_byteOrderMark = false;
    std::string bytes;
    if (!ReadFileBytes(path, bytes, nullptr, kMaxFileBytes))
        return false;
    std::string_view text(bytes);
    m_byteOrderMark = text.substr(0, 3) == kByteOrderMark;
    if (m_byteOrderMark)
        text.remove_prefix(3);
    m_lines = SplitTextLines(text);
    for (auto& line : m_lines)
        while (!line.empty() && line.back() == '\r')
            line.pop_back();
    return true;
}

bool CIniDocument::Save(const std::string& path, CFileException* error) const
{
    if (!m_byteOrderMark || m_lines.empty())
        return WriteTextFileLines(path, m_lines, error);
    std::vector<std::string> lines = m_lines;
    lines.front().insert(0, kByteOrderMark);
    return WriteTextFileLines(path, lines, error);
}

std::optional<CIniDocument::Range> CIniDocument::FindSection(const std::string& section) const
{
    std::string wanted = TrimBlanks(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        auto name = headerName(m_lines[i]);
        if (!name || CompareNoCase(*name, wanted) != 0)
            continue;
        size_t end = i + 1;
        while (end < m_lines.size() && !headerName(m_lines[end]))
            ++end;
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> CIniDocument::FindKey(const Range& range, const std::string& key) const
{
    std::string wanted = TrimBlanks(key);
    for (size_t i = range.header + 1; i < range.end; ++i) {
        auto name = keyName(m_lines[i]);
        if (name && sameNoCase(*name, wanted))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> CIniDocument::GetValue(const std::string& section, const std::string& key) const
{
    auto range = FindSection(section);
    if (!range)
        return std::nullopt;
    auto line = FindKey(*range, key);
    if (!line)
        return std::nullopt;
    const std::string& text = m_lines[*line];
    std::string value = TrimBlanks(text.substr(text.find('=') + 1));
    if (value.size() >= 2 &&
        ((value.front() == '"' && value.back() == '"') || (value.front() == '\'' && value.back() == '\'')))
        value = value.substr(1, value.size() - 2);
    return DecodeLegacyText(value);
}

void CIniDocument::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    std::string keyLine = OneIniLine(TrimBlanks(key) + "=" + value);
    auto range = FindSection(section);
    if (!range) {
        m_lines.push_back(OneIniLine("[" + TrimBlanks(section) + "]"));
        m_lines.push_back(keyLine);
        return;
    }
    if (auto line = FindKey(*range, key)) {
        m_lines[*line] = keyLine;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    size_t at = range->end;
    while (at > range->header + 1 && TrimBlanks(m_lines[at - 1]).empty())
        --at;
    m_lines.insert(m_lines.begin() + std::ptrdiff_t(at), keyLine);
}

int CIniDocument::CountKeys(const std::string& section) const
{
    auto range = FindSection(section);
    int count = 0;
    for (size_t i = range ? range->header + 1 : 0; range && i < range->end; ++i)
        count += keyName(m_lines[i]) ? 1 : 0;
    return count;
}

int CIniDocument::CountSections() const
{
    return int(std::count_if(m_lines.begin(), m_lines.end(),
                             [](const std::string& line) { return headerName(line).has_value(); }));
}
