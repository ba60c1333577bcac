/*
 * Ties the four-axis job, the base frame's animation and the view together. Commands flip flags in
 * the view or the animation, which DrawScene reads at the next paint, so toggles need no scene
 * rebuild.
 */
#include "fouraxis/Pevra4Frame.h"

#include "fouraxis/BlockReportDlg.h"
#include "fouraxis/Pevra4View.h"

CPevra4Frame::CPevra4Frame(QWidget* parent) : CSimFrame(kTavroSim4Info, TavroSim4ShellLayout(), parent)
{
    // The view keeps references to the job and animation, not copies, so a newly loaded job shows
    // through the same view.
    m_view = new CPevra4View(m_job, Animation(), this);
    setCentralWidget(m_view);
    FinishSetup();
}

CSimGLView* CPevra4Frame::View()
{
    return m_view;
}

void CPevra4Frame::JobChanged(bool)
{
    // A new job starts where To Begin goes: the uncut block.
    Animation().m_nStep = 0;
    // The uploaded vertices still describe the previous job until BuildScene runs again.
    m_view->InvalidateScene();
}

void CPevra4Frame::OnProgramCommand(int id)
{
    switch (id) {
    case ID_VIEW_BLOCK:
        m_view->m_bBlock = !m_view->m_bBlock;
        break;
    case ID_VIEW_CUTTING_PATHS:
        Animation().m_bPaths = !Animation().m_bPaths;
        break;
    case ID_VIEW_CUTTING_SURFACE:
        m_view->m_bSurface = !m_view->m_bSurface;
        break;
    case ID_VIEW_AXIS4:
        m_view->m_bAxis = !m_view->m_bAxis;
        break;
    case ID_VIEW_AREAS:
        m_view->m_bAreas = !m_view->m_bAreas;
        break;
    case ID_BLOCK_REPORT:
        // Holds even if the command arrives while it is disabled.
        if (m_job.m_bLoaded)
            CBlockReportDlg(m_job, this).exec();
        break;
    default:
        break;
    }
}

bool CPevra4Frame::IsProgramCommandEnabled(int id) const
{
    // Only the report needs a loaded job; the other commands stay enabled without one.
    return id != ID_BLOCK_REPORT || m_job.m_bLoaded != 0;
}

bool CPevra4Frame::IsProgramCommandChecked(int id) const
{
    switch (id) {
    case ID_VIEW_BLOCK:
        return m_view->m_bBlock;
    case ID_VIEW_CUTTING_PATHS:
        return Animation().m_bPaths;
    case ID_VIEW_CUTTING_SURFACE:
        return m_view->m_bSurface;
    case ID_VIEW_AXIS4:
        return m_view->m_bAxis;
    case ID_VIEW_AREAS:
        return m_view->m_bAreas;
    default:
        return false;
    }
}
