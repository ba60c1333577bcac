/*
 * Runs CHtmlReport on small templates in a temporary folder and compares both Run's return value
 * and the bytes of the page. Values are set before Run, which reads the template and writes the
 * output. A table covers placeholders that can and cannot be filled; a second test covers a
 * template that cannot be read and an empty output path.
 */
#include "core/HtmlReport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct ReportCase {
    const char* name;
    const char* templateText;
    std::vector<std::pair<std::string, std::string>> values;
    // 1 when the page is complete, 0 when Run stops at a bad placeholder. The lines before the bad
    // one are still in the output.
    int result;
    const char* output;
};

} // namespace

TEST(HtmlReport, PlaceholdersAreReplacedLeftToRight)
{
    const ReportCase cases[] = {
        {"spaces inside the markers", "a @~@ X @~@ b\n", {{"X", "1"}}, 1, "a 1 b\n"},
        {"two on a line",
         "<td>@~@A@~@</td><td>@~@B@~@</td>\n",
         {{"A", "1"}, {"B", "2"}},
         1,
         "<td>1</td><td>2</td>\n"},
        {"no values: copied as it stands", "x @~@X@~@\r\nlast", {}, 1, "x @~@X@~@\nlast\n"},
        {"unknown name ends the page", "one\n@~@Y@~@\nthree\n", {{"X", "1"}}, 0, "one\n"},
        {"unmatched marker", "one\ntwo @~@ X\n", {{"X", "1"}}, 0, "one\n"},
        {"empty name", "@~@  @~@\n", {{"X", "1"}}, 0, ""},
        // A value holding a placeholder, even its own, is written as it stands.
        {"value naming itself", "v=@~@X@~@;\n", {{"X", "@~@X@~@"}}, 1, "v=@~@X@~@;\n"},
        {"value with a lone marker", "@~@X@~@ @~@Y@~@\n", {{"X", "@~@"}, {"Y", "2"}}, 1, "@~@ 2\n"},
    };
    TempDir dir;
    for (const ReportCase& c : cases) {
        WriteAll(dir.file("Report.thtm"), c.templateText);
        CHtmlReport report(dir.file("Report.thtm"), dir.file("Report.htm"));
        for (const auto& [name, value] : c.values)
            report.SetValue(name, value);
        EXPECT_EQ(report.Run(), c.result) << c.name;
        std::string expected = c.output;
        // Run ends its lines with \r\n, the table with \n. In "a\n" the \n is found at 1, the
        // insert moves it to 2 and the search goes on at 3; a step of 1 would find the same \n for
        // ever.
        for (size_t at = 0; (at = expected.find('\n', at)) != std::string::npos; at += 2)
            expected.insert(at, 1, '\r');
        EXPECT_EQ(ReadAll(dir.file("Report.htm")), expected) << c.name;
    }
}

TEST(HtmlReport, UnreadableTemplateIsReportedAndNothingIsWritten)
{
    TempDir dir;
    MessageRecorder messages;
    CHtmlReport report(dir.file("missing.thtm"), dir.file("out.htm"));
    report.SetIntValue("N", 7);
    EXPECT_EQ(report.Run(), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Impossibile leggere il file " + dir.file("missing.thtm"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.htm")));

    // An empty output path writes Temp.htm in the current folder.
    const auto previous = std::filesystem::current_path();
    // The current folder belongs to the whole process, so it is put back before the test goes on.
    std::filesystem::current_path(dir.path());
    WriteAll(dir.file("n.thtm"), "@~@N@~@");
    CHtmlReport numbered(dir.file("n.thtm"), "");
    numbered.SetIntValue("N", -7);
    EXPECT_EQ(numbered.Run(), 1);
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadAll(dir.file("Temp.htm")), "-7\r\n");
}
