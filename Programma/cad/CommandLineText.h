#pragma once

#include <cstddef>
#include <string>

// The text of a CAD window's command line: the conversation between the
// user and the command interpreter, lines separated by "\r\n". The last
// line is the current one: a prompt followed by what the user types. Only
// the end of that line can be edited.
class CCommandLineText
{
public:
    // The default prompt ("Command: ") becomes the whole text.
    void Initialise(const std::string& defaultPrompt);
    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    void NewLine() { m_text += "\r\n"; }
    // Starts a prompt line (the default prompt for an empty one, and nothing
    // when the last line is already as long as the default prompt); with
    // colon the text gets ": " unless it ends in ":" or ": ". The oldest
    // lines go once the text is longer than the limit.
    void ShowPrompt(const std::string& prompt, bool colon, int limit);
    // Appends to the current line; after a line break the default prompt
    // comes first. The last prompt stays what it was.
    void AppendText(const std::string& text, int limit);
    void RepeatPrompt();
    // The text after its last "\n", trailing line breaks removed.
    std::string GetLastLine() const;
    // What was typed after the prompt of the last line: after its last ':'
    // (the first in token mode off), without blanks at either end,
    // upper-cased with the flag; "" when there is no such ':' or the text
    // still holds a carriage return.
    std::string GetTypedText(bool tokenMode = true) const;
    // Typed characters land at the end of the text, upper-cased with the flag.
    void Type(const std::string& characters);
    // With the selection ending before the end of the text nothing is
    // deleted (false: the caret only goes to the end). Otherwise the last
    // character goes when the last line is longer than both the last prompt
    // and the default prompt: the prompt is never deleted.
    bool Backspace(size_t selectionEnd);

    // While the text is longer than the limit, everything before the first
    // line break at or after character 50 is dropped; without such a line
    // break the oldest characters over the limit go at once.
    static void CutToLimit(std::string& text, int limit);
    // Upper-cases letters of any script.
    static std::string UpperCase(const std::string& text);

    std::string m_strLastPrompt;
    std::string m_strDefaultPrompt;
    int m_bUpperCase = 1;

private:
    std::string m_text;
};
