#include "ui/ProgressDlg.h"

#include "ui/ControlId.h"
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
    m_status = CreateControl<QLabel>(this, IDC_STATUS, QRect(10, 10, 280, 16));
    m_status->setText(status);
    m_progress = CreateControl<QProgressBar>(this, IDC_PROGRESS, QRect(10, 32, 280, 18));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    setFixedSize(300, 60);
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
    QApplication::restoreOverrideCursor();
    hide();
}
