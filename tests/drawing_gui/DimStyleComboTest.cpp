#include "drawing/styles/DimStyleTable.h"

#include <gtest/gtest.h>

#include <QComboBox>

// Styles in table order with their indices; only a by-code entry's
// selection survives the refill, matched by the start of its text.
TEST(DimStyleCombo, FillsNamedStylesAndKeepsAByCodeSelection)
{
    CDimStyleTable table;
    for (const char* name : {"Arch", "Mech"}) {
        CDimStyle style;
        style.name = name;
        table.Add(&style);
    }
    QComboBox combo;
    combo.addItem("Old", 5);
    table.FillCombo(&combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Standard");
    EXPECT_EQ(combo.itemText(2), "Mech");
    EXPECT_EQ(combo.itemData(2).toInt(), 2);

    combo.addItem("Me", -2);
    combo.setCurrentIndex(3);
    table.FillCombo(&combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), "Mech");

    // A style entry's selection is not remembered.
    combo.setCurrentIndex(1);
    table.FillCombo(&combo);
    EXPECT_EQ(combo.currentIndex(), 0);
}
