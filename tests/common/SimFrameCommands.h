#pragma once

#include "common/ModalCloser.h"
#include "common/TextFit.h"
#include "common/gui/SimFrame.h"
#include "common/gui/SimShellLayout.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <set>
#include <string>

// Triggers, as their QActions, every enabled command of a simulator's menus
// and toolbar but those that end or restart the program, answering the
// windows they open; each window's texts must fit, and the frame must live
// on. The class names of the windows shown.
inline std::set<std::string> TriggerEverySimCommand(CSimFrame& frame)
{
    const std::set<int> ending = {ID_APP_EXIT, ID_LANGUAGE_ENGLISH, ID_LANGUAGE_ITALIAN};
    std::set<std::string> shown;
    ModalCloser closer([&shown](QWidget* window) {
        shown.insert(window->metaObject()->className());
        for (const std::string& control : TextsThatDoNotFit(window))
            ADD_FAILURE() << "clipped in " << window->metaObject()->className() << ": " << control;
        return true;
    });
    // Opening a file rebuilds the recent-file items: the list may lose some.
    QList<QPointer<QAction>> actions;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* action : menu->actions())
            action->menu() ? walk(action->menu()) : actions.push_back(action);
    };
    for (QAction* top : frame.menuBar()->actions())
        if (top->menu())
            walk(top->menu());
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        for (QAction* action : bar->actions())
            actions.push_back(action);
    QPointer<CSimFrame> alive(&frame);
    for (const QPointer<QAction>& action : actions) {
        if (!action)
            continue;
        const int id = action->data().toInt();
        frame.UpdateCommands();
        if (action->isSeparator() || id == 0 || ending.count(id) || !action->isEnabled())
            continue;
        action->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(alive && frame.isVisible()) << id;
        if (!alive)
            break;
    }
    return shown;
}
