#include "core/StoredCount.h"

#include "common/MessageRecorder.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

#include <string>

// A list of items stored as keys "I_#<i>" after a count: what a read takes,
// and whether it says so. Whatever is there is never read as nothing.
TEST(StoredCount, ReadsWhatTheListHoldsAndTellsWhatItLeavesOut)
{
    struct Case {
        const char* count; // as stored; null for no count
        int stored;        // items stored from the first on
        int most;
        int read;
        const char* told; // a piece of the one warning; null for none
    };
    const Case cases[] = {
        {"3", 3, 100, 3, nullptr},
        {nullptr, 3, 100, 0, nullptr}, // no count: no list, as ever
        {"2", 5, 100, 2, nullptr},     // items past the count are not the list's
        {"3", 2, 100, 3, nullptr},     // a missing item reads its defaults
        {"7", 7, 4, 4, "I_Num=7: the first 4 were read and the other 3 left out"},
        {"1000000", 6, 100, 6, "I_Num=1000000 is not a count this file can hold: the 6 item(s)"},
        {"1000000", 6, 4, 4, "of the 6 items found there the first 4 were read and the other 2 left out"},
        {"-1", 3, 100, 3, "I_Num=-1 is not a count"},
        {"-1", 0, 100, 0, "the 0 item(s)"},
        {" 3 ", 3, 100, 3, nullptr},
        {"abc", 3, 100, 3, "I_Num=abc is not a count"}, // read as 0, it would empty the list
        {"", 2, 100, 2, "I_Num= is not a count"},
        {"2x", 4, 100, 4, "I_Num=2x is not a count"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count ? c.count : "none") + " over " + std::to_string(c.stored));
        CSettingsFile settings(std::string(), 1);
        if (c.count)
            settings.WriteString("L", "I_Num", c.count);
        for (int i = 0; i < c.stored; ++i)
            settings.WriteInt("L", "I_#" + std::to_string(i), i);
        settings.WriteString("Other", "Unrelated", "1");
        MessageRecorder messages;
        const int read = ReadStoredCount(
            settings, "L", "I_Num", settings.CountKeys("L"),
            [&settings](int i) { return HasStoredKey(settings, "L", "I_#" + std::to_string(i)); }, c.most);
        EXPECT_EQ(read, c.read);
        if (!c.told) {
            EXPECT_TRUE(messages.messages.empty());
            continue;
        }
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("[L] "), std::string::npos) << messages.messages[0].text;
        EXPECT_NE(messages.messages[0].text.find(c.told), std::string::npos) << messages.messages[0].text;
        EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
    }
}
