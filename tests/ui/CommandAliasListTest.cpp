/*
 * Checks the editable list of command aliases, the percentage combo and the tree with styled
 * items. The alias list reads its rows from the global command table and two global maps, alias to
 * command and command to alias, and an accepted edit changes both maps. AliasScope fills these
 * globals, builds the list in a shown dialog and clears the globals at the end, so the tests do
 * not see each other's aliases.
 */
#include "ui/list/CommandAliasList.h"
#include "ui/list/PercentCombo.h"
#include "ui/list/TreeCtrlEx.h"

#include "common/MessageRecorder.h"
#include "core/CommandAliases.h"
#include "core/CommandTable.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One object per test: the constructor sets up globals and window, the destructor empties the
// globals again. Messages are recorded, so a rejected alias can be checked by its text.
struct AliasScope {
    AliasScope()
    {
        // The three vectors run in parallel: the same index gives a command's word, description
        // and id.
        g_CommandTable.m_words = {"LINE", "CIRCLE", "ZOOM", "WITH BLANK"};
        g_CommandTable.m_descriptions = {"Draw a line", "Draw a circle", "Zoom", "Skipped"};
        g_CommandTable.m_commandIds = {33001, 33002, 33003, 33004};
        // The two maps mirror each other, and a pair has to be present in both.
        g_aliasToCommand = {{"L", "LINE"}, {"C", "CIRCLE"}};
        g_commandToAlias = {{"LINE", "L"}, {"CIRCLE", "C"}};
        list = new CCommandAliasList(&dialog, 1002);
        list->setGeometry(0, 0, 600, 300);
        dialog.resize(600, 300);
        list->SetUserCommandSource([] {
            return std::vector<CCommandAliasList::UserCommand>{{"M_SPAR", "Spar"}};
        });
        list->InitColumns();
        dialog.show();
    }
    ~AliasScope()
    {
        g_CommandTable = CCommandTable();
        g_aliasToCommand.clear();
        g_commandToAlias.clear();
    }
    int RowOf(const char* command) const
    {
        for (int r = 0; r < list->GetRowCount(); ++r)
            if (list->GetCellText(r, 0) == QLatin1String(command))
                return r;
        // A missing command gives -1, which tests also use to show that a command was left out.
        return -1;
    }
    // Types into column 1 as a user would and returns what EndEdit reports. True does not mean
    // that the alias was accepted: rejected ones return true as well.
    bool Type(const char* command, const char* alias)
    {
        EXPECT_TRUE(list->BeginEdit(RowOf(command), 1));
        list->GetInPlaceEdit()->setText(QString::fromLatin1(alias));
        return list->EndEdit(true);
    }
    QWidget dialog;
    CCommandAliasList* list;
    MessageRecorder messages;
};

} // namespace

TEST(CommandAliasListTest, FillListsCommandsOfACategoryWithTheirAliases)
{
    AliasScope s;
    ASSERT_EQ(s.list->GetColumnCount(), 3);
    EXPECT_EQ(s.list->headerItem()->text(1), QStringLiteral("Alias"));
    EXPECT_EQ(s.list->columnWidth(2), 350);
    s.list->Fill(-1);
    // Three table commands and one user command; the word with a blank is skipped. The rows come
    // sorted by name: CIRCLE, LINE, M_SPAR, ZOOM.
    ASSERT_EQ(s.list->GetRowCount(), 4);
    EXPECT_EQ(s.list->GetCellText(0, 0), QStringLiteral("CIRCLE"));
    EXPECT_EQ(s.list->GetCellText(0, 1), QStringLiteral("C"));
    EXPECT_EQ(s.list->GetCellText(1, 2), QStringLiteral("Draw a line"));
    EXPECT_EQ(s.list->GetCellText(2, 2), QStringLiteral("Spar"));
    EXPECT_EQ(s.RowOf("WITH BLANK"), -1);
    s.list->Fill(2);
    EXPECT_EQ(s.list->GetRowCount(), 3);
    s.list->Fill(0);
    // Category 0 leaves only the user command.
    ASSERT_EQ(s.list->GetRowCount(), 1);
    EXPECT_EQ(s.list->GetCellText(0, 0), QStringLiteral("M_SPAR"));
}

TEST(CommandAliasListTest, AliasesAreCheckedAgainstCommandsAndOtherAliases)
{
    AliasScope s;
    s.list->Fill(-1);
    // Column 0 holds the command's name and cannot be edited.
    EXPECT_FALSE(s.list->BeginEdit(s.RowOf("LINE"), 0));

    // Lower case still collides with the command CIRCLE, so the comparison ignores case.
    EXPECT_TRUE(s.Type("LINE", "circle"));
    ASSERT_EQ(s.messages.messages.size(), 1u);
    EXPECT_EQ(s.messages.messages[0].text,
              "You cannot use this Alias, this name is already included in commands list");
    EXPECT_EQ(s.messages.messages[0].type, unsigned(MB_ICONERROR));
    EXPECT_TRUE(s.Type("LINE", "c"));
    ASSERT_EQ(s.messages.messages.size(), 2u);
    EXPECT_EQ(s.messages.messages[1].text, "You cannot use this Alias, it's already use by CIRCLE command");
    // After both rejections the cell and the map still hold the old alias.
    EXPECT_EQ(s.list->GetCellText(s.RowOf("LINE"), 1), QStringLiteral("L"));
    EXPECT_EQ(g_aliasToCommand.at("L"), "LINE");

    // Its own alias again changes nothing and asks nothing.
    EXPECT_FALSE(s.Type("LINE", " l "));
    // Blanks are trimmed and letters raised, so " ln " is stored as LN. The old key L has to go as
    // well, or it would still lead to LINE.
    EXPECT_TRUE(s.Type("LINE", " ln "));
    EXPECT_EQ(s.messages.messages.size(), 2u);
    EXPECT_EQ(s.list->GetCellText(s.RowOf("LINE"), 1), QStringLiteral("LN"));
    EXPECT_EQ(g_aliasToCommand.count("L"), 0u);
    EXPECT_EQ(g_aliasToCommand.at("LN"), "LINE");
    EXPECT_EQ(g_commandToAlias.at("LINE"), "LN");

    // An empty alias removes the pair; a cancelled edit changes nothing.
    EXPECT_TRUE(s.Type("CIRCLE", ""));
    EXPECT_EQ(g_aliasToCommand.count("C"), 0u);
    EXPECT_EQ(g_commandToAlias.count("CIRCLE"), 0u);
    ASSERT_TRUE(s.list->BeginEdit(s.RowOf("ZOOM"), 1));
    // LINE is a command name and would raise an error if committed. The message count staying at 2
    // shows that a cancelled edit is not even checked.
    s.list->GetInPlaceEdit()->setText(QStringLiteral("LINE"));
    EXPECT_FALSE(s.list->EndEdit(false));
    EXPECT_EQ(s.messages.messages.size(), 2u);
    EXPECT_EQ(g_commandToAlias.count("ZOOM"), 0u);
}

TEST(PercentComboTest, HoldsTwentyNinePercentagesAndKeepsTheSelection)
{
    QComboBox combo;
    FillPercentCombo(&combo);
    ASSERT_EQ(combo.count(), 29);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("0%"));
    // The step changes at 90%: 17 entries lead from 0% to 85%, five percent each, but ten lead
    // from 90% at index 18 to 100% at index 28, one percent each.
    EXPECT_EQ(combo.itemText(17), QStringLiteral("85%"));
    EXPECT_EQ(combo.itemText(18), QStringLiteral("90%"));
    EXPECT_EQ(combo.itemText(28), QStringLiteral("100%"));
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.setCurrentIndex(combo.findText(QStringLiteral("25%")));
    // Refilling an already filled combo keeps both the count and the selected text.
    FillPercentCombo(&combo);
    EXPECT_EQ(combo.count(), 29);
    EXPECT_EQ(combo.currentText(), QStringLiteral("25%"));
    combo.setCurrentIndex(combo.findText(QStringLiteral("95%")));
    FillPercentCombo(&combo);
    EXPECT_EQ(combo.currentText(), QStringLiteral("95%"));
    FillPercentCombo(nullptr);
}

TEST(TreeCtrlExTest, StylesApplyOffSelectionAndGoWithDeletedItems)
{
    QWidget dialog;
    auto* tree = new CTreeCtrlEx(&dialog, 1003);
    auto* group = new QTreeWidgetItem(tree, QStringList(QStringLiteral("Group")));
    auto* tool = new QTreeWidgetItem(group, QStringList(QStringLiteral("Tool")));
    dialog.show();
    tree->SetItemBold(group, true);
    EXPECT_TRUE(tree->IsItemBold(group));
    EXPECT_FALSE(tree->IsItemBold(tool));
    tree->SetItemStyle(tool, {QColor(Qt::red), QString(), -1, false});
    EXPECT_EQ(tree->ItemColor(tool), QColor(Qt::red));
    EXPECT_TRUE(tree->ItemFont(group).bold());
    tool->setSelected(true);
    EXPECT_EQ(tree->ItemColor(tool), QColor(Qt::red)); // no focus: still styled
    // A widget gets the keyboard focus only in an active window, and the change of colour checked
    // below depends on that focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    tree->setFocus();
    ASSERT_TRUE(tree->hasFocus());
    // Selected and focused, the item gives up its own colour so that the selection stays
    // recognisable.
    EXPECT_NE(tree->ItemColor(tool), QColor(Qt::red));
    // Only the group is named, yet its child's style goes too. From here on the tool pointer
    // serves merely as a key and must not be dereferenced.
    tree->DeleteItem(group);
    EXPECT_FALSE(tree->HasItemStyle(tool));
    EXPECT_EQ(tree->topLevelItemCount(), 0);
}
