/*
 * Converts between world, page and client coordinates: the transform links world and page, and the
 * scroll position links page and client. Changing the world or the page size does not refresh the
 * transform; UpdateViewTransform must run before coordinates are converted again.
 */
#include "cad/ViewState.h"

#include <algorithm>

void CView2DState::SetPageSize(int cx, int cy)
{
    pageWidth = cx;
    pageHeight = cy;
    scroll = ComputeScrollSizes(cx, cy, mainClientWidth, mainClientHeight);
    SetScrollPosition(scrollX, scrollY);
}

int CView2DState::MaxScrollX() const
{
    // A page smaller than the client gives 0 rather than a negative limit, which would make the
    // range passed to std::clamp invalid.
    return std::max(0, pageWidth - clientWidth);
}

int CView2DState::MaxScrollY() const
{
    return std::max(0, pageHeight - clientHeight);
}

void CView2DState::SetScrollPosition(int x, int y)
{
    scrollX = std::clamp(x, 0, MaxScrollX());
    scrollY = std::clamp(y, 0, MaxScrollY());
}

void CView2DState::UpdateWorldSize()
{
    page.worldWidth = world.Width();
    page.worldHeight = world.Height();
}

void CView2DState::UpdateScrollSteps(bool printing)
{
    page.UpdateScrollSteps(pageWidth, pageHeight, printing);
}

void CView2DState::UpdateViewTransform()
{
    // The fallback of 1 avoids dividing by zero while the mapping has no scale. The same scale
    // serves both axes, negated for y because page rows run downwards.
    const double s = page.scaleX > 0 ? page.scaleX : 1.0;
    view.scaleX = s;
    view.scaleY = -s;
    // With world.left 100, a page offset of 20 pixels and scale 2, offsetX is 90.
    view.offsetX = world.left - page.offsetX / s;
    view.offsetY = world.top + page.offsetY / s;
}

CDoubleRect CView2DState::GetClientWorldRect() const
{
    return view.DeviceRectToWorld(RECT{scrollX, scrollY, scrollX + clientWidth, scrollY + clientHeight});
}

void CView2DState::ClientToWorld(int x, int y, double* wx, double* wy) const
{
    *wx = view.ToWorldX(x + scrollX);
    *wy = view.ToWorldY(y + scrollY);
}

void CView2DState::WorldToClient(double x, double y, int* cx, int* cy) const
{
    *cx = view.ToDeviceX(x) - scrollX;
    *cy = view.ToDeviceY(y) - scrollY;
}
