/*
 * Checks the layer table in memory and through its stored form: unique names, ids, the current
 * layer, merging, and the pictures for the layer list. TableBytes and ReadTable carry a table to
 * bytes and back, while several tests write a block by hand to reach states the table itself would
 * not produce. Two rules run through the tests: a deleted layer keeps its slot with an empty name,
 * and the table has a live current layer even after a refused read or RemoveAll.
 */
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MioMemFile.h"
#include "drawing/list/LayerTable.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

std::string TableBytes(const CLayerTable& table)
{
    CMioMemFile file;
    table.Write(&file);
    return std::string(file.View());
}

bool ReadTable(CLayerTable& table, const std::string& bytes)
{
    // The braces matter: with parentheses this line would declare a function taking a string_view
    // parameter instead of creating a file.
    CMioMemFile file{std::string_view(bytes)};
    return table.Read(&file);
}

TEST(LayerTable, NewTableHoldsLayerZero)
{
    CLayerTable table;
    ASSERT_EQ(table.GetCount(), 1);
    CLayer* zero = table.GetCurrent();
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->name, "0");
    // Ids start at 1 while indexes start at 0, so in a freshly filled table the layer at index 1
    // has id 2.
    EXPECT_EQ(zero->id, 1);
    EXPECT_EQ(zero->color, 7);
    EXPECT_EQ(zero->lineType, -3);
    EXPECT_EQ(zero->Lock, 0);
    EXPECT_TRUE(zero->IsSelectable());
}

TEST(LayerTable, NamesAreUniqueWithoutRegardToCase)
{
    CLayerTable table;
    EXPECT_EQ(table.Add(CLayer("Walls"), false), 1);
    // Add returns the new index, or -1 when the name is taken in any mix of upper and lower case.
    EXPECT_EQ(table.Add(CLayer("WALLS"), false), -1);
    EXPECT_EQ(table.Find("wAlLs"), 1);
    EXPECT_EQ(table.GetAt(1)->id, 2);
}

TEST(LayerTable, ReadMakesDuplicateNamesUnique)
{
    CLayerTable source;
    source.RemoveAll();
    // Build a table block by hand: the writer itself never holds duplicates.
    CMioMemFile file;
    // A table block is the version, the current index, the layer count and then the layer records.
    WriteLengthPrefixedString(&file, "v1.00");
    WriteInt32LE(&file, 0);
    WriteInt32LE(&file, 3);
    for (const char* name : {"A", "a", "A"})
        CLayer(name).Write(&file);
    CLayerTable table;
    file.SeekToBegin();
    ASSERT_TRUE(table.Read(&file));
    ASSERT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetAt(0)->name, "A");
    EXPECT_EQ(table.GetAt(1)->name, "a_1");
    // "A_1" would differ from "a_1" only in case: the next free name is taken.
    EXPECT_EQ(table.GetAt(2)->name, "A_2");
    EXPECT_EQ(table.GetAt(2)->id, 3);
}

TEST(LayerTable, DeletedLayersKeepTheirSlotThroughAFile)
{
    CLayerTable table;
    for (const char* name : {"B", "C", "D"})
        table.Add(CLayer(name), false);
    // Of the three fields set here only extraText is stored; after reading, externalFile is empty
    // and elementCount is 0 again.
    table.GetAt(1)->extraText = "note";
    table.GetAt(1)->externalFile = "ref.mk1";
    table.GetAt(1)->elementCount = 12;
    // Index 2 is C, since layer 0 comes first. Deleting clears the name but moves nothing, so D
    // stays at index 3 and the count at 4, also after a round trip.
    EXPECT_TRUE(table.Delete(2));
    EXPECT_FALSE(table.Delete(0)); // the current layer
    EXPECT_FALSE(table.Delete(9));
    EXPECT_EQ(table.Find("C"), -1);
    EXPECT_FALSE(table.IsUsed(2));

    std::string bytes = TableBytes(table);
    CLayerTable back;
    ASSERT_TRUE(ReadTable(back, bytes));
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_TRUE(back.GetAt(2)->name.empty());
    EXPECT_EQ(back.GetAt(2)->id, table.GetAt(2)->id);
    EXPECT_EQ(back.GetAt(1)->extraText, "note");
    EXPECT_TRUE(back.GetAt(1)->externalFile.empty());
    EXPECT_EQ(back.GetAt(1)->elementCount, 0);
    // Writing the reread table gives the same bytes, so the empty slot and its id are stored like
    // those of a live layer.
    EXPECT_EQ(TableBytes(back), bytes);
}

TEST(LayerTable, OldLayerRecordHasNoLineTypeName)
{
    CMioMemFile file;
    // A layer record has a version of its own. The v1.00 layout is the name, seven 32-bit values,
    // two 16-bit values of which the second is the line weight, one more 32-bit value and a text.
    WriteLengthPrefixedString(&file, "v1.00");
    WriteLengthPrefixedString(&file, "Old");
    for (int i = 0; i < 7; ++i)
        WriteInt32LE(&file, 1);
    WriteInt16LE(&file, 2);
    WriteInt16LE(&file, 25);
    WriteInt32LE(&file, 4);
    WriteLengthPrefixedString(&file, "x");
    file.SeekToBegin();
    CLayer layer;
    ASSERT_TRUE(layer.Read(&file));
    EXPECT_EQ(layer.name, "Old");
    EXPECT_EQ(layer.lineWeight, 25);
    // Nothing may remain: reading too little or too much here would misplace the next record in a
    // table block.
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(LayerTable, NewerVersionsAreRefused)
{
    MessageRecorder messages;
    CMioMemFile file;
    WriteLengthPrefixedString(&file, "v1.01");
    file.SeekToBegin();
    CLayerTable table;
    EXPECT_FALSE(table.Read(&file));
    EXPECT_EQ(messages.messages.size(), 1u);
    // The refusal gives one message and leaves the table usable, with a current layer.
    EXPECT_NE(table.GetCurrent(), nullptr);
}

TEST(LayerTable, SwitchesTurnTheLayerOn)
{
    CLayer layer("L");
    layer.On = 0;
    layer.SetSnap(0);
    EXPECT_EQ(layer.On, 0);
    // Turning a switch on also sets On, whereas turning it off above left On alone.
    layer.SetSnap(1);
    EXPECT_EQ(layer.On, 1);
    layer.On = 0;
    layer.SetSelect(1);
    EXPECT_TRUE(layer.IsSelectable());
}

TEST(LayerTable, CurrentLayerIsAlwaysLive)
{
    CLayerTable table;
    table.Add(CLayer("A"), false);
    table.Add(CLayer("B"), false);
    table.Delete(1);
    EXPECT_TRUE(table.GetAt(1)->name.empty());
    // The call returns a layer rather than null even though the request is not followed.
    EXPECT_NE(table.SetCurrent(1), nullptr);
    EXPECT_EQ(table.GetCurrentIndex(), 0); // a deleted layer never becomes current

    // A stored current index that names a deleted or missing layer.
    for (int32_t stored : {1, 57, -4}) {
        CMioMemFile file;
        WriteLengthPrefixedString(&file, "v1.00");
        // Of the three layers below, 1 is the blank one, 57 lies past the end and -4 before the
        // start. Read succeeds for each and settles on a named layer.
        WriteInt32LE(&file, stored);
        WriteInt32LE(&file, 3);
        for (const char* name : {"A", "", "B"})
            CLayer(name).Write(&file);
        file.SeekToBegin();
        CLayerTable back;
        ASSERT_TRUE(back.Read(&file));
        ASSERT_NE(back.GetCurrent(), nullptr) << stored;
        EXPECT_FALSE(back.GetCurrent()->name.empty());
    }
    table.RemoveAll();
    ASSERT_NE(table.GetCurrent(), nullptr);
    EXPECT_EQ(table.GetCurrent()->name, "0");
}

TEST(LayerTable, MergeKeepsIdsAscendingAndNoRestores)
{
    CLayerTable table;
    table.Add(CLayer("A"), false);
    table.Add(CLayer("B"), false);
    table.Delete(1);
    CLayerTable incoming;
    CLayer b("B"), c("C"), d("D");
    b.color = 3;
    // These ids are out of order, and 1 and 2 already occur in the table, yet the merged table
    // must still have ascending ids.
    b.id = 90;
    c.id = 1;
    d.id = 2;
    incoming.Add(c, true);
    incoming.Add(b, true);
    incoming.Add(d, true);
    std::string before = TableBytes(table);

    MessageRecorder messages;
    // Answering No must leave the table byte for byte as it was, so nothing may change before the
    // question is answered.
    messages.answers = {IDNO};
    table.Merge(incoming, nullptr);
    EXPECT_EQ(TableBytes(table), before);

    messages.answers = {IDYES};
    table.Merge(incoming, nullptr);
    ASSERT_EQ(messages.messages.size(), 2u);
    // C and D are the new layers. The updated ones are B and layer 0, which each table holds from
    // the start.
    EXPECT_NE(messages.messages[1].text.find("- 2 new Layers added\n- 2 existing Layers updated"),
              std::string::npos)
        << messages.messages[1].text;
    // Strictly ascending ids also rule out duplicates, so the lookup by id below has one possible
    // answer for each slot.
    for (int i = 1; i < table.GetCount(); ++i)
        EXPECT_LT(table.GetAt(i - 1)->id, table.GetAt(i)->id);
    for (int i = 0; i < table.GetCount(); ++i)
        EXPECT_EQ(table.GetById(table.GetAt(i)->id), table.GetAt(i));
    EXPECT_EQ(table.FindLayer("B")->color, 3);
}

TEST(LayerTable, ComboPicturesShowTheSwitches)
{
    CLayerTable table;
    CLayer off("Off");
    off.On = 0;
    off.color = 1;
    table.Add(off, false);
    uint32_t palette[256] = {};
    palette[1] = 0x0000FF; // COLORREF layout: red in the low byte
    palette[7] = 0x000000;
    std::vector<QImage> images;
    auto items = table.MakeLayerComboItems(palette, &images);
    // Two layers and the closing manager entry, whose value is -1 where a layer's is its index.
    // That entry has no picture, hence two images.
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].text, "  0");
    EXPECT_EQ(items[1].value, 1);
    EXPECT_EQ(items.back().value, -1);
    EXPECT_EQ(items.back().text, "  Layer manager....");
    ASSERT_EQ(images.size(), 2u);
    // In each strip the On icon fills the first 20 pixels, the colour swatch covers x = 130, and
    // the current mark lies in the last 20, from 140.
    EXPECT_EQ(images[0].width(), 160);
    EXPECT_EQ(images[0].height(), 20);
    // The On icons differ, and the swatch shows the layer's colour.
    EXPECT_NE(images[0].copy(0, 0, 20, 20), images[1].copy(0, 0, 20, 20));
    EXPECT_EQ(images[1].pixelColor(130, 10), QColor(255, 0, 0));
    // Only the current layer shows the current mark.
    EXPECT_NE(images[0].copy(140, 0, 20, 20), images[1].copy(140, 0, 20, 20));
}

} // namespace

namespace {

TEST(LayerTable, LayerFilesSaveAndLoad)
{
    TempDir dir;
    CLayerTable table;
    table.Add(CLayer("Cut"), false);
    table.GetAt(1)->color = 2;
    ASSERT_TRUE(table.SaveToFile(dir.file("layers.lay")));
    CLayerTable loaded;
    ASSERT_TRUE(loaded.LoadFromFile(dir.file("layers.lay")));
    ASSERT_NE(loaded.FindLayer("cut"), nullptr);
    EXPECT_EQ(loaded.FindLayer("cut")->color, 2);

    MessageRecorder messages;
    EXPECT_FALSE(loaded.LoadFromFile(dir.file("missing.lay")));
    // The folder no/such does not exist, so the file cannot be created. This failure and the
    // failed load each give one message.
    EXPECT_FALSE(table.SaveToFile(dir.file("no/such/folder.lay")));
    EXPECT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(loaded.GetCount(), 2); // a failed load leaves the table as it was
}

} // namespace
