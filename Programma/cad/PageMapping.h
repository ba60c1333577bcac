#pragma once

// How a 2D view lays the world rectangle onto its virtual scroll page:
// page pixels = world offset from the rectangle's corner x scale + offset,
// both scales equal on the screen.
struct CPageMapping {
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 5.0;
    double offsetY = 5.0;
    // Mirror x against the world width (printing).
    int mirrorX = 0;
    double worldWidth = 0.0;
    double worldHeight = 0.0;

    // x' = world width - x when mirrored; x' x scale + offset + 0.5, truncated toward zero.
    int WorldToPageX(double x) const;
    int WorldToPageY(double y) const;
    // The page's usable size is 10 pixels less each way: on the screen the
    // smaller of the two fits with 5 pixels of margin; printing maps tenths of
    // a millimetre at scale 10 without margin. A world without width or
    // height keeps the scale it had.
    void UpdateScrollSteps(int pageWidth, int pageHeight, bool printing);
};

// The scroll bars' sizes: the page in total, a page step and a line step.
struct CScrollSizes {
    int totalCx = 0;
    int totalCy = 0;
    int pageCx = 0;
    int pageCy = 0;
    int lineCx = 0;
    int lineCy = 0;
};

// Page and line steps follow the main window's client size: half of it,
// and a fifteenth of it (integer division).
CScrollSizes ComputeScrollSizes(int cx, int cy, int mainClientWidth, int mainClientHeight);
