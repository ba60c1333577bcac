// The command line as a widget: typing, Backspace, and the edits it refuses.
#include "CadGuiFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

namespace {

// Gives each test a new CAD window with its command line focused. The window belongs to the main
// frame's area, and the fixture's TearDown closes it.
class Panel : public CadGui
{
protected:
    void SetUp() override
    {
        // This comes first: opening a window needs the main frame, units and options that the base
        // sets up.
        CadGui::SetUp();
        child = Open();
        ASSERT_NE(child, nullptr);
        panel = child->GetCommandPanel();
        panel->setFocus();
    }
    // The caret at a character of the shown text.
    void PutCaretAt(int position)
    {
        // textCursor returns a copy, so the move takes effect only when the cursor is set back.
        QTextCursor cursor = panel->textCursor();
        cursor.setPosition(position);
        panel->setTextCursor(cursor);
    }

    CChildFrameCad* child = nullptr;
    CViewCad_EditPanel* panel = nullptr;
};

} // namespace

TEST_F(Panel, TypedLettersLandUpperCasedAtTheEndOfTheLastLine)
{
    EXPECT_EQ(panel->toPlainText(), "Command: ");
    QTest::keyClicks(panel, "move");
    EXPECT_EQ(panel->toPlainText(), "Command: MOVE");
    EXPECT_EQ(panel->GetTypedText(), "MOVE");
    // With the caret on the prompt a letter still goes to the end.
    PutCaretAt(2);
    QTest::keyClicks(panel, "x");
    EXPECT_EQ(panel->toPlainText(), "Command: MOVEX");
    // The caret has followed the letter from the prompt to the end of the text.
    EXPECT_EQ(panel->textCursor().position(), panel->toPlainText().size());
    // The view's token mode off keeps the letters as typed.
    child->GetView()->SetTokenMode(false);
    QTest::keyClicks(panel, "y");
    // Only letters typed from now on are affected; those already there stay in capitals.
    EXPECT_EQ(panel->toPlainText(), "Command: MOVEXy");
}

TEST_F(Panel, BackspaceDeletesTypedTextButNeverThePrompt)
{
    QTest::keyClick(panel, Qt::Key_Backspace);
    EXPECT_EQ(panel->toPlainText(), "Command: ");
    QTest::keyClicks(panel, "ab");
    QTest::keyClick(panel, Qt::Key_Backspace);
    EXPECT_EQ(panel->toPlainText(), "Command: A");
    // The caret inside the text: the first Backspace only brings it to the end.
    PutCaretAt(3);
    QTest::keyClick(panel, Qt::Key_Backspace);
    EXPECT_EQ(panel->toPlainText(), "Command: A");
    // The caret is at the end by now, so the first of these two deletes the A and the second meets
    // the prompt and does nothing.
    QTest::keyClick(panel, Qt::Key_Backspace);
    QTest::keyClick(panel, Qt::Key_Backspace);
    EXPECT_EQ(panel->toPlainText(), "Command: ");
}

TEST_F(Panel, DeletePastingAndDroppingChangeNothing)
{
    QTest::keyClicks(panel, "line");
    const QString before = panel->toPlainText();
    QGuiApplication::clipboard()->setText(QStringLiteral("ERASE"));
    // From here Delete would remove the first letter of the prompt if it were let through.
    PutCaretAt(0);
    QTest::keyClick(panel, Qt::Key_Delete);
    // With everything selected, a cut would empty the panel and a paste would replace the text
    // with ERASE; the one comparison below covers Delete, cut and paste together.
    panel->selectAll();
    QTest::keyClick(panel, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(panel, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(panel->toPlainText(), before);

    // Not every platform has a selection clipboard. Where there is one, a middle click would paste
    // it.
    if (QGuiApplication::clipboard()->supportsSelection()) {
        QGuiApplication::clipboard()->setText(QStringLiteral("ERASE"), QClipboard::Selection);
        QTest::mouseClick(panel->viewport(), Qt::MiddleButton, {}, QPoint(20, 5));
        EXPECT_EQ(panel->toPlainText(), before);
    }

    QMimeData text;
    text.setText(QStringLiteral("ERASE"));
    // Drag events reach a text edit through its viewport, and a drop is preceded by an enter
    // event, so both are sent there in that order.
    QDragEnterEvent enter(QPoint(20, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(panel->viewport(), &enter);
    QDropEvent drop(QPointF(20, 5), Qt::CopyAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(panel->viewport(), &drop);
    EXPECT_EQ(panel->toPlainText(), before);
}

TEST_F(Panel, ColoursAndFontFollowTheOptions)
{
    // The fixture starts from default options, which give a black ground and cyan text.
    EXPECT_EQ(panel->palette().color(QPalette::Base), QColor(0, 0, 0));
    EXPECT_EQ(panel->palette().color(QPalette::Text), QColor(0, 255, 255));
    g_Opzioni.ColoreSfondoTestoEditViewCad = int(RGB(255, 255, 255));
    // Style 3 turns on bold and italic together, as the two font checks below show.
    g_Opzioni.StileTestoEditView = 3;
    g_Opzioni.AltezzaTestoEditView = 20;
    // What the options sheet does after an apply.
    child->GetView()->ApplyViewOptions(false);
    EXPECT_EQ(panel->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_TRUE(panel->font().bold());
    EXPECT_TRUE(panel->font().italic());
    EXPECT_EQ(panel->font().pixelSize(), 20);
}
