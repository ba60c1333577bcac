/*
 * Writes a project's report from a small template and checks the block table in the resulting
 * page. ParsedRows hands the page to a python3 script and returns its table rows, which Split cuts
 * into cells. The test then adds up the block rows and compares the sums with the totals row. The
 * program and temporary folders are globals, so they are redirected for the run and put back
 * afterwards.
 */
#include "FuselageTestSupport.h"
#include "RecordTestSupport.h"

#include "common/ShellOpenRecorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

// The table rows of a page as python3's HTML parser reads them, one line
// each, cells joined by '|'; nothing when python3 is missing or the page
// does not parse.
std::vector<std::string> ParsedRows(const std::string& page, bool& ran)
{
    // A cell collects the text that follows its td tag, and convert_charrefs turns entities back
    // into characters, so "Tom &amp; Jerry" is read as "Tom & Jerry".
    const std::string script = "import sys, html.parser\n"
                               "class P(html.parser.HTMLParser):\n"
                               "    rows = []\n"
                               "    def handle_starttag(self, tag, attrs):\n"
                               "        if tag == 'tr': self.rows.append([])\n"
                               "        if tag == 'td': self.rows[-1].append('')\n"
                               "    def handle_data(self, data):\n"
                               "        if self.rows and self.rows[-1]: self.rows[-1][-1] += data\n"
                               "p = P(convert_charrefs=True)\n"
                               "p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()\n"
                               "for r in p.rows: print('|'.join(c.strip() for c in r))\n";
    const std::string scriptPath = page + ".py";
    WriteAll(scriptPath, script);
    // Error output is merged into the pipe, so after a failed run the rows can hold python's or
    // the shell's error text. Check ran before using them.
    FILE* pipe = popen(("python3 '" + scriptPath + "' '" + page + "' 2>&1").c_str(), "r");
    std::string output;
    if (pipe) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
    }
    // The exit status is known only after pclose, which must not be called when popen failed.
    ran = pipe && pclose(pipe) == 0;
    std::vector<std::string> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        rows.push_back(line);
    return rows;
}

// Empty cells between separators are kept, but an empty cell at the very end of a row is dropped.
std::vector<std::string> Split(const std::string& row)
{
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, '|');)
        cells.push_back(cell);
    return cells;
}

} // namespace

TEST(ProjectReport, ListsTheBlocksBetweenFormersWithTheirTotals)
{
    ProjectsFolder folder;
    TempDir program;
    const std::string savedProgram = g_strProgramFolder, savedTemp = g_strTempFolder;
    // Both folders are the same directory, so the template is found there and the page is written
    // beside it.
    g_strProgramFolder = program.folder();
    g_strTempFolder = program.folder();
    WriteAll(program.file("Report.thtm"), "<html><head><title>@~@ Titolo @~@</title></head>\r\n"
                                          "<body>@~@ Tabelle @~@</body></html>\r\n");

    CProgetto project("");
    project.m_strName = "Tom & Jerry";
    // 30 formers 33 mm apart, one of them 2 mm behind its neighbour.
    for (int i = 0; i < 30; ++i)
        project.m_Ordinate.AddNew()->PosPerc = 0.02 + (i == 15 ? 14 * 0.033 + 0.002 : i * 0.033);
    ASSERT_EQ(project.PrepareForOutput(), 1);
    ShellOpenRecorder browser;
    project.WriteReport();
    const std::string page = program.file("Report.htm");
    ASSERT_EQ(browser.opened, std::vector<std::string>{page});
    EXPECT_NE(ReadAll(page).find("<title>Tom &amp; Jerry</title>"), std::string::npos);

    bool ran = false;
    const std::vector<std::string> rows = ParsedRows(page, ran);
    // Restored before the skip and the assertions below, since each of them can leave the test
    // early.
    g_strProgramFolder = savedProgram;
    g_strTempFolder = savedTemp;
    if (!ran)
        GTEST_SKIP() << "python3 is needed to parse the page";
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], "Tom & Jerry");
    // Header, 28 blocks (29 gaps less the 2 mm one), totals.
    ASSERT_EQ(rows.size(), 2u + 28u + 1u);
    double length = 0.0, volume = 0.0;
    // Rows 0 and 1 are the title and the column headings and the last row holds the totals, so the
    // loop covers the blocks alone.
    for (size_t r = 2; r + 1 < rows.size(); ++r) {
        const std::vector<std::string> cells = Split(rows[r]);
        ASSERT_EQ(cells.size(), 6u) << rows[r];
        // Takes two digits for the front former, skips the separator and reads the rest as the
        // rear former.
        const int front = std::stoi(cells[1].substr(0, 2)), rear = std::stoi(cells[1].substr(3));
        EXPECT_EQ(rear, front + 1) << rows[r];
        // Formers 15 and 16 have indexes 14 and 15, at 0.482 and 0.484 of the length, which is 2
        // mm apart on 1000 mm.
        EXPECT_NE(front, 15) << "the 2 mm gap is no block";
        EXPECT_GE(std::stod(cells[4]), 3.0) << rows[r];
        length += std::stod(cells[4]);
        volume += std::stod(cells[5]);
        EXPECT_GT(std::stod(cells[5]), 0.0) << rows[r];
    }
    const std::vector<std::string> totals = Split(rows.back());
    ASSERT_EQ(totals.size(), 6u);
    EXPECT_EQ(totals[0], "Total:");
    // The cells are rounded for printing, so the allowance is 0.01 for each of the 28 rows, 0.28
    // in all.
    EXPECT_NEAR(std::stod(totals[4]), length, 0.01 * 28);
    EXPECT_NEAR(std::stod(totals[5]), volume, 0.01 * 28);
}
