/*
 * Checks the lineweight table: names in both display units, sorted insertion, the stored record
 * and saving to a file. Widths are held in hundredths of a millimetre, so 25 is 0.25 mm. Reading
 * refuses a version that is too new with a message and throws on a damaged count; either way the
 * table keeps its 30 defaults.
 */
#include "common/FileSizeLimit.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "drawing/styles/LineweightTable.h"

#include <gtest/gtest.h>

namespace {

std::string TableBytes(const CLineweightTable& table)
{
    CMemFile file;
    table.Write(&file);
    return std::string(file.View());
}

} // namespace

TEST(LineweightTable, DefaultsNamesAndUnits)
{
    CLineweightTable table;
    ASSERT_EQ(table.GetCount(), 30);
    EXPECT_EQ(table.GetName(0), "ByLayer");
    EXPECT_EQ(table.GetName(2), "Default");
    EXPECT_EQ(table.GetName(4), "ByColor");
    EXPECT_EQ(table.GetName(table.Find(25)), "0.25 mm (Default)");
    EXPECT_EQ(table.GetName(table.Find(30)), "0.30 mm");
    EXPECT_EQ(table.GetAt(30), 0);
    EXPECT_EQ(table.GetName(-1), "");
    EXPECT_EQ(table.GetColorLineweight(256), 0);
    EXPECT_EQ(table.GetColorLineweight(12), 25);

    table.unit = 1;
    // Names are kept as text, so a new unit shows only after this call; 0.25 / 25.4 = 0.0098
    // rounds to 0.010.
    table.BuildNames();
    EXPECT_EQ(table.GetName(table.Find(25)), "0.010'' (Default)");
    EXPECT_EQ(table.FromDisplayUnits(0.254, 0), 25);
    EXPECT_EQ(table.FromDisplayUnits(0.01, 1), 25);
    // Half is added and the fraction cut off: -30 + 0.5 = -29.5 gives -29. The unit -1 in the next
    // check falls back to the table's own, here inches.
    EXPECT_EQ(table.FromDisplayUnits(-0.3, 0), -29);
    EXPECT_EQ(table.FromDisplayUnits(0.01, -1), 25);
}

TEST(LineweightTable, SortedInsertionAndRange)
{
    CLineweightTable table;
    EXPECT_FALSE(table.InsertSorted(25));
    EXPECT_EQ(table.GetCount(), 30);
    EXPECT_TRUE(table.InsertSorted(27));
    EXPECT_EQ(table.Find(27), table.Find(25) + 1);
    // Modifying 30 into 25: one 25 stays, 30 is gone.
    table.RemoveValue(30);
    EXPECT_FALSE(table.InsertSorted(25));
    EXPECT_EQ(table.Find(30), -1);
    // A width no 16-bit field holds is refused, not wrapped to a negative one.
    const int huge = table.FromDisplayUnits(700.0, 0);
    EXPECT_EQ(huge, 70000);
    EXPECT_FALSE(table.InsertSorted(huge));
    EXPECT_TRUE(table.InsertSorted(32767));
    EXPECT_EQ(table.lineweights.back(), 32767);
}

TEST(LineweightTable, RecordRoundTripAndRefusals)
{
    TempDir dir;
    CLineweightTable table;
    table.InsertSorted(33);
    table.colorLineweights[5] = -3;
    table.unit = 1;
    table.defaultLineweight = 50;
    table.applyToScreen = 0;
    table.applyColorWhenPrinting = 1;
    const std::string bytes = TableBytes(table);
    // The version takes 4 + 5 bytes, the count 4, and 31 widths 2 each because 33 joined the 30
    // defaults; the sum is 601.
    EXPECT_EQ(bytes.size(), 9u + 4 + 31 * 2 + 512 + 4 + 2 + 4 + 4);
    ASSERT_TRUE(table.SaveFile(dir.file("w.lwe")));
    CLineweightTable loaded;
    ASSERT_TRUE(loaded.LoadFile(dir.file("w.lwe")));
    EXPECT_EQ(TableBytes(loaded), bytes);
    EXPECT_EQ(loaded.GetName(loaded.Find(50)), "0.020'' (Default)");

    MessageRecorder recorder;
    for (const char* version : {"v1.01", "v2.00"}) {
        CMemFile newer;
        WriteLengthPrefixedString(&newer, version);
        // Skips the 9 bytes of the old version string, which the new one replaces; the rest is
        // unchanged, so the version alone decides.
        newer.Write(bytes.data() + 9, uint32_t(bytes.size() - 9));
        newer.SeekToBegin();
        CLineweightTable untouched;
        EXPECT_FALSE(untouched.Read(&newer));
        EXPECT_EQ(untouched.GetCount(), 30);
    }
    EXPECT_EQ(recorder.messages.size(), 2u);
    CMemFile older;
    WriteLengthPrefixedString(&older, "v0.99");
    older.Write(bytes.data() + 9, uint32_t(bytes.size() - 9));
    older.SeekToBegin();
    CLineweightTable old;
    EXPECT_TRUE(old.Read(&older));
    EXPECT_EQ(TableBytes(old), bytes);

    // A damaged count fails before anything is allocated or changed.
    std::string damaged = bytes;
    // Index 9 follows the 9-byte version, so the count becomes 2147483647.
    damaged[9] = '\xFF';
    damaged[10] = '\xFF';
    damaged[11] = '\xFF';
    damaged[12] = '\x7F';
    CMemFile file(damaged);
    CLineweightTable kept;
    EXPECT_THROW(kept.Read(&file), CFileException);
    EXPECT_EQ(kept.GetCount(), 30);
}

TEST(LineweightTable, FailedSaveKeepsOldFile)
{
    TempDir dir;
    CLineweightTable table;
    ASSERT_TRUE(table.SaveFile(dir.file("w.lwe")));
    const std::string before = ReadAll(dir.file("w.lwe"));
    // The new content has to differ from the saved one, or an overwritten file would look
    // unchanged. Both are well over the limit of 100 bytes.
    table.InsertSorted(33);
    MessageRecorder recorder;
    {
        FileSizeLimit limit(100);
        EXPECT_FALSE(table.SaveFile(dir.file("w.lwe")));
    }
    EXPECT_EQ(ReadAll(dir.file("w.lwe")), before);
    EXPECT_EQ(recorder.messages.size(), 1u);
}
