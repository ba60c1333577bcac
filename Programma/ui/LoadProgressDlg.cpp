/*
 * Shows the progress of work that runs in the caller's own loop. After Create the caller reports
 * each advance through SetPos, which also runs the waiting events, so the window can repaint and
 * Cancel can be clicked. Cancelling only sets a flag: the caller has to poll IsCancelled and end
 * the work itself.
 */
#include "ui/LoadProgressDlg.h"

#include "ui/ControlId.h"
#include "ui/DialogTemplate.h"
#include "ui/DialogText.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>

CLoadProgressDlg::CLoadProgressDlg(unsigned captionId, bool cancellable)
    : m_captionId(captionId ? captionId : unsigned(IDS_LOADING)), m_cancellable(cancellable)
{
}

CLoadProgressDlg::~CLoadProgressDlg()
{
    // Frees the owner even when the caller leaves early without closing the dialog.
    DestroyWindow();
}

bool CLoadProgressDlg::Create(QWidget* parent)
{
    m_owner = parent ? parent->window() : GetMainWindow();
    // An owner that is already disabled is left alone and not recorded, so DestroyWindow does not
    // enable a window that something else had locked.
    if (m_owner && m_owner->isEnabled()) {
        m_owner->setEnabled(false);
        m_ownerDisabled = true;
    }

    using K = DialogControlKind;
    static const DialogTemplate dialogTemplate{IDD,
                                               {200, 43},
                                               {{IDC_PROGRESS, K::ProgressBar, {7, 6, 147, 11}},
                                                {IDC_PERCENT, K::Label, {160, 6, 33, 11}},
                                                {IDCANCEL, K::PushButton, {75, 23, 50, 14}}}};
    CreateDialogControls(this, dialogTemplate);
    setFixedSize(size());
    m_progress = static_cast<QProgressBar*>(GetDlgItem(this, IDC_PROGRESS));
    m_percent = static_cast<QLabel*>(GetDlgItem(this, IDC_PERCENT));
    m_cancel = static_cast<QPushButton*>(GetDlgItem(this, IDCANCEL));
    connect(m_cancel, &QPushButton::clicked, this, &CLoadProgressDlg::reject);

    // SetRange may come before Create; the range it stored reaches the bar here.
    m_progress->setRange(m_min, m_max);
    m_progress->setValue(m_min);
    m_cancel->setEnabled(m_cancellable);
    setWindowTitle(LoadQString(int(m_captionId)));
    PlaceOverOwner(this, parent);
    show();
    return true;
}

void CLoadProgressDlg::SetRange(int minimum, int maximum)
{
    m_min = minimum;
    m_max = maximum;
    if (m_progress)
        m_progress->setRange(minimum, maximum);
}

int CLoadProgressDlg::SetPos(int position)
{
    QCoreApplication::processEvents();
    if (!m_progress)
        return 0;
    int previous = m_progress->value();
    // QProgressBar ignores a value outside its range, so without the clamp an overshoot would
    // leave the bar where it was.
    m_progress->setValue(std::clamp(position, m_progress->minimum(), m_progress->maximum()));
    UpdatePercentText(position);
    return previous;
}

void CLoadProgressDlg::UpdatePercentText(int position)
{
    // A position outside the range shows its nearer end, not a wrapped-around figure.
    int percent = 0;
    if (m_max > m_min) {
        // Widened before multiplying: position 30000000 times 100 overflows an int. With a range
        // of 10 to 30, position 15 gives 5 * 100 / 20 = 25.
        long long scaled =
            (static_cast<long long>(position) - m_min) * 100 / (static_cast<long long>(m_max) - m_min);
        percent = int(std::clamp<long long>(scaled, 0, 100));
    }
    QString text = QString::number(percent) + QLatin1Char('%');
    if (m_percent->text() != text)
        m_percent->setText(text);
}

void CLoadProgressDlg::DestroyWindow()
{
    if (m_ownerDisabled) {
        // Cleared first, so a second call, such as the destructor's, does not enable the owner
        // again.
        m_ownerDisabled = false;
        if (m_owner)
            m_owner->setEnabled(true);
    }
    hide();
}

void CLoadProgressDlg::reject()
{
    // QDialog::reject is not called, since it would hide the window while the work still runs.
    m_cancelled = true;
}
