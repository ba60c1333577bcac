#pragma once

#include "cam/post/machine/PostMachine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CPostVariableMap;

// The post's templates as the machine reads what they write, each read once
// while its text stays: its brackets become the slots of the variables they
// name, with the prefix each writes (the bracket's own, else the
// variable's); code brackets their characters.
class CPostMachineTemplates
{
public:
    const CPostMachine::Template& Of(const std::string& line, CPostVariableMap& variables)
    {
        // Runs of lines from one template are the rule.
        if (m_last < m_templates.size()) {
            const Cached& last = m_templates[m_last];
            if (last.key == &line && last.text == line)
                return last.lines;
        }
        return Find(line, variables);
    }
    // Every template read again: the variables' formats may have changed.
    void Clear();

private:
    struct Cached {
        const std::string* key;
        std::string text;
        CPostMachine::Template lines;
    };
    const CPostMachine::Template& Find(const std::string& line, CPostVariableMap& variables);

    std::vector<Cached> m_templates;
    size_t m_last = SIZE_MAX;
};
