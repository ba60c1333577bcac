/*
 * Writes drawings to bytes, reads them back and compares both elements and bytes. BodyBytes turns
 * a list into its body, and ReadBody feeds that body, untouched or patched at a known offset, to a
 * fresh list. Patches find their place with CountOffset plus the sizes RecordBytes gives, so they
 * depend on the record layout: 20 header bytes, one attachment byte, then the data of the
 * element's kind. Damaged input is judged by the return value, the elements kept and the number of
 * messages together.
 */
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"

#include "core/BinaryStream.h"
#include "core/MemFile.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/styles/DimStyleTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool ReadBody(CDDKCurves& list, const std::string& bytes, int32_t diskImage = 1)
{
    // The braces matter: with round brackets this line would declare a function taking a
    // string_view called bytes.
    CMioMemFile file{std::string_view(bytes)};
    // Has to be set before the read and has to equal the value the bytes were written with; a body
    // made with 0 is read with 0.
    file.m_bDiskImage = diskImage;
    return list.Read(&file, false, true, false, 0);
}

// Offset of the element count: everything before the records.
size_t CountOffset(CDDKCurves& list)
{
    // An empty list that shares the layers writes the same leading part and then a count of 0 as
    // its last four bytes. Only the layer table is copied, so the result holds for lists with
    // default units and styles and no blocks.
    CDDKCurves empty;
    empty.GetLayerTable()->CopyFrom(*list.GetLayerTable());
    return BodyBytes(empty, 1).size() - 4;
}

TEST(ListBody, WholeDrawingRoundTripsByteForByte)
{
    CDDKCurves list;
    list.GetLayerTable()->Add(CLayer("Walls"), false);
    list.SetUnits("inch", "in", 25.4);
    list.referenceScale = 2;
    FillSampleElements(list);
    list.GetAt(2)->SetLayer(1);
    // The block holds elements in both of its contents, so the round trip also covers lists nested
    // in the drawing.
    CBlockDefinition* block = list.GetNamedItems()->AddSorted(&list, "Bolt");
    block->name = "Bolt";
    block->baseX = 3;
    block->content->AddCopy(*list.GetAt(4), -999);
    block->content2->AddCopy(*list.GetAt(0), -999);
    block->description = "M6";
    for (int32_t diskImage : {0, 1}) {
        SCOPED_TRACE(diskImage);
        std::string first = BodyBytes(list, diskImage);
        CDDKCurves back;
        ASSERT_TRUE(ReadBody(back, first, diskImage));
        EXPECT_EQ(back.GetCount(), list.GetCount());
        EXPECT_EQ(back.unitAbbreviation, "in");
        // Stored as "Bolt" and found as "bolt": the lookup ignores case.
        ASSERT_NE(back.GetNamedItems()->Find("bolt"), nullptr);
        EXPECT_EQ(back.GetNamedItems()->Find("bolt")->content->GetCount(), 1);
        EXPECT_EQ(back.GetNamedItems()->Find("bolt")->content->GetLayerTable(), back.GetLayerTable());
        // Writing the copy again catches every lost or changed field that reaches the body, such
        // as the reference scale or the base point, which the checks above do not look at.
        EXPECT_EQ(BodyBytes(back, diskImage), first);
    }
}

TEST(ListBody, EmptyOwningListSize)
{
    CDDKCurves list;
    std::string bytes = BodyBytes(list, 1);
    EXPECT_EQ(bytes.substr(0, 9), std::string("cdkV0.03\0", 9));
    // A string takes a four-byte length and then its characters, so the two unit names cost 4 + 10
    // and 4 + 2. Together with the nine header bytes, closing zero included, this part comes to
    // 53.
    const size_t fixed = 9 + 8 + (4 + 10) + (4 + 2) + 8 + 8;
    const size_t emptyBlock = 4 + 5 + 4;
    const size_t textStyles = emptyBlock + (4 + 5) + (4 + 5) + 15 + (4 + 8);
    const size_t layers = 4 + 5 + 4 + 4 + (4 + 5) + (4 + 1) + 7 * 4 + 2 * 2 + 4 + 4 + 4;
    // The dimension style block holds its "Standard" style.
    CMemFile dimBlock;
    // Measured from a default table instead of added up, so the expected total follows the
    // dimension styles when their fields change.
    CDimStyleTable().Write(&dimBlock);
    EXPECT_EQ(bytes.size(),
              fixed + 2 * emptyBlock + textStyles + dimBlock.GetLength() + layers + emptyBlock + 4);

    CDDKCurves sharing(&list);
    // A sharing list has no unit names of its own and writes no tables.
    EXPECT_EQ(BodyBytes(sharing, 1).size(), 9 + 8 + 4 + 4 + 8 + 8 + 4u);
}

TEST(ListBody, HeaderChecks)
{
    CDDKCurves source;
    FillSampleElements(source);
    std::string good = BodyBytes(source, 1);
    struct Case {
        const char* name;
        std::string bytes;
        const char* message;
    };
    std::string v04 = good, wrongMagic = good;
    // Index 7 is the last digit of "cdkV0.03", so only the version differs and the magic before it
    // still matches.
    v04[7] = '4';
    wrongMagic[0] = 'x';
    const Case cases[] = {
        {"newer version", v04, "invalid format version"},
        {"unknown magic", wrongMagic, "Unknown file format"},
        {"empty stream", std::string(), "Unknown file format"},
    };
    for (const Case& c : cases) {
        MessageRecorder messages;
        CDDKCurves list;
        // The target starts with nine elements. A reader that cleared the list before it checked
        // the header would leave fewer and fail the count below.
        FillSampleElements(list);
        EXPECT_FALSE(ReadBody(list, c.bytes)) << c.name;
        ASSERT_EQ(messages.messages.size(), 1u) << c.name;
        EXPECT_NE(messages.messages[0].text.find(c.message), std::string::npos) << c.name;
        EXPECT_EQ(list.GetCount(), 9) << c.name; // nothing cleared
    }
}

TEST(ListBody, OlderBodyVersionReadsItsRecords)
{
    CDDKCurves source;
    FillSampleElements(source);
    std::string current = BodyBytes(source, 1);
    // V0.02: the same body without the attachment byte after each header.
    std::string v02 = current.substr(0, CountOffset(source) + 4);
    v02[7] = '2';
    for (CElement* e : source) {
        std::string record = RecordBytes(*e, 1);
        // Drops the byte at offset 20, which sits between the record header and the data. All
        // later bytes of the record move down by one.
        v02 += record.substr(0, 20) + record.substr(21);
    }
    CDDKCurves back;
    ASSERT_TRUE(ReadBody(back, v02));
    EXPECT_EQ(back.GetCount(), source.GetCount());
    // The old version is not carried along: the list reports the current one and writes the
    // current layout, byte for byte.
    EXPECT_EQ(back.GetVersion(), "V0.03");
    EXPECT_EQ(BodyBytes(back, 1), current);
}

TEST(ListBody, CountBeyondTheStreamStopsAtItsEnd)
{
    CDDKCurves source;
    FillSampleElements(source);
    std::string bytes = BodyBytes(source, 1);
    const int32_t claimed = 1000000;
    // Only the count is changed, the nine records stay whole. The reader has to stop when the
    // bytes run out and keep what it has read so far.
    std::memcpy(&bytes[CountOffset(source)], &claimed, 4);
    MessageRecorder messages;
    CDDKCurves back;
    EXPECT_FALSE(ReadBody(back, bytes));
    EXPECT_TRUE(back.WasIncomplete());
    EXPECT_EQ(back.GetCount(), 9);
    EXPECT_EQ(messages.messages.size(), 1u);
}

TEST(ListBody, RecordFailingInItsMiddleStopsTheBody)
{
    CDDKCurves source;
    FillSampleElements(source);
    std::string bytes = BodyBytes(source, 1);
    // The polyline's vertex count, made larger than the body.
    size_t at = CountOffset(source) + 4;
    for (int i = 0; i < 5; ++i)
        at += RecordBytes(*source.GetAt(i), 1).size();
    const uint32_t huge = 0x10000000;
    // The vertex count lies 16 bytes into the polyline's data, hence 21 + 16 = 37 bytes from the
    // start of its record.
    std::memcpy(&bytes[at + 21 + 16], &huge, 4);
    MessageRecorder messages;
    CDDKCurves back;
    EXPECT_FALSE(ReadBody(back, bytes));
    // The five elements before the bad record stay. The polyline and everything behind it are
    // absent, and the last id is that of the fifth element.
    EXPECT_EQ(back.GetCount(), 5);
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(back.GetLastId(), 5);
}

TEST(ListBody, RecordRefusedWholeIsSkipped)
{
    CDDKCurves source;
    FillSampleElements(source);
    std::string bytes = BodyBytes(source, 1);
    size_t at = CountOffset(source) + 4 + RecordBytes(*source.GetAt(0), 1).size() +
                RecordBytes(*source.GetAt(1), 1).size() + RecordBytes(*source.GetAt(2), 1).size() +
                RecordBytes(*source.GetAt(3), 1).size();
    double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(&bytes[at + 21 + 16], &nan, 8); // the circle's radius
    MessageRecorder messages;
    CDDKCurves back;
    // A bad value in a record of the right length costs only that element. The next record still
    // starts where it should, so the other eight are read and the body counts as good; the message
    // gives the number left out.
    EXPECT_TRUE(ReadBody(back, bytes));
    EXPECT_EQ(back.GetCount(), 8);
    EXPECT_EQ(back.CountOfKind(ELEM_CIRCLE), 0);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find(": 1."), std::string::npos) << messages.messages[0].text;
}

// The reader leaves out elements beyond the coordinate limit, in the drawing
// and in the bodies of its blocks, and tells of them all once.
TEST(ListBody, ElementsBeyondTheLimitAreLeftOutAndToldOnce)
{
    CDDKCurves source;
    FillSampleElements(source);
    source.AddNew()->SetLine(0, 0, 2e12, 0);
    CBlockDefinition* block = source.GetNamedItems()->AddSorted(&source, "far");
    block->content->AddNew()->SetLine(0, 0, 1, 1);
    block->content->AddNew()->SetCircle(0, -3e12, 1);
    MessageRecorder messages;
    CDDKCurves back;
    ASSERT_TRUE(ReadBody(back, BodyBytes(source, 1)));
    // One line is left out of the drawing and one circle out of the block. The single message adds
    // them up, which is why it has to show 2.
    EXPECT_EQ(back.GetCount(), source.GetCount() - 1);
    ASSERT_EQ(back.GetNamedItems()->GetCount(), 1);
    EXPECT_EQ(back.GetNamedItems()->at(0)->content->GetCount(), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find(": 2."), std::string::npos) << messages.messages[0].text;
}

TEST(ListBody, SelectedOnlyAndWriteFrom)
{
    CDDKCurves source;
    FillSampleElements(source);
    source.GetAt(2)->SetSelected(true, 0);
    source.GetAt(4)->SetSelected(true, 0);
    // Selected but marked as erased: the mark wins, so only the ray at index 2 is written.
    source.GetAt(4)->SetEraseMark(1);
    CDDKCurves back;
    ASSERT_TRUE(ReadBody(back, BodyBytes(source, 1, true)));
    ASSERT_EQ(back.GetCount(), 1);
    EXPECT_EQ(back.GetAt(0)->GetKind(), ELEM_RAY);

    CMioMemFile file;
    // Starts at index 6 of nine, which leaves three elements. Their ids are kept, so the first one
    // read has id 7.
    EXPECT_TRUE(source.WriteFrom(&file, 6));
    file.SeekToBegin();
    CDDKCurves tail;
    ASSERT_TRUE(tail.Read(&file, false, true, false, 0));
    ASSERT_EQ(tail.GetCount(), 3);
    EXPECT_EQ(tail.GetAt(0)->GetId(), 7);
    // After reading, new elements follow the last id read.
    EXPECT_EQ(tail.AddNew()->GetId(), 10);

    CMioMemFile none;
    // Index 9 equals the count, so there is nothing to write and the call reports failure.
    EXPECT_FALSE(source.WriteFrom(&none, 9));
}

TEST(ListBody, ErasedBlocksStayOutOfTheFile)
{
    CDDKCurves list;
    list.GetNamedItems()->AddSorted(&list, "gone")->eraseMark = 3;
    CDDKCurves back;
    ASSERT_TRUE(ReadBody(back, BodyBytes(list, 1)));
    EXPECT_EQ(back.GetNamedItems()->GetCount(), 0);
    // An undo image keeps the definition and its mark.
    CDDKCurves undo;
    ASSERT_TRUE(ReadBody(undo, BodyBytes(list, 0), 0));
    EXPECT_EQ(undo.GetNamedItems()->GetCount(), 0); // the body writer leaves erased blocks out
    CMioMemFile all;
    // With true the array writes erased definitions as well, mark included. This is the way an
    // erased block survives, since the body leaves it out for either disk image value.
    list.GetNamedItems()->Write(&all, true);
    all.SeekToBegin();
    CNamedItemArray restored;
    ASSERT_TRUE(restored.Read(&all, &undo));
    ASSERT_EQ(restored.GetCount(), 1);
    EXPECT_EQ(restored.at(0)->eraseMark, 3);
}

} // namespace
