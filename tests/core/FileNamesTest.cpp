/*
 * Runs the helpers for file names, folders, wildcards, settings and dates against real files and
 * tables of cases. Tests that touch the disk work in a TempDir of their own and check the files as
 * well as the return value, since several calls report success when there was nothing to do. The
 * order of steps within such a test matters, because each call meets the files left by the one
 * before.
 */
#include "core/FileNames.h"
#include "core/ProgramGlobals.h"
#include "core/SystemFunctions.h"

#include "common/TempDir.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TEST(FileNames, Sanitize)
{
    // Each unwanted character becomes one hyphen, so the length stays the same. The dot is among
    // them, so an extension has to be added after the call.
    struct Case {
        std::string in, out;
    } cases[] = {{"a b:c.d", "a-b-c-d"}, {"", "Unnamed"}, {"**", "--"}, {"x<y>|\"/\\?", "x-y------"}};
    // Copied, because the function changes the name in place.
    for (auto c : cases) {
        SanitizeFileName(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(FileNames, UniqueNameSequence)
{
    TempDir dir;
    // A free name comes back unchanged; a number is added only when the file exists.
    EXPECT_EQ(MakeUniqueFileName(dir.file("plan.dxf")), dir.file("plan.dxf"));
    WriteAll(dir.file("plan.dxf"), "");
    EXPECT_EQ(MakeUniqueFileName(dir.file("plan.dxf")), dir.file("plan_1.dxf"));
    WriteAll(dir.file("plan_1.dxf"), "");
    WriteAll(dir.file("plan_2.dxf"), "");
    EXPECT_EQ(MakeUniqueFileName(dir.file("plan.dxf")), dir.file("plan_3.dxf"));
    WriteAll(dir.file("plan_99.dxf"), "");
    // A number of two digits is continued, so 99 leads to 100.
    EXPECT_EQ(MakeUniqueFileName(dir.file("plan_99.dxf")), dir.file("plan_100.dxf"));
    WriteAll(dir.file("plan_100.dxf"), "");
    // Three digits are no longer taken as a running number, so a new one is appended.
    EXPECT_EQ(MakeUniqueFileName(dir.file("plan_100.dxf")), dir.file("plan_100_1.dxf"));
    WriteAll(dir.file("plan_ab.dxf"), "");
    // The two characters after the underscore are dropped although they are no number; counting
    // starts again at plan_1, and plan_3 is the first free name.
    EXPECT_EQ(MakeUniqueFileName(dir.file("plan_ab.dxf")), dir.file("plan_3.dxf"));
}

TEST(FileNames, DeletingFilesAndTrees)
{
    TempDir dir;
    fs::create_directories(dir.path() / "sub" / "deep");
    WriteAll(dir.file("a.txt"), "");
    WriteAll(dir.file("b.dat"), "");
    WriteAll(dir.file("sub/c.txt"), "");
    WriteAll(dir.file("sub/deep/d.txt"), "");

    EXPECT_FALSE(DeleteFilesInFolder("", "*"));
    // No match is still a success; only the empty folder name above is refused.
    EXPECT_TRUE(DeleteFilesInFolder(dir.path().string(), "*.none"));
    // The pattern ignores case, so a.txt goes.
    EXPECT_TRUE(DeleteFilesInFolder(dir.path().string(), "*.TXT"));
    EXPECT_FALSE(fs::exists(dir.file("a.txt")));
    EXPECT_TRUE(fs::exists(dir.file("b.dat")));
    EXPECT_TRUE(fs::exists(dir.file("sub/c.txt"))) << "sub-folders are never entered";

    // With true only the files directly in the folder go. With false, below, the sub-folders go
    // too, but the folder itself remains; RemoveFolder takes that as well.
    EXPECT_TRUE(DeleteDirectoryTree(dir.path().string(), true));
    EXPECT_FALSE(fs::exists(dir.file("b.dat")));
    EXPECT_TRUE(fs::exists(dir.file("sub/deep/d.txt")));

    EXPECT_TRUE(DeleteDirectoryTree(dir.path().string(), false));
    EXPECT_TRUE(fs::exists(dir.path()));
    EXPECT_TRUE(fs::is_empty(dir.path()));

    fs::create_directories(dir.path() / "gone" / "x");
    EXPECT_TRUE(RemoveFolder(dir.file("gone")));
    EXPECT_FALSE(fs::exists(dir.file("gone")));
    EXPECT_FALSE(DeleteDirectoryTree("", false));
}

TEST(FileNames, ResolveAndModifiedTime)
{
    std::string result;
    // The base is a file, so its last part is dropped first: /a/b/../x.dxf becomes /a/x.dxf.
    ResolvePathAgainstFile("../x.dxf", &result, "/a/b/c.dxf");
    EXPECT_EQ(result, "/a/x.dxf");
    ResolvePathAgainstFile("./y/z.dxf", &result, "/a/b/c.dxf");
    EXPECT_EQ(result, "/a/b/y/z.dxf");

    TempDir dir;
    // An arbitrary value that must survive the failed call.
    std::time_t t = 42;
    EXPECT_FALSE(GetFileModifiedTime(dir.file("missing"), &t));
    EXPECT_EQ(t, 42);
    WriteAll(dir.file("here"), "x");
    EXPECT_TRUE(GetFileModifiedTime(dir.file("here"), &t));
    EXPECT_LE(std::abs(std::time(nullptr) - t), 60);
}

TEST(SystemFunctions, MatchWildcard)
{
    // The less obvious cases: "ab" fails against "ab*ab" because the two ends may not share
    // characters, "a.dxf.dxf" matches only if the star can reach past the first ".dxf", and
    // "xazby" has the right letters in the wrong order.
    struct Case {
        const char* text;
        const char* pattern;
        bool ignoreCase;
        bool match;
    } cases[] = {
        {"a.dxf", "*.dxf", false, true},
        {"a.dxf.dxf", "*.dxf", false, true},
        {"a.dxfx", "*.dxf", false, false},
        {"ab", "ab*ab", false, false},
        {"abab", "ab*ab", false, true},
        {"a.dxf", "***.dxf", false, true},
        {"a.dxf", "*.DXF", true, true},
        {"a.dxf", "*.DXF", false, false},
        {"", "", false, true},
        {"anything", "*", false, true},
        {"", "a*", false, false},
        {"abc", "abc", false, true},
        {"abcd", "abc", false, false},
        {"xaybz", "x*y*z", false, true},
        {"xazby", "x*y*z", false, false},
        {"prefix-mid-end", "prefix*", false, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.text, c.pattern, c.ignoreCase), c.match) << c.text << " ~ " << c.pattern;
}

TEST(SystemFunctions, ImageFormatsAndSeparator)
{
    EXPECT_EQ(ImageFormatFromExtension("PHOTO.JPG"), 3);
    // Only the three-letter form is known; 0 means no format. In the next line the dot belongs to
    // a folder, so there is no extension.
    EXPECT_EQ(ImageFormatFromExtension("photo.jpeg"), 0);
    EXPECT_EQ(ImageFormatFromExtension("/a.b/noext"), 0);
    EXPECT_EQ(ImageFormatFromExtension("x.pcx"), 8);
    EXPECT_EQ(GetDecimalSeparator(), '.');
}

TEST(SystemFunctions, CopyFolderFilesNeverOverwritesWithoutBeingAsked)
{
    TempDir src, dst;
    WriteAll(src.file("one.txt"), "new1");
    WriteAll(src.file("two.txt"), "new2");
    WriteAll(src.file("skip.bin"), "bin");
    // A folder whose name fits the pattern must not make the copy fail.
    fs::create_directory(src.path() / "folder.txt");
    WriteAll(dst.file("one.txt"), "old1");
    // Keeping the existing one.txt counts as success; the return value does not tell that a file
    // was skipped.
    EXPECT_TRUE(CopyFolderFiles("*.txt", src.path().string(), dst.path().string(), false));
    EXPECT_EQ(ReadAll(dst.file("one.txt")), "old1");
    EXPECT_EQ(ReadAll(dst.file("two.txt")), "new2");
    EXPECT_FALSE(fs::exists(dst.file("skip.bin")));
    EXPECT_TRUE(CopyFolderFiles("*.txt", src.path().string(), dst.path().string(), true));
    EXPECT_EQ(ReadAll(dst.file("one.txt")), "new1");
    EXPECT_FALSE(CopyFolderFiles("*", src.path().string(), dst.file("missing"), true));

    DeleteFilesMatching(dst.folder(), "t*.txt");
    EXPECT_FALSE(fs::exists(dst.file("two.txt")));
    EXPECT_TRUE(fs::exists(dst.file("one.txt")));
}

TEST(SystemFunctions, ToolbarVisibilityIsRemembered)
{
    TempDir dir;
    // There is no fixture here, so the global is put back by hand. The checks in between are
    // EXPECT, which go on after a failure and so reach that line.
    std::string saved = g_strUserDataFolder;
    g_strUserDataFolder = dir.folder();
    // Without an INI file a toolbar counts as shown.
    EXPECT_EQ(IsToolbarShown(278), 1);
    SetToolbarShown(278, 0);
    EXPECT_EQ(IsToolbarShown(278), 0);
    EXPECT_EQ(ReadAll(dir.file("TavroFoam.INI")), "[Toolbars]\r\nShowToolbar#278=0\r\n");
    g_strUserDataFolder = saved;
}

TEST(SystemFunctions, UsEnglishDates)
{
    // The month comes first in the slash form, so 1/2/99 is 2 January, and the year 99 is read as
    // 1999.
    struct Case {
        const char* text;
        int y, m, d;
    } good[] = {{"12/25/2024", 2024, 12, 25},
                {"December 25, 2024", 2024, 12, 25},
                {"Dec 25 2024", 2024, 12, 25},
                {"25 December 2024", 2024, 12, 25},
                {"2024-12-25", 2024, 12, 25},
                {"1/2/99", 1999, 1, 2},
                {"Wednesday, March 1, 2023", 2023, 3, 1},
                {"2/29/2024", 2024, 2, 29}};
    for (const auto& c : good) {
        COleDateTime d = ParseDateEnUs(c.text);
        ASSERT_EQ(d.GetStatus(), COleDateTime::valid) << c.text;
        EXPECT_EQ(d, COleDateTime(c.y, c.m, c.d)) << c.text;
    }
    // Days must exist in their month, 13 is not reread as a day, and a time without a date is
    // refused.
    for (const char* bad : {"", "hello", "2/30/2024", "13/1/2024", "1/1/123456", "12:30"})
        EXPECT_EQ(ParseDateEnUs(bad).GetStatus(), COleDateTime::invalid) << bad;
    // Month and day are written without leading zeros.
    EXPECT_EQ(FormatDateEnUs(COleDateTime(2024, 3, 7)), "3/7/2024");
    EXPECT_EQ(FormatDateEnUs(ParseDateEnUs(FormatDateEnUs(COleDateTime(1999, 12, 31)))), "12/31/1999");
}
