// Zoom and scrolling of the CAM view: the zoom steps of the 2D views over
// the CAM drawing's extents and limits, and the scroll bars that grow the
// world at their ends.
#include "cam/gui/window/ViewCam.h"

#include "cad/ViewLayout.h"
#include "cam/window/CamViewRules.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

// Zooms and scrolls the CAM window by changing the shared m_state and m_zoom and then marking the
// back buffer stale, so that the next paint renders again. Stepwise zooms go through a short-lived
// CZoomSteps working on that state. Fitting the extents and growing the world at a scroll end
// update it here instead: world size first, then scroll steps, then the view transform.
// m_zoom.extentsFitted is set by the fit and cleared when a scroll enlarges the world.
void CViewCam::RefreshView(bool force)
{
    (void)force;
    m_bBufferValid = 0;
    viewport()->update();
}

void CViewCam::RedrawNow()
{
    viewport()->repaint();
}

const CDoubleRect* CViewCam::GetZoomLimits() const
{
    CCamDrawing* drawing = GetDrawing();
    return drawing && drawing->m_bLimits ? &drawing->m_rcLimits : nullptr;
}

QPoint CViewCam::WorldToClient(double x, double y) const
{
    int cx = 0, cy = 0;
    m_state.WorldToClient(x, y, &cx, &cy);
    return QPoint(cx, cy);
}

void CViewCam::Zoom(double factor, bool atCursor)
{
    QPoint at(m_state.clientWidth / 2, m_state.clientHeight / 2);
    // A negative x in m_ptCursor means there is no usable pointer position, so the zoom keeps the
    // window's centre as its fixed point.
    if (atCursor && m_ptCursor.x() >= 0)
        at = m_ptCursor;
    CZoomSteps(m_state, m_zoom, *this).ZoomByFactor(factor, at.x(), at.y());
}

bool CViewCam::ZoomOutPercent(int percent)
{
    return CZoomSteps(m_state, m_zoom, *this).ZoomByPercent(percent);
}

void CViewCam::ZoomToWorldRect(const CDoubleRect& rect, bool redraw)
{
    if (!IsUsableZoomWindow(rect, m_state.view))
        return;
    CZoomSteps(m_state, m_zoom, *this).ZoomToWindow(rect, redraw);
}

void CViewCam::OnEnlargeWorkingArea()
{
    ZoomOutPercent(50);
    Zoom(1.5, false);
}

void CViewCam::OnZoomExtents()
{
    // A repeated request costs nothing while the flag stands; a caller that needs the fit done
    // again clears it first, as StartDynamicZoom does.
    if (m_zoom.extentsFitted)
        return;
    m_zoom.worldWindowMode = 0;
    m_zoom.worldWindowFactor = 1.0;
    if (CCamDrawing* drawing = GetDrawing())
        drawing->GetZoomAllRect(m_state.world);
    UpdateWorldSize();
    const int pageWidth = std::max(1, m_state.clientWidth - 5),
              pageHeight = std::max(1, m_state.clientHeight - 5);
    FitWorldToPage(m_state.world, pageWidth, pageHeight);
    UpdateWorldSize();
    SetPageSize(pageWidth, pageHeight);
    m_state.UpdateScrollSteps(false);
    m_state.UpdateViewTransform();
    m_zoom.extentsFitted = 1;
    RefreshView(false);
}

void CViewCam::OnZoomPrevious()
{
    if (m_viewHistory.IsEmpty())
        return;
    CViewRecord current, previous;
    current.Init(GetClientWorldRect());
    if (m_viewHistory.PopPrevious(current, previous))
        ZoomToWorldRect(previous.rect, true);
}

void CViewCam::OnShowGrid()
{
    m_bShowGrid = m_bShowGrid ? 0 : 1;
    RefreshView(false);
}

void CViewCam::ScrollCommand(Qt::Orientation bar, int code)
{
    CView2D::ScrollCommand(bar, code);
    // With the mark cleared, PaintFastScroll refuses its shifted picture and the paint renders the
    // drawing properly.
    m_bRefreshDue = 0;
}

bool CViewCam::OnScroll(Qt::Orientation bar, int code, int pos)
{
    // Only the first scroll of a burst stamps the time; later ones keep that tick, so the wait
    // counts from the burst's start.
    if (!m_bRefreshDue) {
        m_bRefreshDue = 1;
        m_nRefreshTick = NowMs();
    }
    if (GrowWorldAtScrollEnd(bar, code, GetZoomLimits())) {
        UpdateWorldSize();
        m_state.UpdateScrollSteps(false);
        m_state.UpdateViewTransform();
        m_zoom.extentsFitted = 0;
        RefreshView(false);
    }
    return CView2D::OnScroll(bar, code, pos);
}

void CViewCam::OnScrollBarAction(Qt::Orientation bar, int action)
{
    CView2D::OnScrollBarAction(bar, action);
    viewport()->repaint();
}
