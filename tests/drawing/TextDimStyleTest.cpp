/*
 * Checks text and dimension styles alone, in their tables, inside a drawing body and as files in a
 * folder. Most tests serialize a style or table, change single bytes such as a version digit or a
 * count, and look at what reading accepts and what the table holds afterwards. The typed suite
 * runs the same steps on both tables, so their behaviour has to stay alike. A table is expected to
 * hold "Standard" even after a failed read.
 */
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "core/ProgramContext.h"
#include "drawing/styles/DimStyleTable.h"
#include "drawing/styles/TextStyleTable.h"

#include <gtest/gtest.h>

namespace {

template <class Table> std::string BlockBytes(const Table& table)
{
    CMemFile file;
    table.Write(&file);
    return std::string(file.View());
}

template <class Style> std::string RecordBytes(const Style& style, bool withName)
{
    CMemFile file;
    style.Write(&file, withName);
    return std::string(file.View());
}

// A table block of styles with the given names; the one at `newer` carries "v1.01".
template <class Style> std::string Block(const std::vector<std::string>& names, int newer = -1)
{
    CMemFile file;
    WriteLengthPrefixedString(&file, "v1.00");
    WriteUInt32LE(&file, uint32_t(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        Style style;
        style.name = names[i];
        std::string bytes = RecordBytes(style, true);
        // Each record starts with its own version text after a 4-byte length, so byte 8 is the
        // last digit.
        if (int(i) == newer)
            bytes[8] = '1';
        file.Write(bytes.data(), uint32_t(bytes.size()));
    }
    return std::string(file.View());
}

} // namespace

TEST(TextStyle, DefaultsAndEquality)
{
    CTextStyle style;
    EXPECT_EQ(style.face, "Arial");
    EXPECT_EQ(style.height, 5.0f);
    EXPECT_EQ(style.name, "");
    // 33 bytes: 9 for the version with its length, 4 + 5 for "Arial" with its length, and 15 for
    // the remaining fields.
    EXPECT_EQ(RecordBytes(style, false).size(), 9u + 4 + 5 + 15);

    CTextStyle other = style;
    // A height of 0 in the other style matches the 5.0 here, while two different non-zero heights
    // do not match.
    other.height = 0;
    EXPECT_TRUE(style.IsEqual(other));
    style.height = 2.5f;
    other.height = 3.0f;
    EXPECT_FALSE(style.IsEqual(other));
    other = style;
    other.name = "STANDARD";
    style.name = "Standard";
    // Equality respects the case of the name, unlike lookup in a table.
    EXPECT_FALSE(style.IsEqual(other));
}

TEST(DimStyle, DefaultsFollowTheUnitAndRecordRoundTrips)
{
    ProgramContext().CurrentUnitFactor = 25.4;
    CDimStyle inches;
    // The factor is shared by the whole program and read when a style is constructed, so it is set
    // back before the next style is made.
    ProgramContext().CurrentUnitFactor = 1.0;
    EXPECT_FLOAT_EQ(inches.arrowSize, float(2 / 25.4));
    // Not divided by the unit factor, unlike the arrow size, which becomes 2 / 25.4, about 0.079.
    EXPECT_FLOAT_EQ(inches.fixedExtLineLength, 2.0f);
    CDimStyle style;
    EXPECT_EQ(style.name, "");
    EXPECT_EQ(style.textStyle.name, "Standard");
    EXPECT_EQ(style.textBackground, -10);

    style.name = "Mech";
    style.styleNote = "note";
    style.prefix = "~";
    style.dimLineType.name = "Dash";
    style.dimLineType.steps.AddPoint(1, 0, 1);
    style.alternateToleranceSuppress[3] = 0;
    style.plusTolerance = 0.05;
    const std::string bytes = RecordBytes(style, true);
    CMemFile file(bytes);
    CDimStyle read;
    ASSERT_TRUE(read.Read(&file, true));
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(RecordBytes(read, true), bytes);
    EXPECT_TRUE(read.IsEqual(style));
    // The record ends with its name and begins with the version and the note.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "Mech");
    // Offset 13 skips 9 bytes of version and the 4-byte length of the note.
    EXPECT_EQ(bytes.substr(13, 4), "note");

    read.styleNote = "other";
    read.name = "x";
    // Note and name are left out of the comparison, but a change of 0.0000002 in a tolerance
    // counts.
    EXPECT_TRUE(read.IsEqual(style));
    read.plusTolerance = 0.0500002;
    EXPECT_FALSE(read.IsEqual(style));
    read = style;
    read.alternateSuppress[0] = 1;
    EXPECT_FALSE(read.IsEqual(style));
    read = style;
    read.extLine2Type.name = "Other";
    EXPECT_FALSE(read.IsEqual(style));
}

template <class T> class StyleTableTest : public ::testing::Test
{
};
using StyleTables = ::testing::Types<CTextStyleTable, CDimStyleTable>;
TYPED_TEST_SUITE(StyleTableTest, StyleTables);

TYPED_TEST(StyleTableTest, StandardNamesAndBlocks)
{
    using Style = std::remove_reference_t<decltype(*std::declval<TypeParam>().GetAt(0))>;
    TypeParam table;
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.GetAt(0)->name, "Standard");
    Style lower;
    lower.name = "standard";
    EXPECT_EQ(table.Add(&lower), -1);
    Style unnamed;
    // An unnamed style is stored and takes an index, yet no lookup finds it, not even one for the
    // empty name.
    EXPECT_EQ(table.Add(&unnamed), 1);
    EXPECT_FALSE(table.IsNamed(1));
    EXPECT_EQ(table.Find(""), nullptr);
    int index = -1;
    EXPECT_TRUE(table.Lookup("STANDARD", &index));
    EXPECT_EQ(index, 0);

    const std::string dims = Block<Style>({"Dim", "dim", "DIM"});
    CMemFile file(dims);
    ASSERT_TRUE(table.Read(&file));
    // Reading replaces the old content and renames clashes instead of dropping them: "dim" becomes
    // "dim_1" and "DIM" becomes "DIM_2". The block has no "Standard", so one is added at the end.
    EXPECT_EQ(table.GetAt(1)->name, "dim_1");
    EXPECT_EQ(table.GetAt(2)->name, "DIM_2");
    EXPECT_EQ(table.GetAt(3)->name, "Standard");
    const std::string bytes = BlockBytes(table);
    CMemFile again(bytes);
    TypeParam second;
    ASSERT_TRUE(second.Read(&again));
    EXPECT_EQ(BlockBytes(second), bytes);

    MessageRecorder recorder;
    std::string newer = dims;
    newer[8] = '1';
    CMemFile refused(newer);
    EXPECT_FALSE(second.Read(&refused));
    ASSERT_EQ(second.GetCount(), 1);
    EXPECT_EQ(second.GetAt(0)->name, "Standard");
    std::string older = dims;
    // Turns "v1.00" into "v0.99"; older versions are still read.
    older[5] = '0';
    older[7] = '9';
    older[8] = '9';
    CMemFile accepted(older);
    EXPECT_TRUE(second.Read(&accepted));

    // A newer record stops the block: nothing after it is taken for a style.
    CMemFile mid(Block<Style>({"A", "B", "C"}, 1));
    EXPECT_FALSE(second.Read(&mid));
    // "A", read before the newer record, is kept, and "Standard" is added to it.
    EXPECT_EQ(second.GetCount(), 2);
    EXPECT_TRUE(second.Find("A"));
    EXPECT_TRUE(second.Find("Standard"));
    // One message for the refused block and one for the refused record; the older block gave none.
    EXPECT_EQ(recorder.messages.size(), 2u);

    // A count far beyond the bytes left fails at once.
    std::string huge = dims;
    huge.replace(9, 4, "\xFF\xFF\xFF\xFF");
    CMemFile hugeFile(huge);
    EXPECT_THROW(second.Read(&hugeFile), CFileException);
}

TEST(StyleTables, NewerRecordFailsTheDrawingBody)
{
    CDDKCurves list;
    FillSampleElements(list);
    CTextStyle title;
    title.name = "Title";
    list.GetTextStyleTable()->Add(&title);
    std::string body = BodyBytes(list, 1);
    const size_t at = body.find("Title");
    ASSERT_NE(at, std::string::npos);
    // The version of the Title record sits 4 + 5 + 15 + 4 + 5 + 4 bytes before its name.
    const size_t version = at - (4 + 15 + 5 + 4 + 1);
    // Confirms that the offset hit the last version digit before it is changed; a new field in the
    // record would shift it.
    ASSERT_EQ(body.substr(version - 4, 5), "v1.00");
    body[version] = '9';
    MessageRecorder recorder;
    CMemFile file(body);
    CDDKCurves read;
    EXPECT_FALSE(read.Read(&file, false, true, false, 0));
    // After the failure the list holds no elements, though its text style table still has
    // "Standard".
    EXPECT_EQ(read.GetCount(), 0);
    EXPECT_TRUE(read.GetTextStyleTable()->Find("Standard"));
}

TEST(StyleTables, LibraryFolders)
{
    TempDir dir;
    MessageRecorder recorder;
    CTextStyleTable texts;
    EXPECT_FALSE(texts.LoadFolder(dir.folder() + "none/"));
    CTextStyle bold;
    bold.styleByte = 1;
    // The record is written without a name; the table takes "Heading" from the file name.
    WriteAll(dir.file("Heading.tst"), RecordBytes(bold, false));
    std::string newer = RecordBytes(bold, false);
    newer[8] = '1';
    WriteAll(dir.file("Newer.tst"), newer);
    CDimStyle dim;
    dim.arrowSize = 3.5f;
    WriteAll(dir.file("Mech.qst"), RecordBytes(dim, false));
    ASSERT_TRUE(texts.LoadFolder(dir.folder()));
    // "Standard" and "Heading" only: the newer file costs one message but does not fail the
    // folder, and the .qst file is left to the dimension styles.
    EXPECT_EQ(texts.GetCount(), 2);
    ASSERT_TRUE(texts.Find("heading"));
    EXPECT_EQ(texts.Find("heading")->styleByte, 1);
    EXPECT_TRUE(texts.Find("Standard"));
    EXPECT_EQ(recorder.messages.size(), 1u);

    CDimStyleTable dims;
    ASSERT_TRUE(dims.LoadFolder(dir.folder()));
    ASSERT_TRUE(dims.Find("MECH"));
    EXPECT_EQ(dims.Find("MECH")->arrowSize, 3.5f);
    EXPECT_EQ(dims.GetCount(), 2);
}
