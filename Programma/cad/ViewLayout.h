#pragma once

#include "core/DeviceRect.h"

class CDoubleRect;

// The few window metrics the CAD frame and view formulas use, in pixels:
// the sizing frame and the caption height of a window.
struct CSystemMetrics {
    int cxFrame = 4;
    int cyFrame = 4;
    int cyCaption = 19;
};

// The page a new CAD view starts with, from the MDI client rectangle: the
// client height less two frames, a caption and 10 pixels (47 fewer for the
// only 2D view), and 1.355 times as wide.
struct CStartPage {
    int width = 0;
    int height = 0;
};
CStartPage ConstructionPageSize(const CSystemMetrics& metrics, const RECT& mdiClient, bool onlyView);
// The page of the first update: the MDI client less two frames and 5
// pixels across, less two frames, 60 pixels and a caption down.
CStartPage FirstUpdatePageSize(const CSystemMetrics& metrics, const RECT& mdiClient);

// Grows the world rectangle symmetrically (top and bottom, or left and
// right) until its proportions are those of the page. A page without
// height, or a world without width and height, leaves it as it is.
void FitWorldToPage(CDoubleRect& world, int pageWidth, int pageHeight);

// The heights the CAD frame gives its two rows for a client height cy: the
// view takes all but three frames and 60 pixels (at least 10), the command
// line 60.
struct CFrameRows {
    int viewIdeal = 0;
    int viewMin = 10;
    int panelIdeal = 60;
    int panelMin = 0;
};
CFrameRows FrameRowHeights(int cy, const CSystemMetrics& metrics);
