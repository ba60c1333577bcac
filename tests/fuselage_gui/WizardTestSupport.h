#pragma once

#include "common/TempDir.h"
#include "core/ProgramGlobals.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <string>

// Projects, the working folder and the program's settings in folders of the test's own.
struct WizardFolders {
    TempDir projects, temp, user;
    std::string savedProjects = g_strProjectsFolder, savedTemp = g_strTempProjectFolder,
                savedUser = g_strUserDataFolder;
    WizardFolders()
    {
        g_strProjectsFolder = projects.folder();
        g_strTempProjectFolder = temp.folder();
        g_strUserDataFolder = user.folder();
    }
    ~WizardFolders()
    {
        g_strProjectsFolder = savedProjects;
        g_strTempProjectFolder = savedTemp;
        g_strUserDataFolder = savedUser;
    }
};

// A left-button event (or a plain move) at the pixel of the widget.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint pixel)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pixel, widget->mapToGlobal(pixel), button,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Moves there, presses and releases.
inline void ClickAt(QWidget* widget, QPoint pixel)
{
    SendMouse(widget, QEvent::MouseMove, pixel);
    SendMouse(widget, QEvent::MouseButtonPress, pixel);
    SendMouse(widget, QEvent::MouseButtonRelease, pixel);
}
