#pragma once

#include "common/ModalCloser.h"
#include "common/TextFit.h"
#include "common/gui/SimFrame.h"
#include "common/gui/SimShellLayout.h"
#include "ui/HelpPage.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <set>
#include <string>

// Opens the job in the shown frame and triggers, as their QActions, every
// enabled command of its menus and toolbar but those that end or restart
// the program, answering the windows they open (Qt's own dialogs, not the
// desktop's); each window's texts must fit, the frame must live on, and the
// help must open the program's page, which must exist. The class names of
// the windows shown.
inline std::set<std::string> TriggerEverySimCommand(CSimFrame& frame, const QString& job,
                                                    const QString& helpPage)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QList<QUrl> helpOpened;
    const HelpDesktopOpener previous = SetHelpDesktopOpener([&](const QUrl& page) {
        helpOpened << page;
        return true;
    });
    EXPECT_TRUE(frame.OpenFile(job));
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
    SetHelpDesktopOpener(previous);
    EXPECT_FALSE(helpOpened.isEmpty());
    for (const QUrl& page : helpOpened) {
        EXPECT_EQ(QFileInfo(page.toLocalFile()).fileName(), helpPage);
        EXPECT_TRUE(QFileInfo::exists(page.toLocalFile())) << page.toString().toStdString();
    }
    return shown;
}
