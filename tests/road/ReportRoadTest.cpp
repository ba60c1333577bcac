#include "SampleRoad.h"

#include "fuselage/project/Progetto.h"

#include <filesystem>
#include <regex>

// The project report: a page of the blocks between the formers that
// python3's HTML parser reads with every tag closed.
TEST_F(SampleRoad, ReportIsSoundHtml)
{
    Project().WriteReport();
    ASSERT_EQ(browser.opened.size(), 1u);
    const std::string page = Output("report/Report.htm");
    std::filesystem::copy_file(browser.opened[0], page, std::filesystem::copy_options::overwrite_existing);
    EXPECT_EQ(HtmlTagProblems(page), "");
    const std::string text = ReadAll(page);
    EXPECT_NE(text.find("<title>SampleFuselage</title>"), std::string::npos);
    EXPECT_EQ(text.find("@~@"), std::string::npos) << "a field left unfilled";
    // One row per block between the 20 formers.
    const std::regex row("class='TR[01]'");
    const auto rows =
        std::distance(std::sregex_iterator(text.begin(), text.end(), row), std::sregex_iterator());
    EXPECT_EQ(rows, 19);
    EXPECT_TRUE(messages.messages.empty());
}
