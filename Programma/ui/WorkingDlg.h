#pragma once

#include "ui/MainWindow.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The "Working..." window (dialog 255) shown while a long operation runs on
// the user-interface thread: a status text, a progress bar and a STOP button
// that sets the caller's stop flag. The main window is disabled while it is
// up. A caller's loop: SetProgress, PumpMessages, stop when that returns
// false or IsStopped.
class CWorkingDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 255, IDC_STATUS = 1021, IDC_PROGRESS = 1173 };

    // Texts from the string table (0: none). Without a stop flag the STOP
    // button is disabled and hidden.
    CWorkingDlg(int* stopFlag, QWidget* parent, unsigned captionId, unsigned statusId);
    // Texts given directly. Without a stop flag the STOP button is disabled.
    CWorkingDlg(int* stopFlag, const QString& caption, const QString& status, QWidget* parent);
    ~CWorkingDlg() override;

    void SetProgress(int done, int total);
    // Handles the events that are waiting; false once the application has
    // been asked to quit (the request is made again for the main loop).
    bool PumpMessages();
    int IsStopped() const;
    // Restores the main window and closes the dialog.
    void Close();

    void accept() override;
    // Escape does not close a window whose operation is still running.
    void reject() override {}

private:
    void Build(QWidget* parent);

    int* m_stopFlag;
    CMainWindowLock m_mainWindowLock;
    QPushButton* m_stop = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_open = false;
    bool m_quitRequested = false;
};
