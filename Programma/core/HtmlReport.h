#pragma once

#include <map>
#include <string>

// Fills an HTML template (".thtm") into a report page: every placeholder
// "@~@ name @~@" is replaced by the value set for that name.
class CHtmlReport
{
public:
    static constexpr const char* kMarker = "@~@";

    // An empty output path becomes "Temp.htm" in the current folder.
    CHtmlReport(const std::string& templatePath, const std::string& outputPath);

    void SetValue(const std::string& name, const std::string& value) { m_values[name] = value; }
    void SetIntValue(const std::string& name, int value) { m_values[name] = std::to_string(value); }
    void ClearValues() { m_values.clear(); }

    // Writes the report: 1 on success. A template that cannot be read or an
    // output that cannot be created is reported; an unmatched marker, an
    // empty or unknown name ends the output before that line and gives 0.
    // With no values set the template is copied unchanged. Lines end with CR LF.
    int Run();

    // The text before the next marker, trimmed; empty without one.
    static std::string ExtractName(const std::string& text);
    // The text as HTML shows it: & < > " ' escaped.
    static std::string EscapeHtml(const std::string& text);
    const std::string& GetOutputPath() const { return m_strOutputPath; }

private:
    // Replaces the placeholders of one line; false when the line is bad.
    bool FillLine(std::string& line) const;

    std::map<std::string, std::string> m_values;
    std::string m_strTemplatePath;
    std::string m_strOutputPath;
};
