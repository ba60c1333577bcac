/*
 * Computes page sizes, world proportions and row heights from plain numbers, without touching a
 * window.
 */
#include "cad/ViewLayout.h"

#include "core/DoubleRect.h"

#include <algorithm>
#include <cmath>

CStartPage ConstructionPageSize(const CSystemMetrics& metrics, const RECT& mdiClient, bool onlyView)
{
    CStartPage page;
    // With a client from 0 to 800, a frame of 4 and a caption of 19, the height is 800 - 37 = 763,
    // or 716 for the only view, whose width truncates to 970.
    page.height = mdiClient.bottom - (2 * metrics.cyFrame + mdiClient.top + metrics.cyCaption + 10);
    if (onlyView)
        page.height -= 47;
    page.width = int(page.height * 1.3550135501355014);
    return page;
}

CStartPage FirstUpdatePageSize(const CSystemMetrics& metrics, const RECT& mdiClient)
{
    CStartPage page;
    page.width = mdiClient.right - 2 * metrics.cyFrame - mdiClient.left - 5;
    page.height = mdiClient.bottom - (2 * metrics.cyFrame + 60) - mdiClient.top - metrics.cyCaption;
    return page;
}

void FitWorldToPage(CDoubleRect& world, int pageWidth, int pageHeight)
{
    const double w = world.Width(), h = world.Height();
    // The negated comparison also catches NaN sizes, which would otherwise spread into the world's
    // edges.
    if (pageWidth <= 0 || pageHeight <= 0 || !(w > 0 || h > 0) || !std::isfinite(w + h))
        return;
    const double r = double(pageWidth) / pageHeight;
    // A world without height must take this branch, before w / h divides by zero. A 100 x 50 world
    // on a square page grows by 25 at the top and at the bottom.
    if (!(h > 0) || w / h >= r) {
        const double grow = (w / r - h) / 2;
        world.top += grow;
        world.bottom -= grow;
    } else {
        const double grow = (h * r - w) / 2;
        world.left -= grow;
        world.right += grow;
    }
}

CFrameRows FrameRowHeights(int cy, const CSystemMetrics& metrics)
{
    CFrameRows rows;
    rows.viewIdeal = std::max(0, cy - 3 * (metrics.cyFrame + 20));
    return rows;
}
