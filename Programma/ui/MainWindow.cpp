/*
 * Holds one program-wide pointer to the main window, through which the lock disables that window
 * and PlaceOverOwner finds a default owner. It is a QPointer and turns null when the window is
 * destroyed, so users test it first.
 */
#include "ui/MainWindow.h"

#include <QApplication>
#include <QWindow>

namespace {

QPointer<QWidget>& MainWindowPointer()
{
    static QPointer<QWidget> mainWindow;
    return mainWindow;
}

} // namespace

void SetMainWindow(QWidget* window)
{
    MainWindowPointer() = window;
}

QWidget* GetMainWindow()
{
    return MainWindowPointer();
}

CMainWindowLock::CMainWindowLock() : m_mainWindow(GetMainWindow()), m_foreground(QApplication::activeWindow())
{
    if (m_mainWindow) {
        // With nested locks the inner one finds the window disabled, and its release leaves it so
        // for the outer one.
        m_mainWindowWasEnabled = m_mainWindow->isEnabled();
        if (m_mainWindowWasEnabled)
            m_mainWindow->setEnabled(false);
    }
}

CMainWindowLock::~CMainWindowLock()
{
    Release();
}

void CMainWindowLock::Release()
{
    if (m_released)
        return;
    m_released = true;
    if (m_mainWindow && m_mainWindowWasEnabled) {
        m_mainWindow->setEnabled(true);
    } else if (m_foreground) {
        m_foreground->raise();
        m_foreground->activateWindow();
    }
}

void PlaceOverOwner(QWidget* dialog, QWidget* owner)
{
    if (!owner)
        owner = GetMainWindow();
    if (!owner)
        return;
    QWidget* top = owner->window();
    dialog->move(top->geometry().center() - dialog->rect().center());
    // Forces the native window to exist; before that windowHandle() can be null and the transient
    // parent would not be set.
    dialog->winId();
    if (top->windowHandle() && dialog->windowHandle())
        dialog->windowHandle()->setTransientParent(top->windowHandle());
}
