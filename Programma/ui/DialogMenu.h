#pragma once

#include <QString>

class QAction;
class QWidget;

// A command of a dialog's own menu bar (menu: a popup or the bar itself). The text may end in "\t<keys>":
// the keys become the command's shortcut, live in the whole dialog even
// while the menu is closed. The command id is kept as the action's data.
QAction* AddDialogMenuCommand(QWidget* dialog, QWidget* menu, unsigned commandId, const QString& text);
// The command of the dialog's menus with that id, or null.
QAction* FindDialogMenuCommand(const QWidget* dialog, unsigned commandId);
