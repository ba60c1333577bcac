/*
 * Shows the CAD command line and takes its typing. The text is held by m_model, and the widget
 * only displays a copy: each change goes to the model first and ShowModelText then replaces the
 * whole display. Keys are sorted into view commands, typed text and the few that only read, so
 * nothing edits the widget directly. Calls that come from the commands, such as prompts, also
 * bring the keyboard focus here. m_pView may be null, in which case command keys other than
 * backspace do nothing.
 */
#include "cad/gui/ViewCad_EditPanel.h"

#include "cad/gui/View2D.h"
#include "core/ColorRefQt.h"
#include "core/Opzioni.h"
#include "core/StringTable.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>

namespace {

enum : int { IDS_DEFAULT_PROMPT = 62933 };

// Shift is allowed, as capitals need it, but Ctrl, Alt and Meta make the key a shortcut. Only the
// first character is tested.
bool IsTyping(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace

CViewCad_EditPanel::CViewCad_EditPanel(QWidget* parent) : QPlainTextEdit(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The display is replaced whole from the model, so an undo inside the widget would part the
    // two.
    setUndoRedoEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setTabChangesFocus(true);
}

void CViewCad_EditPanel::OnInitialUpdate()
{
    ApplyColorsAndFont();
    m_model.Initialise(LoadString(IDS_DEFAULT_PROMPT));
    ShowModelText();
    m_bInitialised = 1;
}

void CViewCad_EditPanel::ShowModelText()
{
    QString shown = QString::fromStdString(m_model.GetText());
    // The pair has to be replaced before the single return, otherwise each line end would turn
    // into two.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(shown);
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

// Unlike ShowModelText alone, this also takes the keyboard focus, so that typing can go on in the
// command line.
void CViewCad_EditPanel::SetText(const std::string& text)
{
    m_model.SetText(text);
    ShowModelText();
    setFocus();
}

void CViewCad_EditPanel::NewLine()
{
    m_model.NewLine();
    ShowModelText();
}

void CViewCad_EditPanel::ShowPrompt(const std::string& prompt, bool colon, int limit)
{
    const std::string before = m_model.GetText();
    m_model.ShowPrompt(prompt, colon, limit);
    // A prompt that changes nothing must not take the focus away from another window.
    if (m_model.GetText() != before)
        SetText(m_model.GetText());
}

void CViewCad_EditPanel::ShowPromptId(int id, bool colon, int limit)
{
    ShowPrompt(LoadString(id), colon, limit);
}

void CViewCad_EditPanel::AppendText(const std::string& text, int limit)
{
    m_model.AppendText(text, limit);
    SetText(m_model.GetText());
}

void CViewCad_EditPanel::RepeatPrompt()
{
    m_model.RepeatPrompt();
    SetText(m_model.GetText());
}

std::string CViewCad_EditPanel::GetTypedText() const
{
    return m_model.GetTypedText(IsTokenMode());
}

bool CViewCad_EditPanel::IsTokenMode() const
{
    // A panel without a view counts as being in token mode.
    return !m_pView || m_pView->m_bTokenMode;
}

uint32_t CViewCad_EditPanel::TextColor() const
{
    // The mask drops the top byte of the stored option and leaves the three colour bytes.
    return uint32_t(g_Opzioni.ColoreTestoEditViewCad) & 0xFFFFFF;
}

uint32_t CViewCad_EditPanel::BackgroundColor() const
{
    return uint32_t(g_Opzioni.ColoreSfondoTestoEditViewCad) & 0xFFFFFF;
}

void CViewCad_EditPanel::ApplyColorsAndFont()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Base, ToQColor(COLORREF(BackgroundColor())));
    colours.setColor(QPalette::Text, ToQColor(COLORREF(TextColor())));
    setPalette(colours);
    QFont font(QString::fromStdString(g_Opzioni.NomeFontEditView));
    font.setStyleHint(QFont::TypeWriter);
    // Heights below 6 pixels are raised to 6. In the style, bit 1 is bold and bit 2 italic, so 3
    // gives both.
    font.setPixelSize(std::max(6, g_Opzioni.AltezzaTestoEditView));
    font.setBold(g_Opzioni.StileTestoEditView & 1);
    font.setItalic(g_Opzioni.StileTestoEditView & 2);
    setFont(font);
}

void CViewCad_EditPanel::OnBackspace()
{
    // The count includes the closing paragraph mark, so an empty document counts 1 and ends at
    // position 0. If the caret or selection ends before the last position, the first press only
    // brings the caret back and deletes nothing.
    const int end = document()->characterCount() - 1;
    if (textCursor().selectionEnd() < end) {
        moveCursor(QTextCursor::End);
        ensureCursorVisible();
        return;
    }
    m_model.Backspace(m_model.GetText().size());
    ShowModelText();
}

void CViewCad_EditPanel::Type(const QString& text)
{
    m_model.Type(text.toStdString());
    ShowModelText();
}

void CViewCad_EditPanel::keyPressEvent(QKeyEvent* event)
{
    // Command keys come before typing. Backspace is handled here because it edits the model; the
    // others run in the view under its Guarded wrapper.
    if (const unsigned id = CView2D::KeyCommand(event->key(), event->modifiers())) {
        if (id == 33174)
            OnBackspace();
        else if (m_pView)
            m_pView->Guarded(m_pView->HandlerLabel("OnCommand").c_str(),
                             [&] { m_pView->OnKeyCommand(id, event->modifiers()); });
        return;
    }
    if (IsTyping(event)) {
        Type(event->text());
        return;
    }
    // Reading the text is allowed; changing it is not.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        QPlainTextEdit::keyPressEvent(event);
}

bool CViewCad_EditPanel::event(QEvent* event)
{
    // Typing and the navigation keys belong to the command line; other
    // shortcuts (the CAD window's Ctrl keys) go to the frame.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key to keyPressEvent instead of firing a
        // shortcut bound to it.
        if (CView2D::KeyCommand(key->key(), key->modifiers()) || IsTyping(key)) {
            event->accept();
            return true;
        }
        event->ignore();
        return false;
    }
    return QPlainTextEdit::event(event);
}

void CViewCad_EditPanel::inputMethodEvent(QInputMethodEvent* event)
{
    // Only finished text from the input method reaches the model; text still being composed is not
    // shown.
    if (!event->commitString().isEmpty())
        Type(event->commitString());
    event->accept();
}

void CViewCad_EditPanel::mousePressEvent(QMouseEvent* event)
{
    // The middle button would paste the selection.
    if (event->button() == Qt::MiddleButton)
        return;
    QPlainTextEdit::mousePressEvent(event);
}

void CViewCad_EditPanel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton)
        return;
    QPlainTextEdit::mouseReleaseEvent(event);
}

// Pasted or dropped text would change the display without the model knowing, so it is refused here
// and ignored in insertFromMimeData.
bool CViewCad_EditPanel::canInsertFromMimeData(const QMimeData*) const
{
    return false;
}

void CViewCad_EditPanel::insertFromMimeData(const QMimeData*) {}

void CViewCad_EditPanel::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    // A click may have left the caret in older lines; it returns to the end, where the typing
    // appears.
    moveCursor(QTextCursor::End);
}
