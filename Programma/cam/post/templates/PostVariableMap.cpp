/*
 * Keeps the variables by name and expands templates in two steps: Compile takes a line apart into
 * text pieces and variable pointers, and Fill joins them with the values of the moment. Expand
 * keeps what Compile made, so a repeated line is walked once until the kept templates are dropped.
 * Both the templates and the recent-name table hold plain pointers to records owned by m_map, so
 * they must not outlive those records.
 */
#include "cam/post/templates/PostVariableMap.h"

#include "cam/post/templates/PostBracketWalk.h"
#include "cam/post/templates/PostNumber.h"
#include "cam/post/templates/PostProcessor.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

CPostVariableMap::CPostVariableMap(CPostProcessor* owner) : m_pOwner(owner) {}

namespace {

// Past this many templates the kept ones are dropped: a file has a few dozen.
constexpr size_t kTemplatesKept = 256;

size_t RecentSlot(const std::string& name, size_t slots)
{
    uint32_t hash = 2166136261u;
    for (char c : name)
        hash = (hash ^ uint8_t(c)) * 16777619u;
    return hash % slots;
}

} // namespace

CPostVariable* CPostVariableMap::Get(const std::string& name, bool create)
{
    const size_t slot = RecentSlot(name, std::size(m_recent));
    // Several names can fall on one slot, so the name is compared before the record is used; on a
    // mismatch the map decides and the slot is overwritten. The pointers survive a growing map
    // because each record is allocated by itself.
    if (m_recent[slot] && m_recent[slot]->m_strName == name)
        return m_recent[slot];
    auto it = m_map.find(name);
    if (it == m_map.end()) {
        if (!create)
            return nullptr;
        m_templates.clear();
        it = m_map.emplace(name, std::make_unique<CPostVariable>(name, m_pOwner)).first;
    }
    return m_recent[slot] = it->second.get();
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

void CPostVariableMap::CopyValue(const std::string& target, const std::string& source)
{
    // Making the source record cannot invalidate the target, since records do not move.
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
    // The line alone is the key of the kept templates, so an expansion with another start or depth
    // is compiled afresh and not kept.
    if (start != 0 || depth != 0) {
        Fill(Compile(line, start, depth), line);
        return;
    }
    auto it = m_templates.find(line);
    if (it == m_templates.end()) {
        if (m_templates.size() >= kTemplatesKept)
            m_templates.clear();
        it = m_templates.emplace(line, Compile(line, 0, 0)).first;
    }
    Fill(it->second, line);
}

CPostVariableMap::Template CPostVariableMap::Compile(const std::string& line, size_t start, int depth)
{
    // The expansion's walk over a copy whose variables write nothing: what
    // a variable puts in is never walked, so the rest is walked the same.
    Template compiled;
    std::string rest = line;
    CPostTemplateErrors faults;
    CPostBracketWalk walk(rest, depth, faults);
    size_t from = 0;
    while (walk.Next(start)) {
        const size_t open = walk.m_open;
        const size_t close = walk.m_close;
        if (const int code = PostCharCode(walk.Inner())) {
            // The bracket stays in the text, and the walk goes on from its end so that it is not
            // met again.
            if (code == '[' || code == ']')
                start = close;
            else
                rest.replace(open, close - open + 1, 1, char(code));
            continue;
        }
        std::string name;
        if (!GetFormatField(walk.Bracket(), 0, name) || name.empty()) {
            start = close;
            continue;
        }
        auto it = m_map.find(name);
        if (it == m_map.end()) {
            compiled.unknownNames.push_back(name);
            start = close;
            continue;
        }
        std::unique_ptr<SPostFormatFields> inlineFormat;
        if (walk.Bracket().find('|') != std::string_view::npos)
            inlineFormat = std::make_unique<SPostFormatFields>(walk.Bracket());
        compiled.pieces.push_back(
            {rest.substr(from, open - from), it->second.get(), std::move(inlineFormat)});
        // The variable's bracket is cut out and the next piece begins where it stood. With X known
        // and Q not, "G1[X]Y[Q]" gives the piece "G1" with X, then the rest "G1Y[Q]" from position
        // 2, and so the tail "Y[Q]".
        rest.erase(open, close - open + 1);
        from = start = open;
    }
    compiled.tail = rest.substr(from);
    compiled.tooManyBrackets = !faults.IsEmpty();
    return compiled;
}

void CPostVariableMap::Fill(const Template& compiled, std::string& line)
{
    // Faults are noted on each filling, not just at compiling, because Errors() may have been
    // cleared while the template was kept. This must come before the swap below, while line is
    // still the template.
    for (const std::string& name : compiled.unknownNames)
        m_errors.NoteUnknownVariable(name, line);
    if (compiled.tooManyBrackets)
        m_errors.NoteTooManyBrackets(line);
    // Writing makes no record, so the template stays kept meanwhile.
    m_expanded.clear();
    for (const Template::Piece& piece : compiled.pieces) {
        m_expanded += piece.text;
        piece.variable->AppendOutput(m_expanded, piece.inlineFormat.get());
    }
    m_expanded += compiled.tail;
    // The swap hands the old line's storage to m_expanded for the next expansion.
    line.swap(m_expanded);
}

void CPostVariableMap::RemoveAll()
{
    // Templates and recent slots point into m_map, so they are emptied together with it.
    m_templates.clear();
    std::fill(std::begin(m_recent), std::end(m_recent), nullptr);
    m_map.clear();
    m_errors.Clear();
}
