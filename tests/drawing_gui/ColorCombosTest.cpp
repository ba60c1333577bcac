#include "drawing/styles/ColorTable.h"
#include "ui/controls/ComboBoxSuper.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

std::vector<int> Values(CComboBoxSuper& combo)
{
    std::vector<int> values;
    for (int i = 0; i < combo.count(); ++i)
        values.push_back(combo.GetItemValue(i));
    return values;
}

} // namespace

// Without all: the codes, colours 1 to 9, the used ones after them with the
// next image, "more Colors...." last; a by-code choice survives a refill.
TEST(ColorCombos, FilteredListsShowTheUsedColoursAndKeepACodeChoice)
{
    CColorTable palette;
    palette.usedColors[45] = 1;
    palette.usedFillColors[200] = 1;
    CComboBoxSuper combo;
    palette.FillColorCombo(&combo, 3, false);
    const std::vector<int> expected{-1, -2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 45, 200, -4};
    EXPECT_EQ(Values(combo), expected);
    EXPECT_EQ(combo.itemText(0), "  ByLayer");
    EXPECT_EQ(combo.GetItemRecord(0)->nImage, 2);
    EXPECT_EQ(combo.GetItemRecord(1)->nImage, 6);
    EXPECT_EQ(combo.GetItemRecord(11)->nImage, 9);
    EXPECT_EQ(combo.itemText(13), "  more Colors....");
    EXPECT_EQ(combo.GetItemRecord(13)->nImage, -1);
    EXPECT_EQ(combo.currentIndex(), -1);

    combo.setCurrentIndex(1);
    palette.usedColors[45] = 0;
    palette.FillColorCombo(&combo, 45, false);
    EXPECT_EQ(combo.count(), 13);
    EXPECT_EQ(combo.GetItemValue(combo.currentIndex()), -2);
    // A layer colour that is not listed has no swatch to show.
    EXPECT_EQ(combo.GetItemRecord(0)->nImage, -1);
    combo.setCurrentIndex(5);
    palette.FillColorCombo(&combo, 1, true);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.count(), 257);

    palette.FillRegionColorCombo(&combo, false);
    const std::vector<int> fills{-1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200, -4};
    EXPECT_EQ(Values(combo), fills);
    EXPECT_EQ(combo.itemText(0), "  ByBoundary");

    palette.FillAllColorsCombo(&combo);
    ASSERT_EQ(combo.count(), 255);
    EXPECT_EQ(combo.GetItemValue(0), 1);
    EXPECT_EQ(combo.GetItemRecord(254)->nImage, 254);
}

// The plain swatch list: colour 7 is a square of its entry, not the split cell.
TEST(ColorCombos, SwatchListHoldsColoursOneTo255)
{
    CColorTable palette;
    std::vector<QImage> images;
    palette.FillSwatchImageList(images);
    ASSERT_EQ(images.size(), 255u);
    EXPECT_EQ(images[0].size(), QSize(20, 20));
    EXPECT_EQ(images[0].pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(images[6].pixel(14, 5), images[6].pixel(5, 14));
}
