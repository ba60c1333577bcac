/*
 * Checks the 256-entry colour palette: its defaults, byte form, text conversions, use flags and
 * swatch images. The tests start from fresh palettes, so expected values follow from the defaults
 * plus the changes made in that test. A helper writes a palette to memory, so that a saved and
 * reloaded table can be compared byte for byte.
 */
#include "DrawingTestSupport.h"
#include "common/TempDir.h"

#include "core/MemFile.h"
#include "drawing/styles/ColorTable.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

std::string PaletteBytes(const CColorTable& palette)
{
    CMemFile file;
    palette.Write(&file);
    return std::string(file.View());
}

} // namespace

TEST(ColorTable, DefaultPaletteRuleAndExceptions)
{
    CColorTable palette;
    struct Case {
        int index;
        int r, g, b;
    };
    // From index 10 the hue moves 15 degrees per ten entries and fractions are cut: 20 has green
    // 255 * 15 / 60 = 63.75, kept as 63. Entry 101 departs from this, with blue 129 instead of 127
    // + 128 / 4 = 159.
    const Case cases[] = {
        {0, 0, 0, 0},       {1, 255, 0, 0},       {7, 0, 0, 0},         {8, 128, 128, 128},
        {9, 192, 192, 192}, {10, 255, 0, 0},      {11, 255, 127, 127},  {20, 255, 63, 0},
        {44, 153, 114, 0},  {69, 66, 76, 38},     {101, 127, 255, 129}, {249, 76, 38, 47},
        {250, 51, 51, 51},  {253, 173, 173, 173}, {255, 255, 255, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(palette.GetColor(c.index), RGB(c.r, c.g, c.b));
    }
    for (int bad : {-1, -2, 256})
        EXPECT_EQ(palette.GetColor(bad), 0u);
}

TEST(ColorTable, FileRoundTripContrastAndShortSource)
{
    TempDir dir;
    CColorTable palette;
    palette.SetContrastColors(true);
    EXPECT_EQ(palette.GetColor(0), RGB(255, 255, 255));
    EXPECT_EQ(palette.GetColor(7), RGB(255, 255, 255));
    palette.SetColor(200, RGB(1, 2, 3));
    const std::string bytes = PaletteBytes(palette);
    ASSERT_EQ(bytes.size(), 1024u);
    // Four bytes per entry, red first and zero last; the explicit length keeps that zero in the
    // string.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFF\xFF\0", 4));

    ASSERT_TRUE(palette.SaveFile(dir.file("a.cco")));
    CColorTable loaded;
    ASSERT_TRUE(loaded.LoadFile(dir.file("a.cco")));
    EXPECT_EQ(PaletteBytes(loaded), bytes);

    // 512 bytes replace entries 0..127 and leave the rest.
    CColorTable partial;
    partial.SetColor(128, RGB(9, 9, 9));
    CMemFile half(bytes.substr(0, 512));
    ASSERT_TRUE(partial.Read(&half));
    // Black by default, so white must come from the stream; 128 is the first entry past 512 / 4.
    EXPECT_EQ(partial.GetColor(0), RGB(255, 255, 255));
    EXPECT_EQ(partial.GetColor(128), RGB(9, 9, 9));
    EXPECT_FALSE(partial.Read(nullptr));
    EXPECT_FALSE(partial.Write(nullptr));
}

TEST(ColorTable, NamesEditTextAndUsedFlags)
{
    EXPECT_EQ(CColorTable::GetColorName(1, false), "Red");
    EXPECT_EQ(CColorTable::GetColorName(7, false), "White/Black");
    EXPECT_EQ(CColorTable::GetColorName(7, true), "Black");
    EXPECT_EQ(CColorTable::GetColorName(45, false), "Color 45");

    // Numbers are clamped to 0..255 and trailing letters ignored. Names match by exact case, so
    // "bylayer" gives 0.
    const std::pair<const char*, int> texts[] = {{"300", 255},       {"-5", 0},       {"abc", 0},
                                                 {"ByBoundary", -1}, {"ByLayer", -1}, {"ByBlock", -2},
                                                 {"  42x", 42},      {"bylayer", 0}};
    for (const auto& [text, value] : texts)
        EXPECT_EQ(CColorTable::ParseColorText(text), value) << text;

    CDDKCurves list;
    FillSampleElements(list);
    list.GetAt(0)->SetColor(45);
    CColorTable palette;
    palette.FlagUsedColors(&list);
    EXPECT_EQ(palette.usedColors[45], 1);
    EXPECT_EQ(palette.usedColors[3], 1);
    EXPECT_EQ(palette.usedColors[44], 0);
    // Searches by colour value, not index: this is default entry 101.
    EXPECT_EQ(palette.ContainsColor(RGB(127, 255, 129)), 1);
    EXPECT_EQ(palette.ContainsColor(RGB(1, 2, 3)), 0);
}

TEST(ColorTable, SwatchAndSplitCell)
{
    CColorTable palette;
    // With margin 3 the outline runs from 3 to 20 - 3 - 1 = 16. The masks below drop alpha.
    QImage swatch = palette.MakeSwatchBitmap(1, 20, 20, 3, true);
    EXPECT_EQ(swatch.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(swatch.pixel(3, 3) & 0xFFFFFF, 0u);   // outline
    EXPECT_EQ(swatch.pixel(16, 10) & 0xFFFFFF, 0u); // right outline at cx - margin - 1
    QImage seven = palette.MakeSwatchBitmap(7, 20, 20, 3, true);
    EXPECT_EQ(seven.pixel(14, 6) & 0xFFFFFF, 0u);        // upper right: black
    EXPECT_EQ(seven.pixel(6, 14) & 0xFFFFFF, 0xFFFFFFu); // lower left: white
}
