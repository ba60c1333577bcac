/*
 * Builds small archives with WriteZip, unpacks them with UnpackArchive into temporary folders and
 * checks what reached the disk. The result is the number of files written, or -1 when the archive
 * cannot be opened as one; entries passed over merely lower the count. Why a list of entries ended
 * early is told only through the optional exception argument.
 */
#include "ZipFixture.h"

#include "app/ZipUnpack.h"
#include "common/TempDir.h"
#include "core/FileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace fs = std::filesystem;

// Both kinds of slash separate components. A name that ends in a slash, or whose last component is
// "." or "..", comes back empty and so names no file.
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
    // Both the planted link and the archive's own link entry point here, so a write through either
    // would change this text.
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
    // Five of eight: "sub/" has no file name, "link" is a symbolic link, and "planted.txt" is
    // already taken in the folder. The other five land directly in the folder under their last
    // component.
    EXPECT_EQ(UnpackArchive(archive, folder), 5);

    EXPECT_EQ(ReadAll(folder + "MainDraw.mk1"), "drawing");
    EXPECT_EQ(ReadAll(folder + "escape.txt"), "up");
    EXPECT_EQ(ReadAll(folder + "deep.txt"), "deeper");
    EXPECT_EQ(ReadAll(folder + "absolute.txt"), "absolute");
    EXPECT_EQ(ReadAll(folder + "Settings.ini"), "settings");
    // symlink_status looks at the link itself, where a plain exists would follow it to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "link")));
    EXPECT_FALSE(fs::exists(folder + "sub"));
    EXPECT_EQ(ReadAll(root.file("target.txt")), "untouched");
    EXPECT_FALSE(fs::exists(root.folder() + "Projects/escape.txt"));
    EXPECT_FALSE(fs::exists(root.folder() + "Projects/outside/deep.txt"));
    EXPECT_FALSE(fs::exists(root.file("absolute.txt")));

    // A missing or unreadable archive gives -1, which keeps it apart from an archive that had
    // nothing to write.
    EXPECT_EQ(UnpackArchive(root.file("missing.tvfp"), folder), -1);
    WriteAll(root.file("damaged.tvfp"), "PK\x03\x04 not really");
    EXPECT_EQ(UnpackArchive(root.file("damaged.tvfp"), folder), -1);
}

TEST(ZipUnpack, EntriesAndArchivesAreCappedAndNamesTakenOnce)
{
    // A few kilobytes of zeros may claim gigabytes; a second entry of a name
    // would overwrite the first.
    TempDir root;
    const std::string zeros(3u << 20, '\0');
    const std::string archive = root.file("bomb.tvfp");
    ASSERT_TRUE(WriteZip(archive, {
                                      {"small.txt", "first"},
                                      {"sub/small.txt", "second"},
                                      {"big.bin", zeros},
                                      {"a.bin", std::string(600u << 10, 'a')},
                                      {"b.bin", std::string(600u << 10, 'b')},
                                      {"c.bin", std::string(600u << 10, 'c')},
                                  }));
    // About 4.9 MB of content packs into less than 100,000 bytes, so the archive's own size says
    // nothing about what it unpacks to.
    ASSERT_LT(fs::file_size(archive), 100000u);
    const std::string folder = root.folder() + "Sample/";
    fs::create_directories(folder);
    const SUnpackLimits limits{1u << 20, 3u << 19}; // 1 MiB an entry, 1.5 MiB in all
    // small.txt, a.bin and b.bin are written, 5 + 614,400 + 614,400 = 1,228,805 bytes. c.bin would
    // bring that to 1,843,205, over the 1,572,864 allowed. big.bin fails its own limit and uses up
    // none of the total, or a.bin and b.bin would not both fit.
    EXPECT_EQ(UnpackArchive(archive, folder, limits), 3);
    EXPECT_EQ(ReadAll(folder + "small.txt"), "first");
    EXPECT_FALSE(fs::exists(folder + "big.bin"));
    EXPECT_EQ(fs::file_size(folder + "a.bin"), 600u << 10);
    EXPECT_EQ(fs::file_size(folder + "b.bin"), 600u << 10);
    EXPECT_FALSE(fs::exists(folder + "c.bin"));
    uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        total += entry.file_size();
    EXPECT_LE(total, limits.archiveBytes);

    // Unpacked again into the same folder, nothing already there is replaced.
    WriteAll(folder + "small.txt", "edited");
    // The one file is c.bin: the three already there are passed over and do not count towards the
    // total, so it now fits.
    EXPECT_EQ(UnpackArchive(archive, folder, limits), 1);
    EXPECT_EQ(ReadAll(folder + "small.txt"), "edited");

    // A FIFO is not an archive.
    ASSERT_EQ(::mkfifo(root.file("pipe.tvfp").c_str(), 0600), 0);
    // Opening a FIFO to read normally waits for a writer, and there is none here, so the call must
    // refuse it without waiting.
    EXPECT_EQ(UnpackArchive(root.file("pipe.tvfp"), folder), -1);
}

// An archive whose list of entries breaks off part way (2,000 entries, the
// list spoilt at the 97th) is not taken for a shorter archive: the entries
// before the break are unpacked, and the break is told on the archive.
TEST(ZipUnpack, AnEntryListThatBreaksOffIsTold)
{
    TempDir root;
    std::vector<ZipEntry> entries;
    for (int i = 0; i < 2000; ++i)
        entries.push_back({"note" + std::to_string(i) + ".txt", "text " + std::to_string(i)});
    const std::string whole = root.file("whole.tvfp"), broken = root.file("broken.tvfp");
    ASSERT_TRUE(WriteZip(whole, entries));
    // The index counts from 0, so spoiling entry 96 leaves note0.txt to note95.txt readable: 96
    // files.
    WriteAll(broken, BreakEntryList(ReadAll(whole), 96));
    for (const auto& [archive, files, cause] :
         {std::tuple(whole, 2000, int(CFileException::none)),
          std::tuple(broken, 96, int(CFileException::archiveCutShort))}) {
        SCOPED_TRACE(archive);
        const std::string folder = archive + ".d/";
        fs::create_directories(folder);
        CFileException refused;
        // The broken archive still returns a plain count, not -1, so a caller that passes no
        // exception cannot tell it from a whole one.
        EXPECT_EQ(UnpackArchive(archive, folder, {}, &refused), files);
        EXPECT_EQ(refused.m_cause, cause);
        // The file name is checked only where a cause was set; the whole archive leaves the cause
        // at none.
        if (cause != CFileException::none) {
            EXPECT_EQ(refused.m_strFileName, archive);
        }
    }
}
