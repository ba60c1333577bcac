/*
 * Gathers the faults found in templates and shows them together, so a fault met on thousands of
 * lines gives one message. The Note methods only record; Report shows what was recorded and then
 * clears it.
 */
#include "cam/post/templates/PostTemplateErrors.h"

#include "core/MessageService.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"

#include <algorithm>

namespace {

// Past this many names the box would outgrow the screen.
constexpr size_t kNamesShown = 20;

// The outer quotes are left to the message: A and B give A', 'B.
std::string JoinQuoted(const std::vector<std::string>& items)
{
    // The message quotes its field: the items come out as 'A', 'B', 'C'.
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += "', '";
        text += items[i];
    }
    return text;
}

} // namespace

void CPostTemplateErrors::NoteUnknownVariable(const std::string& name, const std::string& line)
{
    // Each name is kept once, with the first line it was met on.
    const auto known = [&](const auto& entry) { return entry.first == name; };
    if (std::none_of(m_unknown.begin(), m_unknown.end(), known))
        m_unknown.emplace_back(name, line);
}

void CPostTemplateErrors::NoteTooManyBrackets(const std::string& line)
{
    if (!m_bTooManyBrackets) {
        m_bTooManyBrackets = true;
        m_tooManyBrackets = line;
    }
}

void CPostTemplateErrors::Report()
{
    if (!m_unknown.empty()) {
        std::vector<std::string> names;
        std::vector<std::string> lines;
        for (const auto& [name, line] : m_unknown) {
            if (names.size() == kNamesShown) {
                // Reached only when a name beyond the twentieth exists: the last one shown is
                // followed by '...', and the lines of the names left out are not listed.
                names.back() += "', '...";
                break;
            }
            names.push_back(name);
            // Several unknown names may share a line; it is listed once.
            if (std::find(lines.begin(), lines.end(), line) == lines.end())
                lines.push_back(line);
        }
        AfxMessageBox(
            FormatC(LoadString(64355).c_str(), JoinQuoted(names).c_str(), JoinQuoted(lines).c_str()),
            MB_ICONWARNING);
    }
    if (m_bTooManyBrackets)
        AfxMessageBox(FormatC(LoadString(64356).c_str(), m_tooManyBrackets.c_str()), MB_ICONERROR);
    // Without this the next report would repeat the same faults.
    Clear();
}

void CPostTemplateErrors::Clear()
{
    m_unknown.clear();
    m_tooManyBrackets.clear();
    m_bTooManyBrackets = false;
}
