/*
 * Tests the property tree itself: ids, keys, notifications, hit testing, column dragging, keyboard
 * moves, scrolling and painting. A scope object builds a small tree, logs notifications and
 * answers them from a veto table. Positions and keyboard order come from the chain of rows the
 * list pane builds, so it has to be rebuilt after changes before coordinates are used. Events then
 * go to the pane or its viewport, and the tests compare focus, expansion and the order of notices.
 */
#include "ui/proptree/KeyedPropertyTreeCtrl.h"
#include "ui/proptree/PropertyEditItem.h"
#include "ui/proptree/PropertyInfoPane.h"
#include "ui/proptree/PropertyListPane.h"
#include "ui/proptree/PropertyWidgetItems.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Ctrl = CPropertyTreeCtrl;

// One logged notification. The item is null when the whole tree is cleared or the focus is lost.
// It may already be deleted when a test looks at it, so it is used for address comparison only.
struct Notice {
    int code;
    CPropertyTreeItem* item;
};

// A tree in a dialog-sized window with every notification recorded and
// answered from a table of vetoes.
struct TreeScope {
    explicit TreeScope(unsigned options = Ctrl::OptionNotify)
    {
        dialog.resize(400, 300);
        tree = new CKeyedPropertyTreeCtrl(&dialog, options, 1046);
        tree->setGeometry(0, 0, 400, 300);
        tree->SetNotify(true, &dialog);
        // A code without a table entry is answered with 0, which permits the action. The count()
        // test keeps the lookup from adding entries.
        QObject::connect(tree, &Ctrl::notified, [this](int code, CPropertyTreeItem* item, long* result) {
            notices.push_back({code, item});
            *result = vetoes.count(code) ? vetoes[code] : 0;
        });
        dialog.show();
    }
    // The log and the veto table are destroyed before the dialog, which owns the tree; the handler
    // must be gone by then.
    ~TreeScope() { tree->disconnect(); }
    // A category with two rows, the second with a child of its own.
    void Build()
    {
        // The rows get the keys 1, 2 and 3. Row2 has a child and therefore an expand box, while
        // row1 has none, and tests depend on that difference.
        category = tree->AddCategory(QStringLiteral("General"));
        row1 = tree->AddItem(new CPropertyTreeItem, category, 1, "Colour", "The colour");
        row2 = tree->AddItem(new CPropertyTreeItem, category, 2, "Layer", "The layer");
        child = tree->AddItem(new CPropertyTreeItem, row2, 3, "State", nullptr);
        // Expansion comes before the rebuild, so that all four rows are in the chain. The log is
        // cleared last, so a test sees just the notices of its own actions.
        tree->ExpandAll();
        Paint();
        notices.clear();
    }
    // Rebuilds the chain without drawing, which is enough to bring row positions and keyboard
    // order up to date.
    void Paint() { pane()->RebuildChain(); }
    CPropertyListPane* pane() { return tree->GetListPane(); }
    QWidget* view() { return pane()->viewport(); }
    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (const Notice& n : notices)
            codes.push_back(n.code);
        return codes;
    }
    // Centre height of a row in viewport coordinates.
    int RowY(CPropertyTreeItem* item) const
    {
        // Item locations are in tree coordinates; subtracting the scroll offset gives the place in
        // the viewport.
        return item->GetLocation().y() - tree->GetScrollOffset() + item->GetHeight() / 2;
    }

    QWidget dialog;
    CKeyedPropertyTreeCtrl* tree;
    std::vector<Notice> notices;
    std::map<int, long> vetoes;
    CPropertyTreeItem* category = nullptr;
    CPropertyTreeItem* row1 = nullptr;
    CPropertyTreeItem* row2 = nullptr;
    CPropertyTreeItem* child = nullptr;
};

// Writes each OnShow() call to a log shared by several items, so that the order across items can
// be checked as well as the flag.
struct ShowRecorder : CPropertyTreeItem {
    explicit ShowRecorder(std::vector<std::pair<ShowRecorder*, bool>>* log) : m_log(log) {}
    void OnShow(bool show) override { m_log->push_back({this, show}); }
    std::vector<std::pair<ShowRecorder*, bool>>* m_log;
};

} // namespace

TEST(PropertyTreeTest, IdsAndNotificationsFollowInsertionAndDeletion)
{
    TreeScope s;
    auto* a = s.tree->InsertItem(new CPropertyTreeItem);
    auto* b = s.tree->InsertItem(new CPropertyTreeItem, a);
    auto* c = s.tree->InsertItem(new CPropertyTreeItem, a);
    auto* d = s.tree->InsertItem(new CPropertyTreeItem);
    EXPECT_EQ(s.tree->InsertItem(nullptr), nullptr);
    EXPECT_EQ((std::vector<int>{a->GetId(), b->GetId(), c->GetId(), d->GetId()}),
              (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(a->GetChild(), b);
    EXPECT_EQ(b->GetSibling(), c);
    EXPECT_EQ(s.Codes(), std::vector<int>(4, Ctrl::PTN_INSERTITEM));

    s.notices.clear();
    // The qualified name runs the base class version without virtual dispatch. It sends one notice
    // with a null item for the whole tree, then one per item with parents before their children:
    // a, b, c, d.
    s.tree->CPropertyTreeCtrl::DeleteAllItems();
    ASSERT_EQ(s.notices.size(), 5u);
    EXPECT_EQ(s.notices[0].item, nullptr);
    EXPECT_EQ(s.notices[1].item, a);
    EXPECT_EQ(s.notices[2].item, b);
    EXPECT_EQ(s.notices[3].item, c);
    EXPECT_EQ(s.notices[4].item, d);
    EXPECT_EQ(s.Codes(), std::vector<int>(5, Ctrl::PTN_DELETEITEM));
    EXPECT_EQ(s.tree->GetRootItem()->GetChild(), nullptr);
    // Numbering starts again after clearing, but the first new item gets 2, not 1. Continuing the
    // old count would have given 5.
    EXPECT_EQ(s.tree->InsertItem(new CPropertyTreeItem)->GetId(), 2);
}

TEST(PropertyTreeTest, DeletingTheFocusedItemClearsFocusSilently)
{
    TreeScope s;
    s.Build();
    s.tree->SetFocusedItem(s.row2);
    // Two delete notices are expected, for row2 and its child. Neither setting the focus nor
    // losing it this way sends a selection notice.
    s.tree->DeleteItem(s.row2);
    EXPECT_EQ(s.tree->GetFocusedItem(), nullptr);
    EXPECT_EQ(s.Codes(), (std::vector<int>{Ctrl::PTN_DELETEITEM, Ctrl::PTN_DELETEITEM}));
    EXPECT_EQ(s.row1->GetSibling(), nullptr);
    // The key of a deleted row no longer leads anywhere.
    EXPECT_EQ(s.tree->FindItem(2), nullptr);
    EXPECT_EQ(s.tree->FindItem(3), nullptr);
    EXPECT_EQ(s.tree->FindItem(1), s.row1);
}

TEST(PropertyTreeTest, ExpandShowsEveryDescendantWhateverItsOwnState)
{
    TreeScope s;
    std::vector<std::pair<ShowRecorder*, bool>> log;
    auto* top = new ShowRecorder(&log);
    auto* mid = new ShowRecorder(&log);
    auto* leaf = new ShowRecorder(&log);
    ShowRecorder loose(&log);
    // An item outside a tree cannot be expanded, and the attempt must leave no entry in the log.
    loose.Expand(true);
    EXPECT_FALSE(loose.IsExpanded());
    s.tree->InsertItem(top);
    s.tree->InsertItem(mid, top);
    s.tree->InsertItem(leaf, mid);
    // Only top is expanded, yet leaf is told to show although its parent mid stays collapsed. An
    // OnShow(true) therefore does not mean that the row is on screen.
    top->Expand(true);
    EXPECT_FALSE(mid->IsExpanded());
    const std::vector<std::pair<ShowRecorder*, bool>> expected{{top, true}, {mid, true}, {leaf, true}};
    EXPECT_EQ(log, expected);
}

TEST(PropertyTreeTest, OneCommitNotificationPerActivationAndVetoesOnlyWithNotifyOn)
{
    TreeScope s;
    s.Build();
    s.row1->Activate();
    EXPECT_TRUE(s.row1->IsActivated());
    EXPECT_TRUE(s.row1->CommitChanges());
    // The second commit has no open activation to finish: it succeeds without sending a notice.
    // Another Activate() is needed before the next one counts.
    EXPECT_TRUE(s.row1->CommitChanges());
    EXPECT_EQ(s.Codes(), std::vector<int>{Ctrl::PTN_ITEMCHANGED});
    s.row1->Activate();
    s.row1->CommitChanges();
    EXPECT_EQ(s.Codes().size(), 2u);

    s.vetoes[Ctrl::PTN_ITEMEXPANDING] = 1;
    EXPECT_EQ(s.tree->SendNotify(Ctrl::PTN_ITEMEXPANDING, s.row2), 1);
    EXPECT_EQ(s.tree->SendNotify(-1104, s.row2), 0);
    EXPECT_EQ(s.tree->SendNotify(-1100, s.row2), 0);
    // A veto counts only with notification switched on and a receiving window set. Taking away
    // either one makes the result 0, although the table still holds the veto.
    s.tree->SetNotify(false, &s.dialog);
    EXPECT_EQ(s.tree->SendNotify(Ctrl::PTN_ITEMEXPANDING, s.row2), 0);
    s.tree->SetNotify(true, nullptr);
    EXPECT_EQ(s.tree->SendNotify(Ctrl::PTN_ITEMEXPANDING, s.row2), 0);
}

TEST(PropertyTreeTest, HitCodesAtColumnLineExpandBoxValuesAndCategoryRows)
{
    TreeScope s;
    s.Build();
    const int col = s.tree->GetColumn();
    // Several tests use fixed x positions that assume this default column.
    ASSERT_EQ(col, 150);
    const int catY = s.RowY(s.category);
    const int rowY = s.RowY(s.row2);
    // The column line can be grabbed within 5 pixels on both sides, so 145 to 155 hit it, 144 is
    // label and 156 is value. The expand box is probed at x 7, 8 pixels below the top of the row.
    // The last case lies 30 pixels below the centre of the last row, past the end of the 21 pixel
    // rows.
    struct Case {
        QPoint pt;
        int code;
    } cases[] = {
        {{col, rowY}, Ctrl::HTCOLUMN},
        {{col - 5, rowY}, Ctrl::HTCOLUMN},
        {{col + 5, rowY}, Ctrl::HTCOLUMN},
        {{col + 6, rowY}, Ctrl::HTATTRIBUTE},
        {{col - 6, rowY}, Ctrl::HTLABEL},
        {{7, s.row2->GetLocation().y() + 8}, Ctrl::HTEXPAND},
        {{2, s.row1->GetLocation().y() + 8}, Ctrl::HTLABEL}, // no children: no box
        {{col, catY}, Ctrl::HTLABEL},                        // categories have no column line
        {{col + 6, catY}, Ctrl::HTATTRIBUTE},
        {{7, s.category->GetLocation().y() + 8}, Ctrl::HTEXPAND},
        {{col, s.RowY(s.child) + 30}, Ctrl::HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.tree->HitTest(c.pt), c.code) << c.pt.x() << "," << c.pt.y();

    // A click on a category's column place selects it and starts no drag.
    QTest::mousePress(s.view(), Qt::LeftButton, {}, QPoint(col, catY));
    EXPECT_FALSE(s.pane()->IsDragging());
    EXPECT_EQ(s.tree->GetFocusedItem(), s.category);
    QTest::mouseRelease(s.view(), Qt::LeftButton, {}, QPoint(col, catY));
}

TEST(PropertyTreeTest, ColumnIsClampedAndDraggedWithVeto)
{
    TreeScope s;
    s.Build();
    const int width = s.tree->width();
    // SetColumn() keeps 16 pixels free at both edges: 3 becomes 16, and the full width becomes
    // width - 16.
    s.tree->SetColumn(3);
    EXPECT_EQ(s.tree->GetColumn(), 16);
    s.tree->SetColumn(width);
    EXPECT_EQ(s.tree->GetColumn(), width - 16);
    s.tree->SetColumn(150);

    const int y = s.RowY(s.row1);
    // The press is still reported, and the veto then prevents the drag. It accounts for the first
    // of the three column notices expected below.
    s.vetoes[Ctrl::PTN_COLUMNCLICK] = 1;
    QTest::mousePress(s.view(), Qt::LeftButton, {}, QPoint(150, y));
    EXPECT_FALSE(s.pane()->IsDragging());
    QTest::mouseRelease(s.view(), Qt::LeftButton, {}, QPoint(150, y));

    s.vetoes.clear();
    // Pressed 2 pixels beside the line, the drag still starts from the line itself at 150, so the
    // column does not jump by the offset.
    QTest::mousePress(s.view(), Qt::LeftButton, {}, QPoint(152, y));
    ASSERT_TRUE(s.pane()->IsDragging());
    EXPECT_EQ(s.pane()->GetDragX(), 150);
    QTest::mouseMove(s.view(), QPoint(10, y));
    // Released at 10 the column ends at 41, not at the 16 that SetColumn() would allow: dragging
    // has tighter limits of its own.
    QTest::mouseRelease(s.view(), Qt::LeftButton, {}, QPoint(10, y));
    EXPECT_FALSE(s.pane()->IsDragging());
    EXPECT_EQ(s.tree->GetColumn(), 41);

    QTest::mousePress(s.view(), Qt::LeftButton, {}, QPoint(41, y));
    // No move is sent, so the release position alone decides. 1000 is cut to 25 pixels before the
    // right edge of the viewport.
    QTest::mouseRelease(s.view(), Qt::LeftButton, {}, QPoint(1000, y));
    EXPECT_EQ(s.tree->GetColumn(), s.view()->width() - 25);
    EXPECT_EQ(s.Codes(),
              (std::vector<int>{Ctrl::PTN_COLUMNCLICK, Ctrl::PTN_COLUMNCLICK, Ctrl::PTN_COLUMNCLICK}));

    // Double-click on the line fits it to the widest row label.
    s.tree->SetColumn(300);
    s.Paint();
    const QRect widest = s.tree->GetWidestLabelExtent();
    QTest::mouseDClick(s.view(), Qt::LeftButton, {}, QPoint(300, y));
    // QRect::right() is the last pixel inside, so 1 is added to reach the edge, then a gap of 5.
    // The 16 pixel minimum still applies.
    EXPECT_EQ(s.tree->GetColumn(), std::max(16, widest.right() + 1 + 5));
}

TEST(PropertyTreeTest, KeyboardMovesWalkThePaintedRows)
{
    TreeScope s;
    s.Build();
    s.pane()->setFocus();
    // With no focused row, Down goes to the first one.
    QTest::keyClick(s.pane(), Qt::Key_Down);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.category);
    QTest::keyClick(s.pane(), Qt::Key_End);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.child);
    EXPECT_TRUE(s.child->IsSelected());
    s.notices.clear();
    // At the last row Down neither moves nor sends a notice; Up at the first row behaves the same
    // below.
    QTest::keyClick(s.pane(), Qt::Key_Down);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.child);
    EXPECT_TRUE(s.notices.empty());
    QTest::keyClick(s.pane(), Qt::Key_Up);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.row2);
    EXPECT_FALSE(s.child->IsSelected());
    QTest::keyClick(s.pane(), Qt::Key_Home);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.category);
    s.notices.clear();
    QTest::keyClick(s.pane(), Qt::Key_Up);
    EXPECT_TRUE(s.notices.empty());

    // Left on an expanded row collapses it unless vetoed; on a collapsed one it moves up.
    s.tree->SetFocusedItem(s.row2);
    // The veto keeps row2 open, and Left then falls back to moving up, as it would on a collapsed
    // row.
    s.vetoes[Ctrl::PTN_ITEMEXPANDING] = 1;
    QTest::keyClick(s.pane(), Qt::Key_Left);
    EXPECT_TRUE(s.row2->IsExpanded());
    EXPECT_EQ(s.tree->GetFocusedItem(), s.row1);
    s.vetoes.clear();
    // The vetoed key moved the focus to row1, so row2 has to be focused again.
    s.tree->SetFocusedItem(s.row2);
    QTest::keyClick(s.pane(), Qt::Key_Left);
    EXPECT_FALSE(s.row2->IsExpanded());
    EXPECT_EQ(s.tree->GetFocusedItem(), s.row2);
    QTest::keyClick(s.pane(), Qt::Key_Left);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.row1);
    s.tree->SetFocusedItem(s.row2);
    QTest::keyClick(s.pane(), Qt::Key_Right);
    EXPECT_TRUE(s.row2->IsExpanded());
}

TEST(PropertyTreeTest, CollapsingTheFocusedRowsParentClearsTheFocus)
{
    TreeScope s;
    s.Build();
    s.tree->SetFocusedItem(s.child);
    s.child->Select(true);
    // Clicks the expand box of row2, which hides the focused child. The focus is cleared and the
    // child deselected, since a hidden row may keep neither.
    QTest::mouseClick(s.view(), Qt::LeftButton, {}, QPoint(7, s.row2->GetLocation().y() + 8));
    EXPECT_FALSE(s.row2->IsExpanded());
    EXPECT_EQ(s.tree->GetFocusedItem(), nullptr);
    EXPECT_FALSE(s.child->IsSelected());
    // Expansion is announced first because it can be vetoed; the selection notice follows with a
    // null item.
    ASSERT_EQ(s.Codes(), (std::vector<int>{Ctrl::PTN_ITEMEXPANDING, Ctrl::PTN_SELCHANGE}));
    EXPECT_EQ(s.notices[1].item, nullptr);
    EXPECT_FALSE(s.tree->IsInVisibleChain(s.child));
}

TEST(PropertyTreeTest, ScrollingStaysInsideTheRange)
{
    TreeScope s;
    auto* cat = s.tree->AddCategory(QStringLiteral("Many"));
    for (int i = 0; i < 40; ++i)
        s.tree->AddItem(new CPropertyTreeItem, cat, i, "Row", nullptr);
    s.tree->ExpandAll();
    // 40 rows and their category, 21 pixels high, make 861. The largest offset is the total less
    // one page, where a page is the viewport height plus 1.
    const int page = s.view()->height() + 1;
    const int total = 41 * 21;
    s.pane()->ScrollTo(100000);
    EXPECT_EQ(s.tree->GetScrollOffset(), total - page);
    s.pane()->ScrollBy(1);
    EXPECT_EQ(s.tree->GetScrollOffset(), total - page);
    // The argument -2 moves a whole page up, from total - page to total - 2 * page. The tree is
    // 300 high, so the result is still above zero and is not clamped.
    s.pane()->ScrollBy(-2);
    EXPECT_EQ(s.tree->GetScrollOffset(), total - 2 * page);
    s.pane()->ScrollTo(-5);
    EXPECT_EQ(s.tree->GetScrollOffset(), 0);
    // Focusing the last row brings it in from below.
    s.Paint();
    auto* last = cat->GetChild();
    while (last->GetSibling())
        last = last->GetSibling();
    // 42 is two row heights: the focused row plus one spare row below it. The last row starts at
    // 840, so 882 - height would pass the largest offset, 860 - height, and the limit applies.
    s.tree->SetFocusedItem(last);
    EXPECT_EQ(s.tree->GetScrollOffset(),
              std::min(total - page, last->GetLocation().y() + 42 - s.view()->height()));
}

TEST(PropertyTreeTest, InfoPaneShowsFocusedItemOrHint)
{
    TreeScope s(Ctrl::OptionNotify | Ctrl::OptionInfoPane | Ctrl::OptionNoSelectionText);
    s.Build();
    // The info pane takes the lowest 50 of the 300 pixels.
    EXPECT_EQ(s.tree->GetInfoPane()->geometry(), QRect(0, 250, 400, 50));
    QString title, text;
    s.tree->GetInfoPane()->GetTexts(title, text);
    // With no row focused, the hint appears because its option is set; focusing a row replaces it
    // with the label and description of that row.
    EXPECT_EQ(title, QStringLiteral("No Item Selected"));
    EXPECT_EQ(text, QStringLiteral("Select an item to see its description."));
    s.tree->SetFocusedItem(s.row1);
    s.tree->GetInfoPane()->GetTexts(title, text);
    EXPECT_EQ(title, QStringLiteral("Colour"));
    EXPECT_EQ(text, QStringLiteral("The colour"));
}

TEST(PropertyTreeTest, CompactTextKeepsAtLeastOneCharacter)
{
    const QFontMetrics fm(CPropertyTreeCtrl::GetNormalFont());
    EXPECT_EQ(CPropertyListPane::CompactText(fm, QString(), 0, 1), QString());
    // With 1 pixel available the first character is still kept, and the dots are added even though
    // no text was cut off. An empty text stays empty.
    EXPECT_EQ(CPropertyListPane::CompactText(fm, QStringLiteral("W"), 1, 1), QStringLiteral("W..."));
    EXPECT_EQ(CPropertyListPane::CompactText(fm, QStringLiteral("Width"), 1, 1), QStringLiteral("W..."));
    EXPECT_EQ(CPropertyListPane::CompactText(fm, QStringLiteral("Width"), 500, 1), QStringLiteral("Width"));
    const QString cut = CPropertyListPane::CompactText(fm, QStringLiteral("Wide label text"), 60, 1);
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    // The last argument is padding that counts against the width, so the cut text plus 1 must fit
    // into 60.
    EXPECT_LE(fm.horizontalAdvance(cut) + 1, 60);
}

TEST(KeyedPropertyTreeTest, KeysFindRowsByTextOrNumber)
{
    TreeScope s;
    s.Build();
    // A key given as text and the same key given as a number are one key: "12" is found by 12, and
    // 2 by "2".
    auto* twelve = s.tree->AddItem(new CPropertyTreeItem, s.category, "12", "Twelve", nullptr);
    auto* zero = s.tree->AddItem(new CPropertyTreeItem, s.category, 0, "Zero", nullptr);
    EXPECT_EQ(s.tree->FindItem(12), twelve);
    EXPECT_EQ(s.tree->FindItem(QStringLiteral("12")), twelve);
    EXPECT_EQ(s.tree->FindItem(QStringLiteral("2")), s.row2);
    // 0 is a valid key, so a row without a numeric key reports -1 instead.
    EXPECT_EQ(s.tree->GetItemIntKey(zero), 0);
    EXPECT_EQ(s.tree->GetItemIntKey(s.category), -1);
    EXPECT_EQ(s.category->GetCategoryBackColor(), QColor(0, 90, 132));
    EXPECT_EQ(twelve->GetLabel(), QStringLiteral("Twelve"));
    // Adding a key a second time is allowed, and the key then leads to the newer row.
    auto* again = s.tree->AddItem(new CPropertyTreeItem, s.category, 12, "Again", nullptr);
    EXPECT_EQ(s.tree->FindItem(12), again);
    // A null item is refused and must not leave key 7 behind.
    EXPECT_EQ(s.tree->AddItem(nullptr, s.category, 7, "None", nullptr), nullptr);
    EXPECT_EQ(s.tree->FindItem(7), nullptr);
    s.tree->DeleteAllItems();
    for (int key : {0, 1, 2, 3, 12})
        EXPECT_EQ(s.tree->FindItem(key), nullptr);
}

namespace {
// Counts the refresh and select calls an item receives, so a walk that visits an item twice or
// skips it is noticed.
struct RefreshCounter : CPropertyTreeItem {
    void OnRefresh() override { ++refreshes; }
    void OnSelect() override { ++selects; }
    int refreshes = 0;
    int selects = 0;
};
} // namespace

TEST(PropertyTreeTest, WalksVisitEachItemOnceAndStopWhereTold)
{
    TreeScope s;
    auto* top = new RefreshCounter;
    auto* a = new RefreshCounter;
    auto* b = new RefreshCounter;
    s.tree->InsertItem(top);
    s.tree->InsertItem(a, top);
    s.tree->InsertItem(b, top);
    s.tree->RefreshItems(top);
    s.tree->SelectItems(top, true);
    for (RefreshCounter* i : {top, a, b}) {
        EXPECT_EQ(i->refreshes, 1);
        EXPECT_EQ(i->selects, 1);
    }
    std::vector<CPropertyTreeItem*> seen;
    // A null start walks the whole tree without reporting its hidden root. Returning false for a
    // makes the overall result false, but its sibling b is still visited.
    const bool result = s.tree->EnumItems(nullptr, [&seen, a](CPropertyTreeCtrl*, CPropertyTreeItem* i) {
        seen.push_back(i);
        return i != a;
    });
    EXPECT_FALSE(result);
    EXPECT_EQ(seen, (std::vector<CPropertyTreeItem*>{top, a, b}));
}

TEST(PropertyTreeTest, PaintsCategoryBarsSelectionAndGreyWhenDisabled)
{
    TreeScope s(Ctrl::OptionNotify | Ctrl::OptionCategoryColor);
    s.Build();
    s.row1->Select(true);
    const QImage shot = s.view()->grab().toImage();
    const int catY = s.RowY(s.category);
    const QPalette pal = s.view()->palette();
    // Samples the category bar at x 250, then the label part of the rows at x 18, and finally the
    // column line. Row1 is selected and row2 is not, so highlight and base colour are both
    // covered.
    EXPECT_EQ(shot.pixel(250, catY), QColor(0, 90, 132).rgb());
    EXPECT_EQ(shot.pixel(18, s.RowY(s.row1)), pal.color(QPalette::Highlight).rgb());
    EXPECT_EQ(shot.pixel(18, s.RowY(s.row2)), pal.color(QPalette::Base).rgb());
    EXPECT_EQ(shot.pixel(s.tree->GetColumn(), s.RowY(s.row2)), pal.color(QPalette::Dark).rgb());

    // Disabled: the mouse does nothing.
    s.tree->setEnabled(false);
    QTest::mouseClick(s.view(), Qt::LeftButton, {}, QPoint(60, s.RowY(s.row2)));
    EXPECT_EQ(s.tree->GetFocusedItem(), nullptr);
    EXPECT_TRUE(s.notices.empty());
}

TEST(PropertyTreeTest, DoubleClickOnALabelFocusesAndTogglesTheRow)
{
    TreeScope s;
    s.Build();
    // Build() left row2 expanded, so one toggle leaves it collapsed; toggling on both presses
    // would leave it open.
    QTest::mouseDClick(s.view(), Qt::LeftButton, {}, QPoint(60, s.RowY(s.row2)));
    EXPECT_FALSE(s.row2->IsExpanded());
    EXPECT_EQ(s.tree->GetFocusedItem(), s.row2);
    // The press of the double-click already focused the row.
    EXPECT_EQ(s.Codes().back(), Ctrl::PTN_ITEMEXPANDING);
    // On the value part of a row the double-click does not toggle.
    QTest::mouseDClick(s.view(), Qt::LeftButton, {}, QPoint(300, s.RowY(s.row2)));
    // Row2 was already collapsed, so a toggle on the value part would have opened it.
    EXPECT_FALSE(s.row2->IsExpanded());
}

TEST(PropertyTreeTest, EnterAndTabActivateTheFocusedRow)
{
    TreeScope s;
    s.Build();
    s.pane()->setFocus();
    s.tree->SetFocusedItem(s.row1);
    QTest::keyClick(s.pane(), Qt::Key_Return);
    EXPECT_TRUE(s.row1->IsActivated());
    // Tab goes to the next row and activates it as well.
    QTest::keyClick(s.pane(), Qt::Key_Tab);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.row2);
    EXPECT_TRUE(s.row2->IsActivated());
    // Tab still moves to a read-only row but does not activate it.
    s.child->SetReadOnly(true);
    QTest::keyClick(s.pane(), Qt::Key_Tab);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.child);
    EXPECT_FALSE(s.child->IsActivated());
    QTest::keyClick(s.pane(), Qt::Key_Backtab);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.row2);
    // On a category Tab does nothing.
    s.tree->SetFocusedItem(s.category);
    QTest::keyClick(s.pane(), Qt::Key_Tab);
    EXPECT_EQ(s.tree->GetFocusedItem(), s.category);
}
