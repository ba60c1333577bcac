/*
 * Filters text before a line edit inserts it, whether it comes from a key press or from an input
 * method's commit. A text is taken or refused whole: one refused character drops all of it.
 * Subclasses decide character by character and may claim the arrow and page keys before the filter
 * sees them.
 */
#include "ui/CharFilterEdit.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

bool IsControlChar(char32_t c)
{
    return c < 32 || c == 127;
}

} // namespace

CCharFilterEdit::CCharFilterEdit(QWidget* parent) : QLineEdit(parent) {}

bool CCharFilterEdit::StepValue(int)
{
    return false;
}

bool CCharFilterEdit::AcceptsText(const QString& text) const
{
    // UCS-4 hands AcceptsChar one whole code point, even where UTF-16 needs a surrogate pair.
    for (char32_t c : text.toUcs4()) {
        if (!IsControlChar(c) && !AcceptsChar(c))
            return false;
    }
    return true;
}

void CCharFilterEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (StepValue(event->key())) {
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!commandKey && !event->text().isEmpty() && !AcceptsText(event->text())) {
        if (BeepsOnRefusal())
            QApplication::beep();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CCharFilterEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (event->commitString().isEmpty() || AcceptsText(event->commitString())) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (BeepsOnRefusal())
        QApplication::beep();
    // The composition keeps its preedit text and attributes, but the refused commit text is left
    // out, so nothing is inserted.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}
