#pragma once

#include "cam/post/templates/PostTemplateErrors.h"

#include <cstddef>
#include <string>
#include <string_view>

// One walk over the brackets of a template line: each step finds the first
// '[' at or after a position and the first ']' after it. The walk ends when
// none is left or, a fault of the file noted in the errors, when a step
// comes after more than 100 brackets.
class CPostBracketWalk
{
public:
    CPostBracketWalk(const std::string& line, int depth, CPostTemplateErrors& errors);

    // The next bracket from start on, in m_open and m_close.
    bool Next(size_t start);
    // The bracket with its '[' and ']', and what lies between them.
    std::string_view Bracket() const;
    std::string_view Inner() const;
    // The line as the walk found it, which names the fault best.
    const std::string& Original() const { return m_original; }

    size_t m_open = 0;
    size_t m_close = 0;

private:
    const std::string& m_line;
    const std::string m_original;
    int m_depth;
    CPostTemplateErrors& m_errors;
};

// More brackets than this in one line are a fault of the file.
inline constexpr int kPostMaxBrackets = 100;
