/*
 * Shows progress and a STOP button while the caller works on the user-interface thread. Nothing
 * here runs by itself: clicks and repaints are handled when the caller calls PumpMessages, so the
 * stop flag changes during that call. A quit request that arrives meanwhile is held back, reported
 * as false, and queued again for the main loop. Close, or the destructor, ends the lock on the
 * main window.
 */
#include "ui/WorkingDlg.h"

#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/ProgressPercent.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Takes the application's quit requests while events are pumped, so that
// the caller learns of them and can stop first.
class QuitRequestCatcher : public QObject
{
public:
    QuitRequestCatcher() { QCoreApplication::instance()->installEventFilter(this); }
    // The filter must be gone before the repeated quit request arrives, or that one would be
    // swallowed as well.
    ~QuitRequestCatcher() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit)
            return false;
        caught = true;
        // Returning true stops delivery, so the application does not act on the request in the
        // middle of the operation.
        return true;
    }

    bool caught = false;
};

} // namespace

CWorkingDlg::CWorkingDlg(int* stopFlag, QWidget* parent, unsigned captionId, unsigned statusId)
    : m_stopFlag(stopFlag)
{
    // Clears a 1 left from an earlier run, which would stop the new operation at once. The flag
    // must stay valid as long as the dialog can be clicked or asked.
    if (m_stopFlag)
        *m_stopFlag = 0;
    Build(parent);
    if (captionId)
        setWindowTitle(LoadQString(int(captionId)));
    if (statusId)
        m_status->setText(LoadQString(int(statusId)));
    show();
    if (!m_stopFlag) {
        m_stop->setEnabled(false);
        m_stop->hide();
    }
}

CWorkingDlg::CWorkingDlg(int* stopFlag, const QString& caption, const QString& status, QWidget* parent)
    : m_stopFlag(stopFlag)
{
    if (m_stopFlag)
        *m_stopFlag = 0;
    Build(parent);
    setWindowTitle(caption);
    m_status->setText(status);
    show();
    if (!m_stopFlag)
        m_stop->setEnabled(false);
}

CWorkingDlg::~CWorkingDlg()
{
    Close();
}

void CWorkingDlg::Build(QWidget* parent)
{
    using K = DialogControlKind;
    // Built once and shared by all instances, as it holds nothing that differs between them.
    static const DialogTemplate dialogTemplate{IDD,
                                               {200, 63},
                                               {{IDC_STATUS, K::Label, {7, 6, 187, 10}},
                                                {IDC_PROGRESS, K::ProgressBar, {7, 20, 187, 11}},
                                                {IDC_STATIC, K::EtchedLine, {7, 37, 187, 1}},
                                                {IDOK, K::DefPushButton, {75, 43, 50, 14}}}};
    CreateDialogControls(this, dialogTemplate);
    setFixedSize(size());
    m_status = static_cast<QLabel*>(GetDlgItem(this, IDC_STATUS));
    m_progress = static_cast<QProgressBar*>(GetDlgItem(this, IDC_PROGRESS));
    m_stop = static_cast<QPushButton*>(GetDlgItem(this, IDOK));
    connect(m_stop, &QPushButton::clicked, this, &CWorkingDlg::accept);
    PlaceOverOwner(this, parent);
    m_open = true;
}

void CWorkingDlg::SetProgress(int done, int total)
{
    // Calls after Close are ignored.
    if (m_open)
        m_progress->setValue(ProgressPercent(done, total));
}

bool CWorkingDlg::PumpMessages()
{
    // Once a quit was caught no more events are handled and the request is not posted twice.
    if (m_quitRequested)
        return false;
    QuitRequestCatcher catcher;
    QCoreApplication::processEvents();
    if (!catcher.caught)
        return true;
    m_quitRequested = true;
    // Queued, so that it runs from a later round of event handling, after the catcher has been
    // removed.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
}

int CWorkingDlg::IsStopped() const
{
    return m_stopFlag ? *m_stopFlag : 0;
}

void CWorkingDlg::Close()
{
    if (!m_open)
        return;
    // Cleared first so that a second call, such as the destructor's after an explicit Close, does
    // nothing.
    m_open = false;
    // The main window is enabled before this one hides, because a disabled window cannot take the
    // activation back.
    m_mainWindowLock.Release();
    hide();
}

void CWorkingDlg::accept()
{
    // STOP only raises the flag and hides the dialog. The main window stays locked until the
    // caller leaves its loop and closes or destroys the dialog.
    if (m_stopFlag)
        *m_stopFlag = 1;
    QDialog::accept();
}
