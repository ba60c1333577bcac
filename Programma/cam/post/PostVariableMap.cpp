/*
 * Keeps a post's variables by name and fills them into the brackets of template lines. The setters
 * create a variable on first use and change its value or format; Expand then walks a line's
 * brackets and replaces character codes and known variables in place. Unknown names stay in the
 * line and are noted in m_errors.
 */
#include "cam/post/PostVariableMap.h"

#include "cam/post/PostBracketWalk.h"
#include "cam/post/PostNumber.h"
#include "cam/post/PostProcessor.h"

CPostVariableMap::CPostVariableMap(CPostProcessor* owner) : m_pOwner(owner) {}

CPostVariable* CPostVariableMap::Get(const std::string& name, bool create)
{
    auto it = m_map.find(name);
    if (it != m_map.end())
        return it->second.get();
    if (!create)
        return nullptr;
    return m_map.emplace(name, std::make_unique<CPostVariable>(name, m_pOwner)).first->second.get();
}

void CPostVariableMap::SetNumber(const std::string& name, double value, bool applyUnitFactor)
{
    CPostVariable* variable = Get(name, true);
    variable->m_dValue = applyUnitFactor && m_pOwner ? value * m_pOwner->m_dUnitFactor : value;
    variable->m_bText = 0;
}

void CPostVariableMap::SetText(const std::string& name, const std::string& text)
{
    CPostVariable* variable = Get(name, true);
    variable->m_strText = text;
    variable->m_bText = 1;
}

// The target's kind decides what is copied and doesn't change: a text target takes the source's
// text even when the source now holds a number.
void CPostVariableMap::CopyValue(const std::string& target, const std::string& source)
{
    CPostVariable* to = Get(target, true);
    const CPostVariable* from = Get(source, true);
    if (to->m_bText)
        to->m_strText = from->m_strText;
    else
        to->m_dValue = from->m_dValue;
}

void CPostVariableMap::SetFormat(const std::string& formatText)
{
    std::string name;
    if (!GetFormatField(formatText, 0, name) || name.empty())
        return;
    Get(name, true)->ParseFormat(formatText);
}

void CPostVariableMap::Expand(std::string& line, size_t start, int depth)
{
    CPostBracketWalk walk(line, depth, m_errors);
    while (walk.Next(start)) {
        const size_t open = walk.m_open;
        const size_t close = walk.m_close;
        if (const int code = PostCharCode(walk.Inner())) {
            // Codes 91 and 93 stay as written, since a bare bracket put into the line could be
            // taken for part of another one.
            if (code == '[' || code == ']')
                start = close;
            else
                line.replace(open, close - open + 1, 1, char(code));
            continue;
        }
        std::string name;
        if (!GetFormatField(walk.Bracket(), 0, name) || name.empty()) {
            start = close;
            continue;
        }
        auto it = m_map.find(name);
        if (it == m_map.end()) {
            m_errors.NoteUnknownVariable(name, walk.Original());
            start = close;
            continue;
        }
        // Going on behind the output keeps brackets inside a text value from being expanded in
        // turn.
        start = open + it->second->Substitute(line, open, close);
    }
}

void CPostVariableMap::RemoveAll()
{
    // Pointers handed out by Get dangle from here on.
    m_map.clear();
    m_errors.Clear();
}
