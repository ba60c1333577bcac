/*
 * Joins the three-axis job, its view and the animation state in one window. Display commands flip
 * flags held by the view or the animation, and the checked query reads the same flags back, so a
 * new toggle needs a case in both switches.
 */
#include "threeaxis/PevraFrame.h"

#include "threeaxis/PevraView.h"

CPevraFrame::CPevraFrame(QWidget* parent) : CSimFrame(kPevraInfo, PevraShellLayout(), parent)
{
    // The view keeps references to the job and the animation, so both must exist first. View()
    // returns this pointer, which has no value before this line.
    m_view = new CPevraView(m_job, Animation(), this);
    setCentralWidget(m_view);
    FinishSetup();
}

CSimGLView* CPevraFrame::View()
{
    return m_view;
}

void CPevraFrame::JobChanged(bool)
{
    // A new job starts where To Begin goes: the stock; the whole scene
    // follows it, the machined surface included.
    Animation().m_nStep = 0;
    m_view->InvalidateScene();
}

void CPevraFrame::OnProgramCommand(int id)
{
    switch (id) {
    case ID_VIEW_MOLDED:
        m_view->m_bMolded = !m_view->m_bMolded;
        break;
    case ID_VIEW_WIREFRAME:
        m_view->m_bWireframe = !m_view->m_bWireframe;
        break;
    case ID_VIEW_PATHS:
        Animation().m_bPaths = !Animation().m_bPaths;
        break;
    case ID_VIEW_AXIS:
        m_view->m_bAxis = !m_view->m_bAxis;
        break;
    default:
        break;
    }
}

bool CPevraFrame::IsProgramCommandChecked(int id) const
{
    switch (id) {
    case ID_VIEW_MOLDED:
        return m_view->m_bMolded;
    case ID_VIEW_WIREFRAME:
        return m_view->m_bWireframe;
    case ID_VIEW_PATHS:
        return Animation().m_bPaths;
    case ID_VIEW_AXIS:
        return m_view->m_bAxis;
    default:
        return false;
    }
}
