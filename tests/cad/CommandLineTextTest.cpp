// The command line's text: prompt lines, typed text, Backspace and the cut
// of old lines.
#include "cad/CommandLineText.h"

#include <gtest/gtest.h>

namespace {

CCommandLineText Panel(const std::string& text)
{
    CCommandLineText panel;
    panel.Initialise("Command: ");
    panel.SetText(text);
    return panel;
}

} // namespace

TEST(CommandLineText, PromptLines)
{
    const struct {
        const char* before;
        const char* prompt;
        bool colon;
        const char* after;
        const char* lastPrompt;
    } cases[] = {
        {"Command: ", "Specify point", true, "Command: \r\nSpecify point: ", "Specify point: "},
        {"Command: ", "Specify point: ", true, "Command: \r\nSpecify point: ", "Specify point: "},
        {"Command: ", "Zoom:", true, "Command: \r\nZoom:", "Zoom:"},
        {"Command: ", "Action cancelled", false, "Command: \r\nAction cancelled", "Action cancelled"},
        // An empty prompt on a line as long as the default prompt adds nothing:
        // the comparison is by length only.
        {"Command: ", "", true, "Command: ", ""},
        {"Line one\r\nXXXXXXXXX", "", true, "Line one\r\nXXXXXXXXX", ""},
        {"Command: MOVE", "", false, "Command: MOVE\r\nCommand: ", ""},
        // A text that ends its line gets no second line break.
        {"Moved 3 objects\r\n", "Next", false, "Moved 3 objects\r\nNext", "Next"},
    };
    for (const auto& c : cases) {
        CCommandLineText panel = Panel(c.before);
        panel.ShowPrompt(c.prompt, c.colon, 1000);
        EXPECT_EQ(panel.GetText(), c.after) << c.before << " + " << c.prompt;
        EXPECT_EQ(panel.m_strLastPrompt, c.lastPrompt) << c.prompt;
    }

    CCommandLineText panel = Panel("Command: \r\n");
    panel.AppendText("MOVE", 1000);
    EXPECT_EQ(panel.GetText(), "Command: \r\nCommand: MOVE");
    panel.ShowPrompt("Specify base point", true, 1000);
    panel.AppendText("", 1000);
    panel.RepeatPrompt();
    EXPECT_EQ(panel.GetLastLine(), "Specify base point: ");
    // An appended word that the step does not take is no prompt of its own.
    panel.AppendText("MULTIPLE", 1000);
    panel.NewLine();
    panel.RepeatPrompt();
    EXPECT_EQ(panel.GetLastLine(), "Specify base point: ");
}

TEST(CommandLineText, TypedTextIsWhatFollowsThePromptUpperCased)
{
    const struct {
        const char* text;
        bool tokenMode;
        bool upperCase;
        const char* typed;
    } cases[] = {
        {"Command: move", true, true, "MOVE"},
        {"Command:   10,20  \r\n", true, true, "10,20"},
        {"Specify point <1:2>: 5", true, true, "5"},
        {"Specify point <1:2>: 5", false, true, "2>: 5"},
        {"Command: Move", true, false, "Move"},
        {"Command: über", true, true, "ÜBER"},
        {"no prompt", true, true, ""},
        {":typed", true, true, ""},
        {"Command: A\rB", true, true, ""},
        {"", true, true, ""},
    };
    for (const auto& c : cases) {
        CCommandLineText panel = Panel(c.text);
        panel.m_bUpperCase = c.upperCase;
        EXPECT_EQ(panel.GetTypedText(c.tokenMode), c.typed) << c.text;
    }

    CCommandLineText panel = Panel("Command: ");
    panel.Type("move");
    EXPECT_EQ(panel.GetText(), "Command: MOVE");
    EXPECT_EQ(panel.GetTypedText(), "MOVE");
}

TEST(CommandLineText, BackspaceNeverDeletesThePrompt)
{
    CCommandLineText panel = Panel("Command: ");
    EXPECT_TRUE(panel.Backspace(panel.GetText().size()));
    EXPECT_EQ(panel.GetText(), "Command: ");

    panel.Type("é1");
    // The caret before the end only goes to the end.
    EXPECT_FALSE(panel.Backspace(3));
    EXPECT_EQ(panel.GetText(), "Command: É1");
    panel.Backspace(panel.GetText().size());
    panel.Backspace(panel.GetText().size()); // the two bytes of one letter go together
    EXPECT_EQ(panel.GetText(), "Command: ");

    // A prompt longer than the default one protects itself.
    panel.ShowPrompt("Specify first point", true, 1000);
    panel.Type("4");
    for (int i = 0; i < 3; ++i)
        panel.Backspace(panel.GetText().size());
    EXPECT_EQ(panel.GetLastLine(), "Specify first point: ");
}

TEST(CommandLineText, OldLinesGoOnceTheTextPassesTheLimit)
{
    CCommandLineText panel = Panel("Command: ");
    for (int i = 0; i < 80; ++i)
        panel.ShowPrompt("Prompt number " + std::to_string(i), true, 1000);
    EXPECT_LE(panel.GetText().size(), 1000u);
    EXPECT_EQ(panel.GetText().find("Prompt number 0:"), std::string::npos);
    EXPECT_EQ(panel.GetLastLine(), "Prompt number 79: ");
    // What was dropped ended just before a line break.
    EXPECT_EQ(panel.GetText().substr(0, 2), "\r\n");
}

TEST(CommandLineText, ALineLongerThanTheLimitIsCutWithoutEndlessLooping)
{
    // No line break at or after character 50: the oldest characters go.
    std::string text = "Command: " + std::string(1500, 'A') + "END";
    CCommandLineText::CutToLimit(text, 1000);
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_EQ(text.substr(997), "END");

    // A line break only before character 50 does not help either.
    text = "Command: \r\n" + std::string(2000, 'B');
    CCommandLineText::CutToLimit(text, 1000);
    EXPECT_EQ(text, std::string(1000, 'B'));

    // Letters of two bytes are never split.
    text.clear();
    for (int i = 0; i < 700; ++i)
        text += "é";
    CCommandLineText::CutToLimit(text, 1001);
    EXPECT_EQ(text.size(), 1000u);
    EXPECT_EQ(text.substr(0, 2), "é");
}
