#pragma once

#include "cad/PageMapping.h"
#include "core/DoubleRect.h"
#include "core/ViewTransform.h"

// The plain values of a 2D view (CAD or CAM): the world rectangle laid on a
// virtual page of pageWidth x pageHeight pixels, the part of the page the
// client area shows (the scroll position) and the world-to-page transform.
// The window reflects these values; tests drive them directly.
class CView2DState
{
public:
    // Sets the page size and the scroll steps from the main window's client
    // size; the scroll position stays inside the new page.
    void SetPageSize(int cx, int cy);
    // Kept within 0 .. page - client on each axis.
    void SetScrollPosition(int x, int y);
    int MaxScrollX() const;
    int MaxScrollY() const;
    // Caches the world rectangle's width and height in the page mapping.
    void UpdateWorldSize();
    void UpdateScrollSteps(bool printing = false);
    // World to page pixels from the page mapping, y downwards.
    void UpdateViewTransform();
    // The world rectangle the client area covers at the current scroll position.
    CDoubleRect GetClientWorldRect() const;
    void ClientToWorld(int x, int y, double* wx, double* wy) const;
    // The transform's page position minus the scroll position.
    void WorldToClient(double x, double y, int* cx, int* cy) const;

    CDoubleRect world;
    CPageMapping page;
    int pageWidth = 0;
    int pageHeight = 0;
    CScrollSizes scroll;
    int scrollX = 0;
    int scrollY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    int mainClientWidth = 0;
    int mainClientHeight = 0;
    CViewTransform view;
};
