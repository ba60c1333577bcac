/*
 * Builds a report page by reading a template whole, replacing the placeholders line by line and
 * saving the result in one step. The values must be set before Run, which looks them up by trimmed
 * name through FillLine.
 */
#include "core/HtmlReport.h"

#include "core/AtomicFile.h"
#include "core/MessageService.h"
#include "core/TextFile.h"

#include <chrono>
#include <thread>

namespace {

// Must stay the length of kMarker, as FillLine steps over markers by it.
constexpr size_t kMarkerLength = 3;

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

CHtmlReport::CHtmlReport(const std::string& templatePath, const std::string& outputPath)
    : m_strTemplatePath(templatePath), m_strOutputPath(outputPath.empty() ? "Temp.htm" : outputPath)
{
}

std::string CHtmlReport::ExtractName(const std::string& text)
{
    const size_t end = text.find(kMarker);
    return end == std::string::npos ? std::string() : Trimmed(text.substr(0, end));
}

bool CHtmlReport::FillLine(std::string& line) const
{
    // The search goes on after each inserted value, so a value holding the
    // marker (even its own placeholder) is written as it stands.
    size_t from = 0;
    for (size_t open; (open = line.find(kMarker, from)) != std::string::npos;) {
        const size_t nameStart = open + kMarkerLength;
        const size_t close = line.find(kMarker, nameStart);
        if (close == std::string::npos)
            return false;
        const std::string name = Trimmed(line.substr(nameStart, close - nameStart));
        const auto it = m_values.find(name);
        if (name.empty() || it == m_values.end())
            return false;
        // In "<b>@~@ A @~@</b>" open is 3 and close is 9; with A set to 12 the line becomes
        // "<b>12</b>" and the search resumes at 5.
        line = line.substr(0, open) + it->second + line.substr(close + kMarkerLength);
        from = open + it->second.size();
    }
    return true;
}

int CHtmlReport::Run()
{
    std::string text;
    if (!ReadFileBytes(m_strTemplatePath, text)) {
        AfxMessageBox("Impossibile leggere il file " + m_strTemplatePath);
        return 0;
    }
    int result = 1;
    std::string report;
    for (std::string line : SplitTextLines(text)) {
        if (!m_values.empty() && !FillLine(line)) {
            // The lines before the bad one are still saved below, while Run returns 0.
            result = 0;
            break;
        }
        report += line;
        report += "\r\n";
    }
    // The report replaces the old one only once written whole. Another
    // program (a browser showing the last report) may hold the file a moment.
    const auto start = std::chrono::steady_clock::now();
    bool saved;
    // Tries at least once, then again every 20 ms until about five seconds have passed; the
    // calling thread waits meanwhile.
    while (!(saved = SaveFileAtomic(m_strOutputPath, report)) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!saved) {
        AfxMessageBox("Impossibile creare il file " + m_strOutputPath);
        return 0;
    }
    return result;
}

// Callers apply this themselves before SetValue, since FillLine inserts values as they stand and
// they may hold markup. Text already escaped is escaped again: "&lt;" becomes "&amp;lt;".
std::string CHtmlReport::EscapeHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
