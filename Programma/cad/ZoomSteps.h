#pragma once

#include "cad/ViewState.h"
#include "core/DoubleRect.h"

// The zoom state of a CAD view besides its page: world-window mode (the
// page at its size limit, the world rectangle shrinking instead), the
// overall factor since the last full render, and the flags the painter
// and the zoom to extents read.
struct CZoomState {
    int worldWindowMode = 0;
    double worldWindowFactor = 1.0;
    // The world rectangle of the moment the view entered world-window mode.
    CDoubleRect savedWorld;
    double overallFactor = 1.0;
    int quickZoom = 1;
    int zoomInProgress = 0;
    int extentsFitted = 0;
    int maxPageSize = 200000000;
};

// What the zoom steps ask of their view besides its plain values.
class IZoomHost
{
public:
    virtual ~IZoomHost() = default;
    // The drawing's limits when they are on, else null.
    virtual const CDoubleRect* GetZoomLimits() const = 0;
    // The scroll bars follow the state's page size and scroll position.
    virtual void SyncScrollBars() = 0;
    // The window painted at once.
    virtual void RedrawNow() = 0;
    virtual void RefreshView() = 0;
    virtual void ZoomExtents() = 0;
};

// The zoom steps of a CAD view over its plain values. A factor above 1
// zooms in. In page mode the page grows or shrinks and the world stays; once
// the page would pass the size limit the world shrinks instead, until a zoom
// out brings the page under the limit again.
class CZoomSteps
{
public:
    CZoomSteps(CView2DState& view, CZoomState& zoom, IZoomHost& host)
        : m_view(view), m_zoom(zoom), m_host(host)
    {
    }

    // The client point (px, py) keeps its place on the screen (up to the
    // page margins and whole pixels). Factors that are not positive numbers
    // do nothing.
    void ZoomByFactor(double factor, int px, int py);
    // Grows (positive) or shrinks the world rectangle by the percentage about
    // the client centre. False, after a zoom to extents, when the drawing's
    // limits cannot hold the grown visible area.
    bool ZoomByPercent(int percent);
    // Shows the world window as large as the client area allows; nothing
    // when it reaches outside the limits or has no size.
    void ZoomToWindow(const CDoubleRect& window, bool refresh);
    // ZoomToWindow of the visible world shrunk by the factor about its centre.
    void ZoomWindowByFactor(double factor);
    // The world-window-mode step: the world rectangle centred on (cx, cy)
    // with its sides divided by the factor.
    void ScaleWorldWindow(double factor, double cx, double cy);

private:
    void Relayout();
    bool PageWouldPassLimit(double factor) const;
    void EnterWorldWindowMode();
    void SetPageScaled(double factor);
    void RepaintAfterStep(int scrollX, int scrollY, bool finalRefresh);

    CView2DState& m_view;
    CZoomState& m_zoom;
    IZoomHost& m_host;
};
