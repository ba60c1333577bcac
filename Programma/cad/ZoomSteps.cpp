/*
 * Zooms a 2D view in one of two ways: by resizing the virtual page, or, once that would pass
 * maxPageSize, by shrinking the world rectangle on a page of unchanged size (world-window mode).
 * ZoomByFactor chooses between them, and zooming out far enough restores the saved world. The
 * steps share m_view and m_zoom and keep one order: change page or world, Relayout, set the scroll
 * position from the new geometry, then let the host synchronise and repaint.
 */
#include "cad/ZoomSteps.h"

#include <algorithm>
#include <cmath>

namespace {

bool IsUsableFactor(double f)
{
    // NaN fails the first comparison, so zero, negative, NaN and infinite factors are all
    // rejected.
    return f > 0 && std::isfinite(f);
}

int TruncateToInt(double v)
{
    // Only NaN differs from itself. Converting NaN or an out-of-range double to int is undefined,
    // hence the fixed results here and below.
    if (!(v == v))
        return 0;
    if (v > 2147483647.0)
        return 2147483647;
    if (v < -2147483647.0)
        return -2147483647;
    return int(v);
}

} // namespace

void CZoomSteps::Relayout()
{
    // The order matters: the mapping needs the new world size first, and the transform is built
    // from the mapping last.
    m_view.UpdateWorldSize();
    m_view.UpdateScrollSteps();
    m_view.UpdateViewTransform();
}

bool CZoomSteps::PageWouldPassLimit(double factor) const
{
    return m_view.pageWidth * factor > m_zoom.maxPageSize || m_view.pageHeight * factor > m_zoom.maxPageSize;
}

void CZoomSteps::EnterWorldWindowMode()
{
    // The world must be saved before ScaleWorldWindow replaces it, as this copy is what zooming
    // out returns to.
    m_zoom.savedWorld = m_view.world;
    m_zoom.worldWindowMode = 1;
}

void CZoomSteps::SetPageScaled(double factor)
{
    m_view.SetPageSize(TruncateToInt(m_view.pageWidth * factor), TruncateToInt(m_view.pageHeight * factor));
    Relayout();
}

void CZoomSteps::RepaintAfterStep(int scrollX, int scrollY, bool finalRefresh)
{
    m_view.SetScrollPosition(scrollX, scrollY);
    m_host.SyncScrollBars();
    if (m_zoom.quickZoom) {
        // The flag is up only during the immediate redraw, so painting done inside that call can
        // tell it is an intermediate zoom image.
        m_zoom.zoomInProgress = 1;
        m_host.RedrawNow();
        m_zoom.zoomInProgress = 0;
    }
    if (finalRefresh)
        m_host.RefreshView();
}

void CZoomSteps::ZoomByFactor(double f, int px, int py)
{
    if (!IsUsableFactor(f))
        return;
    m_zoom.overallFactor *= f;
    if (f > 1) {
        m_zoom.extentsFitted = 0;
        if (!m_zoom.worldWindowMode && PageWouldPassLimit(f))
            EnterWorldWindowMode();
        if (m_zoom.worldWindowMode) {
            ZoomWindowByFactor(f);
            return;
        }
    } else if (m_zoom.worldWindowMode) {
        // The total is the page magnification needed to show the same scale with the full world.
        // For a page of 8000 and a limit of 10000, a window factor of 4 and f = 0.5 give 16000 and
        // the mode stays; a window factor of 2 gives 8000 and the mode ends.
        const double total = m_zoom.worldWindowFactor * f;
        if (m_view.pageWidth * total < m_zoom.maxPageSize && m_view.pageHeight * total < m_zoom.maxPageSize) {
            // The transform stays as it is until the step below has taken
            // the visible area from it.
            m_zoom.worldWindowMode = 0;
            m_view.world = m_zoom.savedWorld;
            m_zoom.worldWindowFactor = 1.0;
        }
        ZoomWindowByFactor(f);
        return;
    } else if (m_view.pageWidth * f < m_view.clientWidth || m_view.pageHeight * f < m_view.clientHeight) {
        // The page would be smaller than the window: the world grows instead.
        m_zoom.overallFactor *= 0.8;
        // Turns the shrink factor into a growth percentage: f = 0.5 gives 100.
        if (ZoomByPercent(TruncateToInt((1 / f) * 100 - 100)))
            m_host.RefreshView();
        return;
    }
    // The scroll position is read first because resizing the page may clamp it. The page pixel
    // under (px, py) then stays in place: scroll 100, px 50 and f = 2 give 150 * 2 - 50 = 250.
    const int sx = m_view.scrollX, sy = m_view.scrollY;
    SetPageScaled(f);
    RepaintAfterStep(TruncateToInt((sx + px) * f - px), TruncateToInt((sy + py) * f - py), true);
}

bool CZoomSteps::ZoomByPercent(int percent)
{
    if (const CDoubleRect* limits = m_host.GetZoomLimits()) {
        CDoubleRect grown = m_view.GetClientWorldRect();
        grown.InflatePercent(percent);
        if (grown.Width() > limits->Width() || grown.Height() > limits->Height()) {
            // Growth past the limits ends at the extents, and false tells ZoomByFactor to skip its
            // own refresh.
            m_host.ZoomExtents();
            m_zoom.overallFactor = 1.0;
            return false;
        }
    }
    m_zoom.extentsFitted = 0;
    double cx = 0, cy = 0;
    // The world point at the client centre is taken with the old transform and mapped back with
    // the new one after Relayout, which keeps it centred.
    m_view.ClientToWorld(m_view.clientWidth / 2, m_view.clientHeight / 2, &cx, &cy);
    m_view.world.InflatePercent(percent);
    Relayout();
    RepaintAfterStep(m_view.view.ToDeviceX(cx) - m_view.clientWidth / 2,
                     m_view.view.ToDeviceY(cy) - m_view.clientHeight / 2, m_zoom.quickZoom != 0);
    return true;
}

void CZoomSteps::ZoomToWindow(const CDoubleRect& window, bool refresh)
{
    if (const CDoubleRect* limits = m_host.GetZoomLimits()) {
        if (window.left < limits->left || window.right > limits->right || window.top > limits->top ||
            window.bottom < limits->bottom)
            return;
    }
    const CDoubleRect visible = m_view.GetClientWorldRect();
    const double ww = std::fabs(window.Width()), wh = std::fabs(window.Height());
    // A side without length places no bound on the factor; if both lack it, f stays infinite and
    // is rejected. Otherwise the smaller ratio wins so the whole window fits: 100 x 80 visible and
    // a 50 x 20 window give min(2, 4) = 2.
    double f = HUGE_VAL;
    if (ww > 0)
        f = visible.Width() / ww;
    if (wh > 0)
        f = std::min(f, visible.Height() / wh);
    if (!IsUsableFactor(f))
        return;
    m_zoom.extentsFitted = 0;
    if (!m_zoom.worldWindowMode && PageWouldPassLimit(f))
        EnterWorldWindowMode();
    const CPointListPoint centre = window.CenterPoint();
    if (m_zoom.worldWindowMode) {
        ScaleWorldWindow(f, centre.x, centre.y);
    } else {
        m_view.SetPageSize(TruncateToInt(m_view.pageWidth * f + 0.5),
                           TruncateToInt(m_view.pageHeight * f + 0.5));
    }
    Relayout();
    // The area shown keeps the proportions of the client, not those of the window, so the scroll
    // position comes from its top left corner around the window's centre. World y runs upwards,
    // hence the plus.
    const double halfW = visible.Width() / f / 2, halfH = visible.Height() / f / 2;
    m_view.SetScrollPosition(m_view.view.ToDeviceX(centre.x - halfW),
                             m_view.view.ToDeviceY(centre.y + halfH));
    m_host.SyncScrollBars();
    if (refresh)
        m_host.RefreshView();
}

void CZoomSteps::ZoomWindowByFactor(double f)
{
    if (!IsUsableFactor(f))
        return;
    // The visible area must be read before Relayout: ZoomByFactor may already have put the saved
    // world back while the transform still describes the old window. ZoomToWindow then derives its
    // own factor from the refreshed view, which can differ from f.
    const CDoubleRect visible = m_view.GetClientWorldRect();
    const CPointListPoint centre = visible.CenterPoint();
    const double halfW = visible.Width() / f / 2, halfH = visible.Height() / f / 2;
    Relayout();
    ZoomToWindow(CDoubleRect(centre.x - halfW, centre.y + halfH, centre.x + halfW, centre.y - halfH), true);
}

void CZoomSteps::ScaleWorldWindow(double f, double cx, double cy)
{
    if (!IsUsableFactor(f))
        return;
    // The factor accumulates over successive steps so that ZoomByFactor can tell when the full
    // world fits the page limit again. The caller must run Relayout afterwards, as only the world
    // changes here.
    m_zoom.worldWindowFactor *= f;
    m_zoom.extentsFitted = 0;
    const double halfW = m_view.world.Width() / f / 2, halfH = m_view.world.Height() / f / 2;
    m_view.world = CDoubleRect(cx - halfW, cy + halfH, cx + halfW, cy - halfH);
}
