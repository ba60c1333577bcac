#include "core/StoredCount.h"

#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A list of items stored as keys "I_#<n>" after a count: the items there
// are what a read takes, whatever the count says; a count that disagrees,
// and a list longer than the program keeps, are told in one warning.
TEST(StoredCount, ReadsTheItemsThereAndTellsWhereTheCountDisagrees)
{
    struct Case {
        const char* count; // as stored; null for no count
        std::vector<int> stored;
        int most;
        std::vector<int> read;
        const char* told; // a piece of the one warning; null for none
    };
    const Case cases[] = {
        {"3", {0, 1, 2}, 100, {0, 1, 2}, nullptr},
        {" 3 ", {0, 1, 2}, 100, {0, 1, 2}, nullptr},
        {nullptr, {}, 100, {}, nullptr},
        {"0", {}, 100, {}, nullptr},
        {"3", {0, 4, 7}, 100, {0, 4, 7}, nullptr}, // numbered with gaps, counted right
        {"3", {0, 1}, 100, {0, 1}, "I_Num=3 does not count the items stored there: the 2 item(s)"},
        {"21", {0, 1}, 100, {0, 1}, "the 2 item(s) found there were read"},
        {"2", {0, 1, 2, 3, 4}, 100, {0, 1, 2, 3, 4}, "I_Num=2 does not count the items stored there: the 5"},
        {"0", {0, 1}, 100, {0, 1}, "I_Num=0 does not count"},
        {nullptr, {0, 1, 2}, 100, {0, 1, 2}, "I_Num= does not count the items stored there: the 3 item(s)"},
        {"1", {}, 100, {}, "I_Num=1 does not count the items stored there: the 0 item(s)"},
        {"7",
         {0, 1, 2, 3, 4, 5, 6},
         4,
         {0, 1, 2, 3},
         "I_Num=7: the first 4 were read and the other 3 left out"},
        {"1000000",
         {0, 1, 2, 3, 4, 5},
         4,
         {0, 1, 2, 3},
         "of the 6 items found there the first 4 were read and the other 2 left out"},
        {"-1", {0, 1, 2}, 100, {0, 1, 2}, "I_Num=-1 does not count"},
        {"abc", {0, 1, 2}, 100, {0, 1, 2}, "I_Num=abc does not count"},
        {"", {0, 1}, 100, {0, 1}, "I_Num= does not count"},
        {"2x", {0, 1, 2, 3}, 100, {0, 1, 2, 3}, "I_Num=2x does not count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count ? c.count : "none") + " over " + std::to_string(c.stored.size()));
        CSettingsFile settings(std::string(), 1);
        if (c.count)
            settings.WriteString("L", "I_Num", c.count);
        for (int n : c.stored)
            settings.WriteInt("L", "I_#" + std::to_string(n), n);
        // Keys that are no item of the list.
        for (const char* other : {"I_#01", "I_#x", "I_#-1", "I_#2Extra", "J_#0"})
            settings.WriteString("L", other, "1");
        settings.WriteString("Other", "I_#9", "1");
        MessageRecorder messages;
        const std::vector<int> read =
            ReadStoredItems(settings, "L", "I_Num", settings.NumberedKeys("L", "I_#", ""), c.most);
        EXPECT_EQ(read, c.read);
        if (!c.told) {
            EXPECT_TRUE(messages.messages.empty()) << messages.messages[0].text;
            continue;
        }
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("[L] "), std::string::npos) << messages.messages[0].text;
        EXPECT_NE(messages.messages[0].text.find(c.told), std::string::npos) << messages.messages[0].text;
        EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
    }
}
