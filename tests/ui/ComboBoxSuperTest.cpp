/*
 * Checks the multi-column combo box with its per-item records, the functions that fill dialog
 * combos with fixed lists, the font combo and the check box exchange. The controls are never
 * shown: items are painted straight into an image, and fillers find their combo through the dialog
 * and a control id. A filler's texts matter together with their order, because each item's data is
 * its position. Only the font combo needs the event loop, as it fills itself after construction.
 */
#include "ui/controls/ComboBoxSuper.h"
#include "ui/ControlId.h"
#include "ui/controls/ComboFillers.h"
#include "ui/controls/FontComboBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

TEST(ComboBoxSuperTest, RecordsAreMadeOnFirstTouchOfAValidItem)
{
    CComboBoxSuper combo;
    combo.addItem("a");
    combo.addItem("b");
    // HasItemRecord only looks, while GetItemValue creates the missing record with the value 0.
    // The order of these three checks matters for that reason.
    EXPECT_FALSE(combo.HasItemRecord(0));
    EXPECT_EQ(combo.GetItemValue(0), 0);
    EXPECT_TRUE(combo.HasItemRecord(0));
    // With two items the valid indexes are 0 and 1, so -1 and 2 are the nearest ones outside on
    // either side.
    for (int outside : {-1, 2}) {
        EXPECT_EQ(combo.GetItemRecord(outside), nullptr);
        EXPECT_EQ(combo.GetItemValue(outside), 0);
        combo.SetItemValue(outside, 9); // no effect, no crash
    }
    combo.SetItemValue(1, -4);
    combo.SetItemColor(1, RGB(255, 0, 0));
    combo.SetItemImage(1, 3);
    const CComboBoxSuperItem* record = combo.GetItemRecord(1);
    EXPECT_EQ(record->nValue, -4);
    EXPECT_EQ(record->crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(record->nImage, 3);
    // Item 1 becomes item 0 and is now asked for by its new index. The record pointer fetched
    // above is not used past this removal.
    combo.removeItem(0);
    EXPECT_EQ(combo.GetItemValue(0), -4); // the record moves with its item
}

TEST(ComboBoxSuperTest, ColumnWidths)
{
    CComboBoxSuper combo;
    // Parentheses build a vector of 100 elements of 50 each, the state of a new combo; braces
    // would build the two elements 100 and 50.
    EXPECT_EQ(combo.GetColumnWidths(), std::vector<int>(100, 50));
    EXPECT_EQ(combo.GetItemHeight(), 20);
    combo.SetColumnCount(1);
    EXPECT_EQ(combo.GetColumnWidths(), std::vector<int>{50});
    combo.SetColumnWidth(0, 100);
    // Growing from one column to three keeps the width already set and gives the new columns 50.
    combo.SetColumnCount(3);
    EXPECT_EQ(combo.GetColumnWidths(), (std::vector<int>{100, 50, 50}));
    // Columns 5 and -1 do not exist among the three, and setting them neither adds a column nor
    // changes a width.
    combo.SetColumnWidth(5, 7);
    combo.SetColumnWidth(-1, 7);
    EXPECT_EQ(combo.GetColumnWidths(), (std::vector<int>{100, 50, 50}));
}

// Renders one item and reports whether any pixel has the colour.
bool DrawsColor(CComboBoxSuper& combo, int item, bool selected, const QColor& color)
{
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    combo.DrawItem(&painter, image.rect(), item, selected);
    // The painter has to let go of the image before its pixels are read.
    painter.end();
    // Only an exact match counts. A colour that appears merely blended at the edges of glyphs is
    // not found, so callers need text with solid areas.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                return true;
    return false;
}

TEST(ComboBoxSuperTest, ItemColoursImagesAndHighlight)
{
    CComboBoxSuper combo;
    combo.SetColumnCount(1);
    combo.setFont(QFont(combo.font().family(), 14, QFont::Black));
    const QString text = QString(12, QChar(0x2588)); // full blocks: solid ink
    combo.addItem(text);
    combo.addItem(text);
    combo.addItem(text);
    combo.SetItemColor(0, RGB(255, 0, 0));
    // Set explicitly to 0, which gives black on a plain item and the palette's highlighted text
    // colour on a selected one.
    combo.SetItemColor(1, 0);
    const QColor red(255, 0, 0);
    const QColor highlight = combo.palette().color(QPalette::Highlight);
    const QColor highlightText = combo.palette().color(QPalette::HighlightedText);
    EXPECT_TRUE(DrawsColor(combo, 0, false, red));
    EXPECT_TRUE(DrawsColor(combo, 0, true, red)); // red stays red on the highlight
    EXPECT_TRUE(DrawsColor(combo, 0, true, highlight));
    EXPECT_TRUE(DrawsColor(combo, 1, true, highlightText)); // colour 0 means "highlight text"
    EXPECT_TRUE(DrawsColor(combo, 1, false, QColor(0, 0, 0)));
    // The combo has three items. Even the highlight is left out for index 5, so the image stays
    // white.
    EXPECT_FALSE(DrawsColor(combo, 5, true, highlight)); // no such item: nothing drawn

    QImage swatch(20, 20, QImage::Format_RGB32);
    swatch.fill(QColor(0, 200, 0));
    combo.SetImageList({swatch});
    combo.SetItemImage(2, 0);
    EXPECT_TRUE(DrawsColor(combo, 2, false, QColor(0, 200, 0)));
    // The image list belongs to the whole combo, but an item shows an image only once it has been
    // given an index.
    EXPECT_FALSE(DrawsColor(combo, 0, false, QColor(0, 200, 0)));
}

// Pairs a filler with the texts it should produce. A text's position in the list is also the item
// data expected for it.
struct FillerCase {
    void (*fill)(QWidget*, int);
    std::vector<QString> texts;
};

TEST(ComboFillersTest, EveryFillerNumbersItsItems)
{
    const FillerCase cases[] = {
        {FillFormerControlCombo,
         {"Control former!", "Linear Interpolation", "Constant Interpolation", "Proportional Interpolation"}},
        {FillFormerSplineCombo, {"Control former!", "Linear Interpolation", "Spline Interpolation"}},
        {FillSparShapeCombo, {"Rectangle - Square"}},
        {FillSplitPlacementCombo,
         {"placed at Y =", "placed at upper lateral side", "placed at the center of lateral side",
          "placed at lower lateral side"}},
        {FillApplyToCombo, {"none", "only selected elements", "all elements"}},
        {FillToolpathPartsCombo,
         {"both Pre Drilling and Main paths", "only Main Path", "only Pre Drilling Path"}},
        {FillQualityCombo, {"Low", "Medium", "High", "Very High"}},
        {FillSideCombo, {"Bottom side", "Left side", "Top side", "Right side"}},
        {FillDistanceAdjustCombo,
         {"adjusting the latest rear distance", "adjusting the first front distance"}},
        {FillBlockAlignCombo, {"Upper aligned", "Centered", "Lower aligned", "Reference line aligned"}},
        {FillSlotShapeCombo, {"Dovetail shaped", "Rectangular", "Triangular"}},
        {FillHoleShapeCombo, {"Hole", "Rectangle", "Ellipse"}},
        {FillMirrorAxisCombo, {"None", "Horizontal axis", "Vertical axis", "Both axes"}},
        {FillWingSlotSidesCombo,
         {"All the Wing slot", "Only the Upper side of the Wing slot",
          "Only the Lower side of the Wing slot"}},
        {FillBlockSideCombo,
         {"the Above side of the Blocks", "the Front side of the Blocks", "the Rear side of the Blocks"}},
        {FillInOutCutCombo,
         {"cut both Front and Rear In/Out", "cut only Front In/Out", "cut only Rear In/Out",
          "use uppermost In/Out point"}},
    };
    QDialog dialog;
    // The control id is the link between combo and filler, so it has to match the 1042 passed to
    // each call below.
    auto* combo = CreateControl<QComboBox>(&dialog, 1042, QRect(0, 0, 100, 20));
    for (const FillerCase& c : cases) {
        c.fill(&dialog, 1042);
        c.fill(&dialog, 1042); // twice: one copy, data from 0 again
        // Stops the test on a wrong count, because the loop below uses the combo's count to index
        // the expected texts.
        ASSERT_EQ(combo->count(), int(c.texts.size())) << c.texts[0].toStdString();
        for (int i = 0; i < combo->count(); ++i) {
            EXPECT_EQ(combo->itemText(i), c.texts[size_t(i)]);
            EXPECT_EQ(combo->itemData(i).toInt(), i);
        }
    }
}

TEST(ComboFillersTest, SparAlignAndSpeedReferenceLists)
{
    QDialog dialog;
    auto* combo = CreateControl<QComboBox>(&dialog, 7, QRect(0, 0, 100, 20));
    FillSparAlignCombo(&dialog, 7);
    ASSERT_EQ(combo->count(), 9);
    // These positions hold placeholders, which keep the later entries at their numbers.
    for (int i : {0, 5, 6})
        EXPECT_EQ(combo->itemText(i), QStringLiteral("unused"));
    EXPECT_EQ(combo->itemText(8), combo->itemText(7));
    // Items 7 and 8 share one text and differ only in their data, so a choice has to be read by
    // number and not by text.
    EXPECT_EQ(combo->itemData(8).toInt(), 8);
    // Fills the same combo again: 7 items afterwards and not 9 + 7 = 16 show that the old list is
    // replaced.
    FillSpeedReferenceCombo(&dialog, 7);
    ASSERT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->itemText(6), QStringLiteral("Don't worry, use the G93 Gcode (see Help)"));
}

TEST(ComboFillersTest, MissingComboChangesNothing)
{
    QDialog dialog;
    auto* combo = CreateControl<QComboBox>(&dialog, 7, QRect(0, 0, 100, 20));
    combo->addItem("kept");
    // No control has the id 8, and the next call has no dialog at all; the combo with id 7 keeps
    // its one item in both cases.
    FillQualityCombo(&dialog, 8);
    FillQualityCombo(nullptr, 7);
    EXPECT_EQ(combo->count(), 1);
    // Starts out pointing at a real combo, so the null checked below must have been written by the
    // failed call.
    QComboBox* found = combo;
    EXPECT_FALSE(ResetDialogCombo(&dialog, 8, &found));
    EXPECT_EQ(found, nullptr);
}

TEST(FontComboBoxTest, FillsAfterTheEventLoopTurnsWithScalableFamilies)
{
    CFontComboBox combo;
    // Nothing is listed until events are processed. A selection asked for before that yields -1
    // and leaves the caller's font as it was.
    EXPECT_EQ(combo.count(), 0);
    QFont font("untouched");
    EXPECT_EQ(combo.GetSelectedLogFont(&font), -1);
    EXPECT_EQ(font.family(), QStringLiteral("untouched"));
    QCoreApplication::processEvents();
    ASSERT_GT(combo.count(), 0);
    for (int i = 0; i < combo.count(); ++i)
        EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(combo.itemText(i))) << combo.itemText(i).toStdString();
    combo.setCurrentIndex(0);
    EXPECT_EQ(combo.GetSelectedLogFont(&font), 0);
    EXPECT_EQ(font.family(), combo.itemText(0));
}

TEST(DDXCheckBoolTest, LoadsAndSavesIncludingPartlyChecked)
{
    QCheckBox box;
    box.setTristate(true);
    bool value = true;
    // The first argument gives the direction: false loads the value into the box, true saves the
    // box into the value.
    DDX_CheckBool(false, &box, value);
    EXPECT_EQ(box.checkState(), Qt::Checked);
    box.setCheckState(Qt::PartiallyChecked);
    // Set to the opposite of the expected result, so that a save which did nothing would fail. A
    // partly checked box is saved as true.
    value = false;
    DDX_CheckBool(true, &box, value);
    EXPECT_TRUE(value);
    box.setCheckState(Qt::Unchecked);
    DDX_CheckBool(true, &box, value);
    EXPECT_FALSE(value);
}

} // namespace
