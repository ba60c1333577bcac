// The .mk1 drawing file: round trips, older versions, failed saves and
// damaged files.
#include "DrawingTestSupport.h"
#include "common/FileSizeLimit.h"
#include "common/LargeFiles.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/AtomicFile.h"
#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "core/ProgramGlobals.h"
#include "core/ProgressService.h"
#include "core/StringTable.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/files/DrawingArray.h"
#include "drawing/files/ZipMemory.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "kernel/GeomKernel.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A small palette picture stored as TIFF with 254 dpi.
std::vector<char> TiffPicture(int dpi = 254)
{
    // An indexed image stores table positions, not colours, so the colours are set before the
    // pixels use them.
    QImage image(40, 30, QImage::Format_Indexed8);
    image.setColorCount(3);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(200, 10, 10));
    image.setColor(2, qRgb(10, 10, 200));
    // Index (x + y) % 3 makes diagonal stripes: direct neighbours differ, so a picture read back
    // shifted by a pixel would not match.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, uint((x + y) % 3));
    // Qt wants dots per metre: 254 / 0.0254 is 10000. The added 0.5 rounds, where the cast alone
    // would cut off.
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.write(image);
    return {bytes.begin(), bytes.end()};
}

// A drawing with every element kind built so far, layers, a block, named
// views, settings, layer categories, limits and a raster picture.
void FillDrawing(CCadDrawing& d, const TempDir& dir)
{
    d.Attach(dir.file("full.mk1"), new CDDKCurves());
    CDDKCurves* list = d.GetCurves();
    list->GetLayerTable()->Add(CLayer("Walls"), false);
    FillSampleElements(*list);
    list->GetAt(1)->SetLayer(1);
    CBlockDefinition* block = list->GetNamedItems()->AddSorted(list, "Bolt");
    block->content->AddCopy(*list->GetAt(4), -999);
    d.m_namedViews.SetView("Front", CDoubleRect(0, 10, 20, -5));
    d.m_namedViews.SetView("Detail", CDoubleRect(1, 2, 3, 4));
    d.m_settings.valueA = 1.5;
    d.m_settings.valueB = -2.25;
    CLayerCategory* category = d.m_layerFilters.Add();
    category->filters.Add()->namePattern = "W*";
    d.m_bLimits = 1;
    // The order is left, top, right, bottom, with top above bottom: 420 wide and 297 high.
    d.m_rcLimits = CDoubleRect(0, 297, 420, 0);
    d.m_fileHistory.AddNew()->path = "/tmp/copy1.mk1";
    // The save time is part of the file. Fixing it lets two saves of the same drawing be compared
    // byte for byte.
    d.m_tFixedSaveTime = 1700000000;

    std::string picture = dir.file("plan.tif");
    std::vector<char> tiff = TiffPicture();
    // The picture has to lie on disk first, since the drawing loads it through its path.
    WriteAll(picture, std::string(tiff.data(), tiff.size()));
    d.m_strRasterFile = picture;
    ASSERT_TRUE(d.LoadRasterFromFile(true));
    d.m_crRasterFade = 0x404040;
}

// Uses EXPECT_TRUE because ASSERT_TRUE cannot stand in a function that returns a value. After a
// failed save the caller gets whatever the path holds.
std::string SavedBytes(CCadDrawing& d, const std::string& path)
{
    EXPECT_TRUE(d.SaveFile(path, false));
    return ReadAll(path);
}

// Two checks support each other: single values are compared after reopening, and then a second
// save must give the first file again, which also covers fields that are not named here.
TEST(CadDrawingFile, FullDrawingReopensIdenticallyAndResavesByteForByte)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    std::string first = SavedBytes(d, dir.file("a.mk1"));
    // A successful save clears the modified state.
    EXPECT_FALSE(d.IsModified());

    CCadDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("a.mk1"), true, 0));
    // Set on the reopened drawing too, or its save would carry the current time and the byte
    // comparison below would fail.
    reopened.m_tFixedSaveTime = 1700000000;
    EXPECT_EQ(reopened.GetCurves()->CountValid(), d.GetCurves()->CountValid());
    EXPECT_EQ(BodyBytes(*reopened.GetCurves(), 1), BodyBytes(*d.GetCurves(), 1));
    EXPECT_EQ(reopened.m_namedViews.GetCount(), 2);
    EXPECT_DOUBLE_EQ(reopened.m_namedViews.Find("Front")->rect.bottom, -5);
    EXPECT_DOUBLE_EQ(reopened.m_settings.valueB, -2.25);
    EXPECT_EQ(reopened.m_layerFilters.size(), 1u);
    EXPECT_EQ(reopened.m_fileHistory.lastId, 1);
    ASSERT_TRUE(reopened.HasRaster());
    EXPECT_EQ(reopened.m_pRaster.size(), QSize(40, 30));
    EXPECT_EQ(reopened.m_pRaster.pixel(5, 7), d.m_pRaster.pixel(5, 7));
    EXPECT_DOUBLE_EQ(reopened.m_rcRaster.right, 4.0); // 40 pixels at 254 dpi
    EXPECT_EQ(reopened.m_crRasterFade, 0x404040u);
    EXPECT_EQ(SavedBytes(reopened, dir.file("b.mk1")), first);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(CadDrawingFile, CompressedDrawingOpensLikeThePlainOne)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    std::string plain = SavedBytes(d, dir.file("plain.mk1"));
    ASSERT_TRUE(d.SaveFile(dir.file("packed.mk1"), true));
    std::string packed = ReadAll(dir.file("packed.mk1"));
    // PK are the first letters of a zip archive; without them the packed form would not have been
    // written.
    ASSERT_EQ(packed.substr(0, 2), "PK");
    EXPECT_LT(packed.size(), plain.size());

    CCadDrawing reopened;
    ASSERT_TRUE(reopened.OpenFile(dir.file("packed.mk1"), true, 0));
    reopened.m_tFixedSaveTime = 1700000000;
    // The drawing read from the archive is saved plain, so the result can be held against the
    // plain file byte for byte.
    EXPECT_EQ(SavedBytes(reopened, dir.file("again.mk1")), plain);
    EXPECT_TRUE(messages.messages.empty());
}

TEST(CadDrawingFile, ZippedBombsStopAtTheirFirstImpossibleValue)
{
    // Tens of megabytes of zeros packed into a few kilobytes, alone or behind
    // a drawing's first bytes: the records read the entry as it inflates and
    // stop where they cannot go on, long before it is unpacked.
    TempDir dir;
    MessageRecorder messages;
    const size_t size = 40u << 20; // within what any archive may unpack to
    std::string zeros(size, '\0'), headed = zeros;
    // Nine bytes: the eight characters and the zero that ends the literal. The drawing's magic
    // takes nine bytes in the file too.
    std::memcpy(headed.data(), "mk1V0.03", 9);
    std::vector<char> bare, behindMagic;
    ASSERT_TRUE(ZipOneEntry(zeros.data(), size, "a.dat", bare));
    ASSERT_TRUE(ZipOneEntry(headed.data(), size, "a.dat", behindMagic));
    // Swapping with an empty string gives the 40 MiB back at once, which clear() need not do.
    std::string().swap(zeros);
    std::string().swap(headed);
    for (const auto& [name, archive] :
         {std::pair{"zeros", bare}, std::pair{"zeros behind the magic", behindMagic}}) {
        SCOPED_TRACE(name);
        ASSERT_LT(archive.size(), 200000u);
        CZipEntryFile entry(archive, "z");
        ASSERT_TRUE(entry.OpenEntry());
        EXPECT_EQ(entry.GetStatedLength(), size);
        CCadDrawing d;
        messages.messages.clear();
        EXPECT_FALSE(d.ReadStream(&entry, 0));
        // Less than 1 MiB of the 40 MiB may have been inflated when the reader gives up, so the
        // entry cannot have been unpacked first.
        EXPECT_LT(entry.GetInflatedLength(), 1u << 20);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, LoadString(62981));

        // Opened as the program opens it: no more memory than the archive.
        WriteAll(dir.file("bomb.mk1"), std::string(archive.begin(), archive.end()));
        messages.messages.clear();
        const long before = PeakResidentKb();
        EXPECT_FALSE(d.OpenFile(dir.file("bomb.mk1"), true, 0));
        // Counted in kilobytes, so 16 << 10 allows 16 MiB, well below the 40 MiB the entry would
        // unpack to.
        EXPECT_LT(PeakResidentKb() - before, 16 << 10);
        EXPECT_EQ(messages.messages.size(), 1u);
    }

    // 200 times the packed size, 64 MiB at least, 2 GiB at most.
    for (const auto& [packed, limit] : {std::pair<uint64_t, uint64_t>{1000, 64u << 20},
                                        {1000000, 200000000},
                                        {uint64_t(1) << 40, uint64_t(1) << 31}})
        EXPECT_EQ(CCadDrawing::UnpackLimit(packed), limit) << packed;
}

TEST(CadDrawingFile, ZippedEntriesAreCheckedAsTheyAreRead)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    const std::string good = SavedBytes(d, dir.file("a.mk1"));
    std::vector<char> archive;
    ASSERT_TRUE(ZipOneEntry(good.data(), good.size(), "a.dat", archive));
    // The reader may seek back within what was inflated; the length is the
    // size the entry states.
    CZipEntryFile entry(archive, "a");
    ASSERT_TRUE(entry.OpenEntry());
    EXPECT_EQ(entry.GetLength(), good.size());
    std::string head(9, '\0');
    ASSERT_EQ(entry.Read(head.data(), 9), 9u);
    // After nine bytes, five back is position 4. In mk1V0.03 the characters from 4 on are 0.03.
    entry.Seek(-5, CFile::current);
    ASSERT_EQ(entry.Read(head.data(), 4), 4u);
    EXPECT_EQ(head.substr(0, 4), "0.03");
    entry.SeekToEnd();
    // Reading at the end gives 0 bytes and is no error.
    EXPECT_EQ(entry.Read(head.data(), 1), 0u);
    EXPECT_TRUE(entry.CheckRest());

    // A stated size above what the packed size allows is refused unread; an
    // entry that differs from its check sum fails when read to its end. Both
    // headers (local and central) state the field alike.
    const size_t central =
        size_t(std::search(archive.begin(), archive.end(), "PK\1\2", "PK\1\2" + 4) - archive.begin());
    // std::search returns the end when it finds nothing, which would make central equal to the
    // size.
    ASSERT_LT(central, archive.size());
    // The central header has a two-byte field more at its front, so what stands at localAt in the
    // local header stands at localAt + 2 in the central one. The value goes in lowest byte first:
    // 0x80000000 becomes 00 00 00 80.
    const auto patched = [&](size_t localAt, uint32_t value) {
        std::vector<char> bytes = archive;
        for (const size_t at : {localAt, central + localAt + 2})
            for (int k = 0; k < 4; ++k)
                bytes[at + size_t(k)] = char(value >> (8 * k));
        return bytes;
    };
    // By the zip layout the local header holds the unpacked size at byte 22 and the check sum at
    // byte 14.
    const struct {
        const char* name;
        std::vector<char> archive;
    } cases[] = {{"states 2 GiB", patched(22, 0x80000000u)}, {"wrong check sum", patched(14, 0x12345678u)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(dir.file("bad.mk1"), std::string(c.archive.begin(), c.archive.end()));
        messages.messages.clear();
        CCadDrawing reopened;
        EXPECT_FALSE(reopened.OpenFile(dir.file("bad.mk1"), true, 0));
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("damaged"), std::string::npos);
    }
}

TEST(CadDrawingFile, FilesLargerThanAnyDrawingAreRefusedUnread)
{
    TempDir dir;
    MessageRecorder messages;
    // The beginnings stand for an unknown file, a plain drawing of each kind and a zip archive, so
    // each must meet the size check first.
    for (const std::string head : {"", "mk1V0.03", "mk2V0.02", "PK\3\4"}) {
        SCOPED_TRACE(head);
        const std::string path = dir.file("big.mk1");
        WriteAll(path, head);
        // One byte over the limit. As a sparse file it has that length without filling the disk.
        WriteSparseFile(path, CCadDrawing::kMaxFileBytes + 1);
        messages.messages.clear();
        const long before = PeakResidentKb();
        // rfind with position 0 tests for a beginning: only the mk2 file goes to the CAM reader,
        // the empty beginning does not.
        const bool opened = head.rfind("mk2", 0) == 0 ? CCamDrawing().OpenFile(path, true, 0)
                                                      : CCadDrawing().OpenFile(path, true, 0);
        EXPECT_FALSE(opened);
        EXPECT_LT(PeakResidentKb() - before, 16 << 10);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, LoadString(62981));
    }
}

// Opening a fifo for reading normally waits until someone opens it for writing. Nobody does here,
// so a plain open would hang the test instead of failing it.
TEST(CadDrawingFile, AFifoNamedLikeADrawingIsRefusedAtOnce)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string fifo = dir.file("x.mk1");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CCadDrawing d;
    EXPECT_FALSE(d.OpenFile(fifo, true, 0));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find(fifo), std::string::npos);
}

// Patches the magic's version and drops the sections that version lacks.
std::string AsVersion(const std::string& current, const char* version, const CCadDrawing& d)
{
    std::string bytes = current;
    // The version starts after the three letters of the kind and takes five characters; the zero
    // behind it stays as it is.
    std::memcpy(bytes.data() + 3, version, 5);
    // Comparing as text works because the versions have the same length and differ only in digits.
    const bool withHistory = std::strcmp(version, "V0.03") >= 0;
    const bool withTrailer = std::strcmp(version, "V0.02") >= 0;
    if (!withHistory) {
        // The history has no fixed length, so it is written to memory once to measure it. In the
        // file it starts at 9 + 32 = 41, after the magic and a block of 32 bytes.
        CMioMemFile history;
        d.m_fileHistory.Write(&history);
        bytes.erase(9 + 32, history.GetLength());
    }
    // The trailer is measured from the end: two strings, each with a four-byte length, then 8 and
    // 16 bytes. With both strings empty that is 32 bytes. Since it counts from the end, it does
    // not matter that the history was cut out before.
    if (!withTrailer) {
        size_t trailer = 4 + d.m_strCreator.size() + 4 + d.m_strSaver.size() + 8 + 16;
        bytes.erase(bytes.size() - trailer);
    }
    return bytes;
}

TEST(CadDrawingFile, OlderVersionsOpenAndNewerOnesAreRefused)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    std::string current = SavedBytes(d, dir.file("a.mk1"));
    // V0.02 loses the history only, V0.01 the trailer as well. All that is compared below lies in
    // the sections both still have.
    for (const char* version : {"V0.02", "V0.01"}) {
        SCOPED_TRACE(version);
        WriteAll(dir.file("old.mk1"), AsVersion(current, version, d));
        CCadDrawing old;
        ASSERT_TRUE(old.OpenFile(dir.file("old.mk1"), true, 0));
        EXPECT_EQ(BodyBytes(*old.GetCurves(), 1), BodyBytes(*d.GetCurves(), 1));
        EXPECT_EQ(old.m_namedViews.GetCount(), 2);
        EXPECT_EQ(old.m_bLimits, 1);
        EXPECT_TRUE(old.HasRaster());
    }
    EXPECT_TRUE(messages.messages.empty());

    // Only the number is raised; the content stays good, so the refusal can come from the version
    // alone.
    std::string newer = current;
    std::memcpy(newer.data() + 3, "V0.04", 5);
    WriteAll(dir.file("new.mk1"), newer);
    CCadDrawing refused;
    EXPECT_FALSE(refused.OpenFile(dir.file("new.mk1"), true, 0));
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("invalid format version"), std::string::npos);
    EXPECT_NE(messages.messages[0].text.find("new.mk1"), std::string::npos);

    // Replaces the first eight characters, so the file claims another kind while the rest is a
    // good drawing.
    WriteAll(dir.file("other.mk1"), "mk2V0.03" + current.substr(8));
    EXPECT_FALSE(refused.OpenFile(dir.file("other.mk1"), true, 0));
    EXPECT_EQ(messages.messages.back().text, "Unknown file format");
}

TEST(CadDrawingFile, SaveWhereNoFileCanBeMadeReportsAndStaysModified)
{
    // A folder that is a file stops root too.
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    d.SetModified();
    WriteAll(dir.file("plain"), "x");
    for (bool compressed : {false, true})
        EXPECT_FALSE(d.SaveFile(dir.file("plain/a.mk1"), compressed));
    EXPECT_TRUE(d.IsModified());
    // One message for each of the two attempts, plain and compressed.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[1].text.rfind("Failure on", 0), 0u);
    EXPECT_EQ(ReadAll(dir.file("plain")), "x");
}

TEST(CadDrawingFile, SaveIntoReadOnlyFolderKeepsOldFileAndModifiedState)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    std::string path = dir.file("locked/a.mk1");
    std::filesystem::create_directory(dir.file("locked"));
    // Saved while the folder still takes files, so there is an old file to keep.
    std::string old = SavedBytes(d, path);
    d.SetModified();
    chmod(dir.file("locked").c_str(), 0555);
    EXPECT_FALSE(d.SaveFile(path, false));
    EXPECT_FALSE(d.SaveFile(path, true));
    // Opened again before the checks, so that the folder can be cleaned up whatever they find.
    chmod(dir.file("locked").c_str(), 0755);
    EXPECT_TRUE(d.IsModified());
    EXPECT_EQ(ReadAll(path), old);
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0].text.rfind("Failure on", 0), 0u);
}

TEST(CadDrawingFile, SaveOntoFullDiskKeepsOldFileAndModifiedState)
{
    TempDir dir;
    std::string path = dir.file("a.mk1");
    {
        // A small drawing makes the old file; its own scope ends before the fork.
        CCadDrawing small;
        small.Attach(path, nullptr);
        ASSERT_TRUE(small.SaveFile(path, false));
    }
    const std::string old = ReadAll(path);
    // In a child: the file-size limit applies to the whole process.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed expectation in the child would not reach the parent's results, so the child gathers
    // its findings in plain bools and tells them by its exit status, 0 for success.
    if (child == 0) {
        MessageRecorder messages;
        CCadDrawing d;
        FillDrawing(d, dir);
        d.SetModified();
        bool plain, packed;
        {
            // Smaller than either form of the filled drawing, packed or not.
            FileSizeLimit limit(512);
            plain = d.SaveFile(path, false);
            packed = d.SaveFile(path, true);
        }
        bool boxes = messages.messages.size() == 2 && messages.messages[0].text.rfind("Failure on", 0) == 0;
        // _exit leaves without running destructors or exit handlers. An ordinary return would run
        // the parent's clean-up and the test reporting a second time, in the copy.
        _exit(!plain && !packed && d.IsModified() && boxes ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status to read; it fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadAll(path), old);
}

TEST(CadDrawingFile, DamagedFilesGiveTheMessageAndNeverCrash)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    const std::string good = SavedBytes(d, dir.file("a.mk1"));
    struct Case {
        const char* name;
        std::string bytes;
        bool opens;
    };
    std::string badCount = good;
    // The element count of the body: 0x7FFFFFFF elements claimed.
    size_t bodyAt = good.find("cdkV0.03");
    ASSERT_NE(bodyAt, std::string::npos);
    std::string huge = good;
    // Four bytes, lowest first: 0x7FFFFFFF, a length of 2147483647 at byte 41, far more than the
    // file holds.
    std::memcpy(huge.data() + 9 + 32, "\xff\xff\xff\x7f", 4); // history version string length
    std::string garbage(4000, '\x5a');
    // Nine bytes again, so the magic is complete with its zero and the reader gets as far as the
    // garbage.
    std::memcpy(garbage.data(), "mk1V0.03", 9);
    // The picture placed far beyond where elements may be.
    std::string farPicture = good;
    const double rasterRight = d.m_rcRaster.right, farOut = 1e170;
    // Looks for the eight bytes of the double as they lie in memory, which saves the test from
    // knowing an offset.
    const size_t rasterAt = good.find(std::string(reinterpret_cast<const char*>(&rasterRight), 8));
    ASSERT_NE(rasterAt, std::string::npos);
    std::memcpy(farPicture.data() + rasterAt, &farOut, 8);
    // The third value tells whether the file must still open. Only the file cut 60 bytes before
    // its end does. The empty zip is 4 + 18 = 22 bytes, an end record without entries; its strings
    // are built with lengths because they hold zeros.
    std::vector<Case> cases = {
        {"truncated in header", good.substr(0, 20), false},
        {"truncated in the body", good.substr(0, bodyAt + 200), false},
        {"huge string length", huge, false},
        {"garbage after magic", garbage, false},
        {"truncated after the body", good.substr(0, good.size() - 60), true},
        {"picture placed far out", farPicture, false},
        {"empty", "", false},
        {"its kind alone", "mk1V", false},
        {"its kind and a byte", "mk1V0", false},
        {"an empty zip", std::string("PK\x05\x06", 4) + std::string(18, '\0'), false},
    };
    // A drawing opens whole or not at all: what is told of damage says that
    // nothing was read.
    const std::string nothingRead =
        "The file '" + dir.file("bad.mk1") + "' is damaged: nothing of it could be read.";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.messages.clear();
        WriteAll(dir.file("bad.mk1"), c.bytes);
        CCadDrawing bad;
        EXPECT_EQ(bad.OpenFile(dir.file("bad.mk1"), true, 0), c.opens);
        if (!c.opens) {
            ASSERT_EQ(messages.messages.size(), 1u);
            const std::string& text = messages.messages.back().text;
            // Either text will do: a file too short or too strange to show its kind is unknown,
            // one that shows it is damaged.
            EXPECT_TRUE(text == nothingRead || text == "Unknown file format") << text;
        }
    }
    // A broken zip archive: the damaged message, nothing read.
    std::string zip = good;
    std::vector<char> archive;
    ASSERT_TRUE(ZipOneEntry(zip.data(), zip.size(), "a.dat", archive));
    // The local header takes 30 bytes and the name a.dat five, so without extra fields the packed
    // data begins at 35 and this hits its eleventh byte.
    archive[45] ^= 0x55; // inside the packed data
    WriteAll(dir.file("zip.mk1"), std::string(archive.data(), archive.size()));
    CCadDrawing bad;
    EXPECT_FALSE(bad.OpenFile(dir.file("zip.mk1"), true, 0));
}

// Opens further drawings while a drawing is being read, as a referenced
// drawing does: the body reader starts its progress for large bodies.
class NestingProgress : public IProgressService
{
public:
    // Puts itself in place of the current progress service and keeps that one, so the destructor
    // can set it back. The object's scope thus bounds the time in which reading opens further
    // drawings.
    NestingProgress() : m_previous(SetProgressService(this)) {}
    ~NestingProgress() override { SetProgressService(m_previous); }
    // Opening a drawing here may call Begin again before OpenFile returns, so the calls nest, one
    // level for each path taken. With no paths left the nesting ends.
    void Begin(int, int64_t, bool) override
    {
        if (paths.empty())
            return;
        std::string next = paths.front();
        // Taken out before the open: the nested Begin must find the next path, not this one again.
        paths.erase(paths.begin());
        ++depth;
        CCadDrawing inner;
        // The result is stored after the nested open has returned, so results runs from the
        // innermost drawing outwards.
        results.push_back(inner.OpenFile(next, false, 0));
    }
    void Step(int64_t, int64_t) override {}
    void End() override {}
    bool IsCancelled() override { return false; }

    std::vector<std::string> paths;
    std::vector<bool> results;
    int depth = 0;

private:
    // Declared last, so paths, results and depth are ready when the constructor hands this object
    // to the program.
    IProgressService* m_previous;
};

TEST(CadDrawingFile, CircularReferenceIsReportedOnceAndNestingIsBounded)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing big;
    big.Attach("", nullptr);
    // 1001 lines make the body large enough for its reader to start its progress, on which the
    // nesting depends.
    for (int i = 0; i < 1001; ++i)
        AppendLine(*big.GetCurves(), i, 0, i, 1);
    const std::string self = dir.file("self.mk1");
    ASSERT_TRUE(big.SaveFile(self, false));
    {
        NestingProgress nesting;
        nesting.paths = {self, self};
        CCadDrawing top;
        // The top drawing opens although the drawing nested in it is refused.
        EXPECT_TRUE(top.OpenFile(self, true, 0));
        ASSERT_GE(nesting.results.size(), 1u);
        EXPECT_FALSE(nesting.results[0]);
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_NE(messages.messages[0].text.find("circular reference"), std::string::npos);
        // The top-level open resets the lists: the message comes again.
        nesting.paths = {self};
        CCadDrawing again;
        EXPECT_TRUE(again.OpenFile(self, true, 0));
        EXPECT_EQ(messages.messages.size(), 2u);
    }
    messages.messages.clear();
    {
        NestingProgress nesting;
        // Each copy has a path of its own, so none counts as a circular reference. 60 is more than
        // the chain can use, so it must stop by the limit and not for want of files.
        for (int i = 0; i < 60; ++i) {
            std::string copy = dir.file("n" + std::to_string(i) + ".mk1");
            std::filesystem::copy_file(self, copy);
            nesting.paths.push_back(copy);
        }
        CCadDrawing top;
        EXPECT_TRUE(top.OpenFile(self, true, 0));
        // 50 drawings open at once at the most: the 50th nested open fails
        // silently and the chain stops there.
        EXPECT_EQ(nesting.depth, 50);
        EXPECT_FALSE(nesting.results.front()); // the innermost returns first
        EXPECT_TRUE(messages.messages.empty());
    }
}

TEST(CadDrawingFile, DxfReportsThatItIsNotAvailable)
{
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach("", nullptr);
    std::string path = "/tmp/x.dxf";
    // Import and export both return false and give one message each, rather than failing silently.
    EXPECT_FALSE(d.ImportDxf(path, true));
    EXPECT_FALSE(d.ExportDxfFile(nullptr));
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(messages.messages[0].text.find("DXF"), std::string::npos);
}

TEST(CadDrawingFile, BackupIsWrittenBesideTheFileAndOnlyWhenChanged)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    FillDrawing(d, dir);
    ASSERT_TRUE(d.SaveFile(dir.file("full.mk1"), false));
    // The save just cleared the modified state; without a change there would be nothing to back
    // up.
    d.SetModified();
    d.WriteBackup();
    // The file may still be being written when WriteBackup returns, so it is looked at only after
    // this wait.
    d.WaitBackup();
    const std::string backup = dir.file("full.bck1");
    ASSERT_TRUE(std::filesystem::exists(backup));
    // Back to 0, which is why the second WriteBackup below does nothing.
    EXPECT_EQ(d.m_nChangesSinceBackup.load(), 0);
    CCadDrawing restored;
    ASSERT_TRUE(restored.OpenFile(backup, true, 0));
    EXPECT_EQ(BodyBytes(*restored.GetCurves(), 1), BodyBytes(*d.GetCurves(), 1));

    // Removed so that a file found here later could only come from a new backup.
    std::filesystem::remove(backup);
    d.WriteBackup(); // nothing changed since
    d.WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(backup));
}

} // namespace

namespace {

// The fuzz seeds are built by a script of their own from the documented
// layout: each plain one must read to its end with the values it holds.
TEST(CadDrawingFile, IndependentlyBuiltFilesReadAndResaveUnchanged)
{
    MessageRecorder messages;
    for (const char* name : {"full", "empty", "v002", "v001", "noraster"}) {
        SCOPED_TRACE(name);
        // The first byte of a seed is not part of the drawing and is dropped.
        std::string bytes = ReadAll(std::string(TF_MK1_SEEDS) + "/" + name).substr(1);
        // Reads through a view of bytes, which is therefore a named string that lives as long as
        // the file object.
        CMioMemFile in{std::string_view(bytes)};
        in.m_bDiskImage = 1;
        CCadDrawing d;
        ASSERT_TRUE(d.ReadStream(&in, 0));
        // Nothing may be left over: a section read too short would leave bytes behind even if all
        // the values looked right.
        EXPECT_EQ(in.GetRemaining(), 0u);
        EXPECT_EQ(d.GetCurves()->CountValid(), std::string(name) == "empty" ? 0 : 6);
        if (std::string(name) == "full") {
            EXPECT_TRUE(d.HasRaster());
            EXPECT_DOUBLE_EQ(d.m_dRasterDpi, 254.0);
            EXPECT_DOUBLE_EQ(d.m_namedViews.Find("Front")->rect.top, 10);
            EXPECT_EQ(d.m_fileHistory.GetAt(0)->path, "/tmp/copy.mk1");
            EXPECT_EQ(d.m_layerFilters[0]->filters[0]->namePattern, "W*");
            EXPECT_EQ(d.m_lineWeights.lineweights.size(), 3u);
            EXPECT_EQ(d.m_bLimits, 1);
            EXPECT_EQ(d.m_tSaved, 1700000001);
        }
    }
    EXPECT_TRUE(messages.messages.empty());
}

} // namespace

namespace {

TEST(CadDrawingFile, UnnamedDrawingIsBackedUpInTheUserDataFolder)
{
    TempDir dir;
    MessageRecorder messages;
    // The folder is a global of the program, kept here and put back below so that later tests find
    // it unchanged.
    const std::string saved = g_strUserDataFolder;
    g_strUserDataFolder = dir.folder();
    CCadDrawing d;
    d.Attach("", nullptr);
    AppendLine(*d.GetCurves(), 0, 0, 1, 1);
    d.SetModified();
    d.WriteBackup();
    // Waits before the global is put back, so that the backup has ended while the folder still
    // points to the temporary one.
    d.WaitBackup();
    g_strUserDataFolder = saved;
    EXPECT_TRUE(std::filesystem::exists(dir.file("unnamed.bck1")));
}

TEST(CadDrawingFile, BackupGoesThroughItsTemporaryFileAndKeepsTheOldOneOnFailure)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach(dir.file("plan.mk1"), nullptr);
    AppendLine(*d.GetCurves(), 0, 0, 1, 1);
    d.SetModified();
    d.WriteBackup();
    d.WaitBackup();
    const std::string backup = dir.file("plan.bck1");
    const std::string first = ReadAll(backup);
    // After a good backup the temporary file is gone; it is not left beside the result.
    EXPECT_FALSE(std::filesystem::exists(backup + ".temp"));

    // The temporary name taken by a folder: the write fails, the old backup
    // stays as it was and the change still waits for a backup.
    std::filesystem::create_directory(backup + ".temp");
    AppendLine(*d.GetCurves(), 5, 5, 6, 6);
    d.SetModified();
    d.WriteBackup();
    d.WaitBackup();
    EXPECT_EQ(ReadAll(backup), first);
    // Still above 0, so the WriteBackup below tries again without another SetModified.
    EXPECT_GT(d.m_nChangesSinceBackup.load(), 0);
    // The flag is given back after a failure too. If it stayed set, later backups would be turned
    // away as already running.
    EXPECT_EQ(d.m_bBackupRunning.load(), 0);

    std::filesystem::remove(backup + ".temp");
    d.WriteBackup();
    d.WaitBackup();
    CCadDrawing restored;
    ASSERT_TRUE(restored.OpenFile(backup, true, 0));
    // Two lines: the second was added after the first backup, so this file must come from the
    // retry.
    EXPECT_EQ(restored.GetCurves()->CountValid(), 2);
}

TEST(CadDrawingFile, ABackupAlreadyRunningIsNotStartedTwice)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach(dir.file("plan.mk1"), nullptr);
    AppendLine(*d.GetCurves(), 0, 0, 1, 1);
    d.SetModified();
    d.m_bBackupRunning = 1; // another backup of this drawing holds the flag
    // A small value that a fresh time stamp is sure to exceed.
    d.m_tLastBackup = 5;
    d.WriteBackup();
    d.WaitBackup();
    EXPECT_FALSE(std::filesystem::exists(dir.file("plan.bck1")));
    // The attempt that was turned away still moves the time of the last backup on.
    EXPECT_GT(d.m_tLastBackup.load(), 5);
    // The flag belongs to the other backup, so the one turned away must not clear it.
    EXPECT_EQ(d.m_bBackupRunning.load(), 1);
    // Cleared by hand, as no real backup is running that would do it, and before the drawing is
    // destroyed.
    d.m_bBackupRunning = 0;
}

TEST(CadDrawingFile, EmptyDrawingKeepsALargerKernelFactor)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach("", nullptr);
    ASSERT_TRUE(d.SaveFile(dir.file("e.mk1"), false));
    // In an empty drawing the 32 bytes after the nine-byte magic are all zero.
    EXPECT_EQ(ReadAll(dir.file("e.mk1")).substr(9, 32), std::string(32, '\0'));
    // The tolerance factor belongs to the kernel, not to a drawing, so it is kept here and set
    // back at the end.
    const double factor = gk_get_tolerance_factor();
    gk_set_tolerance_factor(5000);
    CCadDrawing e;
    e.m_strPathName = dir.file("e.mk1");
    CFile file(dir.file("e.mk1"), CFile::modeRead);
    ASSERT_TRUE(e.ReadStream(&file, 0));
    // Reading a drawing without elements must not lower a factor that is already in force.
    EXPECT_DOUBLE_EQ(gk_get_tolerance_factor(), 5000);
    gk_set_tolerance_factor(factor);
}

TEST(DrawingArray, DrawingsWhoseFileHasGoneAreDropped)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing source;
    source.Attach("", nullptr);
    AppendLine(*source.GetCurves(), 0, 0, 10, 10);
    ASSERT_TRUE(source.SaveFile(dir.file("a.mk1"), false));
    CDrawingArray array;
    // Only the paths are given; GetExtents is what makes the array read the files.
    array.AddNew()->m_strPathName = dir.file("a.mk1");
    array.AddNew()->m_strPathName = dir.file("gone.mk1");
    CDoubleRect extents;
    array.GetExtents(extents);
    // The entry without a file is removed from the array, not kept empty, and the extents come
    // from the one that is left.
    EXPECT_EQ(array.size(), 1u);
    EXPECT_DOUBLE_EQ(extents.right, 10);
    ASSERT_EQ(messages.messages.size(), 1u); // asked to browse for the missing file
    EXPECT_NE(messages.messages[0].text.find("not found"), std::string::npos);
}

} // namespace

namespace {

std::string g_chosen;
// Globals, because the chooser is a bare function and has no object to keep its state in.
int g_chooserCalls = 0;

// An empty g_chosen plays the user who closes the dialog without choosing.
bool ScriptedChooser(const std::string&, std::string& chosen)
{
    ++g_chooserCalls;
    chosen = g_chosen;
    return !g_chosen.empty();
}

TEST(BrowseForReferencedFile, AsksForMissingFilesAndTakesTheChosenOne)
{
    TempDir dir;
    MessageRecorder messages;
    ReferencedFileChooser previous = SetReferencedFileChooser(ScriptedChooser);
    WriteAll(dir.file("here.mk1"), "x");
    int picked = -1;

    std::string path = dir.file("here.mk1");
    EXPECT_TRUE(BrowseForReferencedFile(path, picked));
    // picked goes from -1 to 0: the file was there and nobody was asked.
    EXPECT_EQ(picked, 0);
    EXPECT_TRUE(messages.messages.empty());

    path = dir.file("gone.mk1");
    messages.answers = {IDNO};
    EXPECT_FALSE(BrowseForReferencedFile(path, picked));
    // After No the path is left as it was.
    EXPECT_EQ(path, dir.file("gone.mk1"));

    // Yes, a missing choice (asked again about it), Yes, an existing one.
    messages.messages.clear();
    messages.answers = {IDYES, IDYES};
    g_chooserCalls = 0;
    g_chosen = dir.file("also-gone.mk1");
    struct Switch {
        // The first call answers with the missing file, later ones with here.mk1 in the same
        // folder, found by cutting g_chosen at its last slash.
        static bool Chooser(const std::string&, std::string& chosen)
        {
            chosen = g_chooserCalls++ == 0 ? g_chosen : g_chosen.substr(0, g_chosen.rfind('/')) + "/here.mk1";
            return true;
        }
    };
    SetReferencedFileChooser(Switch::Chooser);
    EXPECT_TRUE(BrowseForReferencedFile(path, picked));
    // picked is 1 although the chooser was asked twice: it says that a choice was made, not how
    // many it took.
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(path, dir.file("here.mk1"));
    // The first message is about gone.mk1, the second names the missing file that was chosen, so
    // the search goes on from the user's choice.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_NE(messages.messages[1].text.find("also-gone.mk1"), std::string::npos);
    EXPECT_EQ(messages.messages[0].type, unsigned(MB_ICONERROR | MB_YESNO));
    SetReferencedFileChooser(previous);
}

} // namespace

namespace {

TEST(CadDrawingFile, BackupWaitsForTheCommandUsingTheDrawing)
{
    TempDir dir;
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach(dir.file("w.mk1"), nullptr);
    AppendLine(*d.GetCurves(), 0, 0, 1, 1);
    d.SetModified();
    // Taken before the thread starts, so the backup cannot get in ahead of the command.
    d.Lock();
    std::atomic<bool> serialised{false};
    std::thread backup([&] {
        d.WriteBackup();
        serialised = true;
    });
    // Gives the thread time to reach the lock; if WriteBackup did not wait, serialised would be
    // true by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The command is still in: the drawing has not been touched.
    EXPECT_FALSE(serialised.load());
    // Added while the lock is held. The backup must hold this line as well, which shows that it
    // read the drawing only after Unlock.
    AppendLine(*d.GetCurves(), 0, 0, 2, 2);
    d.Unlock();
    // The thread is joined before WaitBackup, since the backup has to be started before there is
    // anything to wait for.
    backup.join();
    d.WaitBackup();
    CCadDrawing restored;
    ASSERT_TRUE(restored.OpenFile(dir.file("w.bck1"), true, 0));
    EXPECT_EQ(restored.GetCurves()->CountValid(), 2);
}

} // namespace

namespace {

TEST(CadDrawingFile, SelectionAndClipboardFiles)
{
    TempDir dir;
    MessageRecorder messages;
    const std::string temp = g_strTempFolder, shared = g_strSharedFolder;
    g_strTempFolder = dir.folder();
    g_strSharedFolder = dir.folder();
    CCadDrawing d;
    d.m_nDocSerial = 7;
    d.Attach("", nullptr);
    FillSampleElements(*d.GetCurves());
    d.GetCurves()->GetAt(2)->SetSelected(true, 0);
    d.GetCurves()->GetAt(5)->SetSelected(true, 0);
    // Dots and slashes in the name become dashes, so the name can neither open a subfolder nor end
    // in another extension; the serial number gives each document its own folder.
    EXPECT_EQ(d.GetSelectionFilePath("a.b/c", true), dir.folder() + "Doc#7/a-b-c.sel");
    // An empty name gets one in its place, so there is always a file name.
    EXPECT_EQ(d.GetSelectionFilePath("", true), dir.folder() + "Doc#7/Unnamed.sel");
    ASSERT_TRUE(d.WriteSelectionFile("part"));
    CMemFile expected;
    // The file is a count and then the ids in list order, each a four-byte integer with its lowest
    // byte first: 12 bytes for two elements.
    WriteInt32LE(&expected, 2);
    WriteInt32LE(&expected, d.GetCurves()->GetAt(2)->GetId());
    WriteInt32LE(&expected, d.GetCurves()->GetAt(5)->GetId());
    EXPECT_EQ(ReadAll(dir.folder() + "Doc#7/part.sel"), std::string(expected.View()));

    std::string path = "x";
    EXPECT_FALSE(CCadDrawing::FindClipboardFile(path));
    // The x given in is gone: when there is no clipboard file the path comes back empty.
    EXPECT_EQ(path, "");
    CMemFile clip;
    // The file holds the length of the clipboard path as a four-byte integer; with that in it the
    // file is found.
    WriteInt32LE(&clip, int32_t(CCadDrawing::GetClipboardFilePath().size()));
    WriteAll(CCadDrawing::GetClipboardFilePath(), std::string(clip.View()));
    EXPECT_TRUE(CCadDrawing::FindClipboardFile(path));
    EXPECT_EQ(path, dir.folder() + "CMKV3");
    g_strTempFolder = temp;
    g_strSharedFolder = shared;
}

} // namespace

namespace {

TEST(CadDrawingFile, ZoomAllAndStyleIndices)
{
    MessageRecorder messages;
    CCadDrawing d;
    d.Attach("", nullptr);
    CDoubleRect zoom(1, 2, 3, 4);
    EXPECT_FALSE(d.GetZoomAllRect(zoom)); // nothing drawn: left as it was
    // A failed call must not touch the rectangle, so the view a caller already has survives.
    EXPECT_DOUBLE_EQ(zoom.right, 3);
    AppendLine(*d.GetCurves(), 0, 0, 20, 10);
    ASSERT_TRUE(d.GetZoomAllRect(zoom));
    EXPECT_DOUBLE_EQ(zoom.right, 20);
    d.m_bLimits = 1;
    d.m_rcLimits = CDoubleRect(0, 297, 420, 0);
    ASSERT_TRUE(d.GetZoomAllRect(zoom));
    // The limits reach beyond the line, which ends at 20, so the right edge moves out to 420.
    EXPECT_DOUBLE_EQ(zoom.right, 420);

    // A line type the drawing's table does not hold falls back to by layer.
    d.GetCurves()->GetAt(0)->SetLineType(4);
    d.ValidateStyleIndices();
    // -1 is the value for by layer.
    EXPECT_EQ(d.GetCurves()->GetAt(0)->GetLineType(), -1);
}

} // namespace
