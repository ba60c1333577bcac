#include "ZipFixture.h"

#include "app/ZipUnpack.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(ZipUnpack, EntryNamesKeepOnlyTheirLastComponent)
{
    const struct {
        const char* stored;
        const char* name;
    } cases[] = {
        {"plan.mk1", "plan.mk1"},
        {"sub/dir/plan.mk1", "plan.mk1"},
        {"../../evil.txt", "evil.txt"},
        {"/etc/passwd", "passwd"},
        {"..\\..\\win.ini", "win.ini"},
        {"folder/", ""},
        {"", ""},
        {"..", ""},
        {"a/.", ""},
        {"C:\\temp\\x.txt", "x.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SafeEntryFileName(c.stored), c.name) << c.stored;
}

TEST(ZipUnpack, ACraftedArchiveWritesOnlyInsideItsFolder)
{
    TempDir root;
    const std::string folder = root.folder() + "Projects/Sample/";
    fs::create_directories(folder);
    fs::create_directories(root.folder() + "Projects/outside");
    WriteAll(root.file("target.txt"), "untouched");
    // A link planted in the folder is not written through.
    fs::create_symlink(root.file("target.txt"), folder + "planted.txt");

    const std::string archive = root.file("sample.tvfp");
    ASSERT_TRUE(WriteZip(archive, {
                                      {"MainDraw.mk1", "drawing"},
                                      {"../escape.txt", "up"},
                                      {"../../outside/deep.txt", "deeper"},
                                      {root.file("absolute.txt"), "absolute"},
                                      {"sub/", ""},
                                      {"sub/Settings.ini", "settings"},
                                      {"link", root.file("target.txt"), true},
                                      {"planted.txt", "through the link"},
                                  }));
    EXPECT_EQ(UnpackArchive(archive, folder), 5);

    EXPECT_EQ(ReadAll(folder + "MainDraw.mk1"), "drawing");
    EXPECT_EQ(ReadAll(folder + "escape.txt"), "up");
    EXPECT_EQ(ReadAll(folder + "deep.txt"), "deeper");
    EXPECT_EQ(ReadAll(folder + "absolute.txt"), "absolute");
    EXPECT_EQ(ReadAll(folder + "Settings.ini"), "settings");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "link")));
    EXPECT_FALSE(fs::exists(folder + "sub"));
    EXPECT_EQ(ReadAll(root.file("target.txt")), "untouched");
    EXPECT_FALSE(fs::exists(root.folder() + "Projects/escape.txt"));
    EXPECT_FALSE(fs::exists(root.folder() + "Projects/outside/deep.txt"));
    EXPECT_FALSE(fs::exists(root.file("absolute.txt")));

    EXPECT_EQ(UnpackArchive(root.file("missing.tvfp"), folder), -1);
    WriteAll(root.file("damaged.tvfp"), "PK\x03\x04 not really");
    EXPECT_EQ(UnpackArchive(root.file("damaged.tvfp"), folder), -1);
}
