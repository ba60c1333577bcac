/*
 * Lets a property row be edited as text, through a single-line or multi-line Qt edit that stays
 * hidden until the row is activated. Create or CreateWith must succeed first; OnActivate then
 * saves the current text, shows the edit and gives it the focus. Key events are filtered by the
 * mode flags, Enter commits and Escape commits the saved text again. While the row has no focus,
 * DrawAttribute paints the value itself.
 */
#include "ui/proptree/PropertyEditItem.h"

#include "ui/proptree/PropertyTreeCtrl.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstdlib>

CPropertyEditItem::CPropertyEditItem()
{
    SetKind(KindEdit);
}

bool CPropertyEditItem::Create(unsigned flags, unsigned)
{
    if (flags & ModeMultiLine) {
        auto* text = new QPlainTextEdit;
        if (!AdoptWidget(text))
            return false;
        // Tab moves the focus instead of entering a tab character.
        text->setTabChangesFocus(true);
        SetHeight(75);
    } else {
        auto* edit = new QLineEdit;
        if (!AdoptWidget(edit))
            return false;
        if (flags & ModePassword)
            edit->setEchoMode(QLineEdit::Password);
        edit->setSelection(0, 0);
    }
    // The mode is stored only once the widget has been adopted, so a failed Create leaves the old
    // flags in place.
    m_flags = flags;
    MoveToValueRect();
    m_widget->hide();
    return true;
}

bool CPropertyEditItem::CreateWith(QLineEdit* edit)
{
    if (!AdoptWidget(edit))
        return false;
    edit->setSelection(0, 0);
    // Without mode flags the supplied edit accepts free text, and both GetValue overloads return
    // false for it.
    m_flags = 0;
    MoveToValueRect();
    m_widget->hide();
    return true;
}

QLineEdit* CPropertyEditItem::GetEdit() const
{
    // Null for a multi-line edit as well as for no widget, which is why callers go on to try
    // QPlainTextEdit.
    return qobject_cast<QLineEdit*>(m_widget.data());
}

void CPropertyEditItem::SetWindowText(const QString& text)
{
    if (QLineEdit* e = GetEdit())
        e->setText(text);
    else if (auto* t = qobject_cast<QPlainTextEdit*>(m_widget.data()))
        t->setPlainText(text);
}

QString CPropertyEditItem::GetWindowText() const
{
    if (const QLineEdit* e = GetEdit())
        return e->text();
    if (const auto* t = qobject_cast<const QPlainTextEdit*>(m_widget.data()))
        return t->toPlainText();
    return QString();
}

void CPropertyEditItem::SetValue(double value, int decimals)
{
    // The inner call builds the format: 2 decimals give "%.2f", which turns 3.14159 into 3.14.
    SetWindowText(QString::asprintf(QString::asprintf("%%.%df", decimals).toLatin1().constData(), value));
}

void CPropertyEditItem::SetValue(int value)
{
    SetWindowText(QString::asprintf("%d", value));
}

void CPropertyEditItem::SetValue(long value)
{
    SetWindowText(QString::asprintf("%ld", value));
}

// Letters rule out exponents, so "1e5" is refused while "-5.5" passes. Empty text returns false.
bool CPropertyEditItem::IsNumericText(const QString& text)
{
    static const QString forbidden = QStringLiteral("`~[]{}_=+\\|'/?>,<");
    bool digit = false;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || forbidden.contains(c))
            return false;
        if (QStringLiteral("-.1234567890").contains(c))
            digit = true;
    }
    return digit;
}

bool CPropertyEditItem::GetValue(double& v) const
{
    v = 0;
    // Both number modes can be read as a double, whereas the int overload needs ModeInteger. On
    // failure v is 0, so the return value must be checked to tell that from a real zero.
    if (!m_widget || !(m_flags & (ModeInteger | ModeDecimal)) || !IsNumericText(GetWindowText()))
        return false;
    v = std::atof(GetWindowText().toLatin1().constData());
    return true;
}

bool CPropertyEditItem::GetValue(int& v) const
{
    v = 0;
    if (!m_widget || !(m_flags & ModeInteger) || !IsNumericText(GetWindowText()))
        return false;
    v = std::atoi(GetWindowText().toLatin1().constData());
    return true;
}

bool CPropertyEditItem::AcceptsDecimalChar(QChar c) const
{
    const char16_t u = c.unicode();
    // Codes below 32 are control keys such as Backspace and must get through for editing to work.
    if (u < 32 || (u >= '0' && u <= '9'))
        return true;
    if (u != '-' && u != '.')
        return false;
    const QString text = GetWindowText();
    if (u == '.')
        return !text.contains(QLatin1Char('.'));
    int selStart = 0;
    if (const QLineEdit* e = GetEdit())
        selStart = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
    else if (const auto* t = qobject_cast<const QPlainTextEdit*>(m_widget.data()))
        selStart = t->textCursor().selectionStart();
    // A minus is taken only at the front: in "12" with the cursor at 0, but not after the 1.
    return !text.contains(QLatin1Char('-')) && (text.isEmpty() || selStart == 0);
}

bool CPropertyEditItem::OnWidgetEvent(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return true;
        case Qt::Key_Escape:
            // Restoring the text first makes the commit carry the value from before editing.
            SetWindowText(m_savedText);
            CommitChanges();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // A multi-line edit takes Enter as a line break.
            if (m_flags & ModeMultiLine)
                return false;
            CommitChanges();
            return true;
        default:
            break;
        }
        const QString text = key->text();
        // Only single typed characters are checked. Ctrl and Alt combinations pass, so pasted text
        // is not filtered here and GetValue has to test the whole text again.
        if (text.size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QChar c = text.front();
            if ((m_flags & ModeInteger) && c.unicode() >= 32 && !c.isDigit())
                return true;
            if ((m_flags & ModeDecimal) && !AcceptsDecimalChar(c))
                return true;
        }
    } else if (event->type() == QEvent::ShortcutOverride) {
        // Keep Escape and Enter from the dialog's default buttons.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Accepting the override makes Qt send the key as an ordinary key press, which the
            // branch above then handles.
            event->accept();
            return true;
        }
    }
    return CPropertyEditorItem::OnWidgetEvent(event);
}

void CPropertyEditItem::DrawAttribute(QPainter* painter, const QRect& valueRect)
{
    // With the focus the live edit shows the text, so painting it too would double it.
    if (m_hasFocus || !GetOwner() || !m_widget)
        return;
    MoveToValueRect();
    QString text = GetWindowText();
    // One star per character keeps the password itself off the screen.
    if (m_flags & ModePassword)
        text = QString(text.size(), QLatin1Char('*'));
    PaintValueText(painter, valueRect, text, !(m_flags & ModeMultiLine));
}

void CPropertyEditItem::OnActivate()
{
    if (!m_widget)
        return;
    // Must be read before the user can type, since Escape returns to this text.
    m_savedText = GetWindowText();
    m_widget->show();
    if (QLineEdit* e = GetEdit())
        e->selectAll();
    else if (auto* t = qobject_cast<QPlainTextEdit*>(m_widget.data()))
        t->selectAll();
    MoveToValueRect();
    // The focus comes last because the edit was hidden until now, and a hidden widget cannot take
    // it at once.
    m_widget->setFocus(Qt::OtherFocusReason);
}
