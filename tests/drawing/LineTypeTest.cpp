/*
 * Checks line types and the table that stores them, as a byte block and as a folder of .lnp files.
 * Tests build a table in memory, turn it into bytes and compare after reading or copying, so one
 * check spans the whole block. Altered bytes separate two outcomes: a version that is too new is
 * refused with a message, while an impossible count throws.
 */
#include "DrawingTestSupport.h"
#include "common/FileSizeLimit.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "drawing/styles/LineTypeTable.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Tests expect the step lengths to add up to 5 + 2 + 0.5 = 7.5, and the 1.5 in the last step makes
// hasOffsets 1. UpdatePatternLength has to follow the last step, as the length is derived from
// them.
CLineType Dashed(const std::string& name)
{
    CLineType type(name);
    type.solid = 0;
    type.description = "dash dot";
    type.steps.AddPoint(5, 0, 1);
    type.steps.AddPoint(2, 0, 0);
    type.steps.AddPoint(0.5, 1.5, 1);
    type.UpdatePatternLength();
    return type;
}

std::string TableBytes(const CLineTypeTable& table)
{
    CMemFile file;
    table.Write(&file);
    return std::string(file.View());
}

} // namespace

TEST(LineType, PatternLengthOffsetsAndContinuity)
{
    CLineType plain;
    plain.UpdatePatternLength();
    EXPECT_EQ(plain.patternLength, 0.0);
    EXPECT_TRUE(plain.IsContinuous());

    CLineType symbols;
    symbols.symbols.emplace_back(std::make_unique<CSymbolPattern>());
    // With no steps the symbol spacing alone gives the pattern length.
    symbols.symbols.back()->spacing = 7;
    symbols.UpdatePatternLength();
    EXPECT_EQ(symbols.patternLength, 7.0);

    CLineType dashed = Dashed("Dash");
    EXPECT_DOUBLE_EQ(dashed.patternLength, 7.5);
    EXPECT_EQ(dashed.hasOffsets, 1u);
    EXPECT_FALSE(dashed.IsContinuous());
}

TEST(LineTypeTable, NamesPlaceholdersAndLookups)
{
    CLineTypeTable table;
    EXPECT_EQ(table.Add(Dashed("Dash")), 0);
    EXPECT_EQ(table.Add(Dashed("dash")), -1);
    EXPECT_EQ(table.Find("DASH"), 0);
    bool found = true;
    EXPECT_EQ(table.Find("Dot", &found), -1);
    EXPECT_FALSE(found);
    EXPECT_EQ(table.GetName(-3), "Solid line");
    EXPECT_EQ(table.GetName(-1), "ByLayer");
    EXPECT_EQ(table.GetName(-2), "ByBlock");
    EXPECT_EQ(table.GetName(table.GetCount()), "");

    for (const char* n : {"A", "B", "C", "D"})
        table.Add(CLineType(n));
    table.RemoveKeepingIndex(3);
    EXPECT_EQ(table.GetName(3), "");
    EXPECT_FALSE(table.IsValidIndex(3));
    EXPECT_EQ(table.Find("C"), -1);
    EXPECT_EQ(table.Find("D"), 4);

    // Placeholders come back at their indices; later entries keep theirs.
    const std::string bytes = TableBytes(table);
    CMemFile file(bytes);
    CLineTypeTable read;
    ASSERT_TRUE(read.Read(&file));
    EXPECT_EQ(read.GetCount(), 5);
    EXPECT_EQ(read.GetName(3), "");
    EXPECT_EQ(read.Find("D"), 4);
    EXPECT_EQ(TableBytes(read), bytes);
    EXPECT_DOUBLE_EQ(read.GetAt(0)->patternLength, 7.5);

    CLineTypeTable copy;
    copy.CopyFrom(read);
    EXPECT_EQ(TableBytes(copy), bytes);
    // Unlike RemoveKeepingIndex, this closes the gap: B leaves index 2 and D moves from 4 to 3,
    // with the placeholder still counted.
    copy.RemoveByName("B");
    EXPECT_EQ(copy.Find("D"), 3);
}

TEST(LineTypeTable, DuplicateNamesAndSymbolPatternsRoundTrip)
{
    CLineTypeTable table;
    CLineType withSymbol = Dashed("Dash");
    withSymbol.symbols.emplace_back(std::make_unique<CSymbolPattern>());
    withSymbol.symbols.back()->symbol->name = "Tick";
    FillSampleElements(*withSymbol.symbols.back()->symbol->GetContent());
    withSymbol.symbols.back()->angle = 0.5;
    withSymbol.symbols.back()->align = 0;
    table.Add(withSymbol);

    // Three records named Dash read as Dash, Dash_1, Dash_2.
    CMemFile file;
    // Builds the block by hand, because Add refuses a second Dash and a table filled through it
    // could not hold three. The count has to match the records that follow.
    WriteLengthPrefixedString(&file, "v1.00");
    WriteUInt32LE(&file, 3);
    for (int i = 0; i < 3; ++i)
        table.GetAt(0)->Write(&file, true);
    file.SeekToBegin();
    CLineTypeTable read;
    ASSERT_TRUE(read.Read(&file));
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetName(1), "Dash_1");
    EXPECT_EQ(read.GetName(2), "Dash_2");
    ASSERT_EQ(read.GetAt(2)->symbols.size(), 1u);
    EXPECT_EQ(read.GetAt(2)->symbols[0]->symbol->name, "Tick");
    EXPECT_EQ(read.GetAt(2)->symbols[0]->symbol->GetContent()->GetCount(),
              withSymbol.symbols[0]->symbol->GetContent()->GetCount());

    CMemFile one;
    withSymbol.Write(&one, true);
    CMemFile again;
    // The first record kept the name Dash, so it can be compared with the source byte for byte;
    // the other two were renamed.
    read.GetAt(0)->Write(&again, true);
    EXPECT_EQ(again.View(), one.View());
}

TEST(LineTypeTable, RefusedAndDamagedBlocks)
{
    MessageRecorder recorder;
    CLineTypeTable table;
    table.Add(Dashed("Dash"));
    std::string bytes = TableBytes(table);

    std::string newerBlock = bytes;
    // The block opens with a 4-byte length and five characters, so index 8 is the last character
    // of the version.
    newerBlock[8] = '1'; // "v1.01"
    CMemFile a(newerBlock);
    CLineTypeTable t1;
    EXPECT_FALSE(t1.Read(&a));
    std::string newerRecord = bytes;
    // The first record starts at 13, after the 9-byte version and the 4-byte count. Its own
    // version ends 8 further on, at 21.
    newerRecord[4 + 5 + 4 + 8] = '1';
    CMemFile b(newerRecord);
    EXPECT_FALSE(t1.Read(&b));
    EXPECT_EQ(recorder.messages.size(), 2u);

    // A count of four billion fails at once.
    std::string hugeCount = bytes;
    hugeCount.replace(9, 4, "\xFF\xFF\xFF\xFF");
    CMemFile c(hugeCount);
    EXPECT_THROW(t1.Read(&c), CFileException);
    std::string hugeSteps = bytes;
    // The step count follows version, description, two u32 and two f64.
    const size_t steps = 13 + 9 + (4 + 8) + 8 + 16;
    // With the 8 characters of "dash dot" the offset is 13 + 9 + 12 + 8 + 16 = 58. Another
    // description in Dashed would move it.
    hugeSteps.replace(steps, 4, "\xFF\xFF\xFF\x7F");
    CMemFile d(hugeSteps);
    EXPECT_THROW(t1.Read(&d), CFileException);
}

TEST(LineTypeTable, FolderLoadSaveAndFailedSave)
{
    TempDir dir;
    const std::string folder = dir.folder() + "LinePatterns/";
    CLineTypeTable table;
    EXPECT_FALSE(table.LoadFolder(folder));
    table.Add(Dashed("Dash"));
    table.Add(Dashed("Dot"));
    ASSERT_TRUE(table.SaveFolder(folder));
    // Copying Dot's file shows that an entry is named after its file: Stale is found below
    // although its content came from Dot.
    WriteAll(folder + "Stale.lnp", ReadAll(folder + "Dot.lnp"));
    // On a file system that ignores case this overwrites Dash.lnp instead, and the expected count
    // of 3 still holds.
    WriteAll(folder + "dash.lnp", ReadAll(folder + "Dot.lnp"));

    CLineTypeTable loaded;
    ASSERT_TRUE(loaded.LoadFolder(folder));
    // Dash and dash: the first found stays.
    EXPECT_EQ(loaded.GetCount(), 3);
    EXPECT_GE(loaded.Find("Stale"), 0);
    EXPECT_EQ(loaded.FindByName("DASH")->description, "dash dot");

    // Saving replaces the set: Stale goes.
    ASSERT_TRUE(table.SaveFolder(folder));
    EXPECT_FALSE(std::filesystem::exists(folder + "Stale.lnp"));

    // A save that cannot finish keeps every old file.
    const std::string before = ReadAll(folder + "Dash.lnp");
    CLineTypeTable other;
    other.Add(Dashed("Other"));
    // A description of 4000 characters carries the file past the 1000-byte limit, so the write
    // cannot finish.
    other.GetAt(0)->description.assign(4000, 'x');
    MessageRecorder recorder;
    {
        FileSizeLimit limit(1000);
        EXPECT_FALSE(other.SaveFolder(folder));
    }
    EXPECT_EQ(ReadAll(folder + "Dash.lnp"), before);
    EXPECT_TRUE(std::filesystem::exists(folder + "Dot.lnp"));
    EXPECT_FALSE(std::filesystem::exists(folder + "Other.lnp"));
}
