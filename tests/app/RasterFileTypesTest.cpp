/*
 * Checks the table of raster file types behind the type combo, the colour combo and the save
 * dialog. A type has an extension, a caption and a depth mask, and is found by table index or by
 * extension. Combo items carry the type index or the colour mode as data, so selection goes by
 * data rather than position. ScriptedRasterFileTypes replaces the dialog call, so browsing runs
 * without a window.
 */
#include "app/RasterFileTypes.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> ItemData(const QComboBox& combo)
{
    std::vector<int> data;
    for (int i = 0; i < combo.count(); ++i)
        data.push_back(combo.itemData(i).toInt());
    return data;
}

// Answers the save dialog and records what it was asked.
class ScriptedRasterFileTypes : public CRasterFileTypes
{
public:
    QString answer;
    int calls = 0;
    QString filter, initialPath, suffix;
    bool overwritePrompt = false;

protected:
    QString RunSaveDialog(const QString& f, const QString& initial, const QString& s, bool prompt) override
    {
        ++calls;
        filter = f;
        initialPath = initial;
        suffix = s;
        overwritePrompt = prompt;
        return answer;
    }
};

} // namespace

TEST(RasterFileTypes, TableOfTypes)
{
    CRasterFileTypes types;
    ASSERT_EQ(types.GetCount(), 7);
    const char* extensions[] = {"tif", "gif", "bmp", "pcx", "png", "tga", "jpg"};
    // Bit n allows colour mode n: 7 is 1 + 2 + 4, modes 0 to 2, and 11 is 1 + 2 + 8, which leaves
    // out mode 2.
    const uint32_t masks[] = {15, 7, 15, 15, 15, 15, 11};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(types.GetExtension(i), extensions[i]);
        EXPECT_EQ(types.GetDepthMask(i), masks[i]);
        EXPECT_EQ(types.GetFilter(i), types.GetCaption(i) + "|*." + extensions[i] + "||");
    }
    EXPECT_EQ(types.GetFilter(2), "File Bitmap (*.bmp)|*.bmp||");
    EXPECT_EQ(types.GetCaption(6), "File JPEG (*.jpg)");
    // The caption already holds the pattern in brackets that a Qt name filter needs, so the part
    // from the first bar on is dropped.
    EXPECT_EQ(CRasterFileTypes::QtFilter(types.GetFilter(6)), "File JPEG (*.jpg)");
}

TEST(RasterFileTypes, IndexOfExtensionIgnoresCaseAndFallsBackToTif)
{
    CRasterFileTypes types;
    EXPECT_EQ(types.IndexOfExtension("PNG"), 4);
    EXPECT_EQ(types.IndexOfExtension("Jpg"), 6);
    // "jpeg" matches no entry and gives 0, the index of tif, so a caller cannot tell an unknown
    // extension from tif by the result.
    EXPECT_EQ(types.IndexOfExtension("jpeg"), 0);
    EXPECT_EQ(types.IndexOfExtension(""), 0);
}

TEST(RasterFileTypes, DepthAllowedGuardsTheIndex)
{
    CRasterFileTypes types;
    EXPECT_FALSE(types.IsDepthAllowed(-1, CRasterFileTypes::depthGrey));
    // There are seven types, so 7 is the first index past the end.
    EXPECT_FALSE(types.IsDepthAllowed(7, CRasterFileTypes::depthGrey));
    EXPECT_FALSE(types.IsDepthAllowed(1, CRasterFileTypes::depth16M));
    EXPECT_TRUE(types.IsDepthAllowed(1, CRasterFileTypes::depth256));
    EXPECT_FALSE(types.IsDepthAllowed(6, CRasterFileTypes::depth256));
    EXPECT_TRUE(types.IsDepthAllowed(6, CRasterFileTypes::depth16M));
}

TEST(RasterFileTypes, ColourCombosFollowTheMasks)
{
    CRasterFileTypes types;
    QComboBox combo;
    types.FillColourComboForExtension(&combo, "gif");
    EXPECT_EQ(ItemData(combo), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(combo.itemText(1), "Grey scale");
    types.FillColourComboForExtension(&combo, "JPG");
    // Mode 2 is missing for jpg, so mode 3 sits at position 2. This is why a combo position must
    // not be used as a colour mode.
    EXPECT_EQ(ItemData(combo), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(combo.itemText(2), "16M colors");
    types.FillColourCombo(&combo, 3);
    EXPECT_EQ(ItemData(combo), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(combo.itemText(0), "Black/White");
    types.FillColourCombo(&combo, 9);
    EXPECT_EQ(combo.count(), 0);
}

TEST(RasterFileTypes, SelectionByDataAndExtension)
{
    CRasterFileTypes types;
    QComboBox typeCombo;
    EXPECT_EQ(CRasterFileTypes::GetSelectedData(&typeCombo), 0);
    types.FillTypeCombo(&typeCombo);
    EXPECT_EQ(ItemData(typeCombo), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(typeCombo.itemText(3), "File PCX (*.pcx)");
    types.SelectTypeByExtension(&typeCombo, "TGA");
    EXPECT_EQ(types.GetSelectedExtension(&typeCombo), "tga");
    // Compared as 16-bit values.
    CRasterFileTypes::SelectByData(&typeCombo, 0x10004);
    // The low 16 bits decide: 0x10004 matches the item with data 4.
    EXPECT_EQ(CRasterFileTypes::GetSelectedData(&typeCombo), 4);

    // A colour mode the new type lacks falls back to the first colour.
    QComboBox colourCombo;
    types.FillColourComboForExtension(&colourCombo, "gif");
    CRasterFileTypes::SelectByData(&colourCombo, 3);
    EXPECT_EQ(colourCombo.currentIndex(), 0);
    EXPECT_EQ(CRasterFileTypes::GetSelectedData(&colourCombo), 0);
}

TEST(RasterFileTypes, BrowseAsksASaveDialogForTheType)
{
    ScriptedRasterFileTypes types;
    std::string path = "/tmp/old.png";

    // An index outside the table returns 0 before the dialog is reached, which the call count
    // below confirms.
    EXPECT_EQ(types.BrowseForFileByIndex(0, path, 7), 0);
    EXPECT_EQ(types.BrowseForFileByIndex(0, path, -1), 0);
    EXPECT_EQ(types.calls, 0);

    // An empty answer stands for a cancelled dialog: the call returns 0 and the path keeps its old
    // value.
    types.answer.clear();
    EXPECT_EQ(types.BrowseForFile(0, path, "png"), 0);
    EXPECT_EQ(path, "/tmp/old.png");
    EXPECT_EQ(types.filter, "File PNG (*.png)");
    EXPECT_EQ(types.initialPath, "/tmp/old.png");
    EXPECT_EQ(types.suffix, "png");
    EXPECT_TRUE(types.overwritePrompt);

    types.answer = "/tmp/new.gif";
    // With 1 as the first argument the dialog is told not to ask before overwriting; with 0 above
    // it was told to ask.
    EXPECT_EQ(types.BrowseForFile(1, path, "gif"), 1);
    EXPECT_EQ(path, "/tmp/new.gif");
    EXPECT_FALSE(types.overwritePrompt);
}
