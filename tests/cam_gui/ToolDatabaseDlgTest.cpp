/*
 * Drives the tool database dialog through its own controls and checks the tree on screen against
 * the database file on disk. Most tests write a small Default.too, open a dialog whose file
 * chooser is a queue of paths, pick tree items by their texts, click buttons and then read the
 * file back. The database has to be in place before the dialog opens, because the tree is filled
 * from it. Tests that open a modal window install a ModalCloser first: the call that opens the
 * window returns only after the window has closed, so the callback has to act from inside.
 */
#include "CamDialogFixture.h"

#include "cam/gui/CamDialogs.h"
#include "cam/gui/EditToolDlg.h"
#include "cam/gui/ToolDatabaseDlg.h"
#include "core/SettingsFile.h"
#include "core/StringTable.h"
#include "ui/controls/Labels.h"
#include "ui/list/TreeCtrlEx.h"

#include <QLabel>
#include <QTimer>

#include <deque>
#include <string>
#include <vector>

namespace {

// The file dialogs answered from a list (empty: Cancel).
class ScriptedDatabaseDlg : public CToolDatabaseDlg
{
public:
    // Used up from the front, one path for each chooser the dialog opens, so a test lists the
    // paths in the order of its clicks.
    std::deque<std::string> files;

protected:
    // The flag is ignored: choosers for reading and for writing draw on the same queue.
    std::string ChooseDatabaseFile(bool) override
    {
        if (files.empty())
            return {};
        std::string path = files.front();
        files.pop_front();
        return path;
    }
};

class ToolDatabaseDialog : public CamDialogTest
{
protected:
    // Default.too: a group "Mills" holding a tool "Flat 6", and a tool "V 90"
    // in inch/sec at the top level.
    void WriteDatabase()
    {
        CToolList list;
        CTool* group = list.AddNew();
        group->m_strDescription = "Mills";
        // A child can be added only through an existing list, so the group gets its own before
        // AddNew is called on it.
        group->m_pChildren = std::make_unique<CToolList>();
        CTool* flat = group->m_pChildren->AddNew();
        flat->m_strDescription = "Flat 6";
        flat->m_nType = TOOL_SLOT_DRILL;
        flat->m_dDiameter = 6;
        CTool* vbit = list.AddNew();
        vbit->m_strDescription = "V 90";
        vbit->m_nType = TOOL_RAISED_PANEL_STRAIGHT;
        vbit->m_dDiameter = 10;
        vbit->m_nRateUnits = 3;
        vbit->m_dFeedRate = 20;
        // ASSERT_TRUE returns without a value, so it can stand here only because the helper
        // returns void.
        ASSERT_TRUE(list.SaveToFile(DefaultFile()));
    }
    std::string DefaultFile() const { return dir.file("Default.too"); }
    // The item of the path of texts below the root.
    static QTreeWidgetItem* Find(CToolDatabaseDlg& dialog, std::initializer_list<const char*> path)
    {
        // The tree has one root at index 0 and the database nodes hang below it. An empty path
        // therefore gives the root itself.
        QTreeWidgetItem* item = dialog.Tree()->topLevelItem(0);
        for (const char* text : path) {
            QTreeWidgetItem* next = nullptr;
            // The loop does not stop at a match, so of siblings with equal texts the last one
            // wins. Once a text is not found, item is null and stays null through the rest of the
            // path, and the caller gets null.
            for (int i = 0; item && i < item->childCount(); ++i)
                if (item->child(i)->text(0) == text)
                    next = item->child(i);
            item = next;
        }
        return item;
    }
    static void Select(CToolDatabaseDlg& dialog, QTreeWidgetItem* item)
    {
        // Making the item current is enough: the buttons and the panel follow the current item.
        dialog.Tree()->setCurrentItem(item);
    }
    static std::vector<std::string> TopLevel(const std::string& path)
    {
        CToolList list;
        // EXPECT and not ASSERT, because the function returns a value. A failed load is reported
        // and the comparison in the caller still runs.
        EXPECT_TRUE(list.LoadFromFile(path));
        std::vector<std::string> out;
        // Children are not visited: for the sample database this gives "Mills" and "V 90", not
        // "Flat 6".
        for (const auto& node : list)
            out.push_back(node->m_strDescription);
        return out;
    }
};

TEST_F(ToolDatabaseDialog, RootGetsNewNodesAtTheTopAndCannotBeEdited)
{
    WriteDatabase();
    ScriptedDatabaseDlg dialog;
    dialog.show();
    Select(dialog, dialog.Tree()->topLevelItem(0));
    for (int id : {CToolDatabaseDlg::IDC_EDIT, CToolDatabaseDlg::IDC_DELETE, CToolDatabaseDlg::IDC_COPY})
        EXPECT_FALSE(Enabled(&dialog, id)) << id;
    EXPECT_TRUE(Enabled(&dialog, CToolDatabaseDlg::IDC_ADD_TOOL));
    // Installed before the click that opens the editor. Returning true leaves the closing of the
    // window to ModalCloser; false means the callback has dealt with the window itself.
    ModalCloser closer([](QWidget* window) {
        auto* editor = qobject_cast<CEditToolDlg*>(window);
        if (!editor)
            return true;
        Type(editor, CEditToolDlg::IDC_DESCRIPTION, "New mill");
        // Each number field is filled, so that OK does not depend on what a new tool starts with.
        for (int id : {CEditToolDlg::IDC_DIAMETER, CEditToolDlg::IDC_STEPDOWN, CEditToolDlg::IDC_STEPOVER,
                       CEditToolDlg::IDC_SPINDLE, CEditToolDlg::IDC_FEED, CEditToolDlg::IDC_PLUNGE})
            Type(editor, id, "3");
        Click(editor, IDOK);
        return false;
    });
    Click(&dialog, CToolDatabaseDlg::IDC_ADD_TOOL);
    ASSERT_NE(Find(dialog, {"New mill"}), nullptr);
    Click(&dialog, IDOK);
    // With the root selected the new tool goes behind the existing top-level nodes. The file is
    // read only after OK, which is what writes the tree out.
    EXPECT_EQ(TopLevel(DefaultFile()), (std::vector<std::string>{"Mills", "V 90", "New mill"}));
}

TEST_F(ToolDatabaseDialog, CancelKeepsTheFileAndOkSavesTheTree)
{
    WriteDatabase();
    // Kept as raw bytes, so that even a rewrite with equal tools but different bytes would show.
    const std::string before = ReadAll(DefaultFile());
    {
        // The scope ends the first dialog before the second is made. The second one reads the file
        // afresh and has "Mills" again, because Cancel dropped the deletion.
        ScriptedDatabaseDlg dialog;
        dialog.show();
        Select(dialog, Find(dialog, {"Mills"}));
        // Queued ahead of the click, since the question is asked and answered while the click is
        // still running.
        messages.answers = {IDYES};
        Click(&dialog, CToolDatabaseDlg::IDC_DELETE); // a group with a child asks first
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadString(64280)});
        EXPECT_EQ(Find(dialog, {"Mills"}), nullptr);
        Click(&dialog, IDCANCEL);
    }
    EXPECT_EQ(ReadAll(DefaultFile()), before);

    ScriptedDatabaseDlg dialog;
    dialog.show();
    Select(dialog, Find(dialog, {"V 90"}));
    Click(&dialog, CToolDatabaseDlg::IDC_DELETE); // a tool without children: no question
    // The messages are recorded by the fixture, not by the dialog: the one counted here is the
    // question from the first dialog.
    EXPECT_EQ(messages.messages.size(), 1u);
    Select(dialog, Find(dialog, {"Mills", "Flat 6"}));
    Click(&dialog, CToolDatabaseDlg::IDC_COPY);
    Click(&dialog, IDOK);
    CToolList saved;
    ASSERT_TRUE(saved.LoadFromFile(DefaultFile()));
    // "V 90" is gone, which leaves "Mills" alone at the top. The copy went into the group of its
    // original, so "Mills" now holds two tools named "Flat 6".
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0]->m_pChildren->size(), 2u);
    EXPECT_EQ((*saved[0]->m_pChildren)[1]->m_strDescription, "Flat 6");
}

TEST_F(ToolDatabaseDialog, SelectionModeHandsBackToolsAndRemembersThem)
{
    WriteDatabase();
    {
        ScriptedDatabaseDlg dialog;
        // Set before show(), so that the dialog comes up with its OK button already reading
        // Select.
        dialog.m_bSelectMode = 1;
        dialog.show();
        EXPECT_EQ(Item<QPushButton>(&dialog, IDOK)->text(), "&Select");
        Select(dialog, Find(dialog, {"Mills"}));
        // A group is no tool to hand back, so OK is off until a tool is selected.
        EXPECT_FALSE(Enabled(&dialog, IDOK));
        Select(dialog, Find(dialog, {"Mills", "Flat 6"}));
        ASSERT_TRUE(Enabled(&dialog, IDOK));
        Click(&dialog, IDOK);
        EXPECT_EQ(dialog.m_selectedTool.m_strDescription, "Flat 6");
    }
    // The next opening selects the tool again, so the entry point hands it back.
    CTool tool;
    ModalCloser closer([](QWidget* window) {
        Click(window, IDOK);
        return false;
    });
    // The callback presses OK without selecting anything and the tool starts out empty, so the
    // name can only come from the remembered selection.
    ASSERT_TRUE(SelectToolDialog(tool, nullptr));
    EXPECT_EQ(tool.m_strDescription, "Flat 6");
}

// Return pressed where the focus is when the dialog opens hands the selected
// tool back, as Select does; it never opens a command such as Add Group.
TEST_F(ToolDatabaseDialog, ReturnChoosesTheSelectedToolAndOpensNoCommand)
{
    WriteDatabase();
    CTool tool;
    std::vector<std::string> opened;
    bool focused = false;
    // The callback writes to opened and focused by reference. Both are declared before the closer
    // and so outlive it.
    ModalCloser closer([&](QWidget* window) {
        opened.push_back(window->metaObject()->className());
        auto* dialog = qobject_cast<CToolDatabaseDlg*>(window);
        if (!dialog)
            return true;
        QTest::qWait(20); // the window is activated and gives its focus
        focused = dialog->focusWidget() != nullptr;
        Select(*dialog, Find(*dialog, {"Mills", "Flat 6"}));
        // A window that Return opens is noted and closed from its own loop.
        QTimer::singleShot(50, dialog, [&opened, dialog] {
            // If Return opens a modal window, keyClick does not come back until that window
            // closes, so the timer has to be armed before the key is sent. With the dialog as its
            // context object the timer is dropped if the dialog is destroyed first.
            QWidget* other = QApplication::activeModalWidget();
            if (other && other != dialog) {
                opened.push_back(other->metaObject()->className());
                ModalCloser::Dismiss(other);
            }
        });
        // Without a focus widget the key goes to the dialog itself, so the run continues and the
        // missing focus is reported by its own check at the end.
        QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
        // Still visible means that Return did not accept the dialog. Dismissing it lets
        // SelectToolDialog return, and the test fails on the result instead of hanging.
        if (dialog->isVisible())
            ModalCloser::Dismiss(dialog);
        return false;
    });
    EXPECT_TRUE(SelectToolDialog(tool, nullptr));
    EXPECT_TRUE(focused);
    EXPECT_EQ(tool.m_strDescription, "Flat 6");
    // One entry only: a second window opened by Return would have added its class name.
    EXPECT_EQ(opened, std::vector<std::string>{"CToolDatabaseDlg"});
}

TEST_F(ToolDatabaseDialog, PanelShowsTheToolInItsUnits)
{
    WriteDatabase();
    ScriptedDatabaseDlg dialog;
    dialog.show();
    Select(dialog, Find(dialog, {"V 90"}));
    EXPECT_EQ(Item<QLabel>(&dialog, CToolDatabaseDlg::IDC_TYPE_TITLE)->text(), "Raised Panel Straight");
    // The rate is stored as 20 and converted for display: 20 / 25.4 = 0.7874 with four decimals.
    EXPECT_EQ(Item<QLabel>(&dialog, 1016)->text(), "0.7874 inch/sec");
    Select(dialog, Find(dialog, {"Mills", "Flat 6"}));
    EXPECT_EQ(Item<QLabel>(&dialog, 1052)->text(), "6.00 mm");
}

// A tool's name in the panel's large heading wraps to a second line in full.
TEST_F(ToolDatabaseDialog, PanelHeadingShowsALongNameWhole)
{
    CToolList list;
    CTool* tool = list.AddNew();
    tool->m_strDescription = "Bull-nose end mill 6 mm R1";
    tool->m_nType = TOOL_SLOT_DRILL;
    tool->m_dDiameter = 6;
    ASSERT_TRUE(list.SaveToFile(DefaultFile()));
    ScriptedDatabaseDlg dialog;
    dialog.show();
    Select(dialog, Find(dialog, {"Bull-nose end mill 6 mm R1"}));
    auto* heading = Item<CFontStatic>(&dialog, CToolDatabaseDlg::IDC_TITLE);
    ASSERT_EQ(heading->text(), "Bull-nose end mill 6 mm R1");
    // Measured with the font the heading makes for itself. The height of 1000 only gives the
    // wrapped text room to grow, so the result is the space the text really needs at the label's
    // width.
    const QRect needed = QFontMetrics(heading->MakeFont())
                             .boundingRect(QRect(0, 0, heading->width(), 1000),
                                           int(heading->TextAlignment()) | Qt::TextWordWrap, heading->text());
    // Wrapping breaks between words only: a single word wider than the label would show up in the
    // width, a line too many in the height.
    EXPECT_LE(needed.width(), heading->width());
    EXPECT_LE(needed.height(), heading->height());
}

// A database that did not read is never written over; a Browse to a file
// that does not read keeps the current file and the setting.
TEST_F(ToolDatabaseDialog, FailedReadsNeverCostTheUsersDatabase)
{
    WriteDatabase();
    const std::string good = ReadAll(DefaultFile());
    WriteAll(dir.file("other.too"), good);
    // Dropping the last nine bytes leaves a file that starts correctly and ends too early.
    WriteAll(DefaultFile(), good.substr(0, good.size() - 9));
    const std::string damaged = ReadAll(DefaultFile());
    {
        ScriptedDatabaseDlg dialog;
        dialog.show();
        // OK normally saves the tree; after a failed read it has to leave the file alone.
        Click(&dialog, IDOK);
    }
    EXPECT_EQ(ReadAll(DefaultFile()), damaged);

    WriteAll(DefaultFile(), good);
    ScriptedDatabaseDlg dialog;
    dialog.show();
    Select(dialog, Find(dialog, {"V 90"}));
    // The copy gives the tree an unsaved change, so that the Browse below has something to lose.
    Click(&dialog, CToolDatabaseDlg::IDC_COPY);
    WriteAll(dir.file("junk.too"), "junk");
    // The first Browse gets the unreadable file, the second the good one.
    dialog.files = {dir.file("junk.too"), dir.file("other.too")};
    messages.answers = {IDNO};
    Click(&dialog, CToolDatabaseDlg::IDC_BROWSE);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{LoadString(64307)});
    EXPECT_EQ(Item<QLabel>(&dialog, CToolDatabaseDlg::IDC_FILE)->text().toStdString(), DefaultFile());
    // "none" is the fallback passed in, so getting it back shows that the failed Browse stored no
    // path.
    EXPECT_EQ(CSettingsFile().GetString("Cam", "ActualFileNameToolsDB", "none"), "none");
    // The changes kept in the tree; a second Browse asks nothing.
    EXPECT_NE(Find(dialog, {"V 90"}), nullptr);
    Click(&dialog, CToolDatabaseDlg::IDC_BROWSE);
    EXPECT_EQ(messages.messages.size(), 1u);
    // After a read that succeeds the label and the setting move to the new file together.
    EXPECT_EQ(Item<QLabel>(&dialog, CToolDatabaseDlg::IDC_FILE)->text().toStdString(), dir.file("other.too"));
    EXPECT_EQ(CSettingsFile().GetString("Cam", "ActualFileNameToolsDB", "none"), dir.file("other.too"));
}

} // namespace

namespace {

TEST_F(ToolDatabaseDialog, ImportAppendsSaveAsCopiesAndExpansionIsKept)
{
    WriteDatabase();
    CToolList other;
    for (const char* name : {"Drills", "Engravers"})
        other.AddNew()->m_strDescription = name;
    ASSERT_TRUE(other.SaveToFile(dir.file("other.too")));
    {
        ScriptedDatabaseDlg dialog;
        dialog.show();
        Select(dialog, Find(dialog, {"Mills", "Flat 6"}));
        // Import takes the first path, Save As the second.
        dialog.files = {dir.file("other.too"), dir.file("copy.too")};
        Click(&dialog, CToolDatabaseDlg::IDC_IMPORT); // at the top level, whatever is selected
        Click(&dialog, CToolDatabaseDlg::IDC_SAVE_AS);
        // Changed after Save As, so only the OK below can bring the expansion into a file.
        Find(dialog, {"Mills"})->setExpanded(false);
        Find(dialog, {"Drills"})->setExpanded(true);
        Click(&dialog, IDOK);
    }
    const std::vector<std::string> all = {"Mills", "V 90", "Drills", "Engravers"};
    EXPECT_EQ(TopLevel(dir.file("copy.too")), all);
    EXPECT_EQ(TopLevel(DefaultFile()), all); // Save as left the current file
    CToolList saved;
    ASSERT_TRUE(saved.LoadFromFile(DefaultFile()));
    // Index 0 is "Mills", collapsed above; index 2 is "Drills", the first imported node, whose
    // flag is stored although it has no children.
    EXPECT_EQ(saved[0]->m_bExpanded, 0);
    EXPECT_EQ(saved[2]->m_bExpanded, 1);
}

} // namespace
