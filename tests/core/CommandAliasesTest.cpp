/*
 * Takes the two global alias maps through a save and several loads, and checks that they stay each
 * other's inverse. The maps outlive the test, so it clears what it put in them.
 */
#include "core/CommandAliases.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

TEST(CommandAliases, SavedPairsLoadBackAndBadLinesAreSkipped)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string path = dir.file(kCommandAliasFileName);
    g_aliasToCommand = {{"L", "LINE"}, {"C", "CIRCLE"}};
    g_commandToAlias = {{"LINE", "L"}, {"CIRCLE", "C"}};
    ASSERT_TRUE(SaveCommandAliases(path));
    EXPECT_EQ(ReadAll(path), "\"C\",\"CIRCLE\"\r\n\"L\",\"LINE\"\r\n");

    WriteAll(path, "\"L\",\"LINE\"\r\n"
                   "\"Z\"\r\n"           // no command
                   "\"\",\"ZOOM\"\r\n"   // empty alias
                   "\"LN\",\"LINE\"\r\n" // a later alias of the same command wins
                   "\"C\",\"CIRCLE\"\n");
    ASSERT_TRUE(LoadCommandAliases(path));
    // L is gone as well: when LN takes over LINE, the older alias must leave both maps.
    EXPECT_EQ(g_aliasToCommand, (std::map<std::string, std::string>{{"C", "CIRCLE"}, {"LN", "LINE"}}));
    EXPECT_EQ(g_commandToAlias, (std::map<std::string, std::string>{{"CIRCLE", "C"}, {"LINE", "LN"}}));

    // A failed load empties the maps and does not keep the previous pairs.
    EXPECT_FALSE(LoadCommandAliases(dir.file("missing.txt")));
    EXPECT_TRUE(g_aliasToCommand.empty());
    EXPECT_TRUE(g_commandToAlias.empty());

    // A failed save is reported.
    g_aliasToCommand = {{"X", "EXIT"}};
    EXPECT_FALSE(SaveCommandAliases(dir.file("no/such/folder/a.txt")));
    // The recorder has run since the start, so a count of one also shows that the skipped lines
    // and the missing file raised no message.
    EXPECT_EQ(messages.messages.size(), 1u);
    g_aliasToCommand.clear();
}
