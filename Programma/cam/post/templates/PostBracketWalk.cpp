/*
 * Steps through the brackets of a template line held by reference: Next searches the text as it
 * stands at that moment and sets m_open and m_close, from which Bracket and Inner cut their views.
 */
#include "cam/post/templates/PostBracketWalk.h"

CPostBracketWalk::CPostBracketWalk(const std::string& line, int depth, CPostTemplateErrors& errors)
    : m_line(line), m_original(line), m_depth(depth), m_errors(errors)
{
}

bool CPostBracketWalk::Next(size_t start)
{
    if (m_depth++ > kPostMaxBrackets) {
        m_errors.NoteTooManyBrackets(m_original);
        return false;
    }
    m_open = m_line.find('[', start);
    if (m_open == std::string::npos)
        return false;
    m_close = m_line.find(']', m_open + 1);
    return m_close != std::string::npos;
}

std::string_view CPostBracketWalk::Bracket() const
{
    // The view points into the caller's line, so it ends with any change there.
    return std::string_view(m_line).substr(m_open, m_close - m_open + 1);
}

std::string_view CPostBracketWalk::Inner() const
{
    return std::string_view(m_line).substr(m_open + 1, m_close - m_open - 1);
}
