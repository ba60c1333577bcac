/*
 * Supplies the progress window and busy cursor that model code reaches through service interfaces.
 * CModelServices installs both on construction, keeps the services they replace, and puts those
 * back on destruction; model code then drives progress with paired Begin and End calls and Step in
 * between.
 */
#include "app/ModelServices.h"

#include "core/ProgressService.h"
#include "core/WaitCursor.h"
#include "ui/WorkingDlg.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include <memory>

namespace {

// The "Working..." window over the active window; nested work shows the
// outermost only.
class WindowProgressService : public IProgressService
{
public:
    void Begin(int textId, int64_t, bool canCancel) override
    {
        // Counts every Begin, even nested ones, so that End closes the dialog only at the
        // outermost level.
        if (m_depth++ > 0)
            return;
        m_stop = 0;
        m_quit = false;
        m_dialog = std::make_unique<CWorkingDlg>(canCancel ? &m_stop : nullptr, QApplication::activeWindow(),
                                                 unsigned(textId), 0u);
    }

    void Step(int64_t done, int64_t total) override
    {
        if (!m_dialog)
            return;
        // The dialog takes int; scale large totals down.
        while (total > INT32_MAX) {
            // Both numbers shrink by the same factor, which keeps the ratio: 2,500,000,000 of
            // 5,000,000,000 becomes 2,441,406 of 4,882,812.
            total /= 1024;
            done /= 1024;
        }
        m_dialog->SetProgress(int(done), int(total));
        if (!m_dialog->PumpMessages())
            m_quit = true;
    }

    void End() override
    {
        // The depth test lets an unmatched End pass without effect.
        if (m_depth > 0 && --m_depth == 0)
            m_dialog.reset();
    }

    // m_quit outlives the dialog and is cleared by the next outermost Begin; a stop through the
    // dialog is seen only while it exists.
    bool IsCancelled() override { return m_quit || (m_dialog && m_dialog->IsStopped()); }

private:
    std::unique_ptr<CWorkingDlg> m_dialog;
    int m_stop = 0;
    int m_depth = 0;
    bool m_quit = false;
};

class OverrideWaitCursor : public IWaitCursorService
{
public:
    // Qt stacks override cursors, so each call needs its own EndWaitCursor.
    void BeginWaitCursor() override { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    void EndWaitCursor() override { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

struct CModelServices::Impl {
    WindowProgressService progress;
    OverrideWaitCursor waitCursor;
    IProgressService* previousProgress = nullptr;
    IWaitCursorService* previousWaitCursor = nullptr;
};

CModelServices::CModelServices() : m_impl(new Impl)
{
    m_impl->previousProgress = SetProgressService(&m_impl->progress);
    m_impl->previousWaitCursor = SetWaitCursorService(&m_impl->waitCursor);
}

CModelServices::~CModelServices()
{
    // The earlier services go back before Impl is deleted, because the installed ones live inside
    // it.
    SetProgressService(m_impl->previousProgress);
    SetWaitCursorService(m_impl->previousWaitCursor);
    delete m_impl;
}
