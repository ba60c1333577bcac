/*
 * Loads command tables from small files in temporary folders and checks that words, descriptions
 * and ids found at one index belong together. A second load must replace the first, while the
 * fixed categories are there whether or not the file is.
 */
#include "core/CommandTable.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/StringTable.h"

#include <gtest/gtest.h>

TEST(CommandTable, LoadingAgainPairsEachWordWithItsOwnId)
{
    TempDir first, second;
    // 32797's text is "New Cad document...\nNew CAD drawing": the part before the line feed.
    WriteAll(first.file("CadComm.cmd"), "\"LINE\",\"Draws lines\",0,33001\r\n"
                                        "\"NEW\",\"\",32797,32797\r\n"
                                        "\"SHORT\",\"three fields\",0\r\n"
                                        "\"line\",\"lower case\",0,33002\r\n");
    WriteAll(second.file("CadComm.cmd"), "\"ARC\",\"Draws arcs\",0,33010\n");

    MessageRecorder messages;
    CCommandTable table;
    table.Load(first.folder());
    // The row with three fields is dropped whole, so the row after it moves up to index 2.
    ASSERT_EQ(table.m_words.size(), 3u);
    EXPECT_EQ(table.GetDescription(1), "New Cad document...");
    EXPECT_EQ(table.GetCommandId(1), 32797);
    // Matching is exact in case: line finds its own row, not LINE at index 0, and Line finds
    // nothing.
    EXPECT_EQ(table.FindWord("line"), 2);
    EXPECT_EQ(table.FindWord("Line"), -1);
    EXPECT_EQ(table.FindWord("SHORT"), -1);

    table.Load(second.folder());
    ASSERT_EQ(table.m_words.size(), 1u);
    // The ids run parallel to the words, so leftovers from the first load would pair ARC with
    // 33001.
    EXPECT_EQ(table.m_commandIds.size(), 1u);
    EXPECT_EQ(table.GetWord(0), "ARC");
    EXPECT_EQ(table.GetCommandId(0), 33010);
    ASSERT_EQ(table.GetCategoryCount(), 15);
    EXPECT_EQ(table.GetCategory(0), "Macro");
    EXPECT_EQ(table.GetCategory(14), "More...");
}

TEST(CommandTable, AMissingFileIsReportedAndLeavesOnlyTheCategories)
{
    TempDir empty;
    MessageRecorder messages;
    CCommandTable table;
    table.Load(empty.folder());
    EXPECT_TRUE(table.m_words.empty());
    EXPECT_EQ(table.GetCategoryCount(), 15);
    ASSERT_EQ(messages.messages.size(), 1u);
    // rfind with position 0 tests for a prefix, leaving the rest of the message free.
    EXPECT_EQ(messages.messages[0].text.rfind("Failure on " + empty.file("CadComm.cmd"), 0), 0u);
    EXPECT_EQ(messages.messages[0].type & MB_ICONMASK, unsigned(MB_ICONWARNING));
}
