/*
 * Tests property rows that edit their value with an embedded widget: line edit, multi-line edit,
 * combo box or button. A scope object supplies a dialog with a tree, an input field beside it and
 * a log of notification codes. A typical test adds a row, calls Create() to make its widget, opens
 * it by a click or Activate(), then types or chooses and counts the commits. Create() needs a row
 * that is already in a tree. Painting tests draw rows into an image and compare pixels.
 */
#include "ui/controls/ComboBoxSuper.h"
#include "ui/proptree/PropertyEditItem.h"
#include "ui/proptree/PropertyListPane.h"
#include "ui/proptree/PropertyTreeCtrl.h"
#include "ui/proptree/PropertyWidgetItems.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ctrl = CPropertyTreeCtrl;

// Dialog with a tree in its upper 270 pixels and a line edit below, used as a focus target outside
// the tree. Notification codes are logged in order, and the one equal to vetoCode is answered with
// 1, which refuses the action.
struct EditorScope {
    EditorScope()
    {
        dialog.resize(400, 300);
        outside = new QLineEdit(&dialog);
        outside->setGeometry(0, 280, 100, 20);
        // The dialog is the Qt parent of both widgets and deletes them, so the raw pointers need
        // no cleanup.
        tree = new CPropertyTreeCtrl(&dialog, Ctrl::OptionNotify, 1046);
        tree->setGeometry(0, 0, 400, 270);
        tree->SetNotify(true, &dialog);
        QObject::connect(tree, &Ctrl::notified, [this](int code, CPropertyTreeItem*, long* result) {
            codes.push_back(code);
            *result = code == vetoCode ? 1 : 0;
        });
        category = tree->InsertItem(new CPropertyTreeItem);
        dialog.show();
        dialog.activateWindow();
    }
    // Members die in reverse order, so codes is gone before the dialog deletes the tree. Without
    // the disconnect, a notification sent during that teardown would write to a destroyed vector.
    ~EditorScope() { tree->disconnect(); }
    template <class T> T* Add(T* item)
    {
        // The tree takes the row first, then it is expanded and the chain rebuilt, because
        // ClickValue() needs an up-to-date row position.
        tree->InsertItem(item, category);
        tree->ExpandAll();
        tree->GetListPane()->RebuildChain();
        return item;
    }
    void ClickValue(CPropertyTreeItem* item)
    {
        // 30 pixels right of the column line keeps clear of the strip around the line that starts
        // a drag. The scroll offset is not subtracted, so this works only while the tree is
        // unscrolled.
        const QPoint pt(tree->GetColumn() + 30, item->GetLocation().y() + item->GetHeight() / 2);
        QTest::mouseClick(tree->GetListPane()->viewport(), Qt::LeftButton, {}, pt);
    }
    int Count(int code) const { return int(std::count(codes.begin(), codes.end(), code)); }

    QWidget dialog;
    QLineEdit* outside;
    CPropertyTreeCtrl* tree;
    CPropertyTreeItem* category;
    std::vector<int> codes;
    int vetoCode = 0;
};

QImage PaintValue(CPropertyTreeItem* item)
{
    // Drawing into an image of fixed size on white makes two rows comparable pixel by pixel,
    // independent of their place in the tree.
    QImage image(120, 21, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    item->DrawAttribute(&p, QRect(0, 0, 120, 21));
    return image;
}

} // namespace

TEST(PropertyEditorItemTest, EditOpensOnValueClickAndEscapeRestoresWithOneCommit)
{
    EditorScope s;
    auto* edit = s.Add(new CPropertyEditItem);
    ASSERT_TRUE(edit->Create(0));
    // A second Create() is refused, and so is one on an item that belongs to no tree.
    EXPECT_FALSE(edit->Create(0));
    EXPECT_FALSE(CPropertyEditItem().Create(0));
    edit->SetWindowText(QStringLiteral("abc"));
    EXPECT_FALSE(edit->GetEdit()->isVisible());

    s.ClickValue(edit);
    ASSERT_TRUE(edit->IsActivated());
    EXPECT_EQ(s.Count(Ctrl::PTN_PROPCLICK), 1);
    EXPECT_TRUE(edit->GetEdit()->isVisible());
    EXPECT_EQ(edit->GetEdit()->geometry(), edit->GetValueRect());
    // The keys replace "abc" without clearing it first, so opening the editor must leave its text
    // selected.
    QTest::keyClicks(edit->GetEdit(), QStringLiteral("xyz"));
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("xyz"));
    // Escape brings back the text from the time of opening, closes the editor and still sends one
    // change notification.
    QTest::keyClick(edit->GetEdit(), Qt::Key_Escape);
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("abc"));
    EXPECT_FALSE(edit->IsActivated());
    EXPECT_FALSE(edit->GetEdit()->isVisible());
    EXPECT_EQ(s.Count(Ctrl::PTN_ITEMCHANGED), 1);

    // Enter keeps the typed text; a veto of the click opens nothing.
    s.ClickValue(edit);
    QTest::keyClicks(edit->GetEdit(), QStringLiteral("new"));
    // Tab and Return together may add just one commit, taking the count from 1 to 2.
    QTest::keyClick(edit->GetEdit(), Qt::Key_Tab);
    QTest::keyClick(edit->GetEdit(), Qt::Key_Return);
    EXPECT_EQ(edit->GetWindowText(), QStringLiteral("new"));
    EXPECT_EQ(s.Count(Ctrl::PTN_ITEMCHANGED), 2);
    s.vetoCode = Ctrl::PTN_PROPCLICK;
    s.ClickValue(edit);
    EXPECT_FALSE(edit->IsActivated());
    s.vetoCode = 0;
    edit->SetReadOnly(true);
    s.ClickValue(edit);
    EXPECT_FALSE(edit->IsActivated());
}

TEST(PropertyEditorItemTest, FocusInsideTheControlCommitsFocusOutsideDoesNot)
{
    EditorScope s;
    auto* edit = s.Add(new CPropertyEditItem);
    auto* other = s.Add(new CPropertyEditItem);
    ASSERT_TRUE(edit->Create(0));
    ASSERT_TRUE(other->Create(0));
    // Qt reports keyboard focus only within an active window, so the focus checks have to wait for
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.dialog));
    edit->Activate();
    ASSERT_TRUE(edit->GetEdit()->hasFocus());
    // Focus leaves the tree altogether: the editor stays active and no commit is sent.
    s.outside->setFocus();
    EXPECT_TRUE(edit->IsActivated());
    EXPECT_EQ(s.Count(Ctrl::PTN_ITEMCHANGED), 0);
    // Focus must be back inside the tree first, so that the next step is a move from one row to
    // another, which does commit.
    edit->GetEdit()->setFocus();
    other->Activate();
    EXPECT_FALSE(edit->IsActivated());
    EXPECT_EQ(s.Count(Ctrl::PTN_ITEMCHANGED), 1);
}

TEST(PropertyEditorItemTest, DecimalModeFiltersTypedCharacters)
{
    EditorScope s;
    auto* edit = s.Add(new CPropertyEditItem);
    ASSERT_TRUE(edit->Create(CPropertyEditItem::ModeDecimal));
    edit->Activate();
    // A minus is accepted only at the front and once: "12" with the cursor at 0 becomes "-12", at
    // 2 it stays "12". A second point and letters are dropped singly, so "a2b" leaves "2" and "e5"
    // after "7" gives "75".
    struct Case {
        const char* before;
        int cursor;
        const char* typed;
        const char* after;
    } cases[] = {
        {"", 0, "-1.5", "-1.5"}, {"12", 2, "-", "12"}, {"12", 0, "-", "-12"}, {"1.5", 3, ".", "1.5"},
        {"-1", 0, "-", "-1"},    {"", 0, "a2b", "2"},  {"7", 1, "e5", "75"},
    };
    for (const Case& c : cases) {
        edit->GetEdit()->setText(QString::fromLatin1(c.before));
        edit->GetEdit()->setCursorPosition(c.cursor);
        QTest::keyClicks(edit->GetEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->GetWindowText(), QString::fromLatin1(c.after)) << c.before << " + " << c.typed;
    }
    // '.' over a selection holding the existing '.' is refused as well.
    edit->GetEdit()->setText(QStringLiteral("1.5"));
    // The selection covers all of "1.5", so the typed point would replace the old one; the check
    // still counts the old one.
    edit->GetEdit()->setSelection(0, 3);
    EXPECT_FALSE(edit->AcceptsDecimalChar(QLatin1Char('.')));
}

TEST(PropertyEditorItemTest, ValuesAreReadOnlyInTheirModes)
{
    EditorScope s;
    auto* dec = s.Add(new CPropertyEditItem);
    auto* integer = s.Add(new CPropertyEditItem);
    auto* plain = s.Add(new CPropertyEditItem);
    ASSERT_TRUE(dec->Create(CPropertyEditItem::ModeDecimal));
    ASSERT_TRUE(integer->Create(CPropertyEditItem::ModeInteger));
    ASSERT_TRUE(plain->Create(0));
    // The second argument is the number of decimals: 2.5 becomes "2.500".
    dec->SetValue(2.5, 3);
    EXPECT_EQ(dec->GetWindowText(), QStringLiteral("2.500"));
    double d = -1;
    int i = -1;
    EXPECT_TRUE(dec->GetValue(d));
    EXPECT_DOUBLE_EQ(d, 2.5);
    // A decimal row refuses to be read as an integer, and the failed read sets the output to 0
    // instead of leaving -1.
    EXPECT_FALSE(dec->GetValue(i));
    EXPECT_EQ(i, 0);
    integer->SetValue(42);
    EXPECT_TRUE(integer->GetValue(i));
    EXPECT_EQ(i, 42);
    EXPECT_TRUE(integer->GetValue(d));
    // Without a numeric mode the number is stored as text, and reading it back as a number fails.
    plain->SetValue(7L);
    EXPECT_FALSE(plain->GetValue(d));
    EXPECT_EQ(d, 0.0);
    // Exponent notation is refused, although general number parsers accept it.
    dec->SetWindowText(QStringLiteral("1e5"));
    EXPECT_FALSE(dec->GetValue(d));
    for (const char* text : {"1e5", "", " ", "1,5", "x"})
        EXPECT_FALSE(CPropertyEditItem::IsNumericText(QString::fromLatin1(text))) << text;
    // A lone minus and surrounding blanks pass, so a true result does not promise a complete
    // number.
    for (const char* text : {"-", " 12 ", "1.5", "-.3"})
        EXPECT_TRUE(CPropertyEditItem::IsNumericText(QString::fromLatin1(text))) << text;
}

TEST(PropertyEditorItemTest, PasswordEditPaintsOneStarPerCharacter)
{
    EditorScope s;
    auto* secret = s.Add(new CPropertyEditItem);
    auto* shown = s.Add(new CPropertyEditItem);
    ASSERT_TRUE(secret->Create(CPropertyEditItem::ModePassword));
    ASSERT_TRUE(shown->Create(0));
    secret->SetWindowText(QStringLiteral("abc"));
    shown->SetWindowText(QStringLiteral("***"));
    // Reference picture: an ordinary row showing three literal stars must look exactly like the
    // password row holding "abc".
    const QImage stars = PaintValue(shown);
    EXPECT_EQ(PaintValue(secret), stars);
    // Shows that the comparison can tell texts apart; otherwise equal images would prove little.
    shown->SetWindowText(QStringLiteral("abc"));
    EXPECT_NE(PaintValue(shown), stars);
}

TEST(PropertyEditorItemTest, ComboCommitsOnceWhenAChoiceIsMade)
{
    EditorScope s;
    auto* combo = s.Add(new CPropertyComboItem);
    ASSERT_TRUE(combo->Create());
    EXPECT_EQ(combo->GetKind(), CPropertyTreeItem::KindCombo);
    combo->GetCombo()->addItems({QStringLiteral("Red"), QStringLiteral("Green")});
    s.ClickValue(combo);
    ASSERT_TRUE(combo->GetCombo()->isVisible());
    // Emits the signal of a user's choice directly, as setCurrentIndex() does not send it. The
    // index itself is unchanged by this, so it is set separately below.
    emit combo->GetCombo()->activated(1);
    EXPECT_FALSE(combo->GetCombo()->isVisible());
    EXPECT_EQ(s.Count(Ctrl::PTN_ITEMCHANGED), 1);
    combo->GetCombo()->setCurrentIndex(1);
    EXPECT_NE(PaintValue(combo), PaintValue(new CPropertyTreeItem));
}

TEST(PropertyEditorItemTest, StyledComboPaintsTheChosenEntryWithItsImageAndCommitsOnce)
{
    EditorScope s;
    auto* styled = s.Add(new CPropertyStyledComboItem);
    ASSERT_TRUE(styled->Create(544));
    EXPECT_EQ(styled->GetKind(), CPropertyTreeItem::KindStyledCombo);
    CComboBoxSuper* combo = styled->GetCombo();
    EXPECT_EQ(combo->GetItemHeight(), 20);
    QImage swatch(12, 12, QImage::Format_RGB32);
    swatch.fill(Qt::red);
    combo->SetImageList({swatch});
    combo->addItems({QStringLiteral("0"), QStringLiteral("Walls")});
    // Entry 1 gets image 0 of the list; entry 0 has no image, so red pixels can come only from the
    // chosen entry.
    combo->SetItemImage(1, 0);
    combo->setCurrentIndex(1);

    // The swatch has 12 * 12 = 144 red pixels. Asking for more than 50 leaves room for clipping or
    // scaling.
    const QImage painted = PaintValue(styled);
    int red = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            red += painted.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_GT(red, 50);
    // The entry's own colour is the painter's earlier one again.
    EXPECT_EQ(combo->GetItemRecord(1)->crTextColor, RGB(0, 0, 0));

    s.ClickValue(styled);
    ASSERT_TRUE(combo->isVisible());
    emit combo->activated(0);
    EXPECT_FALSE(combo->isVisible());
    EXPECT_EQ(s.Count(Ctrl::PTN_ITEMCHANGED), 1);
}

TEST(PropertyEditorItemTest, ButtonSendsItsCommandAndFollowsItsRow)
{
    EditorScope s;
    auto* button = s.Add(new CPropertyButtonItem);
    ASSERT_TRUE(button->Create(7));
    EXPECT_EQ(button->GetUserValue(), 7);
    // Start values differ from the expected 3000 and 0, so both arguments must really have been
    // delivered.
    quintptr sentW = 0;
    qintptr sentL = -1;
    button->SetCommand([&](quintptr w, qintptr l) { sentW = w, sentL = l; }, 3000, 0);
    // Unlike the edit rows, a button is visible without being activated and disappears only when
    // its row does.
    EXPECT_TRUE(button->GetButton()->isVisible());
    QTest::mouseClick(button->GetButton(), Qt::LeftButton);
    EXPECT_EQ(sentW, 3000u);
    EXPECT_EQ(sentL, 0);
    s.category->Expand(false);
    EXPECT_FALSE(button->GetButton()->isVisible());
    // Deleting the row destroys its widget.
    QPointer<QPushButton> widget = button->GetButton();
    s.tree->DeleteItem(button);
    EXPECT_TRUE(widget.isNull());
}

TEST(PropertyEditorItemTest, MultiLineEditTakesEnterAsALineBreak)
{
    EditorScope s;
    auto* notes = s.Add(new CPropertyEditItem);
    ASSERT_TRUE(notes->Create(CPropertyEditItem::ModeMultiLine));
    EXPECT_EQ(notes->GetHeight(), 75);
    // The line edit accessor is null in multi-line mode; GetWidget() returns the widget in use.
    EXPECT_EQ(notes->GetEdit(), nullptr);
    notes->SetWindowText(QStringLiteral("first"));
    notes->Activate();
    QWidget* w = notes->GetWidget();
    ASSERT_TRUE(w->isVisible());
    // Moves to the end of the text, so that Return and the typed word follow "first" whatever was
    // selected on opening.
    QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Return);
    QTest::keyClicks(w, QStringLiteral("second"));
    EXPECT_EQ(notes->GetWindowText(), QStringLiteral("first\nsecond"));
    EXPECT_TRUE(notes->IsActivated());
    // Return did not commit, so the count of 1 below comes from Escape alone.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(notes->GetWindowText(), QStringLiteral("first"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(s.Count(Ctrl::PTN_ITEMCHANGED), 1);
}
