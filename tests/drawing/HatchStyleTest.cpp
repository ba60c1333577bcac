/*
 * Checks that a hatch style and a library of styles come back unchanged from their stored bytes,
 * and how the library treats repeated names, versions it cannot read and folders of style files.
 * Brick builds one sample with a line, a symbol and a family. The byte helpers write objects to
 * memory, so comparing two strings compares everything the format stores.
 */
#include "DrawingTestSupport.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"

#include "core/BinaryStream.h"
#include "core/LengthPrefixedString.h"
#include "core/MemFile.h"
#include "drawing/styles/HatchStyleLibrary.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

CHatchStyle Brick()
{
    CHatchStyle style;
    style.name = "Brick";
    style.family = "Masonry";
    style.solidFill = 1;
    style.fillColor = 3;
    CHatchLine& line = style.lines.AddNew();
    line.lineType.name = "Dash";
    line.lineType.steps.AddPoint(2, 0, 1);
    line.color = -1;
    line.spacing = 4;
    line.originY = 1.5;
    CHatchSymbol& symbol = style.symbols.AddNew();
    symbol.symbol->name = "Star";
    FillSampleElements(*symbol.symbol->GetContent());
    // Eight different values, 10 to 17, so that parameters stored or read in the wrong order show
    // up.
    for (int i = 0; i < 8; ++i)
        symbol.parameters[i] = 10 + i;
    return style;
}

// withName decides whether the record carries the name: a library block stores it, while a style
// file leaves it out and the file title supplies it.
std::string StyleBytes(const CHatchStyle& style, bool withName)
{
    CMemFile file;
    style.Write(&file, withName);
    return std::string(file.View());
}

std::string LibraryBytes(const CHatchStyleLibrary& library)
{
    CMemFile file;
    library.Write(&file);
    return std::string(file.View());
}

} // namespace

TEST(HatchStyle, RecordLayoutAndRoundTrip)
{
    const CHatchStyle style = Brick();
    const std::string bytes = StyleBytes(style, true);
    CMemFile file(bytes);
    CHatchStyle read;
    ASSERT_TRUE(read.Read(&file, true));
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(StyleBytes(read, true), bytes);
    EXPECT_EQ(read.symbols[0]->parameters[1], 11);

    // The symbol record stores parameter 2 before parameter 1.
    CMemFile symbolFile;
    style.symbols[0]->Write(&symbolFile);
    const std::string s(symbolFile.View());
    double first = 0, second = 0;
    // The record ends with the eight parameters as doubles, 64 bytes in all, so size - 64 is the
    // first one stored and size - 56 the second.
    std::memcpy(&first, s.data() + s.size() - 64, 8);
    std::memcpy(&second, s.data() + s.size() - 56, 8);
    EXPECT_EQ(first, 11.0);
    EXPECT_EQ(second, 10.0);

    // Defaults of a new symbol family and a copy that owns its own symbol.
    CHatchSymbol fresh;
    EXPECT_EQ(fresh.parameters[0], 1.0);
    EXPECT_EQ(fresh.parameters[5], 20.0);
    CHatchStyle copy = style;
    copy.symbols[0]->symbol->name = "Other";
    EXPECT_EQ(style.symbols[0]->symbol->name, "Star");
}

TEST(HatchStyleLibrary, DuplicateNamesFamiliesAndRefusal)
{
    CHatchStyleLibrary library;
    library.Add(Brick());
    EXPECT_EQ(library.Add(Brick()), -1);
    CMemFile file;
    // The block is written by hand as version, count and styles, because Add refuses a second
    // Brick. Read accepts the repeat and renames it to Brick_1.
    WriteLengthPrefixedString(&file, "v1.00");
    WriteUInt32LE(&file, 2);
    Brick().Write(&file, true);
    Brick().Write(&file, true);
    file.SeekToBegin();
    CHatchStyleLibrary read;
    ASSERT_TRUE(read.Read(&file));
    ASSERT_EQ(read.GetCount(), 2);
    EXPECT_EQ(read.GetAt(1)->name, "Brick_1");
    EXPECT_EQ(read.families.size(), 1u);
    EXPECT_EQ(*read.families.begin(), "Masonry");

    const std::string bytes = LibraryBytes(read);
    CMemFile again(bytes);
    CHatchStyleLibrary second;
    ASSERT_TRUE(second.Read(&again));
    EXPECT_EQ(LibraryBytes(second), bytes);

    // A newer line family refuses its style and stops the block.
    MessageRecorder recorder;
    std::string newer = bytes;
    // Starting at 20 skips the version at the head of the block. Changing the last digit of the
    // one found turns v1.00 into v1.09.
    const size_t at = newer.find("v1.00", 20);
    newer[at + 4] = '9';
    CMemFile refused(newer);
    EXPECT_FALSE(second.Read(&refused));
    EXPECT_EQ(recorder.messages.size(), 1u);
}

TEST(HatchStyleLibrary, FolderUsesFileTitlesAndFamilies)
{
    TempDir dir;
    const std::string folder = dir.folder();
    CHatchStyleLibrary library;
    EXPECT_FALSE(library.LoadFolder(folder + "missing/"));
    WriteAll(folder + "Brick.hst", StyleBytes(Brick(), false));
    // The title differs from Brick only in case, so it adds no style: Brick and Sand make two.
    WriteAll(folder + "BRICK.hst", StyleBytes(Brick(), false));
    CHatchStyle other = Brick();
    other.family = "Earth";
    WriteAll(folder + "Sand.hst", StyleBytes(other, false));
    WriteAll(folder + "Families.txt", "Masonry\r\nEarth\r\nMasonry\r\n");
    ASSERT_TRUE(library.LoadFolder(folder));
    EXPECT_EQ(library.GetCount(), 2);
    EXPECT_GE(library.Find("brick"), 0);
    EXPECT_GE(library.Find("Sand"), 0);
    EXPECT_EQ(library.families.size(), 2u);
    EXPECT_EQ(CHatchStyleLibrary::GetFamiliesPath("/x/"), "/x/Families.txt");
}
