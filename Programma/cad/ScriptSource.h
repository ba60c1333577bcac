#pragma once

#include <string>
#include <vector>

// One script file read for a user command's check: its lines without
// comments and the names of the functions whose heads it holds. Language 0
// ("'" comments, "function " or "sub " heads, names without case) or 1
// ("//" and "/* */" comments, "function " heads, exact names).
class CScriptSource
{
public:
    // False after the file-error report when the file cannot be opened or
    // read; then no function is found.
    bool Load(const std::string& path, int language);
    // Scans a text as Load does with a file's.
    void SetText(const std::string& text, int language);
    // The index of the first function of that name, -1 when none (always for
    // an unknown language).
    int FindFunction(const std::string& name) const;

    const std::vector<std::string>& GetLines() const { return m_lines; }
    const std::vector<std::string>& GetFunctions() const { return m_functions; }

private:
    void Scan();

    int m_language = 0;
    std::string m_text;
    std::vector<std::string> m_lines;
    std::vector<std::string> m_functions;
    std::vector<int> m_functionLines;
};
