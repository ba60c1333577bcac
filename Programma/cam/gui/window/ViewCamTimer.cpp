// The CAM view's two timers: the first zoom to the extents, repaints asked
// for, the toolbars' and snap bar's states, the view history, the hover
// label, the delayed refresh after scrolling, the crash-recovery backup and
// the blinking highlight.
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
    SearchForOSnap();
    if (m_bZoomExtentsPending) {
        m_bZoomExtentsPending = 0;
        m_zoom.extentsFitted = 0;
        OnZoomExtents();
        m_firstFit = ViewPlacement();
    }
    if (m_bRedrawPending) {
        viewport()->repaint();
        m_bRedrawPending = 0;
    }
    if (m_bCursorSet) {
        if (auto* frame = qobject_cast<CNewMDIFrameWnd*>(GetMainWindow()))
            frame->UpdateToolBarCommands();
        // Typed words and the context menu switch drawing aids too.
        emit SnapSwitchesChanged();
    }
    const std::time_t now = NowSeconds();
    if (now - m_tLastViewPush > 2 || m_viewHistory.IsEmpty()) {
        m_viewHistory.Push(GetClientWorldRect());
        m_tLastViewPush = now;
    }
    UpdateHoverLabel();
    if (m_bAutoRefresh && m_bRefreshDue && NowMs() - m_nRefreshTick > 1000) {
        m_bRefreshDue = 0;
        RefreshView(false);
    }
    StartBackupIfDue();
    if (!m_bCursorSet)
        UpdateCursorShape(ButtonState());
    if (id == 2)
        BlinkHighlight();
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
