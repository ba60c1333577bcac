// The CAM view's two timers: the first zoom to the extents, repaints asked
// for, the toolbars' states, the view history, the delayed refresh after
// scrolling and the crash-recovery backup.
#include "cam/gui/window/ViewCam.h"

#include "cam/gui/window/DocCam.h"
#include "cam/window/CamViewRules.h"
#include "core/Opzioni.h"
#include "drawing/files/CamDrawing.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

void CViewCam::OnTimer(int id)
{
    Guarded("CViewCam::OnTimer", [&] { OnTimerTick(id); });
}

void CViewCam::OnTimerTick(int id)
{
    (void)id;
    SearchForOSnap();
    if (m_bZoomExtentsPending) {
        m_bZoomExtentsPending = 0;
        m_zoom.extentsFitted = 0;
        OnZoomExtents();
    }
    if (m_bRedrawPending) {
        viewport()->repaint();
        m_bRedrawPending = 0;
    }
    if (m_bCursorSet)
        if (auto* frame = qobject_cast<CNewMDIFrameWnd*>(GetMainWindow()))
            frame->UpdateToolBarCommands();
    const std::time_t now = NowSeconds();
    if (now - m_tLastViewPush > 2 || m_viewHistory.IsEmpty()) {
        m_viewHistory.Push(GetClientWorldRect());
        m_tLastViewPush = now;
    }
    if (m_bAutoRefresh && m_bRefreshDue && NowMs() - m_nRefreshTick > 1000) {
        m_bRefreshDue = 0;
        RefreshView(false);
    }
    StartBackupIfDue();
}

void CViewCam::StartBackupIfDue()
{
    CCamDrawing* drawing = GetDrawing();
    if (!drawing || !m_pDocument)
        return;
    // Nothing starts while a script holds the document; the backup waits
    // for its end instead of a thread returning at every tick.
    if (!CamBackupDue(g_Opzioni.CAM_BACKUP != 0, NowSeconds(), drawing->m_tLastBackup.load(),
                      g_Opzioni.SecondsBetweenBackupsCam, m_pDocument->m_nScriptLocks))
        return;
    // A command still counted in would make the serialisation wait: next tick.
    if (drawing->GetUsers() > 0)
        return;
    m_pDocument->WriteBackupIfIdle();
}
