/*
 * Tests the RTF note editor: the conversion between stored RTF and a QTextDocument, the toolbar
 * and menus, and what the opener gets back. A note is handed over with AttachText, edited while
 * DoModal runs its own event loop, and taken back with DetachText; accepted tells whether the
 * edits were kept. Since DoModal blocks, tests of the dialog put their steps in a callback that
 * starts inside that loop and ends by closing the editor.
 */
#include "app/RtfEditorDlg.h"
#include "app/RtfTextDocument.h"
#include "common/FilePermissionsEnforced.h"
#include "common/MessageRecorder.h"
#include "common/TempDir.h"
#include "core/FileException.h"
#include "core/MemFile.h"
#include "ui/ControlId.h"
#include "ui/controls/FontComboBox.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace {

CRtfDocument Sample()
{
    CRtfDocument doc;
    doc.paragraphs.clear();
    CRtfParagraph& first = doc.paragraphs.emplace_back();
    first.runs.push_back({{}, "plain "});
    CRtfCharFormat bold;
    bold.bold = true;
    bold.underline = true;
    bold.font = "Courier New";
    // Sizes count in half points, so 28 is 14 point. The colour below has red in its low byte.
    bold.halfPoints = 28;
    bold.color = 0x0000FF;
    first.runs.push_back({bold, "bold\tred"});
    // Adding a paragraph may move the ones already stored, so first must not be used from here on.
    CRtfParagraph& second = doc.paragraphs.emplace_back();
    second.alignment = RtfAlignment::right;
    second.tabStops = {720, 2000};
    CRtfCharFormat italic;
    italic.italic = true;
    second.runs.push_back({italic, "line\nbreak \xC3\xA8"});
    return doc;
}

// Searches the items one level below the menu bar. It also hands back the menu that holds the
// item, because UpdateMenu works on a menu; popup is left as it was when nothing is found.
QAction* FindAction(QMenuBar* bar, unsigned id, QMenu** popup)
{
    for (QAction* top : bar->actions()) {
        for (QAction* action : top->menu()->actions()) {
            if (!action->isSeparator() && action->data().toUInt() == id) {
                *popup = top->menu();
                return action;
            }
        }
    }
    return nullptr;
}

// Runs the editor; actions run inside it.
void RunEditor(CRtfEditorDlg& editor, const std::function<void()>& actions)
{
    // The timer fires once DoModal runs its loop, so actions meets an open editor. It has to close
    // that editor, or DoModal does not return.
    QTimer::singleShot(0, [&] { actions(); });
    // DoModal gives IDCANCEL after OK as well, so tests read the outcome from accepted.
    EXPECT_EQ(editor.DoModal(), IDCANCEL);
}

} // namespace

TEST(RtfEditor, TextDocumentKeepsEveryStoredFormat)
{
    const std::string stored = WriteRtf(Sample());
    QTextDocument document;
    RtfToTextDocument(ReadRtf(stored), &document);
    // Both sides are output of WriteRtf, so a format lost on the way through the QTextDocument
    // shows up as a different text.
    EXPECT_EQ(WriteRtf(RtfFromTextDocument(&document)), stored);
}

TEST(RtfEditor, ToolbarBoxes)
{
    CRtfEditorDlg editor;
    RunEditor(editor, [&] {
        QComboBox* zoom = editor.GetZoomBox();
        ASSERT_EQ(zoom->count(), 7);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("100%"));
        EXPECT_EQ(zoom->itemData(6).toInt(), 10);
        emit zoom->activated(5);
        // Emitting the signal does not move the box itself, so the zoom of 25 comes from the index
        // passed, item 5.
        EXPECT_EQ(editor.GetTer()->GetZoom(), 25);
        EXPECT_EQ(editor.GetSizeBox()->count(), 16);
        EXPECT_EQ(editor.GetSizeBox()->itemData(15).toInt(), 72);
        EXPECT_GT(editor.GetStyleBox()->count(), 0);
        EXPECT_EQ(editor.GetStyleBox()->currentIndex(), 0);
        auto* font = dynamic_cast<CFontComboBox*>(editor.GetFontBox());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->m_clrSelBack, 0xBBFFFFu);
        EXPECT_EQ(GetCtrlId(font), 32787);
        editor.OnMenuCommand(CRtfEditorDlg::ID_EDITOR_CANCEL);
    });
}

TEST(RtfEditor, MenuItemsMapToControlCommandsWithTheirStates)
{
    // The first three ids are the control command plus 53000, the next five have pairs of their
    // own, and -1 marks an id without a control command.
    const std::pair<unsigned, int> mapping[] = {{53648, 648}, {53610, 610}, {53744, 744}, {57600, 626},
                                                {57604, 641}, {32781, 747}, {32797, 696}, {59393, 682},
                                                {34069, -1},  {57606, -1},  {53609, -1}};
    for (const auto& [id, command] : mapping)
        EXPECT_EQ(CRtfEditorDlg::ControlCommandOf(id), command) << id;

    CRtfEditorDlg editor;
    RunEditor(editor, [&] {
        CTer* ter = editor.GetTer();
        ter->insertPlainText(QStringLiteral("some text"));
        ter->selectAll();
        QMenu* popup = nullptr;
        QAction* bold = FindAction(editor.GetMenuBar(), 53648, &popup);
        ASSERT_NE(bold, nullptr);
        // The enabled and checked states are read after UpdateMenu, which is called again once the
        // bold command has changed the text.
        editor.UpdateMenu(popup);
        EXPECT_TRUE(bold->isEnabled());
        EXPECT_FALSE(bold->isChecked());
        bold->trigger();
        editor.UpdateMenu(popup);
        EXPECT_TRUE(bold->isChecked());

        QAction* table = FindAction(editor.GetMenuBar(), 53694, &popup);
        editor.UpdateMenu(popup);
        EXPECT_FALSE(table->isEnabled());
        QAction* undo = FindAction(editor.GetMenuBar(), 53638, &popup);
        QAction* open = FindAction(editor.GetMenuBar(), 57601, &popup);
        editor.UpdateMenu(popup);
        EXPECT_TRUE(undo->isEnabled());
        // The ruler was switched off when the editor opened.
        QAction* ruler = FindAction(editor.GetMenuBar(), 53680, &popup);
        editor.UpdateMenu(popup);
        EXPECT_FALSE(ruler->isChecked());
        // 694 is 53694 less 53000, the table item found disabled above, and the control answers it
        // with 0.
        EXPECT_EQ(ter->SendTerCommand(694), 0);
        (void)open;
        editor.OnMenuCommand(CRtfEditorDlg::ID_EDITOR_CANCEL);
    });
}

TEST(RtfEditor, OkHandsBackTheEditedTextAndCancelTheOriginal)
{
    const std::string original = WriteRtf(Sample());
    CTextHandle note = std::make_unique<std::string>(original);
    {
        CRtfEditorDlg editor;
        editor.AttachText(note);
        // Ownership has moved into the editor, and the handle here stays null until DetachText
        // fills it again.
        EXPECT_EQ(note, nullptr);
        RunEditor(editor, [&] {
            EXPECT_EQ(editor.GetTer()->toPlainText().left(5), QStringLiteral("plain"));
            editor.GetTer()->moveCursor(QTextCursor::End);
            editor.GetTer()->insertPlainText(QStringLiteral(" more"));
            editor.OnMenuCommand(CRtfEditorDlg::ID_EDITOR_CANCEL);
        });
        EXPECT_EQ(editor.accepted, 0);
        editor.DetachText(note);
        ASSERT_NE(note, nullptr);
        // Cancel gives back the stored string byte for byte, not a version written anew from the
        // control.
        EXPECT_EQ(*note, original);
    }
    CRtfEditorDlg editor;
    editor.AttachText(note);
    RunEditor(editor, [&] {
        editor.GetTer()->moveCursor(QTextCursor::End);
        editor.GetTer()->insertPlainText(QStringLiteral(" more"));
        editor.OnMenuCommand(CRtfEditorDlg::ID_EDITOR_OK);
    });
    EXPECT_EQ(editor.accepted, 1);
    editor.DetachText(note);
    ASSERT_NE(note, nullptr);
    // After OK the stored text comes from the edited control, so the test reads it back and looks
    // for the words instead of comparing strings.
    EXPECT_NE(ReadRtf(*note).PlainText().find("break \xC3\xA8 more"), std::string::npos);
}

TEST(RtfEditor, CloseBoxAsksOnlyWhenModified)
{
    for (const int answer : {IDYES, IDNO}) {
        MessageRecorder messages;
        messages.answers = {answer};
        CTextHandle note = std::make_unique<std::string>();
        CRtfEditorDlg editor;
        editor.AttachText(note);
        RunEditor(editor, [&] {
            editor.GetTer()->insertPlainText(QStringLiteral("typed"));
            editor.close();
        });
        ASSERT_EQ(messages.messages.size(), 1u);
        EXPECT_EQ(messages.messages[0].text, "Do you confirm the modifications?");
        editor.DetachText(note);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(editor.accepted, answer == IDYES ? 1 : 0);
        // No: the empty block the opener gave comes back as it was.
        EXPECT_EQ(note->empty(), answer == IDNO);
    }
    MessageRecorder quiet;
    CRtfEditorDlg editor;
    // Nothing was typed, so leaving through reject raises no question.
    RunEditor(editor, [&] { editor.reject(); });
    EXPECT_TRUE(quiet.messages.empty());
}

TEST(RtfEditor, EmptyTextOnOkLeavesTheOpenerNothing)
{
    CTextHandle note = std::make_unique<std::string>(WriteRtf(Sample()));
    CRtfEditorDlg editor;
    editor.AttachText(note);
    RunEditor(editor, [&] {
        editor.GetTer()->clear();
        editor.OnMenuCommand(CRtfEditorDlg::ID_EDITOR_OK);
    });
    editor.DetachText(note);
    // A cleared text comes back as a null handle, not as an empty string, so an opener has to
    // check for null before using it.
    EXPECT_EQ(note, nullptr);
}

TEST(RtfEditor, ControlSerializesInPiecesAndRefusesDamagedSizes)
{
    CTer ter;
    ter.LoadBuffer(WriteRtf(Sample()));
    ter.SetModified(true);
    CMemFile file;
    ter.Serialize(&file, true);
    EXPECT_FALSE(ter.IsModified());
    EXPECT_EQ(ter.textHandle, nullptr);
    CTer loaded;
    // Writing left the position at the end of the file, so reading has to start by going back.
    file.Seek(0, CFile::begin);
    loaded.Serialize(&file, false);
    EXPECT_EQ(loaded.toPlainText(), ter.toPlainText());

    // Four 0xFF bytes stand where the size is read and claim far more than the 9 bytes of text
    // behind them. The length 13 is 4 + 9.
    CMemFile damaged(std::string_view("\xFF\xFF\xFF\xFF{\\rtf1 x}", 13));
    loaded.LoadBuffer("kept");
    EXPECT_THROW(loaded.Serialize(&damaged, false), CFileException);
    // The size is refused before the control's text is touched, so a failed load loses nothing.
    EXPECT_EQ(loaded.toPlainText(), QStringLiteral("kept"));
}

// Saving a copy does not count as keeping the modifications.
TEST(RtfEditor, SaveAsKeepsTheModifiedState)
{
    MessageRecorder messages;
    messages.answers = {IDNO};
    CRtfEditorDlg editor;
    RunEditor(editor, [&] {
        editor.GetTer()->insertPlainText(QStringLiteral("typed"));
        // The file dialog blocks in a loop of its own, so the timer that dismisses it has to be
        // set before the command opens it.
        QTimer::singleShot(0, [] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                static_cast<QDialog*>(dialog)->reject();
        });
        editor.OnMenuCommand(57604);
        EXPECT_TRUE(editor.GetTer()->IsModified());
        editor.close();
    });
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(editor.accepted, 0);
}

// A copy that cannot be written says which file and why.
TEST(RtfEditor, ASaveAsThatCannotBeWrittenSaysWhy)
{
    TempDir dir;
    const std::string path = dir.file("text.rtf");
    chmod(dir.path().c_str(), 0555);
    MessageRecorder messages;
    // The answers are used in order: IDOK for the failure message, then IDNO for the question on
    // closing.
    messages.answers = {IDOK, IDNO};
    CRtfEditorDlg editor;
    {
        FilePermissionsEnforced permissions;
        RunEditor(editor, [&] {
            editor.GetTer()->insertPlainText(QStringLiteral("typed"));
            QTimer::singleShot(0, [&] {
                if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                    dialog->selectFile(QString::fromStdString(path));
                    // accept is protected in QFileDialog, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(dialog, "accept");
                }
            });
            editor.OnMenuCommand(57604);
            editor.close();
        });
    }
    chmod(dir.path().c_str(), 0755);
    ASSERT_FALSE(messages.messages.empty());
    EXPECT_EQ(messages.messages[0].text, "Failure on " + path + "\nAccess denied");
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RtfEditor, AltWithAKeyTypesNothingOverTheSelection)
{
    CTer editor;
    editor.setPlainText(QStringLiteral("wing root"));
    editor.selectAll();
    // A character typed over a selection would replace it, so with the whole text selected even
    // one inserted key would show.
    for (const Qt::Key key : {Qt::Key_T, Qt::Key_F, Qt::Key_1})
        QTest::keyClick(&editor, key, Qt::AltModifier);
    EXPECT_EQ(editor.toPlainText(), "wing root");
    EXPECT_FALSE(editor.document()->isModified());
    // Typing goes on as before.
    QTest::keyClicks(&editor, QStringLiteral("tip"));
    EXPECT_EQ(editor.toPlainText(), "tip");
}
