/*
 * Tests customisable toolbars: their buttons, text and icon options, embedded controls, stored
 * state, context menu, visibility record and the dialog that edits them. A bar is loaded with
 * toolbar 128 in most tests, and its list of command ids, with 0 for a separator, is compared with
 * the known starting list. State goes through settings under a name numbered by order of creation,
 * so the tests ask the bar for its name. The fixture moves the user data folder and the settings
 * to a temporary folder and puts the process-wide values back afterwards.
 */
#include "common/TempDir.h"

#include "core/ProgramGlobals.h"
#include "core/SystemFunctions.h"
#include "ui/bars/CustomizeDialog.h"
#include "ui/bars/ToolBarEx.h"
#include "ui/bars/ToolBarFrame.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Toolbar 128: 32797 34090 57601 | 32771 | 32772 | 34075 57664
const std::vector<unsigned> kInitial = {32797, 34090, 57601, 0, 32771, 0, 32772, 0, 34075, 57664};

class ToolBarExTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is a global that other tests use as well, so TearDown has to be able to
        // restore it.
        m_oldUserData = g_strUserDataFolder;
        g_strUserDataFolder = temp.folder();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(temp.folder()));
        QCoreApplication::setOrganizationName(QStringLiteral("MarlekTeam software"));
        QCoreApplication::setApplicationName(QStringLiteral("ToolBarExTest"));
        QSettings().clear();
    }
    void TearDown() override
    {
        QCoreApplication::setOrganizationName(QString());
        g_strUserDataFolder = m_oldUserData;
    }

    // Creates the bar through the frame helper. The two titles in the list name the bars that
    // count as related; they differ in case from the titles used by the tests, so the comparison
    // must ignore case.
    CToolBarEx* MakeBar(QMainWindow* frame, int id = 128, const QString& title = QStringLiteral("Main"))
    {
        CToolBarEx* bar =
            CreateFrameToolBar(frame, id, title, {QStringLiteral("MAIN"), QStringLiteral("other")});
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_NE(bar, nullptr);
        return bar;
    }

    TempDir temp;

private:
    std::string m_oldUserData;
};

// Finds a button by the command id kept in its action's "cmdId" property. The result is null if no
// action carries the id, or if the action's widget is not a tool button.
QToolButton* Button(CToolBarEx* bar, unsigned id)
{
    for (QAction* action : bar->actions())
        if (action->property("cmdId").toUInt() == id)
            return qobject_cast<QToolButton*>(bar->widgetForAction(action));
    return nullptr;
}

TEST_F(ToolBarExTest, SetupCountsButtonsAndValueNamesFollowCreation)
{
    QMainWindow frame;
    CToolBarEx* first = MakeBar(&frame);
    CToolBarEx* second = MakeBar(&frame);
    EXPECT_EQ(first->GetButtonIds(), kInitial);
    // Separators count as buttons but have no image: ten entries, three of them 0, leave seven
    // images.
    EXPECT_EQ(first->GetInitialButtonCount(), 10);
    EXPECT_EQ(first->GetImageCount(), 7);
    // Skips the nine letters of "ToolBarEx". The number depends on how many bars the process has
    // made before, so only the step of one between the two bars is checked.
    const int n = first->GetValueName().mid(9).toInt();
    EXPECT_TRUE(first->GetValueName().startsWith("ToolBarEx"));
    EXPECT_EQ(second->GetValueName(), QStringLiteral("ToolBarEx%1").arg(n + 1));
    EXPECT_EQ(first->GetRegistryKey(),
              QStringLiteral("Software\\MarlekTeam software\\ToolBarExTest\\Settings"));
    EXPECT_EQ(first->GetTextOptions(), CToolBarEx::NoTextLabels);
    EXPECT_EQ(first->GetIconOptions(), CToolBarEx::SmallIcons);
}

TEST_F(ToolBarExTest, TextAndIconOptionsChangeButtons)
{
    QMainWindow frame;
    CToolBarEx* bar = MakeBar(&frame);
    frame.show();
    struct Case {
        int option;
        Qt::ToolButtonStyle style;
    } cases[] = {
        {0, Qt::ToolButtonTextUnderIcon}, {1, Qt::ToolButtonTextBesideIcon}, {2, Qt::ToolButtonIconOnly}};
    // The options are numbers: 0 puts text under the icon, 1 beside it, 2 shows none. In this bar,
    // option 1 gives 57601 its text.
    for (const Case& c : cases) {
        bar->SetTextOptions(c.option, true);
        EXPECT_EQ(Button(bar, 57601)->toolButtonStyle(), c.style) << c.option;
    }
    EXPECT_EQ(bar->iconSize(), QSize(20, 20));
    bar->SetIconOptions(CToolBarEx::LargeIcons, true);
    EXPECT_EQ(bar->iconSize(), QSize(24, 24));
    // The size must reach the buttons themselves and not only the bar.
    EXPECT_EQ(Button(bar, 57601)->iconSize(), QSize(24, 24));
    bar->SetIconOptions(CToolBarEx::SmallIcons, true);
    EXPECT_EQ(bar->iconSize(), QSize(20, 20));
}

// Overrides the question of which buttons have text, so that the selective option can be checked
// in both directions: 57601 says yes, the rest no.
class NoTextBar : public CToolBarEx
{
public:
    using CToolBarEx::CToolBarEx;
    bool HasButtonText(unsigned id) const override { return id == 57601; }
};

TEST_F(ToolBarExTest, SelectiveTextShowsOnlyButtonsWithText)
{
    QMainWindow frame;
    auto* bar = new NoTextBar(&frame);
    // The bar is built by hand instead of through MakeBar, as the helper creates a plain
    // CToolBarEx. The buttons have to be loaded before they are set up.
    ASSERT_TRUE(bar->LoadToolBar(128));
    bar->SetupButtons(nullptr, false);
    frame.addToolBar(bar);
    bar->SetTextOptions(CToolBarEx::SelectiveTextOnRight, true);
    EXPECT_EQ(Button(bar, 57601)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(Button(bar, 32797)->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

TEST_F(ToolBarExTest, ControlsHideWhileDockedVertically)
{
    QMainWindow frame;
    CToolBarEx* bar = MakeBar(&frame);
    auto* combo = new QComboBox;
    auto* orphan = new QLineEdit;
    // The combo box takes the place of button 32771.
    bar->InsertControl(combo, 120, 32771);
    // The bar has no button 99999, so this control has no place and stays hidden.
    bar->InsertControl(orphan, 80, 99999);
    frame.show();
    EXPECT_EQ(bar->GetControl(32771), combo);
    EXPECT_EQ(bar->GetButtonIds(), kInitial); // the control keeps its button's place and id
    // Null because the control's action carries no "cmdId", as the loop below confirms for the
    // whole bar.
    EXPECT_EQ(Button(bar, 32771), nullptr);
    // The frame's command states, which disable commands without a handler,
    // leave the control alone.
    for (QAction* action : bar->actions())
        EXPECT_NE(action->property("cmdId").toUInt(), 32771u);
    EXPECT_TRUE(combo->isVisible());
    EXPECT_FALSE(orphan->isVisible());

    // Adding a bar that the frame already has moves it to the new area.
    frame.addToolBar(Qt::LeftToolBarArea, bar);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->IsVertDocked());
    EXPECT_FALSE(combo->isVisible());
    // The hidden control's button cannot be removed while the bar is vertical; ordinary buttons
    // still can, and docking at the top lifts the restriction.
    EXPECT_FALSE(bar->CanDeleteButton(32771));
    EXPECT_TRUE(bar->CanDeleteButton(57601));

    frame.addToolBar(Qt::TopToolBarArea, bar);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->IsVertDocked());
    EXPECT_TRUE(combo->isVisible());
    EXPECT_TRUE(bar->CanDeleteButton(32771));
}

TEST_F(ToolBarExTest, StateSurvivesARestart)
{
    QString valueName;
    {
        QMainWindow frame;
        CToolBarEx* bar = MakeBar(&frame);
        bar->SetButtonIds({57601, 0, 32772});
        bar->SetTextOptions(CToolBarEx::SelectiveTextOnRight, true);
        bar->SetIconOptions(CToolBarEx::LargeIcons, true);
        bar->SaveState();
        // Kept because the bar and its frame are gone once the block ends.
        valueName = bar->GetValueName();
    }
    const QByteArray stored = QSettings().value("Settings/" + valueName).toByteArray();
    // Two options of four bytes each, then four bytes for each id, the separator included: 8 + 12
    // = 20.
    ASSERT_EQ(stored.size(), 8 + 3 * 4);
    // Both options are 1, stored as 32-bit numbers with the low byte first.
    EXPECT_EQ(stored.left(8), QByteArray::fromHex("0100000001000000"));

    // The next start builds the bars in the same order: the same value name.
    QMainWindow frame;
    CToolBarEx* bar = MakeBar(&frame);
    // Within one process the numbering goes on, so this bar has a different name from the first.
    // Copying the bytes to the new name stands for a restart, where the names would agree.
    QSettings().setValue("Settings/" + bar->GetValueName(), stored);
    bar->RestoreState();
    EXPECT_EQ(bar->GetButtonIds(), (std::vector<unsigned>{57601, 0, 32772}));
    EXPECT_EQ(bar->GetTextOptions(), CToolBarEx::SelectiveTextOnRight);
    EXPECT_EQ(bar->GetIconOptions(), CToolBarEx::LargeIcons);
    EXPECT_EQ(bar->iconSize(), QSize(24, 24));
}

TEST_F(ToolBarExTest, MalformedOrForeignStateIsRefused)
{
    QMainWindow frame;
    CToolBarEx* bar = MakeBar(&frame);
    // In turn: nothing at all, seven bytes (less than the two options), nine bytes (a broken id
    // after them), an option of 5, and an option with all bits set.
    const QByteArray bad[] = {
        QByteArray(), QByteArray::fromHex("01000000010000"), QByteArray::fromHex("010000000100000001"),
        QByteArray::fromHex("0500000001000000"), QByteArray::fromHex("00000000ffffffff")};
    for (const QByteArray& bytes : bad) {
        EXPECT_FALSE(bar->RestoreStateBytes(bytes)) << bytes.toHex().toStdString();
        // A refused state must leave the bar as it was, not half changed.
        EXPECT_EQ(bar->GetButtonIds(), kInitial);
    }
    // A button the bar cannot offer is dropped, the rest kept.
    EXPECT_TRUE(bar->RestoreStateBytes(QByteArray::fromHex("0000000002000000"
                                                           "01e10000"
                                                           "39300000")));
    // The low byte comes first, so 01e10000 is 0xe101 = 57601, which the bar has, and 39300000 is
    // 0x3039 = 12345, which it does not.
    EXPECT_EQ(bar->GetButtonIds(), std::vector<unsigned>{57601});
}

TEST_F(ToolBarExTest, WithoutCompanyKeyNothingIsStored)
{
    // Must come before the bar is made, so that it finds no organisation name to build its key
    // from.
    QCoreApplication::setOrganizationName(QString());
    QMainWindow frame;
    auto* bar = new CToolBarEx(&frame);
    ASSERT_TRUE(bar->LoadToolBar(128));
    bar->SetupButtons(nullptr, false);
    EXPECT_TRUE(bar->GetRegistryKey().isEmpty());
    bar->SaveState();
    // The name is put back so that QSettings looks in the place where the state would have been
    // written.
    QCoreApplication::setOrganizationName(QStringLiteral("MarlekTeam software"));
    EXPECT_FALSE(QSettings().contains("Settings/" + bar->GetValueName()));
}

TEST_F(ToolBarExTest, ExtraButtonsAreOfferedButNotRestoredByReset)
{
    QMainWindow frame;
    CToolBarEx* bar = MakeBar(&frame);
    const std::vector<ToolBarButtonRecord> extras = {{32807, QStringLiteral("Extra"), false}};
    // Setting up again with extras makes 32807 available without placing it on the bar: the
    // initial count stays 10, while the records grow to 11.
    bar->SetupButtons(&extras, true);
    EXPECT_EQ(bar->GetInitialButtonCount(), 10);
    EXPECT_EQ(bar->GetButtonRecords().size(), 11u);
    CCustomizeDialog dialog(bar, bar->GetTextOptions(), bar->GetIconOptions());
    // The separator and the extra button; the rest are on the bar already.
    ASSERT_EQ(dialog.GetAvailableList()->count(), 2);
    // Row 0 is the separator, so row 1 is the extra button. With no row chosen in the current
    // list, it is added at the end.
    dialog.GetAvailableList()->setCurrentRow(1);
    dialog.AddSelected();
    EXPECT_EQ(bar->GetButtonIds().back(), 32807u);
    dialog.Reset();
    EXPECT_EQ(bar->GetButtonIds(), kInitial);
}

TEST_F(ToolBarExTest, ContextMenuListsRelatedToolBars)
{
    QMainWindow frame;
    CToolBarEx* main = MakeBar(&frame, 128, QStringLiteral("Main"));
    CToolBarEx* other = MakeBar(&frame, 130, QStringLiteral("Other"));
    // Its title is not in the list given by MakeBar, so it must not turn up among the related
    // bars.
    MakeBar(&frame, 131, QStringLiteral("Unrelated"));
    ASSERT_NE(other, nullptr);
    const std::vector<CToolBarEx*> related = main->GetRelatedToolBars();
    // The bar itself is part of the result, and the order is that of creation.
    EXPECT_EQ(related, (std::vector<CToolBarEx*>{main, other}));
    frame.show();
    other->hide();
    QMenu menu;
    ASSERT_TRUE(main->FillContextMenu(&menu));
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Main"));
    // The check mark follows visibility: the second bar was hidden above.
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->text(), QStringLiteral("Other"));
    EXPECT_FALSE(items[1]->isChecked());
    // The item carries the toolbar's id as its data.
    EXPECT_EQ(items[1]->data().toInt(), 130);
    EXPECT_TRUE(items[2]->isSeparator());

    // A bar without buttons drops out of the related list of the others and offers no menu of its
    // own.
    other->clear();
    EXPECT_EQ(main->GetRelatedToolBars(), std::vector<CToolBarEx*>{main});
    QMenu none;
    EXPECT_FALSE(other->FillContextMenu(&none)); // no buttons: no menu
    EXPECT_TRUE(none.actions().isEmpty());
}

TEST_F(ToolBarExTest, HideByUserIsRememberedAndFrameModesApply)
{
    QMainWindow frame;
    CToolBarEx* bar = MakeBar(&frame);
    frame.show();
    // IsToolbarShown gives the recorded choice, which can differ from what is on screen, as the
    // modes below show.
    EXPECT_EQ(IsToolbarShown(128), 1);
    bar->hide(); // as the frame's own toolbar menu does
    EXPECT_EQ(IsToolbarShown(128), 0);
    bar->show();
    EXPECT_EQ(IsToolbarShown(128), 1);
    bar->hide();
    EXPECT_EQ(IsToolbarShown(128), 0);
    // Mode -1 shows the bar and records it as shown.
    ShowToolbar(&frame, 128, -1);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(IsToolbarShown(128), 1);
    // Mode -3 hides the bar but leaves the record at 1, so that the choice can be applied again
    // later.
    ShowToolbar(&frame, 128, -3);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(IsToolbarShown(128), 1); // a frame hide is not recorded by the bar
    // Mode -2 brings the bar in line with the record, which is still 1, so it appears.
    ShowToolbar(&frame, 128, -2);
    EXPECT_TRUE(bar->isVisible());
    // Mode 2 changes only the record, here from 1 to 0. The bar stays visible until the next -2
    // applies it.
    ShowToolbar(&frame, 128, 2);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(IsToolbarShown(128), 0);
    ShowToolbar(&frame, 128, -2);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(ToolBarExTest, CustomizeEditsTheBarAndResetRestoresInitialButtons)
{
    QMainWindow frame;
    CToolBarEx* bar = MakeBar(&frame);
    // Differs from the small icons a reset gives, so the last check of this test has something to
    // detect.
    bar->SetIconOptions(CToolBarEx::LargeIcons, true);
    CCustomizeDialog dialog(bar, bar->GetTextOptions(), bar->GetIconOptions());
    EXPECT_EQ(CCustomizeDialog::GetCustomizeInProgress(), &dialog);
    EXPECT_TRUE(dialog.windowTitle().endsWith(" - Main"));

    dialog.GetCurrentList()->setCurrentRow(0);
    dialog.RemoveSelected();
    // No row is chosen again in between: the selection must pass to the next button, so that 32797
    // and then 34090 are removed.
    dialog.RemoveSelected();
    EXPECT_EQ(bar->GetButtonIds().size(), kInitial.size() - 2);
    ASSERT_EQ(dialog.GetAvailableList()->count(), 3); // the separator and the two removed
    // Row 0 is the separator and the removed buttons follow, so row 2 is 34090. It goes in before
    // the chosen row of the current list, which is the first.
    dialog.GetAvailableList()->setCurrentRow(2);
    dialog.GetCurrentList()->setCurrentRow(0);
    dialog.AddSelected();
    EXPECT_EQ(bar->GetButtonIds().front(), 34090u);

    // The text choice applies at once.
    auto* combo = dialog.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Selective Text on Right"));
    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so the
    // signal is sent by hand.
    emit combo->activated(1);
    EXPECT_EQ(bar->GetTextOptions(), CToolBarEx::SelectiveTextOnRight);

    dialog.Reset();
    EXPECT_EQ(bar->GetButtonIds(), kInitial);
    EXPECT_EQ(dialog.GetAvailableList()->count(), 1); // only the separator is left to add
    EXPECT_EQ(bar->GetTextOptions(), CToolBarEx::NoTextLabels);
    EXPECT_EQ(dialog.GetTextOptions(), CToolBarEx::NoTextLabels);
    // The box follows the reset too: entry 2 is the option without text.
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(dialog.GetIconOptions(), CToolBarEx::SmallIcons);
}

} // namespace
