#pragma once

#include <string>
#include <utility>
#include <vector>

// The faults template expansion meets, kept until they are reported: a file
// whose templates name an unknown variable would otherwise stop the output
// with one box per written line.
class CPostTemplateErrors
{
public:
    // Each name once, with the first line that named it.
    void NoteUnknownVariable(const std::string& name, const std::string& line);
    // The first line that held too many brackets.
    void NoteTooManyBrackets(const std::string& line);

    const std::vector<std::pair<std::string, std::string>>& UnknownVariables() const { return m_unknown; }
    const std::string& TooManyBracketsLine() const { return m_tooManyBrackets; }
    bool IsEmpty() const { return m_unknown.empty() && !m_bTooManyBrackets; }

    // Shows what was noted, one box per kind of fault (64355 with every
    // unknown name, 64356), and forgets it.
    void Report();
    void Clear();

private:
    std::vector<std::pair<std::string, std::string>> m_unknown;
    std::string m_tooManyBrackets;
    bool m_bTooManyBrackets = false;
};
