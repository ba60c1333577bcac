/*
 * Drives a set of file replacements through staging, commit and discard, and checks that the
 * folder ends either wholly new or exactly as it was. Each case builds its own folder, stages
 * files under a chosen fault, commits only if the staging succeeded, and then compares contents
 * and file names. A second test checks how the name of a temporary or a backup leads back to its
 * target.
 */
#include "core/AtomicFileSet.h"

#include "common/FileSizeLimit.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> Names(const TempDir& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

} // namespace

// Three files replaced together: all of them, or, when one cannot be
// written or put in place, none, and no temporary or old version left over.
TEST(AtomicFileSet, ReplacesEveryFileOrNone)
{
    enum Fault { kNone, kTooLarge, kFolderInTheWay };
    struct Case {
        const char* name;
        Fault fault;
    };
    const Case cases[] = {
        {"all written", kNone},
        {"the last cannot be written", kTooLarge},
        {"the last cannot be put in place", kFolderInTheWay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        WriteAll(dir.file("a"), "old a");
        WriteAll(dir.file("b"), "old b");
        // The folder named c stays only in the last case, where a file cannot replace it; the
        // other cases swap it for an old file.
        fs::create_directory(dir.file("c"));
        if (c.fault != kFolderInTheWay) {
            fs::remove(dir.file("c"));
            WriteAll(dir.file("c"), "old c");
        }
        const std::set<std::string> before = Names(dir);
        CAtomicFileSet files;
        // b is not staged and must come through untouched; new has no old version, so after a
        // failure it must not exist.
        bool staged = files.Stage(dir.file("a"), "new a") && files.Stage(dir.file("new"), "a new file");
        {
            // c needs 2000 bytes against the 1000 allowed. The first two files are staged before
            // the limit starts, so the fault can only hit the last one.
            FileSizeLimit limit(c.fault == kTooLarge ? 1000 : RLIM_INFINITY);
            staged = staged && files.Stage(dir.file("c"), std::string(2000, 'c'));
        }
        CFileException error;
        const bool committed = staged && files.Commit(&error);
        EXPECT_EQ(committed, c.fault == kNone);
        // Commit was not tried here, so the staged files have to be dropped explicitly before the
        // names are compared.
        if (!staged)
            files.Discard();
        if (committed) {
            EXPECT_EQ(ReadAll(dir.file("a")), "new a");
            EXPECT_EQ(ReadAll(dir.file("new")), "a new file");
            EXPECT_EQ(ReadAll(dir.file("c")), std::string(2000, 'c'));
            EXPECT_EQ(Names(dir), (std::set<std::string>{"a", "b", "c", "new"}));
            continue;
        }
        EXPECT_EQ(ReadAll(dir.file("a")), "old a");
        EXPECT_EQ(ReadAll(dir.file("b")), "old b");
        EXPECT_EQ(fs::is_directory(dir.file("c")), c.fault == kFolderInTheWay);
        EXPECT_EQ(Names(dir), before);
    }
}

// The temporary a save writes first is known again by its name alone, so
// that one a stopped save left can be told from a user's file.
TEST(AtomicFileSet, ATemporaryIsKnownByItsName)
{
    TempDir dir;
    CAtomicFile file;
    ASSERT_TRUE(file.Open(dir.file("Settings.ini")));
    const std::set<std::string> names = Names(dir);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(AtomicTemporaryTarget(*names.begin()), "Settings.ini");
    EXPECT_EQ(AtomicBackupTarget(*names.begin()), "");
    // Each name misses the pattern in one way: no suffix, a bare .tmp, five characters after it,
    // an underscore as the sixth, no target before it, and seven characters.
    for (const char* name : {"Settings.ini", "Settings.ini.tmp", "Settings.ini.tmpAbC12", "a.tmpAbC12_",
                             ".tmpAbC123", "Settings.ini.tmpAbC1234"})
        EXPECT_EQ(AtomicTemporaryTarget(name), "") << name;
    EXPECT_EQ(AtomicBackupTarget("MainDraw.mk1.old4242_0"), "MainDraw.mk1");
}
