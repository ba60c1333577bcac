/*
 * Keeps the command line as one UTF-8 string and edits only its end. ShowPrompt starts a line and
 * remembers its prompt, Type and AppendText add to it, and GetTypedText takes what follows a colon
 * in the last line. Lengths and limits count bytes, so the cuts look for character boundaries.
 */
#include "cad/CommandLineText.h"

#include <QString>

namespace {

bool IsContinuationByte(char c)
{
    // Bytes after the first of a UTF-8 character have the top bits 10: in C3 A9, A9 & C0 gives 80.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

void CCommandLineText::Initialise(const std::string& defaultPrompt)
{
    m_strDefaultPrompt = defaultPrompt;
    m_text = defaultPrompt;
}

std::string CCommandLineText::UpperCase(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

void CCommandLineText::CutToLimit(std::string& text, int limit)
{
    // A limit of zero or below counts as 0 and empties the text.
    const size_t max = limit > 0 ? size_t(limit) : 0;
    while (text.size() > max) {
        const size_t lineBreak = text.find("\r\n", 50);
        if (lineBreak == std::string::npos) {
            // One line longer than the limit: keep its end, on a character boundary.
            size_t cut = text.size() - max;
            // Moving forward to a character start may keep a few bytes fewer than the limit, never
            // more.
            while (cut < text.size() && IsContinuationByte(text[cut]))
                ++cut;
            text.erase(0, cut);
            return;
        }
        // The break itself stays at the front. The search starts at 50, so each pass removes at
        // least 50 bytes and the loop ends.
        text.erase(0, lineBreak);
    }
}

std::string CCommandLineText::GetLastLine() const
{
    std::string line = m_text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    const size_t lf = line.rfind('\n');
    return lf == std::string::npos ? line : line.substr(lf + 1);
}

void CCommandLineText::ShowPrompt(const std::string& prompt, bool colon, int limit)
{
    if (prompt.empty() && GetLastLine().size() == m_strDefaultPrompt.size())
        return;
    // Kept as passed, so it is empty when the default prompt is shown; Backspace therefore checks
    // the default prompt's length as well.
    m_strLastPrompt = prompt;
    std::string text = m_text;
    if (text.empty() || text.back() != '\n')
        text += "\r\n";
    text += prompt.empty() ? m_strDefaultPrompt : prompt;
    if (colon) {
        const size_t lastColon = text.rfind(':');
        // "Point:" and "Point: " pass unchanged, with lastColon + 2 at 7 against sizes 6 and 7;
        // "Point: 5" has size 8 and gets another ": ".
        if (lastColon == std::string::npos || lastColon + 2 < text.size()) {
            text += ": ";
            // RepeatPrompt asks for no colon, so the remembered prompt must already contain it.
            if (!m_strLastPrompt.empty())
                m_strLastPrompt += ": ";
        }
    }
    CutToLimit(text, limit);
    m_text = text;
}

void CCommandLineText::AppendText(const std::string& text, int limit)
{
    // An echoed word is no prompt: were it kept as one, a word that runs
    // nothing would come back as the next line's prompt, and the next word
    // would be read as part of it.
    std::string all = m_text;
    if (!all.empty() && all.back() == '\n')
        all += m_strDefaultPrompt;
    all += text;
    CutToLimit(all, limit);
    m_text = all;
}

void CCommandLineText::RepeatPrompt()
{
    // A copy, because ShowPrompt takes its prompt by reference and assigns m_strLastPrompt while
    // still using it.
    const std::string prompt = m_strLastPrompt;
    ShowPrompt(prompt, false, 1000);
}

std::string CCommandLineText::GetTypedText(bool tokenMode) const
{
    const std::string line = GetLastLine();
    if (line.empty())
        return {};
    // From "Line: From: 5" token mode takes "5"; with it off the result is "From: 5", before any
    // upper-casing.
    const size_t colon = tokenMode ? line.rfind(':') : line.find(':');
    if (colon == std::string::npos || colon == 0)
        return {};
    std::string typed = Trimmed(line.substr(colon + 1));
    if (m_bUpperCase)
        typed = UpperCase(typed);
    if (typed.find('\r') != std::string::npos)
        return {};
    return typed;
}

void CCommandLineText::Type(const std::string& characters)
{
    m_text += m_bUpperCase ? UpperCase(characters) : characters;
}

bool CCommandLineText::Backspace(size_t selectionEnd)
{
    if (selectionEnd < m_text.size())
        return false;
    const size_t lineLength = GetLastLine().size();
    // With the default prompt "Command: " of 9 bytes, "Command: L" loses its L and the next call
    // deletes nothing.
    if (lineLength > m_strLastPrompt.size() && lineLength > m_strDefaultPrompt.size() && !m_text.empty()) {
        size_t last = m_text.size() - 1;
        // Steps back to the character's first byte, so that a multi-byte character goes as a
        // whole.
        while (last > 0 && IsContinuationByte(m_text[last]))
            --last;
        m_text.erase(last);
    }
    return true;
}
