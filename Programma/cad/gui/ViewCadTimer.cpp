// The CAD view's two timers: repaints asked for, the toolbars' states, the
// view history, the deferred full renders, the crash-recovery backup and the
// blinking highlight.
#include "cad/gui/ViewCad.h"

#include "cad/gui/DocCad.h"
#include "core/Opzioni.h"
#include "drawing/files/CadDrawing.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <QCursor>

void CViewCad::OnTimerTick(int id)
{
    SearchForOSnap();
    if (m_bRepaintPending) {
        viewport()->repaint();
        m_bRepaintPending = 0;
    }
    if (m_bActiveView) {
        if (auto* frame = qobject_cast<CNewMDIFrameWnd*>(GetMainWindow()))
            frame->UpdateToolBarCommands();
        // Typed words change switches too; the snap bar follows.
        emit SnapSwitchesChanged();
    }

    const std::time_t now = NowSeconds();
    if (now - m_tLastHistoryPush > 2 || m_history.IsEmpty()) {
        m_history.Push(GetClientWorldRect());
        m_tLastHistoryPush = now;
    }

    // The full render after quick zoom previews: when Shift is let go, or
    // half a second after the last preview while it is held.
    if (m_zoom.quickZoom) {
        const bool shift = KeyState() & Qt::ShiftModifier;
        if (!shift && m_bPreviewShown) {
            RefreshView(false);
        } else if (shift && NowMs() - m_nLastPreviewTick > 500 && m_bPreviewShown) {
            m_bShiftHeldLong = 1;
            RefreshView(false);
        }
    }
    // And one second after scrolling began.
    if (m_bDeferredRefresh && m_bScrollPending && NowMs() - m_nScrollTick > 1000) {
        m_bScrollPending = 0;
        RefreshView(false);
    }

    StartBackupIfDue();

    if (m_bWarpCursor) {
        QCursor::setPos(QCursor::pos());
        m_bWarpCursor = 0;
    }
    if (!m_bActiveView)
        viewport()->setCursor(Qt::ArrowCursor);

    if (id == 2 && m_blinkElement.GetCurve()) {
        m_crBlink = m_nBlinkCounter % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0);
        ++m_nBlinkCounter;
        viewport()->update();
    }
}

void CViewCad::StartBackupIfDue()
{
    CCadDrawing* drawing = GetDrawing();
    if (!drawing || !m_pDocument || g_Opzioni.CAD_BACKUP == 0)
        return;
    if (NowSeconds() - drawing->m_tLastBackup.load() <= g_Opzioni.SecondsBetweenBackupsCad)
        return;
    // The drawing is serialised on this thread; a command still counted in
    // (it cannot end while this tick runs) would wait for ever, so the
    // backup waits for the next tick instead.
    if (drawing->GetUsers() > 0)
        return;
    m_pDocument->WriteBackupIfIdle();
}
