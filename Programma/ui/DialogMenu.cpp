#include "ui/DialogMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

QAction* AddDialogMenuCommand(QWidget* dialog, QWidget* menu, unsigned commandId, const QString& text)
{
    QAction* action = menu->addAction(text);
    if (const qsizetype tab = text.indexOf(QLatin1Char('\t')); tab >= 0) {
        action->setText(text.left(tab));
        // Resource texts may join keys with '-' ("Ctrl-Z").
        action->setShortcut(QKeySequence(text.mid(tab + 1).replace(QLatin1Char('-'), QLatin1Char('+'))));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    action->setData(commandId);
    // Shortcuts of a closed menu reach the dialog only through its own actions.
    dialog->addAction(action);
    return action;
}

QAction* FindDialogMenuCommand(const QWidget* dialog, unsigned commandId)
{
    for (QAction* action : dialog->actions())
        if (action->data().toUInt() == commandId && action->data().isValid())
            return action;
    return nullptr;
}
