/*
 * Checks the language records, the map from help topics to pages, and the way from a topic to what
 * is opened. HelpTopicRequest turns a topic into a request, and ResolveHelpPage turns that into a
 * local file for English or an address of the translation service for other languages. The last
 * test looks for the page files themselves.
 */
#include "core/LanguageTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

TEST(LanguageTable, CodesAndMenuItems)
{
    // Codes run from 0 to 5; one outside that range gives a null pointer.
    EXPECT_EQ(FindLanguage(-1), nullptr);
    EXPECT_EQ(FindLanguage(6), nullptr);
    ASSERT_NE(FindLanguage(1), nullptr);
    EXPECT_STREQ(FindLanguage(1)->suffix, "");
    EXPECT_STREQ(FindLanguage(1)->dateFormat, "%B %d, %Y ");
    EXPECT_STREQ(FindLanguage(5)->contextHelpText, "cshelp_pt.txt");
    // Listed in the order of the codes, since the loop uses the code as the index: 34274 belongs
    // to code 2. A further language needs its menu id here, or the loop reads past the end.
    const unsigned menuIds[] = {32888, 32889, 34274, 34275, 34276, 34277};
    for (int code = 0; code < kLanguageCount; ++code) {
        ASSERT_NE(FindLanguageByMenuId(menuIds[code]), nullptr);
        EXPECT_EQ(FindLanguageByMenuId(menuIds[code])->code, code);
    }
    EXPECT_EQ(FindLanguageByMenuId(34075), nullptr);
}

TEST(LanguageTable, TopicMapWithRanges)
{
    EXPECT_EQ(HelpTopicPage(130), "AUG.70.001");
    // 462 and 463 share a page while 464, in the list below, has none.
    EXPECT_EQ(HelpTopicPage(462), "AUG.19a.236");
    EXPECT_EQ(HelpTopicPage(463), "AUG.19a.236");
    EXPECT_EQ(HelpTopicPage(510), "AUG.60.162g");
    EXPECT_EQ(HelpTopicPage(537), "AUG.51.004");
    EXPECT_EQ(HelpTopicPage(540), "AUG.51.004");
    EXPECT_EQ(HelpTopicPage(553), "hidd_info_cad");
    for (uint32_t none : {0u, 103u, 107u, 464u, 506u, 578u, 680u})
        EXPECT_EQ(HelpTopicPage(none), "") << none;
    int count = 0;
    const char* const* pages = HelpTopicPages(&count);
    std::set<std::string> unique(pages, pages + count);
    // Several topics can share a page, but the list names each page once.
    EXPECT_EQ(unique.size(), size_t(count));
    EXPECT_TRUE(unique.count("AUG.17.004"));
}

TEST(LanguageTable, EnglishHelpOpensLocalPagesBesideTheManual)
{
    // The empty suffix stands for English, and the path is the manual's own file. A page is looked
    // for in the same folder, in place of index.htm.
    const SHelpContext english{"", "/opt/tf/HtmlHelp/index.htm"};
    EXPECT_EQ(HelpTopicRequest(english, 130), "/opt/tf/HtmlHelp/index.htm::/AUG.70.001.htm");
    const SHelpTarget page = ResolveHelpPage(english, HelpTopicRequest(english, 130));
    EXPECT_TRUE(page.local);
    EXPECT_EQ(page.target, "/opt/tf/HtmlHelp/AUG.70.001.htm");
    // A dialog without a page opens the manual itself.
    EXPECT_EQ(ResolveHelpPage(english, HelpTopicRequest(english, 680)).target, "/opt/tf/HtmlHelp/index.htm");
}

TEST(LanguageTable, OtherLanguagesGoThroughTheTranslationService)
{
    const SHelpContext german{"_de", "/opt/tf/"};
    const SHelpTarget page = ResolveHelpPage(german, HelpTopicRequest(german, 504));
    EXPECT_FALSE(page.local);
    EXPECT_EQ(page.target, std::string(kTranslatedHelpBase) +
                               "/AUG.60.011.htm?_x_tr_sl=en&_x_tr_tl=de&_x_tr_hl=en&_x_tr_pto=wapp");
    const SHelpContext italian{"_it", "/opt/tf/"};
    EXPECT_EQ(ResolveHelpPage(italian, "::/AUG.70.010.htm").target,
              std::string(kTranslatedHelpBase) +
                  "/AUG.70.010.htm?_x_tr_sl=en&_x_tr_tl=it&_x_tr_hl=en&_x_tr_pto=wapp");
    // A request that already has a query gets the translation parameters after '&' instead of '?'.
    // The "::" in front of the page above is dropped.
    EXPECT_EQ(ResolveHelpPage(italian, "page.php?id=3").target,
              std::string(kTranslatedHelpBase) +
                  "/page.php?id=3&_x_tr_sl=en&_x_tr_tl=it&_x_tr_hl=en&_x_tr_pto=wapp");
}

// The program ships a page for every topic the map names.
TEST(LanguageTable, EveryTopicHasItsPage)
{
    const std::string folder = std::string(TF_TEST_DATA_DIR) + "/../../resources/program/HtmlHelp/";
    int count = 0;
    const char* const* pages = HelpTopicPages(&count);
    // With an empty list the loop below would pass without checking a single page.
    ASSERT_GT(count, 90);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(std::filesystem::is_regular_file(folder + pages[i] + ".htm")) << pages[i];
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "index.htm"));
}
