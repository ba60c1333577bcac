#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

// The load-progress window (dialog 103) of the DXF import: a progress bar
// with its percentage and an optional Cancel button. Its owner window is
// disabled from Create to DestroyWindow.
class CLoadProgressDlg : public QDialog
{
    Q_OBJECT

public:
    enum { IDD = 103, IDC_PROGRESS = 1003, IDC_PERCENT = 1004, IDS_LOADING = 62876 };

    // Caption from the string table (0: "Loading in progress...").
    explicit CLoadProgressDlg(unsigned captionId = 0, bool cancellable = false);
    ~CLoadProgressDlg() override;

    // Disables the parent's top-level window (the main window without a
    // parent) and shows the dialog.
    bool Create(QWidget* parent);
    void SetRange(int minimum, int maximum);
    // Handles the waiting events, then moves the bar; returns the previous position.
    int SetPos(int position);
    bool IsCancelled() const { return m_cancelled; }
    // Enables the owner again if Create disabled it, and closes the dialog.
    void DestroyWindow();

    // Cancel or Escape: remembered; the dialog stays.
    void reject() override;

private:
    void UpdatePercentText(int position);

    unsigned m_captionId;
    int m_min = 0;
    int m_max = 100;
    bool m_cancelled = false;
    bool m_ownerDisabled = false;
    bool m_cancellable;
    QPointer<QWidget> m_owner;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_percent = nullptr;
};
