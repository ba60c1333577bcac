#pragma once

#include <QPointer>
#include <QWidget>

// The program's main window, which progress dialogs disable while they run.
// The application sets it once its main frame exists; null until then.
void SetMainWindow(QWidget* window);
QWidget* GetMainWindow();

// Disables the main window for a lifetime and restores it: a main window that
// was enabled is enabled again; otherwise (a modal dialog was open) the
// window that was active is brought back to the front.
class CMainWindowLock
{
public:
    CMainWindowLock();
    ~CMainWindowLock();
    CMainWindowLock(const CMainWindowLock&) = delete;
    CMainWindowLock& operator=(const CMainWindowLock&) = delete;

    void Release();

private:
    QPointer<QWidget> m_mainWindow;
    QPointer<QWidget> m_foreground;
    bool m_mainWindowWasEnabled = false;
    bool m_released = false;
};

// Makes a parentless dialog stand in front of the owner's window, centred
// over it. Parentless, so that disabling the main window leaves it usable.
void PlaceOverOwner(QWidget* dialog, QWidget* owner);
