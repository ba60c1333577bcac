/*
 * Writes tool database files into a temporary folder, spoils some of them, and checks how
 * CToolDatabase treats each. A file that fails to load must keep its bytes, and must neither
 * replace nor add to the tools already open. Sound files are made through CToolList, which also
 * reads a saved one back.
 */
#include "cam/values/ToolDatabase.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/SettingsFile.h"

#include <gtest/gtest.h>

namespace {

class ToolDatabase : public ::testing::Test
{
protected:
    // A database file of the named tools at the top level.
    std::string Database(const std::string& name, std::initializer_list<const char*> tools)
    {
        CToolList list;
        for (const char* description : tools) {
            CTool* tool = list.AddNew();
            tool->m_nType = TOOL_SLOT_DRILL;
            tool->m_dDiameter = 3;
            tool->m_strDescription = description;
        }
        const std::string path = dir.file(name);
        EXPECT_TRUE(list.SaveToFile(path));
        return path;
    }

    TempDir dir;
    MessageRecorder messages;
};

TEST_F(ToolDatabase, DamagedFileIsNeverWrittenOver)
{
    const std::string good = Database("good.too", {"a", "b"});
    std::string bytes = ReadAll(good);
    const std::string damaged = dir.file("damaged.too");
    // Only the last 7 bytes go, so the header still reads well and the loss has to be noticed
    // further on.
    WriteAll(damaged, bytes.substr(0, bytes.size() - 7));
    const std::string newer = dir.file("newer.too");
    // The version text fills bytes 4 to 8. This pins the offsets the next line splices at, so that
    // only the version differs.
    ASSERT_EQ(bytes.substr(4, 5), "v1.00");
    WriteAll(newer, bytes.substr(0, 4) + "v9.99" + bytes.substr(9));
    for (const std::string& path : {damaged, newer}) {
        const std::string before = ReadAll(path);
        CToolDatabase db;
        db.Open(path);
        EXPECT_TRUE(db.LoadFailed()) << path;
        EXPECT_FALSE(db.SaveOnOk(nullptr)) << path;
        EXPECT_EQ(ReadAll(path), before) << path;
    }
    // The newer version is told as such.
    bool newerTold = false;
    // The recorder has gathered the messages of both files, so the search goes through them all,
    // and either word is enough.
    for (const auto& m : messages.messages)
        newerTold |= m.text.find("newer") != std::string::npos || m.text.find("version") != std::string::npos;
    EXPECT_TRUE(newerTold);

    // A missing file starts an empty database that OK creates.
    CToolDatabase fresh;
    fresh.Open(dir.file("new.too"));
    EXPECT_FALSE(fresh.LoadFailed());
    CTool* ball = fresh.m_tools.AddNew();
    ball->m_nType = TOOL_BALL_NOSE;
    ball->m_dDiameter = 6;
    // The tool passed here is the one marked current in the saved file, as the reload below shows.
    EXPECT_TRUE(fresh.SaveOnOk(fresh.m_tools[0].get()));
    CToolList back;
    ASSERT_TRUE(back.LoadFromFile(dir.file("new.too")));
    EXPECT_EQ(back[0]->m_bCurrent, 1);
}

TEST_F(ToolDatabase, BrowseSwitchesOnlyToAFileThatReads)
{
    CSettingsFile settings(dir.file("settings.ini"), 0);
    const std::string first = Database("first.too", {"a"});
    const std::string second = Database("second.too", {"b", "c"});
    CToolDatabase db;
    // With nothing stored in the settings yet, the path falls back to Default.too in the given
    // folder.
    db.Open(CToolDatabase::CurrentFile(settings, dir.file("")));
    EXPECT_EQ(db.m_strDatabaseFile, dir.file("Default.too"));
    ASSERT_TRUE(db.Browse(first, settings));
    WriteAll(dir.file("bad.too"), "junk");
    EXPECT_FALSE(db.Browse(dir.file("bad.too"), settings));
    EXPECT_FALSE(db.Browse(dir.file("absent.too"), settings));
    // A refused Browse leaves the open file, the stored setting and the loaded tools as they were.
    EXPECT_EQ(db.m_strDatabaseFile, first);
    EXPECT_EQ(CToolDatabase::CurrentFile(settings, dir.file("")), first);
    ASSERT_EQ(db.m_tools.size(), 1u);
    EXPECT_EQ(db.m_tools[0]->m_strDescription, "a");

    // Import appends the top-level nodes; a file that fails adds nothing.
    EXPECT_TRUE(db.Import(second));
    EXPECT_FALSE(db.Import(dir.file("bad.too")));
    // One tool from the first file and two from the second; the bad file added none, so "c" is at
    // index 2.
    ASSERT_EQ(db.m_tools.size(), 3u);
    EXPECT_EQ(db.m_tools[2]->m_strDescription, "c");
    EXPECT_EQ(db.m_bModified, 1);
}

} // namespace
