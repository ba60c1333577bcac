/*
 * Turns the lines of a topic text file into a map from topic number to text. Load reads the file
 * and hands its lines to Parse, which cuts them at the topic lines; Find then looks a number up.
 * Load and Parse both clear the map first, so a pointer got from Find must not be kept across
 * either call.
 */
#include "ui/ContextHelpText.h"

#include "core/IniDocument.h"
#include "core/TextFile.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

bool ParseTopicNumber(const std::string& text, uint32_t& topic)
{
    std::string number = TrimBlanks(text);
    // strtoull accepts a sign and would turn "-1" into a huge value, so signs are refused here.
    if (number.empty() || number[0] == '-' || number[0] == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    // Base 0 goes by the prefix: "0x10" gives 16, but "010" is octal and gives 8.
    unsigned long long value = std::strtoull(number.c_str(), &end, 0);
    if (errno || *end || value > 0xFFFFFFFFull)
        return false;
    topic = uint32_t(value);
    return true;
}

bool IsTopicLine(const std::string& line, std::string& rest)
{
    static const std::string kTopic = ".topic";
    std::string trimmed = TrimBlanks(line);
    if (trimmed.size() < kTopic.size() || CompareNoCase(trimmed.substr(0, kTopic.size()), kTopic) != 0)
        return false;
    // ".topics 5" stays ordinary text, while a bare ".topic" passes here and is refused later for
    // want of a number.
    if (trimmed.size() > kTopic.size() && trimmed[kTopic.size()] != ' ' && trimmed[kTopic.size()] != '\t')
        return false;
    rest = trimmed.substr(kTopic.size());
    return true;
}

} // namespace

bool CContextHelpText::Load(const std::string& path)
{
    m_texts.clear();
    std::vector<std::string> lines;
    if (!ReadTextFileLines(path, lines))
        return false;
    Parse(lines);
    return true;
}

void CContextHelpText::Parse(const std::vector<std::string>& lines)
{
    m_texts.clear();
    bool inTopic = false;
    uint32_t topic = 0;
    std::vector<std::string> body;

    auto finish = [&] {
        if (!inTopic)
            return;
        size_t first = 0, last = body.size();
        while (first < last && TrimBlanks(body[first]).empty())
            ++first;
        while (last > first && TrimBlanks(body[last - 1]).empty())
            --last;
        std::string text;
        for (size_t i = first; i < last; ++i) {
            if (i > first)
                text += '\n';
            text += body[i];
        }
        // When a number occurs twice, the later text wins.
        m_texts.insert_or_assign(topic, std::move(text));
    };

    for (const std::string& line : lines) {
        std::string rest;
        if (IsTopicLine(line, rest)) {
            finish();
            inTopic = ParseTopicNumber(rest, topic);
            body.clear();
        } else if (inTopic) {
            body.push_back(line);
        }
    }
    finish();
}

const std::string* CContextHelpText::Find(uint32_t topic) const
{
    auto it = m_texts.find(topic);
    return it == m_texts.end() ? nullptr : &it->second;
}
