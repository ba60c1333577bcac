// The small records that travel with a drawing file.
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MioMemFile.h"
#include "drawing/files/CadDrawingSettings.h"
#include "drawing/files/FileSaveHistory.h"
#include "drawing/files/LayerCategory.h"
#include "drawing/files/RasterHeader.h"
#include "drawing/files/ViewRecords.h"
#include "drawing/list/Layer.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ViewHistory, SameViewsAreNotPushedAndTheHistoryIsBounded)
{
    CViewHistory history;
    // Rectangles are given as left, top, right, bottom. A view is compared with the last one by
    // how far it moved in relation to its size.
    EXPECT_TRUE(history.Push(CDoubleRect(0, 100, 100, 0)));
    EXPECT_FALSE(history.Push(CDoubleRect(0, 100, 100, 0)));
    EXPECT_FALSE(history.Push(CDoubleRect(1, 100, 101, 0))); // 2 % of the size
    EXPECT_TRUE(history.Push(CDoubleRect(10, 100, 110, 0))); // 20 %
    // Successive views lie 1000 apart at a width of 100, so none counts as the same as the one
    // before it. The pushes exceed the limit, and the count stays at 101.
    for (int i = 0; i < 150; ++i)
        history.Push(CDoubleRect(i * 1000.0, 100, i * 1000.0 + 100, 0));
    EXPECT_EQ(history.GetCount(), 101);

    CViewHistory h;
    h.Push(CDoubleRect(0, 10, 10, 0));
    h.Push(CDoubleRect(50, 60, 60, 50));
    CViewRecord current, previous;
    // The current view equals the newest entry, so that entry is passed over and the older one,
    // with its right edge at 10, is handed back. One of the two entries is gone afterwards.
    current.Init(CDoubleRect(50, 60, 60, 50));
    ASSERT_TRUE(h.PopPrevious(current, previous));
    EXPECT_DOUBLE_EQ(previous.rect.right, 10);
    EXPECT_EQ(h.GetCount(), 1);
}

TEST(NamedViews, RecordRoundTripsAndRefusesNewerVersions)
{
    MessageRecorder messages;
    CNamedViewMap views;
    CMioMemFile empty;
    views.Write(&empty);
    // Four bytes of string length, the five characters of the version and a four-byte count of
    // zero.
    EXPECT_EQ(empty.GetLength(), 4u + 5u + 4u);
    views.SetView("A", CDoubleRect(1, 2, 3, 4));
    views.SetView("B", CDoubleRect(-1, -2, -3, -4));
    // Setting a name again replaces its view, so two views are written and A comes back with 6 as
    // its top.
    views.SetView("A", CDoubleRect(5, 6, 7, 8));
    CMioMemFile file;
    views.Write(&file);
    CNamedViewMap back;
    file.SeekToBegin();
    ASSERT_TRUE(back.Read(&file));
    EXPECT_EQ(back.GetCount(), 2);
    EXPECT_DOUBLE_EQ(back.Find("A")->rect.top, 6);

    CMioMemFile newer;
    WriteLengthPrefixedString(&newer, "v1.01");
    WriteInt32LE(&newer, 0);
    newer.SeekToBegin();
    // A newer version is an ordinary refusal: false and one message, with no exception.
    EXPECT_FALSE(back.Read(&newer));
    ASSERT_EQ(messages.messages.size(), 1u);

    // A count the stream cannot hold fails before reading on.
    CMioMemFile lying;
    WriteLengthPrefixedString(&lying, "v1.00");
    WriteInt32LE(&lying, 1 << 30);
    lying.SeekToBegin();
    // The version is accepted here, so the impossible count is what raises the exception.
    EXPECT_THROW(back.Read(&lying), CFileException);
}

TEST(FileSaveHistory, DefaultsFromSettingsAndEntries)
{
    TempDir dir;
    WriteAll(dir.file("Settings.ini"), "[FileHistory]\r\nTipoSave=3\r\nNumMaxItems=5\r\n");
    CFileSaveHistory history(dir.file("Settings.ini"));
    EXPECT_EQ(history.saveType, 3);
    // The save type follows the file, while the item limit is 2 although the file says 5. The
    // folder type has no key in the file and gets 1.
    EXPECT_EQ(history.maxItems, 2);
    EXPECT_EQ(history.folderType, 1);

    history.AddNew()->path = dir.file("copy4.mk1");
    history.AddNew()->path = dir.file("copy9.mk1");
    // The ids are set by hand with a gap, so that the last id can be told apart from the number of
    // entries.
    history.GetAt(0)->id = 4;
    history.GetAt(1)->id = 9;
    CMioMemFile file;
    history.Write(&file);
    // This settings file does not exist, so the save type of 3 seen below can only come from the
    // record.
    CFileSaveHistory back(dir.file("none.ini"));
    file.SeekToBegin();
    ASSERT_TRUE(back.Read(&file));
    // Numbering goes on from the last id read: 9 is followed by 10, not by 3 for the third entry.
    EXPECT_EQ(back.lastId, 9);
    EXPECT_EQ(back.AddNew()->id, 10);
    EXPECT_EQ(back.saveType, 3);

    WriteAll(dir.file("copy4.mk1"), "x");
    // The argument decides whether the copies on disk go too. The record is read again before the
    // second call so that there are entries whose files can be deleted; copy9.mk1 was never
    // created, so that call also meets an absent file.
    back.RemoveAll(false);
    EXPECT_TRUE(std::filesystem::exists(dir.file("copy4.mk1")));
    file.SeekToBegin();
    back.Read(&file);
    back.RemoveAll(true);
    EXPECT_FALSE(std::filesystem::exists(dir.file("copy4.mk1")));
    EXPECT_EQ(back.lastId, 0);
}

TEST(CadDrawingSettings, VersionOneHoldsNoTolerance)
{
    MessageRecorder messages;
    CMioMemFile old;
    WriteLengthPrefixedString(&old, "v1.00");
    WriteDoubleLE(&old, 1.0);
    WriteDoubleLE(&old, 2.0);
    WriteDoubleLE(&old, 99.0); // belongs to the next record
    old.SeekToBegin();
    CCadDrawingSettings s;
    // A value other than the default, so that 0.02 after reading shows that the field was reset
    // and not just left alone.
    s.tolerance = 5;
    ASSERT_TRUE(s.Read(&old));
    EXPECT_DOUBLE_EQ(s.valueB, 2.0);
    EXPECT_DOUBLE_EQ(s.tolerance, 0.02);
    // Nine bytes of version string and two doubles of eight bytes. Reading a third double would
    // shift each record that follows in the stream.
    EXPECT_EQ(old.GetPosition(), 9u + 16u);

    CMioMemFile newer;
    WriteLengthPrefixedString(&newer, "v1.02");
    newer.SeekToBegin();
    EXPECT_FALSE(s.Read(&newer));
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(LayerCategory, MatchingRules)
{
    CLayer own("Walls");
    own.id = 7;
    own.Print = 1;
    CLayer xref("Walls");
    xref.id = 3;
    xref.externalFile = "/plans/house.mk1";
    struct Case {
        const char* name;
        void (*set)(CLayerFilter&);
        bool ownMatches;
        bool xrefMatches;
    };
    // Each case changes a filter whose defaults match both layers. An idTo of 0 sets no upper
    // limit: id 7 passes idFrom 5 and id 3 does not. Patterns ignore case, so wa* finds Walls. The
    // words current drawing stand for layers without an external file, while other file patterns
    // are held against the external path. A print value of 0 still lets through the layer whose
    // Print is 1.
    const Case cases[] = {
        {"defaults", [](CLayerFilter&) {}, true, true},
        {"id from 5", [](CLayerFilter& f) { f.idFrom = 5, f.idTo = 0; }, true, false},
        {"current drawing", [](CLayerFilter& f) { f.filePattern = "current DRAWING"; }, true, false},
        {"print not consulted", [](CLayerFilter& f) { f.print = 0; }, true, true},
        {"name pattern", [](CLayerFilter& f) { f.namePattern = "wa*"; }, true, true},
        {"colour", [](CLayerFilter& f) { f.color = 3; }, false, false},
        {"file pattern", [](CLayerFilter& f) { f.filePattern = "*house*"; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new category for each case keeps the filters of earlier cases out of the result.
        CLayerCategory category;
        c.set(*category.filters.Add());
        EXPECT_EQ(category.Matches(&own, 0), c.ownMatches);
        EXPECT_EQ(category.Matches(&xref, 1), c.xrefMatches);
    }
    CLayerCategory none;
    // Without filters nothing matches, and a null layer is accepted as an argument.
    EXPECT_FALSE(none.Matches(nullptr, 0));
}

TEST(LayerCategory, NamesFilesAndNewerVersions)
{
    TempDir dir;
    MessageRecorder messages;
    CLayerCategoryArray categories;
    categories.Add();
    EXPECT_EQ(categories.back()->name, "Category 1");
    // Takes the name that the second category would get by itself, so the next Add has to append a
    // tilde to stay unique.
    categories.back()->name = "Category 2";
    EXPECT_EQ(categories.Add()->name, "Category 2~");
    categories.back()->filters.Add()->namePattern = "A*";
    ASSERT_EQ(categories.SaveFile(dir.file("c.lca")), 1);
    CLayerCategoryArray loaded;
    ASSERT_EQ(loaded.LoadFile(dir.file("c.lca")), 1);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]->filters[0]->namePattern, "A*");

    // A newer category leaves a default one behind.
    CMioMemFile newer;
    WriteLengthPrefixedString(&newer, "v1.00");
    WriteInt32LE(&newer, 1);
    WriteLengthPrefixedString(&newer, "v2.00");
    newer.SeekToBegin();
    CLayerCategoryArray withNewer;
    // The array's own version is accepted and only the category inside it is refused, so Read
    // still reports 1 and gives one message.
    EXPECT_EQ(withNewer.Read(&newer), 1);
    EXPECT_EQ(withNewer.size(), 1u);
    EXPECT_EQ(messages.messages.size(), 1u);
}

std::vector<char> Encode(const char* format, int dotsPerMeter)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Qt keeps the resolution in dots per metre: 10000 * 0.0254 gives 254 dots per inch.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return {bytes.begin(), bytes.end()};
}

TEST(RasterHeader, ResolutionComesFromTheFileNotFromQtsDefault)
{
    for (const char* format : {"tiff", "png", "bmp", "jpeg"}) {
        SCOPED_TRACE(format);
        std::vector<char> bytes = Encode(format, 10000); // 254 dpi
        // The tolerance leaves room for formats that round the resolution to a unit of their own.
        EXPECT_NEAR(RasterHeaderDpi(bytes.data(), bytes.size()), 254.0, 0.5);
    }
    // A PNG without a pHYs chunk: unknown, not 96.
    std::vector<char> png = Encode("png", 10000);
    std::string text(png.data(), png.size());
    size_t phys = text.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    // A PNG chunk is a four-byte length, a four-byte type, its data and a four-byte checksum. The
    // search found the type, so the cut starts 4 bytes before it and ends after the type, the 9
    // data bytes and the checksum: 21 bytes in all.
    png.erase(png.begin() + long(phys) - 4, png.begin() + long(phys) + 4 + 9 + 4);
    EXPECT_EQ(RasterHeaderDpi(png.data(), png.size()), 0.0);
    // A TIFF header whose directory offset points far past the 8 bytes given. The answer is 0, for
    // unknown. The length is passed explicitly because the text holds a zero byte.
    EXPECT_EQ(RasterHeaderDpi("II*\0\xff\xff\xff\xff", 8), 0.0);
}

} // namespace
