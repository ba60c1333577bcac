/*
 * Checks how the hatch and text style combos are filled from their libraries: the text, value and
 * image number of each row, and what stays chosen after a refill. A row's value is the style's
 * index in its library, while its image number counts only the rows that have a preview.
 */
#include "drawing/gui/StylePickers.h"
#include "drawing/styles/HatchStyleLibrary.h"
#include "drawing/styles/TextStyleTable.h"
#include "ui/controls/ComboBoxSuper.h"

#include <gtest/gtest.h>

TEST(StylePickers, HatchComboOffersNoStyleThenNamedStylesAndKeepsTheCodeChoice)
{
    CHatchStyleLibrary library;
    // The unnamed style in the middle makes library index and row image differ.
    for (const char* name : {"Brick", "", "Sand"}) {
        CHatchStyle style;
        style.name = name;
        style.lines.AddNew().spacing = 5.0;
        library.Add(style);
    }
    CComboBoxSuper combo;
    FillHatchStyleCombo(&combo, library, 1);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("  No Style"));
    EXPECT_EQ(combo.GetItemValue(0), -1);
    EXPECT_EQ(combo.GetItemRecord(0)->nImage, -1);
    // The unnamed style at index 1 is skipped; images count the listed ones.
    EXPECT_EQ(combo.itemText(2), QStringLiteral("  Sand"));
    EXPECT_EQ(combo.GetItemValue(2), 2);
    // Sand is index 2 in the library but the second preview, so its value is 2 and its image 1;
    // the "No Style" row has no image and does not count.
    EXPECT_EQ(combo.GetItemRecord(2)->nImage, 1);
    ASSERT_EQ(combo.GetImageList().size(), 2u);
    EXPECT_EQ(combo.GetImageList()[0].size(), QSize(40, 40));
    EXPECT_EQ(combo.currentIndex(), -1);

    combo.setCurrentIndex(0); // "No Style" stays chosen across a refill
    FillHatchStyleCombo(&combo, library, 1);
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.setCurrentIndex(1); // a style does not
    FillHatchStyleCombo(&combo, library, 1);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(StylePickers, TextComboListsEachNamedStyleWithItsPreview)
{
    CTextStyleTable table;
    CTextStyle title;
    title.name = "Title";
    title.styleByte = 1;
    table.Add(&title);
    CComboBoxSuper combo;
    FillTextStyleCombo(&combo, table);
    ASSERT_EQ(combo.count(), table.GetCount());
    ASSERT_EQ(combo.GetImageList().size(), size_t(table.GetCount()));
    for (int i = 0; i < combo.count(); ++i) {
        // With no "No Style" row and no style skipped, row, value and image number are the same
        // here.
        EXPECT_EQ(combo.GetItemValue(i), i);
        EXPECT_EQ(combo.GetItemRecord(i)->nImage, i);
        EXPECT_EQ(combo.itemText(i), QStringLiteral("  ") + QString::fromStdString(table.GetAt(i)->name));
        EXPECT_EQ(combo.GetImageList()[size_t(i)].size(), QSize(40, 20));
    }
    combo.setCurrentIndex(1); // a style is not kept
    FillTextStyleCombo(&combo, table);
    EXPECT_EQ(combo.currentIndex(), -1);
}
