/*
 * Shows a window that the caller updates while it works: both constructors go through Build, which
 * shows it without blocking, and the caller then reports through SetProgress. m_open is true from
 * Build until the first Close, so updates after closing are ignored and the destructor can call
 * Close again.
 */
#include "ui/ProgressDlg.h"

#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/ProgressPercent.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

CProgressDlg::CProgressDlg(unsigned statusId, QWidget* parent)
{
    QString status = statusId ? LoadQString(int(statusId)) : DialogText(IDD, IDC_STATUS);
    Build(parent, status);
}

CProgressDlg::CProgressDlg(const QString& status, QWidget* parent)
{
    Build(parent, status);
}

CProgressDlg::~CProgressDlg()
{
    Close();
}

void CProgressDlg::Build(QWidget* parent, const QString& status)
{
    using K = DialogControlKind;
    static const DialogTemplate dialogTemplate{
        IDD,
        {200, 37},
        {{IDC_STATUS, K::Label, {7, 6, 187, 10}}, {IDC_PROGRESS, K::ProgressBar, {7, 20, 187, 11}}}};
    CreateDialogControls(this, dialogTemplate);
    setFixedSize(size());
    m_status = static_cast<QLabel*>(GetDlgItem(this, IDC_STATUS));
    m_status->setText(status);
    m_progress = static_cast<QProgressBar*>(GetDlgItem(this, IDC_PROGRESS));
    PlaceOverOwner(this, parent);
    m_open = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    show();
}

void CProgressDlg::SetProgress(int done, int total)
{
    if (!m_open)
        return;
    m_progress->setValue(ProgressPercent(done, total));
    Refresh();
}

bool CProgressDlg::Refresh()
{
    // repaint draws at once, without waiting for the event loop, which a busy caller may not be
    // running.
    if (m_open)
        repaint();
    return true;
}

void CProgressDlg::Close()
{
    if (!m_open)
        return;
    m_open = false;
    m_mainWindowLock.Release();
    // Qt stacks override cursors, so this must undo Build's one push exactly once; the m_open
    // check above ensures it.
    QApplication::restoreOverrideCursor();
    hide();
}
