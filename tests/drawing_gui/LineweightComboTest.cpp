/*
 * Fills lineweight combos in both forms and compares their entries with the table, then counts
 * dark pixels in the swatches. Expected counts come from the table's size, so a longer table does
 * not break them by itself.
 */
#include "drawing/gui/LineweightCombo.h"
#include "drawing/styles/LineweightTable.h"
#include "ui/controls/ComboBoxSuper.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

int DarkPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(LineweightComboTest, EntriesValuesAndTheManagerItem)
{
    CLineweightTable table;
    CComboBoxSuper full;
    FillLineweightCombo(&full, table, false, 75, 20, 0, 0, 0);
    // The manager item is the one extra entry; it has no swatch, which is why the images match the
    // table count.
    ASSERT_EQ(full.count(), table.GetCount() + 1);
    EXPECT_EQ(full.itemText(0).toStdString(), "  ByLayer");
    EXPECT_EQ(full.GetItemValue(0), LINEWEIGHT_BYLAYER);
    EXPECT_EQ(full.GetItemValue(full.count() - 1), LINEWEIGHT_MANAGER_ITEM);
    EXPECT_EQ(full.itemText(full.count() - 1).toStdString(), "  Lineweight manager.....");
    EXPECT_EQ(int(full.GetImageList().size()), table.GetCount());
    EXPECT_EQ(full.GetImageList()[0].size(), QSize(75, 20));

    CComboBoxSuper values;
    FillLineweightCombo(&values, table, true, 64, 16, 0, 0, 0);
    // Without the manager item and the five entries that are codes, the list starts at weight 0.
    ASSERT_EQ(values.count(), table.GetCount() - 5);
    EXPECT_EQ(values.itemText(0).toStdString(), "  0.00 mm");
    EXPECT_EQ(values.GetItemValue(0), 0);
    for (int i = 0; i < values.count(); ++i)
        EXPECT_GE(values.GetItemValue(i), 0);

    // A by-code choice survives a refill.
    full.setCurrentIndex(1);
    FillLineweightCombo(&full, table, false, 75, 20, 0, 0, 0);
    EXPECT_EQ(full.currentIndex(), 1);
}

TEST(LineweightComboTest, HeavierWeightsDrawWiderLines)
{
    // Weight 0 still draws a line; the counts must grow strictly from 0 to 50 to 200.
    const int thin = DarkPixels(MakeLineweightBitmap(0, 75, 20).toImage());
    const int medium = DarkPixels(MakeLineweightBitmap(50, 75, 20).toImage());
    const int heavy = DarkPixels(MakeLineweightBitmap(200, 75, 20).toImage());
    EXPECT_GT(thin, 0);
    EXPECT_GT(medium, thin);
    EXPECT_GT(heavy, medium);
}
