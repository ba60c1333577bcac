/*
 * Fills the HTML cut reports from one set of values and looks for the expected cells in the
 * written files. The fixture points two program-wide folders at the template resources and at a
 * temporary directory, and puts them back on destruction. ShowCutReport writes Report2.htm and
 * ShowMaterialCutReport writes Report3.htm, each over its earlier output, so a check sees only the
 * latest call. The paths handed over for opening collect in shell.opened.
 */
#include "HotwireFixture.h"

#include "common/ShellOpenRecorder.h"
#include "core/ProgramGlobals.h"
#include "hotwire/CutReports.h"

namespace {

class CutReports : public HotwireTest
{
protected:
    // The initialisers save both globals before the body overwrites them. Saved any later, the
    // destructor would restore the test's own folders.
    CutReports() : m_oldProgram(g_strProgramFolder), m_oldTemp(g_strTempFolder)
    {
        // File names are appended to these folders without a separator, so both strings must end
        // in a slash.
        g_strProgramFolder = std::string(TF_PROGRAM_RESOURCES) + "/";
        g_strTempFolder = dir.file("Temp/");
        std::filesystem::create_directories(g_strTempFolder);
        // The name holds each character that HTML needs escaped, to be found again as &amp;, &lt;,
        // &gt; and &quot; in the report.
        values.projectName = "Cub & <Co> \"J3\"";
        // Rows count from 0 and are shown from 1, so row 2 appears as #3.
        values.listRows = {2};
        values.W = 120.0;
        values.Le = 450.0;
        values.H = 80.0;
        values.carriageDistance = 200.0;
        values.maxX = 600.0;
        values.maxY = 200.0;
        values.L = 30.0;
        values.R = 50.0;
        values.OX = 10.0;
        values.OY = -5.0;
        values.cutMaterialOx = 12.0;
        values.cutMaterialOy = 3.0;
        values.jointsCutRear = true;
        values.jointHeightRear = 10.0;
    }
    ~CutReports() override
    {
        g_strProgramFolder = m_oldProgram;
        g_strTempFolder = m_oldTemp;
    }
    bool Has(const std::string& report, const std::string& text)
    {
        return ReadAll(g_strTempFolder + report).find(text) != std::string::npos;
    }

    CCutReportValues values;
    ShellOpenRecorder shell;

private:
    std::string m_oldProgram;
    std::string m_oldTemp;
};

TEST_F(CutReports, BlockListsNameEveryRowFromOne)
{
    EXPECT_EQ(CutReportBlockList({2}), "#3");
    EXPECT_EQ(CutReportBlockList({1, 2, 4}), "#2, #3, #5");
    EXPECT_EQ(CutReportBlockList({}), "");
}

TEST_F(CutReports, TheMainCutIsFilledInTheDisplayUnitAndOpened)
{
    ASSERT_TRUE(ShowCutReport(values, 1));
    const std::string out = g_strTempFolder + "Report2.htm";
    EXPECT_EQ(shell.opened, std::vector<std::string>{out});
    EXPECT_TRUE(Has("Report2.htm", "Block size and placement: Cub &amp; &lt;Co&gt; &quot;J3&quot;"));
    EXPECT_TRUE(Has("Report2.htm", "#3"));
    EXPECT_TRUE(Has("Report2.htm", "<td>200.00 mm</td>"));
    EXPECT_TRUE(Has("Report2.htm", "<td>-5.00 mm</td>"));
    EXPECT_TRUE(Has("Report2.htm", "<td>50.00 mm</td>"));
    EXPECT_TRUE(Has("Report2.htm", "</html>"));

    // The same output again, in inches and from the Italian template.
    SetInches(true);
    ASSERT_TRUE(ShowCutReport(values, 0));
    EXPECT_EQ(shell.opened.size(), 2u);
    EXPECT_TRUE(Has("Report2.htm", "Dimensioni e posizionamento del blocco"));
    // 200 mm divided by 25.4 is 7.874 inches, shown with three decimals where millimetres have
    // two.
    EXPECT_TRUE(Has("Report2.htm", "<td>7.874 inches</td>"));
    EXPECT_FALSE(Has("Report2.htm", " mm<"));
}

TEST_F(CutReports, TheMaterialCutTurnsTheBlockAndAddsTheRearJoints)
{
    // Language 0 alone selects the Italian text; 1 to 5 all give the English one. The unit is set
    // again on each pass, and the checks after the loop read the report of language 5.
    for (int language : {0, 1, 2, 3, 4, 5}) {
        SetInches(false);
        ASSERT_TRUE(ShowMaterialCutReport(values, language)) << language;
        EXPECT_TRUE(Has("Report3.htm", language == 0 ? "Taglio del materiale" : "Material pre-cut"))
            << language;
    }
    // With jointsCutRear set, the width of 120 grows by the rear joint height of 10. In inches the
    // same 130 mm reads 5.118.
    EXPECT_TRUE(Has("Report3.htm", "<td>130.00 mm</td>"));
    EXPECT_TRUE(Has("Report3.htm", "<td>12.00 mm</td>"));
    const std::string text = ReadAll(g_strTempFolder + "Report3.htm");
    // Le is both the material's width along the wire and the carriage distance.
    ASSERT_NE(text.find("<td>450.00 mm</td>"), std::string::npos);
    // The second search starts one character past the first match, so it succeeds only if the
    // value stands in two separate cells.
    EXPECT_NE(text.find("<td>450.00 mm</td>", text.find("<td>450.00 mm</td>") + 1), std::string::npos);
    SetInches(true);
    ASSERT_TRUE(ShowMaterialCutReport(values, 1));
    EXPECT_TRUE(Has("Report3.htm", "<td>5.118 inches</td>"));
}

// A report that cannot be filled is not shown: the stale one of an earlier
// cut would pass for this one.
TEST_F(CutReports, AFailedFillOpensNothing)
{
    WriteAll(g_strTempFolder + "Report2.htm", "earlier cut");
    // This folder does not exist yet, so the first call finds no template at all. It is created
    // afterwards to hold one with an unknown name.
    g_strProgramFolder = dir.file("empty/");
    EXPECT_FALSE(ShowCutReport(values, 1));
    // A template using a name the report does not set stops the fill.
    std::filesystem::create_directories(g_strProgramFolder);
    WriteAll(g_strProgramFolder + "Report3_eng.thtm", "<p>@~@ FromLeftCarriage @~@</p>\n");
    EXPECT_FALSE(ShowMaterialCutReport(values, 1));
    // Checked once after both failures: neither the missing template nor the unknown name may lead
    // to an opened report.
    EXPECT_TRUE(shell.opened.empty());
}

} // namespace
