/*
 * Checks how CPaperSizeList reads PSize.ini and fills two kinds of paper combo from it. The
 * fixture points the global user data folder at a temporary directory, so a test first writes the
 * file and then constructs the list, whose constructor reads it. Combo items carry the format's
 * 1-based position as data, negated for the rotated orientation, and GetSelection turns that
 * number back into a name and a size.
 */
#include "app/PaperSizeList.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/ProgramGlobals.h"
#include "core/UnitsDialog.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <fstream>

namespace {

class PaperSizeListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oldFolder = g_strUserDataFolder;
        g_strUserDataFolder = m_dir.folder();
    }
    void TearDown() override { g_strUserDataFolder = m_oldFolder; }

    void WritePSize(const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a list is constructed. Binary mode keeps "\r\n" as written.
        std::ofstream(m_dir.folder() + "PSize.ini", std::ios::binary) << text;
    }

    static std::vector<std::pair<std::string, int>> Items(const QComboBox& combo)
    {
        std::vector<std::pair<std::string, int>> items;
        for (int i = 0; i < combo.count(); ++i)
            items.emplace_back(combo.itemText(i).toStdString(), combo.itemData(i).toInt());
        return items;
    }

    MessageRecorder messages;

private:
    TempDir m_dir;
    std::string m_oldFolder;
};

using ItemList = std::vector<std::pair<std::string, int>>;

} // namespace

TEST_F(PaperSizeListTest, ReadsFormatsAndSkipsBadLines)
{
    WritePSize("A4,210,297,1\r\n"
               "\r\n"
               "  \"Letter, US\" , 215.9,279.4,0  \n"
               "Broken,100\n"
               "a4,1,2,1\n"
               "A3,297,420,1");
    CPaperSizeList list;
    // Four formats remain: the blank line goes silently, "Broken,100" is dropped with a message,
    // and the second "a4" stays as an entry of its own.
    ASSERT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.names[1], "Letter, US");
    EXPECT_EQ(messages.messages.size(), 1u); // the broken line's record message

    double width = 0, height = 0;
    int common = -1;
    EXPECT_TRUE(list.FindByName("LETTER, us", width, height, &common));
    EXPECT_DOUBLE_EQ(width, 215.9);
    EXPECT_DOUBLE_EQ(height, 279.4);
    EXPECT_EQ(common, 0);
    // Two formats of one name: the first in file order.
    EXPECT_TRUE(list.FindByName("A4", width, height, nullptr));
    EXPECT_DOUBLE_EQ(width, 210.0);
    // A failed lookup leaves its outputs alone: the size is still that of A4, and common is still
    // the 0 from Letter because the A4 call passed no pointer for it.
    EXPECT_FALSE(list.FindByName("B5", width, height, &common));
    EXPECT_DOUBLE_EQ(width, 210.0);
    EXPECT_DOUBLE_EQ(height, 297.0);
    EXPECT_EQ(common, 0);
}

TEST_F(PaperSizeListTest, MissingFileReportsAndLeavesTheListEmpty)
{
    CPaperSizeList list;
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(messages.messages.size(), 1u);
    QComboBox combo;
    list.FillFormatCombo(&combo, false, "A4", 195, 257);
    EXPECT_EQ(combo.count(), 0);
    std::string name;
    double width = 0, height = 0;
    uint8_t rotated = 0;
    EXPECT_EQ(list.GetSelection(&combo, name, width, height, rotated), 0);
}

TEST_F(PaperSizeListTest, FormatComboPreselectsTheMatchingOrientation)
{
    WritePSize("Sq,300,300,0\nA4,210,297,1\n");
    CPaperSizeList list;
    QComboBox combo;
    list.FillFormatCombo(&combo, false, "a4", 195, 257);
    EXPECT_EQ(Items(combo), (ItemList{{"Sq : 300 x 300", 1},
                                      {"Sq Rotated: 300 x 300 mm", -1},
                                      {"A4 : 210 x 297", 2},
                                      {"A4 Rotated: 297 x 210 mm", -2}}));
    EXPECT_EQ(combo.currentIndex(), 2);

    // With true, formats whose last field is 0 are left out, so Sq goes. 257 x 195 is wider than
    // high and picks the rotated A4.
    list.FillFormatCombo(&combo, true, "A4", 257, 195);
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), 1);

    // No matching name: the item selected before stays selected.
    list.FillFormatCombo(&combo, false, "", 0, 0);
    EXPECT_EQ(combo.currentData().toInt(), -2);

    std::string name;
    double width = 0, height = 0;
    uint8_t rotated = 0;
    EXPECT_EQ(list.GetSelection(&combo, name, width, height, rotated), 1);
    EXPECT_EQ(name, "A4");
    EXPECT_DOUBLE_EQ(width, 297.0);
    EXPECT_DOUBLE_EQ(height, 210.0);
    EXPECT_EQ(rotated, 1);
}

TEST_F(PaperSizeListTest, FittingComboListsOnlyStrictlyLargerOrientations)
{
    WritePSize("A4,210,297,1\nA3,297,420,1\nSq,300,300,0\n");
    CPaperSizeList list;
    QComboBox combo;
    list.FillFittingCombo(&combo, false, 210, 297);
    // Upright A4 equals 210 x 297, so it is not larger. Rotated A3 is 420 x 297 and drops out on
    // its height, as 297 is not above 297.
    EXPECT_EQ(
        Items(combo),
        (ItemList{{"A3 : 297 x 420 mm", 2}, {"Sq : 300 x 300 mm", 3}, {"Sq Rotated: 300 x 300 mm", -3}}));
    // QComboBox selects the first item added to an empty box by itself, so -1 means the fill
    // cleared the selection.
    EXPECT_EQ(combo.currentIndex(), -1);

    combo.setCurrentIndex(0);
    CUnitsDialog units;
    units.SetUnitCode(CUnitsDialog::unitInches);
    CUnitsDialog* old = g_pUnitsDialog;
    g_pUnitsDialog = &units;
    list.FillFittingCombo(&combo, true, 200, 200);
    g_pUnitsDialog = old;
    EXPECT_EQ(Items(combo), (ItemList{{"A4 : 8.27 x 11.69 in", 1},
                                      {"A4 Rotated: 11.69 x 8.27 in", -1},
                                      {"A3 : 11.69 x 16.54 in", 2},
                                      {"A3 Rotated: 16.54 x 11.69 in", -2}}));
    // The choice is carried over by item data, not by position: upright A3, data 2, was at index 0
    // and is now at index 2.
    EXPECT_EQ(combo.currentIndex(), 2);
}
