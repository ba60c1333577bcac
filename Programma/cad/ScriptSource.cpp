/*
 * Takes a script's text from a file or a string and finds the function heads in it. Load and
 * SetText both store the language and the text and then call Scan, which rebuilds the line and
 * function lists from nothing. FindFunction only searches the lists of the last scan, so a new
 * text replaces all earlier results.
 */
#include "cad/ScriptSource.h"

#include "core/File.h"
#include "core/FileException.h"
#include "core/MessageService.h"

#include <algorithm>
#include <cctype>

namespace {

// Scripts are small; a larger file is no script of ours.
constexpr uint64_t kMaxScriptBytes = 16u << 20;

std::string Lower(std::string text)
{
    // The parameter is an unsigned char because std::tolower is undefined for negative values,
    // which a plain char may hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text)
{
    const char* blanks = " \t\n\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

void CollapseBlanks(std::string& line)
{
    for (size_t at = line.find("  "); at != std::string::npos; at = line.find("  "))
        line.erase(at, 1);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so the loop ends even when the replacement
    // contains the searched text.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

bool CScriptSource::Load(const std::string& path, int language)
{
    m_language = language;
    m_text.clear();
    CFile file;
    CFileException error;
    std::string bytes;
    if (!file.Open(path, CFile::modeRead, &error)) {
        ReportFileException(path, error);
        // The text is empty at this point, so scanning just clears the lists; no function of an
        // earlier script can be found after a failure.
        Scan();
        return false;
    }
    try {
        // A longer file is not refused: only its first 16 MiB are read.
        const uint64_t length = std::min(file.GetLength(), kMaxScriptBytes);
        bytes.resize(size_t(length));
        // Read may deliver fewer bytes than asked for; the second resize drops the unused rest.
        bytes.resize(file.Read(bytes.data(), uint32_t(length)));
    } catch (const CFileException& readError) {
        ReportFileException(path, readError);
        Scan();
        return false;
    }
    // Line by line without the line ends, each followed by "\n".
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        m_text.append(bytes, start, end - start);
        m_text += '\n';
        start = end + 1;
    }
    Scan();
    return true;
}

void CScriptSource::SetText(const std::string& text, int language)
{
    m_language = language;
    m_text = text;
    Scan();
}

void CScriptSource::Scan()
{
    m_lines.clear();
    m_functions.clear();
    m_functionLines.clear();
    if (m_text.empty())
        return;
    std::string text = m_text;
    // A lone "\r" ends a line below as well, so an unreplaced "\r\n" would add an empty line and
    // shift the line indices.
    ReplaceAll(text, "\r\n", "\n");
    // Every line needs an end mark: without one the search below returns npos, end + 1 wraps round
    // to 0 and the loop starts again from the top.
    if (text.back() != '\n')
        text += '\n';
    bool blockOpen = false;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\n\r", start);
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        std::replace(line.begin(), line.end(), '\t', ' ');
        CollapseBlanks(line);
        if (m_language == 0) {
            const size_t quote = line.find('\'');
            if (quote != std::string::npos)
                line.resize(quote);
        } else if (const size_t slashes = line.find("//"); slashes != std::string::npos) {
            line.resize(slashes);
        } else {
            const size_t limit = line.size();
            for (size_t k = 0; k < limit; ++k) {
                const size_t open = line.find("/*");
                const size_t close = open == std::string::npos ? open : line.find("*/", open);
                if (close == std::string::npos)
                    break;
                line.erase(open, close + 2 - open);
            }
            for (size_t k = 0; k < limit; ++k) {
                if (line.find("/*") == std::string::npos && line.find("*/") == std::string::npos)
                    break;
                if (blockOpen) {
                    const size_t close = line.find("*/");
                    if (close == std::string::npos) {
                        line.clear();
                    } else {
                        line.erase(0, close + 1);
                        blockOpen = false;
                    }
                }
                if (const size_t open = line.find("/*"); open != std::string::npos) {
                    line.resize(open);
                    blockOpen = true;
                }
            }
        }
        // Empty lines are kept too, so an index in the list is the zero-based line of the text.
        m_lines.push_back(line);
    }
    for (size_t i = 0; i < m_lines.size(); ++i) {
        std::string line = m_lines[i];
        if (line.empty())
            continue;
        // Works on a copy, so the stored lines keep their brackets. With blanks for brackets the
        // name ends at the next blank, whether or not one stood before "(".
        std::replace(line.begin(), line.end(), '(', ' ');
        std::replace(line.begin(), line.end(), ')', ' ');
        CollapseBlanks(line);
        size_t at = std::string::npos;
        size_t keyword = 0;
        if (m_language == 0) {
            // Lowering the line finds the keywords in any letter case, and the names are stored in
            // lower case as a result. "Private Sub Draw(x)" becomes "private sub draw x ", "sub "
            // is found at 8, and the name starts at 8 + 4: "draw".
            line = Lower(line);
            // The blank is part of the searched word: a bare "end sub" or "exit function" has been
            // trimmed, has none at its end and is not taken for a head.
            at = line.find("function ");
            keyword = 9;
            if (at == std::string::npos) {
                at = line.find("sub ");
                keyword = 4;
            }
        } else {
            at = line.find("function ");
            keyword = 9;
        }
        if (at == std::string::npos)
            continue;
        std::string name = line.substr(at + keyword);
        name.erase(0, name.find_first_not_of(" \t") == std::string::npos ? name.size()
                                                                         : name.find_first_not_of(" \t"));
        const size_t blank = name.find(' ');
        if (blank != std::string::npos)
            name.resize(blank);
        // Both lists grow together, so one index gives a function's name and its line.
        m_functions.push_back(name);
        m_functionLines.push_back(int(i));
    }
}

int CScriptSource::FindFunction(const std::string& name) const
{
    if (m_language != 0 && m_language != 1)
        return -1;
    // With duplicate names the first head in the text wins.
    for (size_t i = 0; i < m_functions.size(); ++i)
        if (m_language == 0 ? Lower(m_functions[i]) == Lower(name) : m_functions[i] == name)
            return int(i);
    return -1;
}
