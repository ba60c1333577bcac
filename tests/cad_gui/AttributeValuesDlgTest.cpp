/*
 * Checks a dialog that edits a caller's list of attribute values in pages. The dialog gets a
 * pointer to the rows, fills its editors from them in InitDialog or when shown, and keeps what was
 * typed while the user changes pages. The rows change only when accept succeeds; reject, or an
 * accept refused for a bad number, leaves them as they were. The type of a row decides which of
 * three editors shows and how the value is written back.
 */
#include "cad/gui/AttributeValuesDlg.h"

#include "common/MessageRecorder.h"
#include "core/MessageService.h"
#include "ui/FilteredEdit.h"
#include "ui/NumericEdit.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The fixed rows come first. Odd rows already have a colon in their prompt and even ones do not,
// so both forms get tested.
std::vector<CAttributeValueRow> Rows(int fixed, int open, int type = 0)
{
    std::vector<CAttributeValueRow> rows;
    for (int i = 0; i < fixed + open; ++i)
        rows.push_back(
            {"P" + std::to_string(i) + (i % 2 ? ":" : ""), "v" + std::to_string(i), type, 20, i < fixed});
    return rows;
}

int ShownRows(const CAttributeValuesDlg& dialog)
{
    // The dialog may never have been shown, and then isVisible is false for all its children;
    // isHidden still tells which rows were hidden.
    int n = 0;
    for (int r = 0; r < CAttributeValuesDlg::kRowsPerPage; ++r)
        n += !dialog.GetLabel(r)->isHidden();
    return n;
}

} // namespace

TEST(AttributeValuesDlg, PagesStartAfterTheFixedAttributes)
{
    std::vector<CAttributeValueRow> rows = Rows(3, 12);
    CAttributeValuesDlg dialog("Rib", &rows);
    dialog.InitDialog();
    EXPECT_EQ(dialog.GetFirstIndex(), 3);
    EXPECT_EQ(dialog.GetPageCount(), 2);
    EXPECT_FALSE(dialog.GetNextButton()->isHidden());
    EXPECT_FALSE(dialog.GetPreviousButton()->isEnabled());
    EXPECT_EQ(ShownRows(dialog), 10);
    // The prompt gets one colon.
    EXPECT_EQ(dialog.GetLabel(0)->text(), "P3:");
    EXPECT_EQ(dialog.GetLabel(1)->text(), "P4:");
    dialog.GetEditor(0)->setText("first page");
    dialog.OnNext();
    EXPECT_EQ(ShownRows(dialog), 2);
    // Row 1 of the second page is index 3 + 10 + 1 = 14: the fixed rows, one full page, then the
    // row itself.
    EXPECT_EQ(dialog.GetEditor(1)->text(), "v14");
    EXPECT_FALSE(dialog.GetNextButton()->isEnabled());
    dialog.GetEditor(1)->setText("last");
    dialog.accept();
    EXPECT_EQ(dialog.result(), IDOK);
    EXPECT_EQ(rows[3].value, "first page");
    EXPECT_EQ(rows[14].value, "last");
    EXPECT_EQ(rows[0].value, "v0");

    std::vector<CAttributeValueRow> few = Rows(0, 4);
    CAttributeValuesDlg single("Rib", &few);
    single.InitDialog();
    EXPECT_TRUE(single.GetNextButton()->isHidden());
    EXPECT_TRUE(single.GetPreviousButton()->isHidden());
    EXPECT_EQ(ShownRows(single), 4);
}

TEST(AttributeValuesDlg, ValuesAreWrittenInTheFormOfTheirType)
{
    MessageRecorder messages;
    std::vector<CAttributeValueRow> rows = {
        {"Count", "7", 1, 10, false},
        {"Length", "1", 2, 10, false},
        {"Date", "3/14/2025", 3, 10, false},
        {"Name", "a", 0, 3, false},
    };
    CAttributeValuesDlg dialog("Rib", &rows);
    // The dialog has to be really shown here, for the typed keys and for the isVisible check after
    // the refused accept.
    dialog.show();
    QApplication::processEvents();
    // A number stays as typed: what is no whole number of 0 or more is refused, by name.
    CNumberEdit* count = dialog.GetNumberEdit(0);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(dialog.GetEditor(0)->isHidden());
    count->clear();
    count->setFocus();
    QTest::keyClicks(count, "-1x2");
    EXPECT_EQ(count->text(), "-1x2");
    dialog.accept();
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text,
              "Count: '-1x2' is not a number. Numbers are written with a point, as in -12.5 or 2e-3.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(rows[0].value, "7");
    count->setText("12");
    dialog.GetNumberEdit(1)->setText("2.5");
    EXPECT_TRUE(dialog.GetEditor(2)->isHidden());
    EXPECT_EQ(dialog.GetNumberEdit(2), nullptr);
    // The text is read month first; 3/14 has no other reading.
    EXPECT_EQ(dialog.GetDatePicker(2)->date(), QDate(2025, 3, 14));
    EXPECT_TRUE(dialog.GetDatePicker(0)->isHidden());
    EXPECT_EQ(dialog.GetEditor(3)->maxLength(), 3);
    dialog.GetDatePicker(2)->setDate(QDate(2026, 12, 1));
    dialog.accept();
    EXPECT_EQ(rows[0].value, "12");
    // A type 2 value is stored with six decimals however it was typed, while the type 1 value
    // above stays a plain 12. Dates go back without leading zeros.
    EXPECT_EQ(rows[1].value, "2.500000");
    EXPECT_EQ(rows[2].value, "12/1/2026");
    EXPECT_EQ(rows[3].value, "a");
}

TEST(AttributeValuesDlg, EscapeStoresNothing)
{
    std::vector<CAttributeValueRow> rows = Rows(0, 2);
    CAttributeValuesDlg dialog("Rib", &rows);
    dialog.InitDialog();
    dialog.GetEditor(0)->setText("changed");
    dialog.reject();
    EXPECT_EQ(rows[0].value, "v0");
}
