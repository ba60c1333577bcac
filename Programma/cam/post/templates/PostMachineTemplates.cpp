#include "cam/post/templates/PostMachineTemplates.h"

#include "cam/post/templates/PostBracketWalk.h"
#include "cam/post/templates/PostNumber.h"
#include "cam/post/templates/PostVariableMap.h"

#include <string_view>
#include <utility>

namespace {

// Past this many templates (a caller writing lines of its own) the cache starts again.
constexpr size_t kMaxTemplates = 64;

// The template's own text as the expansion leaves it, with a slot for each
// variable: codes become their characters, brackets naming no variable
// stay as they are.
STemplateLines ReadTemplate(std::string_view line, CPostVariableMap& variables)
{
    std::string text;
    std::vector<STemplateSlot> slots;
    int brackets = 0;
    for (size_t i = 0; i < line.size();) {
        const size_t close = line[i] == '[' ? line.find(']', i + 1) : std::string_view::npos;
        if (close == std::string_view::npos || ++brackets > kPostMaxBrackets) {
            text += line[i] == kTemplateSlot ? '?' : line[i];
            ++i;
            continue;
        }
        const std::string_view bracket = line.substr(i, close - i + 1);
        i = close + 1;
        if (const int code = PostCharCode(bracket.substr(1, bracket.size() - 2))) {
            text += code == kTemplateSlot ? '?' : char(code);
            continue;
        }
        std::string name;
        const CPostVariable* variable =
            GetFormatField(bracket, 0, name) && !name.empty() ? variables.Get(name, false) : nullptr;
        if (!variable) {
            text += bracket;
            continue;
        }
        std::string prefix = variable->m_strPrefix;
        GetFormatField(bracket, 2, prefix);
        slots.push_back({variable->m_eWord, variable->m_bText != 0, std::move(prefix)});
        text += kTemplateSlot;
    }
    return ReadTemplateLines(text, slots);
}

} // namespace

void CPostMachineTemplates::Clear()
{
    m_templates.clear();
    m_last = SIZE_MAX;
}

const CPostMachine::Template& CPostMachineTemplates::Find(const std::string& line,
                                                          CPostVariableMap& variables)
{
    // Templates are the post's members, read once while their text stays.
    size_t k = 0;
    while (k < m_templates.size() && m_templates[k].key != &line)
        ++k;
    if (k == m_templates.size()) {
        if (k >= kMaxTemplates) {
            m_templates.clear();
            k = 0;
        }
        m_templates.push_back({&line, {}, {}});
    }
    Cached& cached = m_templates[k];
    if (cached.text.empty() || cached.text != line) {
        cached.text = line;
        cached.lines = CPostMachine::Prepare(ReadTemplate(line, variables));
    }
    m_last = k;
    return cached.lines;
}
