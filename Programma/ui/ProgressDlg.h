#pragma once

#include "ui/MainWindow.h"

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window (dialog 550) of the project computations and exports:
// a status text and a progress bar, repainted at every step. The main window
// is disabled and the wait cursor shown while it is up.
class CProgressDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 550, IDC_STATUS = 1021, IDC_PROGRESS = 1173 };

    // The status text from the string table (0: the template's).
    explicit CProgressDlg(unsigned statusId, QWidget* parent = nullptr);
    explicit CProgressDlg(const QString& status, QWidget* parent = nullptr);
    ~CProgressDlg() override;

    void SetProgress(int done, int total);
    // Repaints the window at once.
    bool Refresh();
    // Restores the main window and the cursor and closes the dialog.
    void Close();

    // Escape does not close a window whose operation is still running.
    void reject() override {}

private:
    void Build(QWidget* parent, const QString& status);

    CMainWindowLock m_mainWindowLock;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_open = false;
};
