/*
 * Drives the lineweight manager dialog with mouse clicks on its controls and checks its results
 * against the CLineweightTable it was built on. The dialog edits that table directly, so changes
 * show in it before the dialog closes and a cancel has to undo them. Rows are found by the value
 * they carry, and a scripted subclass supplies the value that New and Modify ask for.
 */
#include "drawing/gui/LineweightManagerDlg.h"
#include "ui/ControlId.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Answers the value prompt from the test, so that New and Modify finish within the click that
// starts them.
class ScriptedManager : public CLineweightManagerDlg
{
public:
    using CLineweightManagerDlg::CLineweightManagerDlg;
    // The next answer, in millimetres; the table holds hundredths, so 0.25 stands for entry 25.
    double typed = 0.25;

protected:
    bool AskLineweight(double, int, double* value) override
    {
        *value = typed;
        return true;
    }
};

QListWidget* List(QWidget* dialog)
{
    return static_cast<QListWidget*>(GetDlgItem(dialog, CLineweightManagerDlg::IDC_LIST));
}

// Finds the row by its stored value, not its text, which changes with the unit. FAIL returns only
// from this helper: the calling test goes on with the selection it had.
void SelectValue(QWidget* dialog, int value)
{
    QListWidget* list = List(dialog);
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toInt() == value) {
            // Whether making a row current also selects it depends on the list's selection mode,
            // so the row is selected explicitly as well.
            list->setCurrentRow(row);
            list->item(row)->setSelected(true);
            return;
        }
    FAIL() << "no row " << value;
}

// Clicks near the left edge, not in the centre: a radio button or check box wider than its label
// ignores clicks beyond the label.
void Click(QWidget* dialog, int id)
{
    QWidget* control = GetDlgItem(dialog, id);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(6, control->height() / 2));
}

} // namespace

TEST(LineweightManagerDlg, ShowsTheTableAndHandsBackTheChoice)
{
    CLineweightTable table;
    CLineweightManagerDlg dialog(table);
    // Set before show(); the row count and the first row checked below are those of a list without
    // the special entries.
    dialog.showSpecial = 0;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Lineweight manager");
    ASSERT_EQ(List(&dialog)->count(), 25);
    EXPECT_EQ(List(&dialog)->item(0)->text(), "  0.00 mm");
    // The first row can be neither modified, removed nor made the default.
    SelectValue(&dialog, 0);
    EXPECT_FALSE(GetDlgItem(&dialog, CLineweightManagerDlg::IDC_MODIFY)->isEnabled());
    EXPECT_FALSE(GetDlgItem(&dialog, CLineweightManagerDlg::IDC_SET_DEFAULT)->isEnabled());
    SelectValue(&dialog, 25);
    EXPECT_FALSE(GetDlgItem(&dialog, CLineweightManagerDlg::IDC_REMOVE)->isEnabled());
    SelectValue(&dialog, 50);
    EXPECT_TRUE(GetDlgItem(&dialog, CLineweightManagerDlg::IDC_REMOVE)->isEnabled());
    Click(&dialog, IDOK);
    EXPECT_EQ(dialog.result(), int(IDOK));
    EXPECT_EQ(dialog.selectedLineweight, 50);
}

TEST(LineweightManagerDlg, ListShowsEveryEntryWhole)
{
    // The platform's font and a large one, which needs a wider list.
    for (int points : {0, 16}) {
        CLineweightTable table;
        CLineweightManagerDlg dialog(table);
        if (points) {
            QFont font = dialog.font();
            font.setPointSize(points);
            dialog.setFont(font);
        }
        dialog.show();
        QListWidget* list = List(&dialog);
        // Millimetres, then the longer inch names.
        for (int id : {CLineweightManagerDlg::IDC_MILLIMETERS, CLineweightManagerDlg::IDC_INCHES}) {
            Click(&dialog, id);
            ASSERT_GT(list->count(), 0);
            // The size hint is the width the whole text needs, and the viewport leaves out frame
            // and scroll bar, so a cut-off entry fails here.
            for (int row = 0; row < list->count(); ++row)
                EXPECT_LE(list->sizeHintForIndex(list->model()->index(row, 0)).width(),
                          list->viewport()->width())
                    << points << " pt: " << list->item(row)->text().toStdString();
            EXPECT_TRUE(dialog.rect().contains(list->geometry()));
        }
    }
}

TEST(LineweightManagerDlg, EditsInPlaceAndCancelRestores)
{
    CLineweightTable table;
    {
        ScriptedManager dialog(table);
        dialog.show();
        SelectValue(&dialog, 30);
        // The prompt answers 0.25, so the entry 30 becomes 25, a value the table already has, and
        // 30 is gone.
        Click(&dialog, CLineweightManagerDlg::IDC_MODIFY);
        EXPECT_EQ(table.Find(30), -1);
        EXPECT_EQ(table.GetCount(), 29);
        // The typed value counts without its sign.
        dialog.typed = -0.275;
        Click(&dialog, CLineweightManagerDlg::IDC_NEW);
        // 0.275 mm is 27.5 hundredths, kept as 27, and goes in right after 25: the table stays
        // sorted.
        EXPECT_EQ(table.Find(27), table.Find(25) + 1);
        // A width beyond the 16-bit range is not added.
        dialog.typed = 1000;
        // 1000 mm would be 100000 hundredths, and 16 signed bits end at 32767.
        Click(&dialog, CLineweightManagerDlg::IDC_NEW);
        EXPECT_EQ(table.GetCount(), 30);
        Click(&dialog, CLineweightManagerDlg::IDC_INCHES);
        EXPECT_EQ(table.unit, 1);
        Click(&dialog, IDCANCEL);
        EXPECT_EQ(dialog.result(), int(IDCANCEL));
    }
    EXPECT_EQ(table.Find(30), 11);
    EXPECT_EQ(table.Find(27), -1);
    EXPECT_EQ(table.unit, 0);

    ScriptedManager dialog(table);
    dialog.show();
    SelectValue(&dialog, 100);
    Click(&dialog, CLineweightManagerDlg::IDC_SET_DEFAULT);
    static_cast<QTreeWidget*>(GetDlgItem(&dialog, CLineweightManagerDlg::IDC_COLORS))->selectAll();
    auto* combo = static_cast<QComboBox*>(GetDlgItem(&dialog, CLineweightManagerDlg::IDC_APPLY_COMBO));
    // findData looks up the stored value; it gives -1 when there is none, which would leave the
    // combo without a choice.
    combo->setCurrentIndex(combo->findData(70));
    Click(&dialog, CLineweightManagerDlg::IDC_APPLY);
    Click(&dialog, IDOK);
    EXPECT_EQ(table.defaultLineweight, 100);
    EXPECT_EQ(table.GetColorLineweight(1), 70);
    EXPECT_EQ(table.GetColorLineweight(255), 70);
    // Index 0 still reads 25, so neither the apply to all rows nor the new default of 100 reaches
    // it.
    EXPECT_EQ(table.GetColorLineweight(0), 25);
}
