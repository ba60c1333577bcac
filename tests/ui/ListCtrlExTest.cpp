/*
 * Drives a real list widget in a shown dialog and checks columns, sorting, check boxes and
 * in-place editing through its public calls and simulated mouse and key input. A scope object
 * builds the dialog and list anew for each widget test and tags every filled row with its starting
 * index, so a sort can be checked by asking each row where it came from. The comparison and
 * index-sorting functions are also called directly, with pairs and ranges that would be hard to
 * reach through the widget.
 */
#include "ui/list/ListCtrlEx.h"
#include "ui/list/ListSortRules.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

// The dialog is shown in the constructor because the mouse tests need real geometry: item
// rectangles and column positions are read from the laid-out widget. Columns are set first, since
// a list without columns refuses rows.
struct ListScope {
    explicit ListScope(const QString& spec = QStringLiteral("Name,120;Value,100;Note,100"))
    {
        list = new CListCtrlEx(&dialog, 1001);
        list->setGeometry(0, 0, 400, 300);
        dialog.resize(400, 300);
        list->SetColumns(spec);
        dialog.show();
    }
    // Rows in the given order, each with its index as user value.
    void Fill(const std::vector<QString>& names)
    {
        // Appending at GetRowCount() keeps the given order. The user value equals the index in
        // names only if the list was empty before, which the sorting tests rely on.
        for (const QString& n : names) {
            const int row = list->InsertRow(list->GetRowCount(), n);
            list->SetItemUserData(row, quint32(row));
        }
    }
    std::vector<QString> Column(int column) const
    {
        std::vector<QString> texts;
        for (int r = 0; r < list->GetRowCount(); ++r)
            texts.push_back(list->GetCellText(r, column));
        return texts;
    }
    QPoint CellCentre(int row, int column) const
    {
        // The row gives only the y here. The item's own centre x is added by center() and
        // subtracted again, leaving column position plus half its width: with the default columns,
        // unscrolled, column 1 lies at 120 + 100 / 2 = 170.
        return list->visualItemRect(list->topLevelItem(row)).center() +
               QPoint(list->columnViewportPosition(column) + list->columnWidth(column) / 2 -
                          list->visualItemRect(list->topLevelItem(row)).center().x(),
                      0);
    }
    QPoint CheckBox(int row) const
    {
        // The style decides where the indicator sits, so it is asked with an option that describes
        // the cell: without HasCheckIndicator there would be no box to locate. The result is in
        // viewport coordinates, as the simulated clicks need.
        QStyleOptionViewItem opt;
        opt.initFrom(list);
        opt.rect = list->visualRect(list->model()->index(row, 0));
        opt.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        opt.text = list->GetCellText(row, 0);
        return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, list).center();
    }
    QWidget dialog;
    // Created with the dialog as its first argument and not deleted here. The dialog is a member,
    // so it already exists when the constructor body runs.
    CListCtrlEx* list;
};

// Builds the same type that Column returns, so a whole column can be compared in one EXPECT_EQ and
// a failure shows both lists.
std::vector<QString> Q(std::initializer_list<const char*> texts)
{
    std::vector<QString> out;
    for (const char* t : texts)
        out.push_back(QString::fromLatin1(t));
    return out;
}

} // namespace

TEST(ListCtrlExTest, ColumnSpecGivesHeadingsWidthsAndAlignment)
{
    // Each entry is heading, width, format, parted by semicolons. The last two may be missing:
    // "Date" gets width 100 and left alignment, while a format of 2 means right and 1 means
    // centre.
    ListScope s(QStringLiteral("Name,120;Size,80,2;Date"));
    ASSERT_EQ(s.list->GetColumnCount(), 3);
    EXPECT_EQ(s.list->headerItem()->text(1), QStringLiteral("Size"));
    EXPECT_EQ(s.list->columnWidth(0), 120);
    EXPECT_EQ(s.list->columnWidth(1), 80);
    EXPECT_EQ(s.list->columnWidth(2), 100);
    EXPECT_EQ(s.list->GetColumnFormat(0), CListCtrlEx::LVCFMT_LEFT);
    EXPECT_EQ(s.list->GetColumnFormat(1), CListCtrlEx::LVCFMT_RIGHT);
    EXPECT_EQ(s.list->GetColumnFormat(2), CListCtrlEx::LVCFMT_LEFT);
    EXPECT_TRUE(s.list->SetColumns(QStringLiteral("A,50,1;")));
    EXPECT_EQ(s.list->GetColumnFormat(0), CListCtrlEx::LVCFMT_CENTER);
    // A spec with no heading at all returns false, yet the old column is gone afterwards. With no
    // columns left, InsertRow has nowhere to put a text and answers -1.
    EXPECT_FALSE(s.list->SetColumns(QStringLiteral(";;;")));
    EXPECT_EQ(s.list->GetColumnCount(), 0);
    EXPECT_EQ(s.list->InsertRow(0, QStringLiteral("x")), -1);
}

TEST(ListCtrlExTest, InsertingAColumnShiftsCellsAndColours)
{
    ListScope s(QStringLiteral("A;B"));
    s.Fill(Q({"a0"}));
    s.list->SetCellText(0, 1, QStringLiteral("b0"));
    s.list->SetCellColors(0, 1, Qt::red, Qt::yellow);
    // The return value is the index of the new column. The old column 1 becomes column 2 and must
    // take its text and both colours along, while the new cell starts empty with the palette's
    // base colour.
    EXPECT_EQ(s.list->InsertColumn(1, QStringLiteral("New"), CListCtrlEx::LVCFMT_RIGHT, 60), 1);
    EXPECT_EQ(s.Column(2), Q({"b0"}));
    EXPECT_EQ(s.list->GetCellText(0, 1), QString());
    EXPECT_EQ(s.list->GetCellTextColor(0, 2), QColor(Qt::red));
    EXPECT_EQ(s.list->GetCellBackColor(0, 1), s.list->palette().color(QPalette::Base));
    // Deleting the inserted column undoes the shift, so yellow is found at column 1 again. An
    // index past the last column is refused with false.
    EXPECT_TRUE(s.list->DeleteColumn(1));
    EXPECT_EQ(s.list->GetCellBackColor(0, 1), QColor(Qt::yellow));
    EXPECT_FALSE(s.list->DeleteColumn(5));
}

TEST(ListSortRulesTest, TextsCompareAsHexNumbersPercentagesDatesOrBytes)
{
    // The pairs show which reading wins. "A" against "10" is hex, 10 < 16, and "0x1F" against "20"
    // is 31 < 32. "-5" against "10" falls to decimal because the hex reader takes no sign. As
    // plain text "12/31/2019" would follow "1/2/2020"; as dates it comes first. "nan" must stay
    // text, since a real NaN has no order against 1.
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"9", "A", -1},
        {"A", "10", -1},
        {"0x1F", "20", -1},
        {"1.5%", "12%", -1},
        {"-5", "3", -1},
        {"-5", "10", -1},
        {"+7", "-7", 1},
        {"2.5", "10", -1},
        {"12/31/2019", "1/2/2020", -1},
        {"2019-06-01", "12/31/2019", -1},
        {"1/2/2020 11:00 PM", "1/2/2020 9:00", 1},
        {"Alpha", "alpha", -1},
        {"beta", "alpha", 1},
        {"", "0", -1},
        {"nan", "1", 1},
        {"same", "same", 0},
    };
    for (const Case& c : cases) {
        const int r = CompareListTexts(c.a, c.b);
        // Only the sign of the result counts, so any positive or negative size is reduced to 1 or
        // -1 before the comparison.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    unsigned long long v;
    // Texts the readers must turn down so that the next reading gets its chance: a sign, a prefix
    // without digits, and 17 hex digits, which need more than 64 bits. Likewise a doubled percent
    // sign, a day that February lacks and an hour past 23.
    EXPECT_FALSE(ReadListHex("-5", v));
    EXPECT_FALSE(ReadListHex("0x", v));
    EXPECT_FALSE(ReadListHex("11112222333344445", v));
    double d;
    EXPECT_FALSE(ReadListDecimal("5%%", d));
    EXPECT_FALSE(ReadListDateTime("2/30/2020", d));
    EXPECT_FALSE(ReadListDateTime("25:00", d));
}

TEST(ListCtrlExTest, SortingMovesWholeRowsWithDataColoursChecksAndSelection)
{
    ListScope s;
    s.list->SetCheckBoxes(true);
    s.Fill(Q({"10", "9", "A", "-5", "1.5%"}));
    // Text and both colours are computed from the row index, so after the sort the stored user
    // value is enough to work out what each cell must hold.
    for (int r = 0; r < 5; ++r) {
        s.list->SetCellText(r, 1, QStringLiteral("v%1").arg(r));
        s.list->SetCellColors(r, 1, QColor(r * 40, 0, 0), QColor(0, r * 40, 0));
    }
    s.list->SetRowState(2, CListCtrlEx::StateChecked | CListCtrlEx::StateSelected);
    s.list->Sort(0, true);
    // -5 and 1.5% read only as decimals; 9, A and 10 as hex.
    EXPECT_EQ(s.Column(0), Q({"-5", "1.5%", "9", "A", "10"}));
    for (int r = 0; r < 5; ++r) {
        const int original = int(s.list->GetItemUserData(r));
        EXPECT_EQ(s.list->GetCellText(r, 1), QStringLiteral("v%1").arg(original));
        EXPECT_EQ(s.list->GetCellTextColor(r, 1), QColor(original * 40, 0, 0));
        EXPECT_EQ(s.list->GetCellBackColor(r, 1), QColor(0, original * 40, 0));
    }
    // "A" started in row 2 and is now in row 3. Both states must have moved with it, and the count
    // of 1 shows that no selection stayed behind at the old place.
    EXPECT_EQ(s.list->FindNextRow(CListCtrlEx::StateChecked), 3);
    EXPECT_EQ(s.list->FindNextRow(CListCtrlEx::StateSelected), 3);
    EXPECT_EQ(s.list->GetItemCountWithState(CListCtrlEx::StateSelected), 1);

    // Created after the direct Sort call, so it records only the two header clicks that follow.
    QSignalSpy sorted(s.list, &CListCtrlEx::sorted);
    // A click on the current sort column reverses its direction, here from ascending to
    // descending. A click on another column, as below, starts ascending again.
    emit s.list->header()->sectionClicked(0);
    EXPECT_EQ(s.Column(0), Q({"10", "A", "9", "1.5%", "-5"}));
    emit s.list->header()->sectionClicked(1);
    EXPECT_TRUE(s.list->IsSortAscending());
    EXPECT_EQ(s.list->GetSortColumn(), 1);
    ASSERT_EQ(sorted.count(), 2);
    EXPECT_EQ(sorted[0][0].toInt(), 0);
    EXPECT_FALSE(sorted[0][1].toBool());
    // The list was sorted by column 1, but a changed text in column 0 is enough to reset the sort
    // column to -1.
    s.list->SetCellText(0, 0, QStringLiteral("z"));
    EXPECT_EQ(s.list->GetSortColumn(), -1);
}

TEST(ListCtrlExTest, SeparatorRowsDivideTheSortIntoGroups)
{
    ListScope s;
    s.list->SetSeparatorText(QStringLiteral("--"));
    s.Fill(Q({"c", "a", "--", "z", "b"}));
    // A row whose text equals the separator keeps its place, and the rows before and after it are
    // sorted apart. Otherwise "b" would land between "a" and "c".
    s.list->Sort(0, true);
    EXPECT_EQ(s.Column(0), Q({"a", "c", "--", "b", "z"}));
}

TEST(ListCtrlExTest, RandomMixedTableSortsToAPermutationWithoutCrash)
{
    ListScope s;
    // A fixed seed makes every run build the same table, so a failure can be repeated.
    std::mt19937 rng(27);
    std::vector<QString> texts;
    for (int i = 0; i < 1500; ++i) {
        // Seven kinds of text, so that pairs fall under different reading rules: signed integers,
        // bare hex, percentages, dates, words, empty texts and prefixed hex. Days stop at 28 to be
        // valid in every month.
        switch (rng() % 7) {
        case 0:
            texts.push_back(QString::number(int(rng() % 2000) - 1000));
            break;
        case 1:
            texts.push_back(QString::number(rng() % 65536, 16).toUpper());
            break;
        case 2:
            texts.push_back(QStringLiteral("%1%").arg((rng() % 1000) / 10.0));
            break;
        case 3:
            texts.push_back(
                QStringLiteral("%1/%2/20%3").arg(rng() % 12 + 1).arg(rng() % 28 + 1).arg(rng() % 30 + 10));
            break;
        case 4:
            texts.push_back(QStringLiteral("w%1").arg(rng() % 500));
            break;
        case 5:
            texts.push_back(QString());
            break;
        default:
            texts.push_back(QStringLiteral("0x%1").arg(rng() % 4096, 0, 16));
            break;
        }
    }
    s.Fill(texts);
    // The order itself is not checked, only that no row is lost, doubled or torn from its value.
    // The second pass starts from the table the first one sorted.
    for (bool ascending : {true, false}) {
        s.list->Sort(0, ascending);
        std::set<quint32> seen;
        for (int r = 0; r < s.list->GetRowCount(); ++r) {
            const quint32 original = s.list->GetItemUserData(r);
            // Rows are counted by their starting index: a doubled row would leave the set smaller
            // than the 1500 texts.
            seen.insert(original);
            ASSERT_EQ(s.list->GetCellText(r, 0), texts[original]);
        }
        EXPECT_EQ(seen.size(), texts.size());
    }

    // Even a comparison that answers at random keeps inside the range.
    std::vector<int> idx(3000);
    for (int i = 0; i < 3000; ++i)
        idx[i] = i;
    // The answers are -1, 0 or 1 by chance, which breaks the consistent ordering std::sort
    // demands. This routine must still end and only swap entries about within its bounds.
    SortListIndexes(idx, 100, 2899, [&rng](int, int) { return int(rng() % 3) - 1; });
    // Sorting a copy must give back 0 to 2999, which proves that the result is a permutation. The
    // entries before the start index 100 must not have moved at all.
    std::vector<int> sortedIdx = idx;
    std::sort(sortedIdx.begin(), sortedIdx.end());
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(sortedIdx[i], i);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(idx[i], i);
}

TEST(ListCtrlExTest, CheckModesFollowTheirRules)
{
    ListScope s;
    s.list->SetCheckBoxes(true);
    s.Fill(Q({"a", "b", "c"}));
    QSignalSpy clicked(s.list, &CListCtrlEx::checkClicked);

    s.list->SetCheckMode(CListCtrlEx::CheckLocked);
    // In locked mode a click on the box changes nothing and sends no checkClicked either.
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.CheckBox(1));
    EXPECT_EQ(s.list->GetItemCountWithState(CListCtrlEx::StateChecked), 0);
    EXPECT_EQ(clicked.count(), 0);

    s.list->SetCheckMode(CListCtrlEx::CheckSingle);
    // Row 0 is checked by call and row 2 by click: in single mode the new check takes the old one
    // away, whichever way it was set.
    s.list->SetRowState(0, CListCtrlEx::StateChecked);
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.CheckBox(2));
    EXPECT_EQ(s.list->FindNextRow(CListCtrlEx::StateChecked), 2);
    EXPECT_EQ(s.list->GetItemCountWithState(CListCtrlEx::StateChecked), 1);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toInt(), 2);
    EXPECT_EQ(clicked[0][1].toInt(), CListCtrlEx::MouseLeftDown);
    // A click on the box also selects and focuses its row.
    EXPECT_TRUE(s.list->RowMatches(2, CListCtrlEx::StateSelected | CListCtrlEx::StateFocused));
    // All three rows are reported as matched, yet single mode lets just one check stand, and it
    // ends up on the first row.
    EXPECT_EQ(s.list->SetRowStates(CListCtrlEx::StateAll, CListCtrlEx::StateChecked), 3);
    EXPECT_EQ(s.list->FindNextRow(CListCtrlEx::StateChecked), 0);
    EXPECT_EQ(s.list->GetItemCountWithState(CListCtrlEx::StateChecked), 1);

    s.list->SetCheckMode(CListCtrlEx::CheckFree);
    // Row 0 is still checked from before, so free mode brings the count to 2. Rows 0 and 1 are the
    // ones deleted at the end.
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.CheckBox(1));
    EXPECT_EQ(s.list->GetItemCountWithState(CListCtrlEx::StateChecked), 2);
    // The space key never toggles a check box.
    s.list->setFocus();
    QTest::keyClick(s.list, Qt::Key_Space);
    EXPECT_EQ(s.list->GetItemCountWithState(CListCtrlEx::StateChecked), 2);
    EXPECT_EQ(s.list->DeleteRows(CListCtrlEx::StateChecked), 2);
    EXPECT_EQ(s.Column(0), Q({"c"}));
}

TEST(ListCtrlExTest, SecondClickEditsACellAndKeysMoveBetweenCells)
{
    ListScope s;
    s.Fill(Q({"a", "b", "c"}));
    s.list->EnableEditing(true);
    QSignalSpy edited(s.list, &CListCtrlEx::cellEdited);
    // The first click on a cell does not open the editor; only a second click on the same cell
    // does.
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.CellCentre(1, 1));
    EXPECT_FALSE(s.list->IsEditing());
    QTest::mouseClick(s.list->viewport(), Qt::LeftButton, {}, s.CellCentre(1, 1));
    ASSERT_TRUE(s.list->IsEditing());
    EXPECT_EQ(s.list->GetEditRow(), 1);
    EXPECT_EQ(s.list->GetEditColumn(), 1);
    // The same line edit serves every cell, so this pointer stays usable through all the moves and
    // the later BeginEdit.
    QLineEdit* edit = s.list->GetInPlaceEdit();
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClicks(edit, QStringLiteral("x1"));
    // Tab stores the text and moves one cell right. From the last column it wraps to column 0 of
    // the same row, not to the next row.
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(s.list->GetCellText(1, 1), QStringLiteral("x1"));
    EXPECT_EQ(s.list->GetEditColumn(), 2);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(s.list->GetEditColumn(), 0);
    EXPECT_EQ(s.list->GetEditRow(), 1);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(s.list->GetEditRow(), 2);
    // Row 2 is the last one, so Down keeps the editor where it is. Up does the same in row 0
    // further below.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(s.list->GetEditRow(), 2);
    QTest::keyClicks(edit, QStringLiteral("gone"));
    // Escape drops the typed text and closes the editor, so the cell keeps "c".
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(s.list->IsEditing());
    EXPECT_EQ(s.list->GetCellText(2, 0), QStringLiteral("c"));
    EXPECT_FALSE(edit->isVisible());
    // One signal for four cells visited: leaving a cell unchanged, or with Escape, reports no
    // edit.
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited[0][0].toInt(), 1);
    EXPECT_EQ(edited[0][1].toInt(), 1);

    EXPECT_TRUE(s.list->BeginEdit(0, 0));
    edit->setText(QStringLiteral("A"));
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(s.list->GetEditRow(), 0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(s.list->GetCellText(0, 0), QStringLiteral("A"));
    // Refused because rows run from 0 to 2. The last call names a valid cell and is refused only
    // because editing is off.
    EXPECT_FALSE(s.list->BeginEdit(3, 0));
    s.list->EnableEditing(false);
    EXPECT_FALSE(s.list->BeginEdit(0, 0));
}
