/*
 * Exercises the colour picker: the geometry of its index grid, the choices it hands back, and its
 * edits of the palette. Tests aim at a cell by asking CellRect for its place and sending mouse
 * events to the dialog itself, since the cells are not child widgets. Palette edits reach the
 * caller's CColorTable at once, whereas the choice is recorded as used on OK.
 */
#include "drawing/gui/SelectColorDlg.h"

#include "common/MessageRecorder.h"
#include "ui/ControlId.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Answers the system colour dialog from the test.
class ScriptedColorDlg : public CSelectColorDlg
{
public:
    using CSelectColorDlg::CSelectColorDlg;
    QColor answer = QColor(10, 20, 30);
    // Counts the times the system dialog was asked for, so a test can tell that a double click did
    // not open it.
    int asked = 0;

protected:
    bool ChooseColor(const QColor&, QColor* chosen) override
    {
        ++asked;
        *chosen = answer;
        return true;
    }
};

QLineEdit* Edit(QWidget* dialog)
{
    return static_cast<QLineEdit*>(GetDlgItem(dialog, CSelectColorDlg::IDC_EDIT));
}

} // namespace

TEST(SelectColorDlg, EveryCellHitsItsOwnIndex)
{
    CColorTable palette;
    CSelectColorDlg dialog(palette);
    dialog.show();
    for (int i = 1; i <= 255; ++i) {
        const QRect cell = dialog.CellRect(i);
        ASSERT_FALSE(cell.isEmpty()) << i;
        EXPECT_EQ(dialog.HitTest(cell.center()), i);
        // The top left pixel belongs to the cell, so a hit test that is off by one towards a
        // neighbour fails here though the centre passes.
        EXPECT_EQ(dialog.HitTest(cell.topLeft()), i);
    }
    // The gap between the two halves of the grid and the background swatch hit nothing.
    const QRect upper = dialog.CellRect(10 + 0); // row 4, last full-saturation row
    // QRect::bottom() is the last row inside the rectangle, so adding 2 lands on the second pixel
    // row below the cell.
    EXPECT_EQ(dialog.HitTest(QPoint(upper.center().x(), upper.bottom() + 2)), -1);
    EXPECT_EQ(dialog.HitTest(GetDlgItem(&dialog, CSelectColorDlg::IDC_BACKGROUND)->geometry().center()), -1);
    // Shades rise towards the middle of the column.
    EXPECT_LT(dialog.CellRect(18).top(), dialog.CellRect(10).top());
    // Index 18 lies above 10, and 11 below it, across the gap.
    EXPECT_GT(dialog.CellRect(11).top(), dialog.CellRect(10).top());
}

TEST(SelectColorDlg, ShowsThePaletteAndHandsBackTheChoice)
{
    CColorTable palette;
    // A colour set before the dialog is built must be the one it paints in cell 44.
    palette.SetColor(44, RGB(1, 2, 3));
    CSelectColorDlg dialog(palette);
    dialog.initialIndex = -1;
    dialog.showByBlock = 0;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Select Color");
    EXPECT_EQ(Edit(&dialog)->text(), "ByLayer");
    // A child counts as visible only once its window is shown, so these checks have to follow
    // show().
    EXPECT_FALSE(GetDlgItem(&dialog, CSelectColorDlg::IDC_BYBLOCK)->isVisible());
    EXPECT_TRUE(GetDlgItem(&dialog, CSelectColorDlg::IDC_BYLAYER)->isVisible());
    EXPECT_FALSE(GetDlgItem(&dialog, CSelectColorDlg::IDC_BYBOUNDARY)->isVisible());

    // Grabs the painted dialog; reading pixels at widget coordinates relies on a device pixel
    // ratio of 1.
    const QImage shot = dialog.grab().toImage();
    EXPECT_EQ(shot.pixelColor(dialog.CellRect(44).center()), QColor(1, 2, 3));
    EXPECT_EQ(shot.pixelColor(dialog.CellRect(1).center()), QColor(255, 0, 0));

    QTest::mouseMove(&dialog, dialog.CellRect(44).center());
    EXPECT_EQ(dialog.hoverIndex, 44);
    QTest::mouseClick(&dialog, Qt::LeftButton, {}, dialog.CellRect(44).center());
    EXPECT_EQ(Edit(&dialog)->text(), "44");
    QTest::mouseClick(GetDlgItem(&dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(dialog.selectedIndex, 44);
    // OK marks the chosen index as used in the palette.
    EXPECT_EQ(palette.usedColors[44], 1);
}

TEST(SelectColorDlg, ByBoundaryAndTypedValues)
{
    CColorTable palette;
    CSelectColorDlg dialog(palette);
    dialog.byBoundaryMode = 1;
    dialog.showByLayer = 0;
    dialog.showByBlock = 0;
    dialog.show();
    QTest::mouseClick(GetDlgItem(&dialog, CSelectColorDlg::IDC_BYBOUNDARY), Qt::LeftButton);
    EXPECT_EQ(Edit(&dialog)->text(), "ByBoundary");
    // In this mode -1 goes with ByBoundary, while the test above starts from -1 and reads ByLayer.
    EXPECT_EQ(dialog.selectedIndex, -1);
    // An index beyond the palette is refused, by name, as typed.
    MessageRecorder messages;
    Edit(&dialog)->setText("300");
    QTest::mouseClick(GetDlgItem(&dialog, IDOK), Qt::LeftButton);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_NE(messages.messages[0].text.find("'300' is above 255"), std::string::npos);
    // The refused OK leaves the dialog open, so the same dialog can then take 255, the highest
    // index allowed.
    EXPECT_TRUE(dialog.isVisible());
    Edit(&dialog)->setText("255");
    QTest::mouseClick(GetDlgItem(&dialog, IDOK), Qt::LeftButton);
    EXPECT_EQ(dialog.selectedIndex, 255);
    // With byBoundaryMode set, the use is recorded among the fill colours and the ordinary list
    // stays untouched.
    EXPECT_EQ(palette.usedFillColors[255], 1);
    EXPECT_EQ(palette.usedColors[255], 0);
}

TEST(SelectColorDlg, DoubleClicksEditEntriesAndTheBackground)
{
    CColorTable palette;
    ScriptedColorDlg dialog(palette);
    dialog.show();
    QTest::mouseDClick(&dialog, Qt::LeftButton, {}, dialog.CellRect(3).center());
    // Entry 3 is not editable by double click: the system dialog is not even asked for. Entry 100
    // is.
    EXPECT_EQ(dialog.asked, 0);
    QTest::mouseDClick(&dialog, Qt::LeftButton, {}, dialog.CellRect(100).center());
    // The palette has the new colour before any button closes the dialog.
    EXPECT_EQ(palette.GetColor(100), RGB(10, 20, 30));
    dialog.answer = QColor(40, 50, 60);
    QTest::mouseDClick(&dialog, Qt::LeftButton, {},
                       GetDlgItem(&dialog, CSelectColorDlg::IDC_BACKGROUND)->geometry().center());
    EXPECT_EQ(dialog.background, QColor(40, 50, 60));
    // Cancel keeps the palette edit but not the background.
    QTest::mouseClick(GetDlgItem(&dialog, IDCANCEL), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), int(IDCANCEL));
    // ViewBackground is static and is read apart from the dialog, so it shows that the cancelled
    // background was not handed on.
    EXPECT_NE(CSelectColorDlg::ViewBackground(0), QColor(40, 50, 60));
    EXPECT_EQ(palette.GetColor(100), RGB(10, 20, 30));

    // The dialog object outlives its cancel, so its Reset button still works on the palette and
    // puts entry 100 back to its default.
    QTest::mouseClick(GetDlgItem(&dialog, CSelectColorDlg::IDC_RESET), Qt::LeftButton);
    EXPECT_EQ(palette.GetColor(100), CColorTable::DefaultColor(100));
}
