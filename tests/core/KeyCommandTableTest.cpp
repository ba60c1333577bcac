/*
 * Loads, saves and looks up key bindings through a file of quoted key and command pairs, one to a
 * line. The path is set before Load or Save, and a recorder collects what the table reports. Load
 * starts from an empty table, and a finder passed to it decides which user commands may stay.
 */
#include "core/KeyCommandTable.h"

#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

TEST(KeyCommandTable, LoadsBindingsAndKeepsOnlyKnownUserCommands)
{
    TempDir dir;
    WriteAll(dir.file("CadKeys.acc"), "\"Ctrl+L\",\"LINE\"\r\n"
                                      "\"F3\",\"M_Known\"\r\n"
                                      "\"F4\",\"m_unknown\"\r\n"
                                      "\"F5\"\r\n"      // no command: skipped
                                      "\"F6,CIRCLE\r\n" // no closing quote: skipped
                                      "\"Ctrl+L\",\"PLINE\"\r\n"
                                      "\"M\",\"M\"\r\n");
    CKeyCommandTable table;
    table.SetPath(dir.file("CadKeys.acc"));
    MessageRecorder messages;
    // Knows one name only, yet PLINE and M stay bound: here just the names starting with M_, in
    // either case, depend on the finder.
    auto finder = [](const std::string& name) { return name == "M_Known"; };
    ASSERT_TRUE(table.Load(finder));

    std::string command;
    EXPECT_TRUE(table.Lookup("Ctrl+L", command));
    EXPECT_EQ(command, "PLINE"); // the later line wins
    EXPECT_TRUE(table.Lookup("F3", command));
    EXPECT_FALSE(table.Lookup("F4", command));
    EXPECT_FALSE(table.Lookup("F5", command));
    EXPECT_TRUE(table.Lookup("M", command)); // one letter names no user command
    // Ctrl+L, F3 and M; the repeated Ctrl+L counts once.
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(messages.messages.size(), 1u); // the missing quote

    // Without a user command registry every user command binding is dropped.
    ASSERT_TRUE(table.Load());
    EXPECT_FALSE(table.Lookup("F3", command));
}

TEST(KeyCommandTable, MissingFileIsSilentAndUnreadableFileIsReported)
{
    TempDir dir;
    CKeyCommandTable table;
    table.SetAt("F1", "HELP");
    table.SetPath(dir.file("CadKeys.acc"));
    MessageRecorder messages;
    EXPECT_FALSE(table.Load());
    // The failed load has still dropped the F1 binding set above.
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_TRUE(messages.messages.empty());

    if (geteuid() == 0)
        GTEST_SKIP() << "root reads unreadable files";
    WriteAll(dir.file("CadKeys.acc"), "\"F1\",\"HELP\"\r\n");
    ::chmod(dir.file("CadKeys.acc").c_str(), 0);
    EXPECT_FALSE(table.Load());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Failure on " + dir.file("CadKeys.acc") + "\nAccess denied");
}

TEST(KeyCommandTable, SavesWhatItLoads)
{
    TempDir dir;
    CKeyCommandTable table;
    table.SetPath(dir.file("CadKeys.acc"));
    // Double quotes enclose the fields in the file, so the one in this key is saved as a single
    // quote and the key comes back as Ctrl+'.
    table.SetAt("Ctrl+\"", "QUOTE");
    table.SetAt("F2", "ZOOM");
    ASSERT_TRUE(table.Save());
    EXPECT_EQ(ReadAll(dir.file("CadKeys.acc")), "\"Ctrl+'\",\"QUOTE\"\r\n\"F2\",\"ZOOM\"\r\n");

    CKeyCommandTable again;
    again.SetPath(dir.file("CadKeys.acc"));
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetBindings(), (std::map<std::string, std::string>{{"Ctrl+'", "QUOTE"}, {"F2", "ZOOM"}}));
}
