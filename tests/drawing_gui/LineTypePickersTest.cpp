/*
 * Checks the code that shows line types, symbols and drawings as pictures or list entries. Line
 * types are tested through previews, a combo and a list over the same small table from TwoTypes;
 * the paint widget and the symbol list get their own data. Pictures are judged by reading pixels,
 * line type entries by the value they carry. Content has to be complete before it is shown:
 * pattern length and drawing extents are computed after the geometry is set.
 */
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/gui/DrawingPaintWidget.h"
#include "drawing/gui/SymbolPickers.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/Layer.h"
#include "drawing/list/LayerTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/Symbol.h"
#include "drawing/styles/SymbolLibrary.h"
#include "ui/controls/ComboBoxSuper.h"
#include "ui/list/ListCtrlEx.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>

namespace {

// Emptied first, so that Dashed has index 0 and Plain index 1. The steps of 6 and 4 give a period
// of 10, and the pattern length is updated after they are added.
void TwoTypes(CLineTypeTable& table)
{
    table.RemoveAll();
    CLineType dashed("Dashed");
    dashed.description = "__ __ __";
    dashed.solid = 0;
    dashed.steps.AddPoint(6, 0, 1);
    dashed.steps.AddPoint(4, 0, 0);
    dashed.UpdatePatternLength();
    table.Add(dashed);
    table.Add(CLineType("Plain"));
}

// Dark and light pixels along the preview's middle row.
std::pair<int, int> InkAndGaps(const QImage& image)
{
    int ink = 0, gaps = 0;
    // Two columns are left out at each end, so a width of 150 gives 146 samples; a plain line must
    // have ink in each.
    for (int x = 2; x < image.width() - 2; ++x)
        (qGray(image.pixel(x, image.height() / 2)) < 128 ? ink : gaps)++;
    return {ink, gaps};
}

} // namespace

TEST(LineTypePreview, DashesShowGapsAndPlainLinesNone)
{
    CLineTypeTable table;
    TwoTypes(table);
    const auto [dashInk, dashGaps] = InkAndGaps(table.GetAt(0)->DrawPreview(150, 16));
    EXPECT_GT(dashInk, 60);
    EXPECT_GT(dashGaps, 40);
    const auto [plainInk, plainGaps] = InkAndGaps(table.GetAt(1)->DrawPreview(150, 16));
    EXPECT_EQ(plainGaps, 0);
    EXPECT_GT(plainInk, 140);
}

TEST(LineTypePickers, ComboOffersTheCodesThenEachTypeAndKeepsACodeChoice)
{
    CLineTypeTable table;
    TwoTypes(table);
    CComboBoxSuper combo;
    table.FillComboBox(&combo, 0, 75);
    ASSERT_EQ(combo.count(), 5);
    const int values[] = {-1, -2, -3, 0, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(combo.GetItemValue(i), values[i]);
    EXPECT_EQ(combo.itemText(3), QStringLiteral("  Dashed"));
    ASSERT_EQ(combo.GetImageList().size(), 5u);
    EXPECT_EQ(combo.GetImageList()[0].width(), 75);
    EXPECT_EQ(combo.currentIndex(), -1);

    combo.setCurrentIndex(1); // ByBlock stays chosen across a refill
    table.FillComboBox(&combo, -2, 75);
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.setCurrentIndex(3); // a line type does not
    table.FillComboBox(&combo, 0, 75);
    EXPECT_EQ(combo.currentIndex(), -1);
}

TEST(LineTypePickers, ListShowsSolidFirstAndSelectsTheLast)
{
    CLineTypeTable table;
    TwoTypes(table);
    CListCtrlEx list;
    table.FillListCtrl(&list, true, false, true);
    ASSERT_EQ(list.GetRowCount(), 3);
    EXPECT_EQ(list.GetColumnCount(), 2);
    // User data is unsigned, so the solid line's -3 has to be cast back.
    EXPECT_EQ(qint32(list.GetItemUserData(0)), -3);
    EXPECT_EQ(list.GetItemUserData(1), 0u);
    EXPECT_EQ(list.GetCellText(1, 1), QStringLiteral("__ __ __"));
    EXPECT_EQ(list.GetCellImage(2, 0), 2);
    EXPECT_TRUE(list.RowMatches(2, CListCtrlEx::StateSelected));

    // Clears the states first, so row 1 is the one row selected.
    list.SetRowStates(CListCtrlEx::StateAll, 0);
    list.SetRowState(1, CListCtrlEx::StateSelected);
    table.FillListCtrl(&list, false, true, true);
    EXPECT_TRUE(list.RowMatches(1, CListCtrlEx::StateSelected));
}

TEST(DrawingPaintWidget, PaintsTheDrawingFittedAndAgainWhenResized)
{
    CCadDrawing drawing;
    drawing.Attach("unused.mk1", new CDDKCurves());
    CDDKCurves* list = drawing.GetCurves();
    // Palette colour 1 is the red looked for below; the line takes it from its layer.
    list->GetLayerTable()->GetAt(0)->color = 1;
    CElement* line = list->AddNew();
    line->SetLine(0, 0, 100, 0); // a horizontal line across the whole window
    // Computed after SetLine, so the extents include the line. It has no height, so the fit must
    // come from the width alone.
    list->RecalcExtents(false);
    CDrawingPaintWidget widget;
    widget.SetDrawing(&drawing);
    for (const QSize size : {QSize(200, 100), QSize(400, 300)}) {
        widget.resize(size);
        const QImage image = widget.grab().toImage();
        const int row = size.height() / 2;
        // The line runs through the middle, within a pixel of rounding.
        int red = 0;
        // Exactly one of three rows may be red: rounding can shift the line, but it stays one
        // pixel thick.
        for (int y = row - 1; y <= row + 1; ++y)
            red += image.pixel(size.width() / 2, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, 1) << size.width();
        EXPECT_EQ(image.pixel(size.width() / 2, row - 10), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(2, row), qRgb(255, 255, 255)); // the margin
    }
}

// The order ignores case: arrow comes before Valve although it was added later and a plain
// character comparison would put V first.
TEST(SymbolPickers, OneThumbnailItemPerSymbolInLibraryOrder)
{
    CSymbolLibrary library;
    for (const char* name : {"Valve", "arrow"}) {
        auto symbol = std::make_unique<CSymbol>();
        symbol->name = name;
        symbol->GetContent()->AddNew()->SetLine(-1, -1, 1, 1);
        library.AddOwned(symbol);
    }
    QListWidget list;
    FillSymbolList(&list, library);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("arrow"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Valve"));
    EXPECT_FALSE(list.item(0)->icon().isNull());
    EXPECT_EQ(list.iconSize(), QSize(32, 32));
}
