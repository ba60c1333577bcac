#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The popup texts of a context-help text file: each topic starts with a line
// ".topic <number>" (decimal or 0x hexadecimal) and its text runs to the next
// ".topic" line; blank lines around a text are dropped. A topic line without
// a readable number starts a text that belongs to no topic.
class CContextHelpText
{
public:
    // False when the file cannot be read (the table is then empty).
    bool Load(const std::string& path);
    void Parse(const std::vector<std::string>& lines);

    // The text of a topic, or null when the file has none.
    const std::string* Find(uint32_t topic) const;
    size_t GetCount() const { return m_texts.size(); }

private:
    std::unordered_map<uint32_t, std::string> m_texts;
};
