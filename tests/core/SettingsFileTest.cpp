/*
 * Exercises CSettingsFile, which reads and writes INI files in several modes, on real files in a
 * temporary directory. Direct mode (0) works on the file itself, in-memory mode (1) loads the
 * values and saves them sorted, and the two document modes keep the file's lines and write them on
 * Save. Outside direct mode the path is Load, then reads and writes, then Save, and a Save over a
 * file that Load could not read must fail. Many tests compare the saved file byte for byte, so
 * line ends, blanks and line order are part of the contract.
 */
#include "core/SettingsFile.h"
#include "core/IniDocument.h"
#include "core/ProgramGlobals.h"

#include "common/CommaLocale.h"
#include "common/FileSizeLimit.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

namespace {

// A hand-edited file with everything a direct-mode write must keep.
const char* const kHandEdited = "; top comment\r\n"
                                "\r\n"
                                "[Settings]\r\n"
                                "  Width = 12 \r\n"
                                "# no equals sign here\r\n"
                                "Name=\"quoted value\"\r\n"
                                "\r\n"
                                "[broken\n"
                                "odd=\xE9t\xE9\n"
                                "[options]\r\n"
                                "Flag=1\r\n";

} // namespace

TEST(SettingsFile, DirectModeKeepsEveryOtherLineOfAHandEditedFile)
{
    TempDir dir;
    std::string path = dir.file("hand.ini");
    WriteAll(path, kHandEdited);
    CSettingsFile ini(path, 0);

    // Names match without regard to case, blanks around a value and the quotes enclosing it are
    // dropped, and a header lacking its closing bracket still opens a section. The lone \xE9 bytes
    // are not valid UTF-8, so they are read as single-byte characters and returned as UTF-8.
    EXPECT_EQ(ini.GetInt("SETTINGS", "width", 0), 12);
    EXPECT_EQ(ini.GetString("Settings", "Name", ""), "quoted value");
    EXPECT_EQ(ini.GetString("broken", "odd", ""), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(ini.GetString("Settings", "missing", "dflt"), "dflt");

    // These three writes cover the places a key can go: over its old line, at the end of an
    // existing section, and into a new section at the end of the file.
    EXPECT_EQ(ini.WriteInt("settings", "Width", 14), 1);
    EXPECT_EQ(ini.WriteString("Options", "New", "x"), 1);
    EXPECT_EQ(ini.WriteString("Fresh", "Key", "v"), 1);
    // Only the Width line loses its indentation, because it is replaced whole. The \xE9 bytes come
    // back as they were and not as UTF-8, and the lines that ended in LF now end in CR LF.
    EXPECT_EQ(ReadAll(path), "; top comment\r\n"
                             "\r\n"
                             "[Settings]\r\n"
                             "Width=14\r\n"
                             "# no equals sign here\r\n"
                             "Name=\"quoted value\"\r\n"
                             "\r\n"
                             "[broken\r\n"
                             "odd=\xE9t\xE9\r\n"
                             "[options]\r\n"
                             "Flag=1\r\n"
                             "New=x\r\n"
                             "[Fresh]\r\n"
                             "Key=v\r\n");
}

TEST(SettingsFile, BothModesRoundTripEveryValueType)
{
    TempDir dir;
    for (int inMemory : {0, 1}) {
        std::string path = dir.file("round" + std::to_string(inMemory) + ".ini");
        {
            CSettingsFile out(path, inMemory);
            EXPECT_EQ(out.WriteInt("S", "i", -1), 1);
            // Doubles are stored with eight decimals, which is why the text read back below is
            // 25.40000000.
            EXPECT_EQ(out.WriteDouble("S", "d", 25.4), 1);
            // A value may hold an equals sign, since a line is split at its first one.
            EXPECT_EQ(out.WriteString("S", "s", " a=b "), 1);
            EXPECT_EQ(out.Save(), 1);
        }
        // A new object can only know what reached the disk, so this proves the file and not a
        // value still held in memory.
        CSettingsFile in(path, inMemory);
        EXPECT_EQ(in.Load(), 1);
        EXPECT_EQ(in.GetInt("S", "i", 0), -1);
        EXPECT_DOUBLE_EQ(in.GetDouble("S", "d", 0), 25.4);
        EXPECT_EQ(in.GetString("s", "D", ""), "25.40000000");
        // In memory values keep their blanks; the profile functions trim them.
        EXPECT_EQ(in.GetString("S", "s", ""), inMemory ? " a=b " : "a=b");
    }
}

TEST(SettingsFile, DirectModeDefaults)
{
    TempDir dir;
    std::string path = dir.file("none.ini");
    CSettingsFile ini(path, 0);
    // The default goes through the same eight-decimal text as a stored value, so it comes back
    // rounded.
    EXPECT_DOUBLE_EQ(ini.GetDouble("S", "k", 0.123456789), 0.12345679);
    EXPECT_EQ(ini.GetInt("S", "k", 7), 7);
    EXPECT_FALSE(std::filesystem::exists(path)) << "reading never creates the file";
}

TEST(SettingsFile, NullPathNamesTheProgramIniInTheUserDataFolder)
{
    // The folder is a global shared with other tests, so it has to be put back. EXPECT rather than
    // ASSERT below makes sure the last line runs even after a failure.
    std::string saved = g_strUserDataFolder;
    g_strUserDataFolder = "/some/data/";
    EXPECT_EQ(CSettingsFile().GetPath(), "/some/data/TavroFoam.INI");
    g_strUserDataFolder = saved;
}

TEST(SettingsFile, InMemoryParseAndSortedSave)
{
    TempDir dir;
    std::string path = dir.file("mem.ini");
    // The lines cover what the in-memory reader drops: a key before any section, lines without an
    // equals sign, and a line with nothing before it. A hash does not make a comment when the line
    // has an equals sign, so "#x" is a key.
    WriteAll(path, "orphan=1\r\n"
                   "  [b]  \r\n"
                   "  key = 2 \r\n"
                   "a=b=c\n"
                   "#comment\n"
                   ";other\n"
                   "=starts with equals\n"
                   "#x=hash key\n"
                   "[A]\n"
                   "K=first\n"
                   "[a]\n"
                   "k=second\n"
                   "word=abc\n"
                   "[c]\n");
    CSettingsFile ini(path, 1);
    ASSERT_EQ(ini.Load(), 1);
    EXPECT_EQ(ini.GetString("b", "key", ""), " 2 ");
    EXPECT_DOUBLE_EQ(ini.GetDouble("b", "key", 0), 2.0);
    // [A] and [a] are one section and K and k one key; the last value read wins, while the first
    // spelling is the one saved.
    EXPECT_EQ(ini.GetString("A", "k", ""), "second");
    EXPECT_EQ(ini.GetInt("a", "word", 5), 0) << "a word reads as 0, not the default";
    EXPECT_EQ(ini.GetInt("a", "none", 5), 5);
    EXPECT_EQ(ini.WriteString("B2", "z", "1"), 1);
    ASSERT_EQ(ini.Save(), 1);
    // Sections and keys are sorted without regard to case, so B2 comes between b and c. Comments
    // and the orphan key are gone, and the empty section c remains.
    EXPECT_EQ(ReadAll(path), "[A]\r\nK=second\r\nword=abc\r\n"
                             "[b]\r\n#x=hash key\r\na=b=c\r\nkey= 2 \r\n"
                             "[B2]\r\nz=1\r\n"
                             "[c]\r\n");
}

TEST(SettingsFile, EmptyAndMissingFiles)
{
    TempDir dir;
    std::string path = dir.file("empty.ini");
    WriteAll(path, "");
    CSettingsFile empty(path, 1);
    // An empty file counts as loaded, while a missing one makes Load return 0. Both leave an
    // object that answers with defaults.
    EXPECT_EQ(empty.Load(), 1);
    EXPECT_EQ(empty.Save(), 1);
    EXPECT_EQ(ReadAll(path), "");

    CSettingsFile missing(dir.file("missing.ini"), 1);
    EXPECT_EQ(missing.Load(), 0);
    EXPECT_EQ(missing.GetInt("S", "k", 3), 3);
}

TEST(SettingsFile, FailedSaveReturnsZeroKeepsTheOldFileAndSaysSoOnce)
{
    TempDir dir;
    std::string path = dir.file("Settings.ini");
    const std::string old = "[Old]\r\nvalue=1\r\n";
    WriteAll(path, old);
    CSettingsFile ini(path, 1);
    ASSERT_EQ(ini.Load(), 1);
    CSettingsFile document(path, CSettingsFile::kDocumentMode);
    ASSERT_EQ(document.Load(), 1);
    // The hundred keys make sure that what is to be saved is far larger than the limit set below.
    for (int i = 0; i < 100; ++i) {
        ini.WriteInt("Big", "key" + std::to_string(i), i);
        document.WriteInt("Big", "key" + std::to_string(i), i);
    }
    MessageRecorder messages;
    {
        // The limit of 8 bytes holds only inside this block, so the checks after it run under
        // normal conditions.
        FileSizeLimit full(8);
        // Each object says so once, however often it fails.
        for (CSettingsFile* saving : {&ini, &document}) {
            EXPECT_EQ(saving->Save(), 0);
            EXPECT_EQ(saving->Save(), 0);
        }
        // Direct mode has no Save, so here the write calls themselves must report the failure.
        CSettingsFile direct(path, 0);
        EXPECT_EQ(direct.WriteInt("Old", "value", 2), 0);
        EXPECT_EQ(direct.WriteString("Old", "name", "x"), 0);
    }
    EXPECT_EQ(ReadAll(path), old);
    // Seven failing calls leave three messages, one for each object.
    ASSERT_EQ(messages.messages.size(), 3u);
    // rfind with position 0 finds a match only at the start, so this tests for a prefix.
    for (const auto& m : messages.messages)
        EXPECT_EQ(m.text.rfind("Failure on " + path, 0), 0u) << m.text;

    // Root ignores permission bits, so the check would be void there. The file itself stays
    // writable while its directory does not: the save fails because it needs a new entry in the
    // directory, and it must not fall back on writing over the old file.
    if (geteuid() != 0) {
        ::chmod(dir.path().c_str(), 0555);
        EXPECT_EQ(ini.Save(), 0);
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(ReadAll(path), old);
    }
}

TEST(SettingsFile, AFileThatIsThereButUnreadableIsNeverWrittenOver)
{
    TempDir dir;
    // Root reads any regular file; a pipe is one that cannot be read.
    const std::string path = dir.file("Settings.ini");
    // Opening a pipe for reading in the ordinary way waits for a writer, so code that tried it
    // would hang here instead of failing.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Checking the type as well as the existence catches a save that puts a regular file in the
    // pipe's place.
    auto stillThere = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    };

    EXPECT_EQ(CSettingsFile(path, 0).WriteInt("S", "k", 1), 0);
    EXPECT_TRUE(stillThere());

    // Writing to memory still succeeds after the failed Load; it is the Save that refuses. Load
    // returns 0 for a missing file too, so the object has to remember which of the two it met.
    CSettingsFile memory(path, 1);
    EXPECT_EQ(memory.Load(), 0);
    EXPECT_EQ(memory.WriteInt("S", "k", 1), 1);
    EXPECT_EQ(memory.Save(), 0);
    EXPECT_TRUE(stillThere());

    // A missing file is no loss: both modes create it.
    const std::string fresh = dir.file("fresh.ini");
    CSettingsFile created(fresh, 1);
    EXPECT_EQ(created.Load(), 0);
    EXPECT_EQ(created.WriteInt("S", "k", 1), 1);
    EXPECT_EQ(created.Save(), 1);
    EXPECT_EQ(CSettingsFile(dir.file("direct.ini"), 0).WriteInt("S", "k", 2), 1);
    EXPECT_EQ(ReadAll(fresh), "[S]\r\nk=1\r\n");
    EXPECT_EQ(ReadAll(dir.file("direct.ini")), "[S]\r\nk=2\r\n");
}

// Larger than any settings file of ours (a project's, a user command's):
// refused before it is read, in every mode, and never written over.
TEST(SettingsFile, AFileLargerThanAnySettingsIsRefusedUnread)
{
    TempDir dir;
    const std::string path = dir.file("Settings.ini");
    WriteAll(path, "[S]\r\nk=5\r\n");
    // One byte over the limit is the smallest size that must be refused.
    WriteSparseFile(path, CIniDocument::kMaxFileBytes + 1);
    // The peak never falls, so a later difference shows the most memory used at any time in
    // between, even if it was freed again.
    const long before = PeakResidentKb();
    EXPECT_EQ(CSettingsFile(path, 0).GetInt("S", "k", 7), 7);
    EXPECT_EQ(CSettingsFile(path, 0).WriteInt("S", "k", 1), 0);
    // A failed Load must leave the defaults in force, and the value written afterwards must not
    // reach the disk.
    for (const int mode : {1, CSettingsFile::kDocumentMode}) {
        SCOPED_TRACE(mode);
        CSettingsFile settings(path, mode);
        EXPECT_EQ(settings.Load(), 0);
        EXPECT_EQ(settings.GetInt("S", "k", 7), 7);
        settings.WriteInt("S", "k", 1);
        EXPECT_EQ(settings.Save(), 0);
    }
    // 16 << 10 is 16384 KB, so the peak may grow by less than 16 MB over all the attempts.
    EXPECT_LT(PeakResidentKb() - before, 16 << 10);
    EXPECT_EQ(std::filesystem::file_size(path), CIniDocument::kMaxFileBytes + 1);
}

TEST(SettingsFile, DirectReadsCutLongValuesBetweenCharacters)
{
    TempDir dir;
    const std::string path = dir.file("long.ini");
    // A direct read returns at most 998 bytes and never part of a character. After 997 letters the
    // two-byte character would end at byte 999, so it is dropped whole; after 995 letters the
    // three-byte one ends exactly at 998 and stays.
    const struct {
        std::string value;
        std::string read;
    } cases[] = {
        {std::string(1200, 'a'), std::string(998, 'a')},
        {std::string(997, 'a') + "\xC3\xA8tail", std::string(997, 'a')},
        {std::string(996, 'a') + "\xE2\x82\xAC", std::string(996, 'a')},
        {std::string(995, 'a') + "\xE2\x82\xAC", std::string(995, 'a') + "\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        WriteAll(path, "[S]\r\nk=" + c.value + "\r\n");
        EXPECT_EQ(CSettingsFile(path, 0).GetString("S", "k", ""), c.read);
    }
}

TEST(SettingsFile, DoublesUseAPointUnderACommaLocale)
{
    // Under such a locale the C library formats 0.5 with a comma and stops reading at a point.
    // Either would make files unreadable between users, so both directions are checked.
    CommaLocale comma;
    REQUIRE_COMMA_LOCALE(comma);
    TempDir dir;
    std::string path = dir.file("comma.ini");
    CSettingsFile ini(path, 0);
    ini.WriteDouble("S", "d", 0.5);
    EXPECT_EQ(ReadAll(path), "[S]\r\nd=0.50000000\r\n");
    EXPECT_DOUBLE_EQ(ini.GetDouble("S", "d", 0), 0.5);
}

TEST(SettingsFile, BinaryGarbageNeverCrashes)
{
    TempDir dir;
    std::string path = dir.file("garbage.ini");
    std::string bytes;
    // The factor is odd, so any 256 bytes in a row hold every byte value once, zero bytes and line
    // ends included. The formula gives the same garbage on each run.
    for (int i = 0; i < 4096; ++i)
        bytes += char((i * 7919 + 13) % 256);
    // The tail adds the awkward header forms: an unclosed [S, a lone equals sign and single
    // brackets. The writes below use section S.
    bytes += "\n[S\n=\n[\n]\n";
    WriteAll(path, bytes);
    CSettingsFile direct(path, 0);
    EXPECT_EQ(direct.GetInt("S", "k", 9), 9);
    EXPECT_EQ(direct.WriteInt("S", "k", 1), 1);
    EXPECT_EQ(direct.GetInt("S", "k", 9), 1);
    // Kept, with its line ends (a lone CR is one) written as CR LF.
    std::string written;
    // This builds the expected text with CR LF taken as one line end and each other CR or LF as
    // one of its own.
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            written += bytes[i];
            continue;
        }
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        written += "\r\n";
    }
    // Only the start is compared, because the written key changes the text further on.
    EXPECT_EQ(ReadAll(path).substr(0, 100), written.substr(0, 100));
    CSettingsFile memory(path, 1);
    EXPECT_EQ(memory.Load(), 1);
    EXPECT_EQ(memory.Save(), 1);
}

TEST(SettingsFile, AByteOrderMarkDoesNotHideTheFirstSection)
{
    TempDir dir;
    std::string path = dir.file("bom.ini");
    const std::string bom = "\xEF\xBB\xBF";
    // Unless the mark is skipped, the first line does not begin with a bracket and section S is
    // never found.
    WriteAll(path, bom + "[S]\r\nk=4\r\n");

    CSettingsFile direct(path, 0);
    EXPECT_EQ(direct.GetInt("S", "k", 9), 4);
    EXPECT_EQ(direct.WriteInt("S", "j", 5), 1);
    // The key joins the section instead of a second [S]; the mark stays.
    EXPECT_EQ(ReadAll(path), bom + "[S]\r\nk=4\r\nj=5\r\n");

    CSettingsFile memory(path, 1);
    ASSERT_EQ(memory.Load(), 1);
    EXPECT_EQ(memory.GetInt("S", "k", 9), 4);
    EXPECT_EQ(memory.GetInt("S", "j", 9), 5);
}

TEST(SettingsFile, AValueWithLineBreaksStaysOnItsLine)
{
    TempDir dir;
    for (int inMemory : {0, 1}) {
        std::string path = dir.file("lines" + std::to_string(inMemory) + ".ini");
        CSettingsFile out(path, inMemory);
        // Written as it stands, this value would end its line and add a section and a key of its
        // own. Each CR and each LF becomes one blank, which leaves two blanks after the a.
        out.WriteString("S", "k", "a\r\n[Evil]\nx=1");
        out.Save();
        EXPECT_EQ(ReadAll(path), "[S]\r\nk=a  [Evil] x=1\r\n");
    }
}

TEST(SettingsFile, BothModesCountSectionsAndKeys)
{
    TempDir dir;
    std::string path = dir.file("count.ini");
    // A line without an equals sign is no key, so A has two. The empty section b counts as a
    // section, yet has the same 0 keys as one that is not there.
    WriteAll(path, "; comment\r\n[A]\r\nk=1\r\nnot a key\r\nj = 2\r\n[b]\r\n[C]\r\nz=3\r\n");
    for (int inMemory : {0, 1}) {
        CSettingsFile ini(path, inMemory);
        ini.Load();
        EXPECT_EQ(ini.CountSections(), 3) << inMemory;
        EXPECT_EQ(ini.CountKeys("a"), 2) << inMemory;
        EXPECT_EQ(ini.CountKeys("B"), 0) << inMemory;
        EXPECT_EQ(ini.CountKeys("missing"), 0) << inMemory;
    }
}

TEST(SettingsFile, DocumentModeWritesInOrderAndOnlyOnSave)
{
    TempDir dir;
    const std::string path = dir.file("doc.ini");
    WriteAll(path, "; kept\r\n[B]\r\nz=1\r\n");
    CSettingsFile doc(path, CSettingsFile::kDocumentMode);
    ASSERT_EQ(doc.Load(), 1);
    EXPECT_EQ(doc.GetInt("b", "Z", 0), 1);
    // "second" is written before "first" to show that new keys keep the order of the calls and are
    // not sorted, as in-memory mode would do.
    EXPECT_EQ(doc.WriteInt("A", "second", 2), 1);
    EXPECT_EQ(doc.WriteDouble("A", "first", 0.5), 1);
    EXPECT_EQ(doc.WriteInt("B", "z", 3), 1);
    // Reads answer from the pending changes, although the file still has its old content.
    EXPECT_EQ(doc.GetDouble("A", "first", 0), 0.5);
    EXPECT_EQ(doc.CountKeys("A"), 2);
    EXPECT_EQ(ReadAll(path), "; kept\r\n[B]\r\nz=1\r\n") << "nothing written before Save";
    ASSERT_EQ(doc.Save(), 1);
    EXPECT_EQ(ReadAll(path), "; kept\r\n[B]\r\nz=3\r\n[A]\r\nsecond=2\r\nfirst=0.50000000\r\n");

    // A file that is there but cannot be read is never written over.
    const std::string locked = dir.file("locked.ini");
    WriteAll(locked, "[S]\r\nk=1\r\n");
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    CSettingsFile blocked(locked, CSettingsFile::kDocumentMode);
    // Root can load the file in spite of its permissions, and then there is no refusal to test.
    if (blocked.Load() == 0) {
        blocked.WriteInt("S", "k", 2);
        EXPECT_EQ(blocked.Save(), 0);
    }
    // The permissions have to come back before the test can read the file itself.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
    EXPECT_EQ(ReadAll(locked), "[S]\r\nk=1\r\n");
}

// The items of a stored list are found by their numbered names, whatever
// the count says: in every mode, a number only as "%i" writes it.
TEST(SettingsFile, EveryModeFindsTheNumberedItemsThere)
{
    TempDir dir;
    const std::string path = dir.file("items.ini");
    // The names that must not match have a leading zero (01), letters after the number (3x), more
    // digits than an int holds, or a minus sign. A section without keys, such as Rec_#5, does
    // count.
    WriteAll(path, "[Rec_#2]\r\nId=1\r\n[rec_#0]\r\nId=1\r\n[Rec_#10]\r\nId=1\r\n[Rec_#01]\r\nId=1\r\n"
                   "[Rec_#5]\r\n[Rec_#3x]\r\nId=1\r\n[Rec_#99999999999]\r\nId=1\r\n"
                   "[L]\r\nP_#0_x=1\r\np_#1_X=2\r\nP_#1_y=2\r\nP_#3_y=3\r\nP_#12_x=4\r\nP_#-1_x=5\r\n"
                   "P_#2_xx=6\r\nP_#4=7\r\nQ_#5_x=8\r\n");
    for (const int mode : {0, 1, CSettingsFile::kDocumentMode}) {
        SCOPED_TRACE(mode);
        CSettingsFile settings(path, mode);
        settings.Load();
        // The numbers come back sorted by value, not in file order, where 2 stands first and 10
        // ahead of 5.
        EXPECT_EQ(settings.NumberedSections("Rec_#"), (std::vector<int>{0, 2, 5, 10}));
        // The suffix has to match to the end of the key, so _xx and _y are left out. With an empty
        // suffix only P_#4 qualifies, since nothing follows its number.
        EXPECT_EQ(settings.NumberedKeys("l", "P_#", "_x"), (std::vector<int>{0, 1, 12}));
        EXPECT_EQ(settings.NumberedKeys("L", "P_#", ""), (std::vector<int>{4}));
        EXPECT_TRUE(settings.NumberedKeys("Missing", "P_#", "_x").empty());
    }
}

// A save of records in document mode removes what the records no longer
// have: the keys of items past the list, the sections of records gone, and
// the copies of written keys a reader would take instead. Every other line
// (comments, keys and sections the program does not write, an item's key
// that is none of its fields, numbers it does not write so, in a later copy
// of a record's section too) stays as it was.
TEST(SettingsFile, ADocumentSaveOfRecordsRemovesWhatTheyNoLongerHave)
{
    TempDir dir;
    const std::string path = dir.file("records.ini");
    // Each group mixes lines to be removed with close neighbours to be kept; the latter mostly
    // carry "kept" as their value, so a wrong removal is easy to spot.
    WriteAll(path,
             "; comment\r\n"
             "[Gen]\r\nName=x\r\nFuture=kept\r\n"
             "[List]\r\nNum=3\r\nItem_#0=a\r\nItem_#1=b\r\nItem_#1=b again\r\n; inside\r\n"
             "Item_#2Extra=c\r\nItem_#2Note=mine\r\nItem_#02=kept\r\nItems=kept\r\nOther_#5=kept\r\n\r\n"
             "[Rec_#0]\r\nId=1\r\nFuture=kept\r\n"
             "[Rec_#1]\r\nId=2\r\n"
             "[Rec_#7]\r\nId=9\r\n"
             "[Rec_#x]\r\nId=kept\r\n"
             "[gen]\r\nname=old copy\r\nOther=kept\r\n"
             "[rec_#0]\r\nId=old copy\r\nOther=kept\r\n");
    CSettingsFile settings(path, CSettingsFile::kDocumentMode);
    ASSERT_EQ(settings.Load(), 1);
    settings.WriteString("Gen", "Name", "y");
    settings.WriteInt("List", "Num", 2);
    // Item_#0 is written although its value is unchanged: in this test each key the records still
    // have is written before the copies are removed.
    settings.WriteString("List", "Item_#0", "a");
    settings.WriteString("List", "Item_#1", "B");
    // The arguments mean items from number 2 on, and of those only the bare key and the one ending
    // in Extra. Item_#2Note has another ending and Item_#02 is not how 2 is written, so both stay.
    settings.RemoveStaleItems("List", "Item_#", 2, {"", "Extra"});
    settings.WriteInt("Rec_#0", "Id", 1);
    // Of the numbered sections, 1 and 7 go. Both copies of section 0 stay, as does Rec_#x, which
    // has no number.
    settings.RemoveStaleSections("Rec_#", 1);
    // This has to follow the writes, because it goes by the keys written so far. It takes the
    // second Item_#1, the name in [gen] and the Id in [rec_#0], but leaves Other in both sections.
    settings.RemoveCopiesOfWrittenKeys();
    EXPECT_EQ(settings.NumberedSections("Rec_#"), std::vector<int>{0});
    EXPECT_EQ(settings.NumberedKeys("List", "Item_#", ""), (std::vector<int>{0, 1}));
    ASSERT_EQ(settings.Save(), 1);
    EXPECT_EQ(ReadAll(path), "; comment\r\n"
                             "[Gen]\r\nName=y\r\nFuture=kept\r\n"
                             "[List]\r\nNum=2\r\nItem_#0=a\r\nItem_#1=B\r\n; inside\r\n"
                             "Item_#2Note=mine\r\nItem_#02=kept\r\nItems=kept\r\nOther_#5=kept\r\n\r\n"
                             "[Rec_#0]\r\nId=1\r\nFuture=kept\r\n"
                             "[Rec_#x]\r\nId=kept\r\n"
                             "[gen]\r\nOther=kept\r\n"
                             "[rec_#0]\r\nOther=kept\r\n");
    // In-memory mode takes the last copy of a key, so any old copy left behind would show up here
    // in place of the new value.
    CSettingsFile memory(path, 1);
    ASSERT_EQ(memory.Load(), 1);
    EXPECT_EQ(memory.GetString("Gen", "Name", ""), "y");
    EXPECT_EQ(memory.GetString("Rec_#0", "Id", ""), "1");
}

// Saved over a file the in-memory reader read, a store document sees its
// sections and keys as that reader did: a line that only looks like a
// header is no section, so a key written replaces every copy the reader
// would take, and the reader then takes what was written.
TEST(SettingsFile, AStoreDocumentSeesTheLinesAsTheInMemoryReaderDoes)
{
    TempDir dir;
    const std::string path = dir.file("store.ini");
    // "[Broken" has no closing bracket and "[a] x" has text after it. The in-memory reader takes
    // neither for a header, so the keys below them belong to Gen; the blanks around [B] do no
    // harm.
    const std::string lines =
        "[Gen]\r\nName=old\r\n[Broken\r\nName=older\r\n[a] x\r\nk=1\r\n  [B] \r\nj=2\r\n";
    for (const int mode : {CSettingsFile::kStoreDocumentMode, CSettingsFile::kDocumentMode}) {
        SCOPED_TRACE(mode);
        // The file is written afresh for each mode, since the previous round changed it.
        WriteAll(path, lines);
        CSettingsFile before(path, 1);
        ASSERT_EQ(before.Load(), 1);
        EXPECT_EQ(before.GetString("Gen", "Name", ""), "older");
        EXPECT_EQ(before.GetString("Gen", "k", ""), "1");
        CSettingsFile store(path, mode);
        ASSERT_EQ(store.Load(), 1);
        // In store mode Gen holds both copies of Name and the k, which makes 3. Plain document
        // mode lets [Broken open a section and is left with 1.
        EXPECT_EQ(store.CountKeys("Gen"), mode == CSettingsFile::kStoreDocumentMode ? 3 : 1);
        EXPECT_EQ(store.CountKeys("b"), 1);
        store.WriteString("Gen", "Name", "new");
        store.RemoveCopiesOfWrittenKeys();
        ASSERT_EQ(store.Save(), 1);
        CSettingsFile after(path, 1);
        ASSERT_EQ(after.Load(), 1);
        // Plain document mode sees the second Name in another section and does not remove it, so
        // the in-memory reader goes on finding the older value.
        EXPECT_EQ(after.GetString("Gen", "Name", ""),
                  mode == CSettingsFile::kStoreDocumentMode ? "new" : "older");
        EXPECT_EQ(ReadAll(path),
                  mode == CSettingsFile::kStoreDocumentMode
                      ? "[Gen]\r\nName=new\r\n[Broken\r\n[a] x\r\nk=1\r\n  [B] \r\nj=2\r\n"
                      : "[Gen]\r\nName=new\r\n[Broken\r\nName=older\r\n[a] x\r\nk=1\r\n  [B] \r\nj=2\r\n");
    }
}

// Another system's editor ends lines with LF or a lone CR, or mixes them
// with CR LF: every reader sees the same lines, and a save over the file
// writes into its sections (with CR LF) rather than adding copies of them.
TEST(SettingsFile, EveryLineEndReadsAndSavesAlike)
{
    TempDir dir;
    const std::string path = dir.file("ends.ini");
    // All four texts must save as the same bytes. Two CRs alone leave a blank line, but the CR CR
    // LF after [List] counts as one line end, and the last line of the mixed text gets the line
    // end it lacked.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"CR LF", "[Gen]\r\nName=x\r\n\r\n[List]\r\nNum=1\r\n"},
        {"LF", "[Gen]\nName=x\n\n[List]\nNum=1\n"},
        {"CR", "[Gen]\rName=x\r\r[List]\rNum=1\r"},
        {"mixed", "[Gen]\rName=x\n\r\n[List]\r\r\nNum=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(path, c.text);
        CSettingsFile memory(path, 1);
        ASSERT_EQ(memory.Load(), 1);
        EXPECT_FALSE(memory.HeldTextWithoutSections());
        EXPECT_EQ(memory.GetString("Gen", "Name", ""), "x");
        EXPECT_EQ(memory.GetInt("List", "Num", 0), 1);
        CSettingsFile store(path, CSettingsFile::kStoreDocumentMode);
        ASSERT_EQ(store.Load(), 1);
        // Were a line end missed, headers would run into other lines and the writes below would
        // add second copies of the sections.
        EXPECT_EQ(store.CountSections(), 2);
        store.WriteString("Gen", "Name", "y");
        store.WriteInt("List", "Num", 2);
        ASSERT_EQ(store.Save(), 1);
        EXPECT_EQ(ReadAll(path), "[Gen]\r\nName=y\r\n\r\n[List]\r\nNum=2\r\n");
    }
    // Text without any section a reader can take: no settings, and said so.
    WriteAll(path, std::string("\xFF\xFE[\0G\0]\0\r\0\n\0", 12));
    // The text is a [G] header in UTF-16 with its byte order mark; the zero bytes between the
    // characters keep it from being a header. The length of 12 is given because the literal would
    // otherwise end at the first zero.
    CSettingsFile wide(path, 1);
    ASSERT_EQ(wide.Load(), 1);
    // Load returned 1 here, so this call is how a caller tells a file it cannot make sense of from
    // one that is merely empty.
    EXPECT_TRUE(wide.HeldTextWithoutSections());
    // The same object loads again, so this also shows that the answer follows the latest Load.
    // Comments and blank lines do not count as text.
    WriteAll(path, "; only a comment\r\n\r\n");
    ASSERT_EQ(wide.Load(), 1);
    EXPECT_FALSE(wide.HeldTextWithoutSections());
}

// Before a list is written, its items' sections and keys go with them to
// their places: a header keeps its other bytes, every copy of a section
// moves, the keys of a number no item was read from go whole, and a number
// claimed twice stays with the first item.
TEST(SettingsFile, ItemsSectionsAndKeysGoWithTheirItems)
{
    TempDir dir;
    const std::string path = dir.file("items.ini");
    // The odd header has blanks outside and inside its brackets and still counts as number 1, as
    // does the second [Rec_#1] at the end.
    WriteAll(path, "[Rec_#0]\r\nId=a\r\n"
                   "  [ rec_#1 ] \r\nId=b\r\nMine=b\r\n"
                   "[Rec_#2]\r\nId=c\r\n"
                   "[L]\r\nP_#0x=a\r\nP_#1x=b\r\nP_#1Note=b\r\np_#2x=c\r\nP_#02=kept\r\nQ_#1=kept\r\n"
                   "[Rec_#1]\r\nCopy=b\r\n");
    CSettingsFile settings(path, CSettingsFile::kStoreDocumentMode);
    ASSERT_EQ(settings.Load(), 1);
    // Item 0 was read from 2, item 1 from 1 (and item 2 claims 1 again), 0 is gone.
    settings.MoveSectionsWithItems("Rec_#", {2, 1, 1, -1});
    // The index in the list is the new number and the value the old one, with -1 for an item that
    // was not read from the file. Keys of old number 2 become 0, those of 1 stay because item 1
    // claims them first, and those of 0 are removed.
    settings.MoveKeysWithItems("L", "P_#", {2, 1, 1, -1});
    EXPECT_EQ(settings.NumberedSections("Rec_#"), (std::vector<int>{0, 1}));
    ASSERT_EQ(settings.Save(), 1);
    // Only the number inside a name changes: p_#2x becomes p_#0x with its small p, and the
    // sections stay where they stood, so Rec_#0 now follows rec_#1. P_#1Note goes with its item
    // although no one listed that field.
    EXPECT_EQ(ReadAll(path), "  [ rec_#1 ] \r\nId=b\r\nMine=b\r\n"
                             "[Rec_#0]\r\nId=c\r\n"
                             "[L]\r\nP_#1x=b\r\nP_#1Note=b\r\np_#0x=c\r\nP_#02=kept\r\nQ_#1=kept\r\n"
                             "[Rec_#1]\r\nCopy=b\r\n");
}

namespace {

using SectionMap = std::map<std::string, std::map<std::string, std::string>>;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(std::tolower(c)); });
    return text;
}

// The sections and keys of an INI text, names without case: a plain reading
// of the simple files below.
SectionMap PlainRead(const std::string& text)
{
    SectionMap sections;
    std::istringstream lines(text);
    std::string section;
    for (std::string line; std::getline(lines, line);) {
        // On an empty line or one of CR alone the search returns npos, and npos + 1 is 0, so the
        // whole line is erased as intended.
        line.erase(line.find_last_not_of("\r") + 1);
        if (line.size() > 1 && line.front() == '[' && line.back() == ']') {
            section = Lower(line.substr(1, line.size() - 2));
            // Naming the entry is enough to create it, so a section without keys appears in the
            // map as well.
            sections[section];
        } else if (const size_t eq = line.find('='); eq != std::string::npos) {
            sections[section][Lower(line.substr(0, eq))] = line.substr(eq + 1);
        }
    }
    return sections;
}

} // namespace

// Random lists of items, their sections and keys moved in every mode, against
// a plain renaming of the names read.
TEST(SettingsFile, EveryModeMovesItemsAsAPlainRenamingDoes)
{
    TempDir dir;
    const std::string path = dir.file("random.ini");
    // The fixed seed makes each run produce the same 200 trials, so a failing trial number can be
    // repeated.
    std::mt19937 random(118);
    // True once in the given number of calls on average: chance(3) below leaves out about a third
    // of the numbers.
    const auto chance = [&random](int in) { return int(random() % unsigned(in)) == 0; };
    for (int trial = 0; trial < 200; ++trial) {
        SCOPED_TRACE(trial);
        // These lines resemble numbered items but must never move: a key of that form in another
        // section, a section with a letter for its number, and a key with another prefix.
        std::string text = "[Other]\r\nRec_#1=kept\r\n[Rec_#x]\r\nId=kept\r\n";
        std::string list = "[L]\r\nQ_#1=kept\r\n";
        for (int n = 0; n < 10; ++n) {
            if (chance(3))
                continue;
            text += std::string(chance(2) ? "[Rec_#" : "[rec_#") + std::to_string(n) + "]\r\n";
            // Each value is the number its section had at the start, so after a move it still
            // tells where it came from.
            for (int k = 0, keys = int(random() % 3) + 1; k < keys; ++k)
                text += "K" + std::to_string(k) + "=" + std::to_string(n) + "\r\n";
            for (const char* field : {"", "_x", "Note"})
                if (chance(2))
                    list += (chance(4) ? "p_#" : "P_#") + std::to_string(n) + field + "=" +
                            std::to_string(n) + "\r\n";
        }
        text += list;
        // The list has 0 to 8 entries from -1 to 11, while the file has numbers up to 9 at most.
        // That covers new items, numbers claimed twice and claims on numbers that are not there.
        std::vector<int> readAs(random() % 9);
        for (int& number : readAs)
            number = int(random() % 13) - 1;
        // What a plain renaming gives.
        std::map<int, int> places;
        // Maps old numbers to new ones. try_emplace keeps the entry already there, so a number
        // claimed twice stays with the first item: {2, 1, 1} gives 2 to 0 and 1 to 1.
        for (size_t i = 0; i < readAs.size(); ++i)
            if (readAs[i] >= 0)
                places.try_emplace(readAs[i], int(i));
        SectionMap expected;
        for (const auto& [name, keys] : PlainRead(text)) {
            // Names arrive here in lower case. Rec_#x is excluded because std::stoi would throw on
            // it; it is copied below like any other section.
            if (name.rfind("rec_#", 0) == 0 && name != "rec_#x") {
                const auto place = places.find(std::stoi(name.substr(5)));
                if (place != places.end())
                    expected["rec_#" + std::to_string(place->second)] = keys;
                // A numbered section that no item claimed is left out of the expected result, as
                // it should be removed.
                continue;
            }
            for (const auto& [key, value] : keys) {
                size_t digits = 0;
                if (name == "l" && key.rfind("p_#", 0) == 0) {
                    // digits receives the length of the number, so the rest of the key is its
                    // field: with place 2, "p_#7note" becomes "p_#2note".
                    const int n = std::stoi(key.substr(3), &digits);
                    if (const auto place = places.find(n); place != places.end())
                        expected[name]["p_#" + std::to_string(place->second) + key.substr(3 + digits)] =
                            value;
                    // This runs whether or not a place was found, so the keys of an unclaimed
                    // number are dropped.
                    continue;
                }
                expected[name][key] = value;
            }
        }
        for (const int mode : {0, 1, CSettingsFile::kDocumentMode, CSettingsFile::kStoreDocumentMode}) {
            SCOPED_TRACE(mode);
            WriteAll(path, text);
            {
                CSettingsFile settings(path, mode);
                ASSERT_EQ(settings.Load(), 1);
                settings.MoveSectionsWithItems("Rec_#", readAs);
                settings.MoveKeysWithItems("L", "P_#", readAs);
                ASSERT_EQ(settings.Save(), 1);
            }
            // Both sides go through the same plain reading, because the modes differ in order and
            // spelling: in-memory mode sorts, the others keep the lines where they were.
            EXPECT_EQ(PlainRead(ReadAll(path)), expected) << text;
        }
    }
}
