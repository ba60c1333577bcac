#pragma once

#include "core/DoubleRect.h"
#include "core/ViewTransform.h"

#include <QImage>
#include <QRect>

#include <functional>
#include <vector>

class CCadDrawing;
class CColorTable;
class CDrawCanvas;
class CDrawingArray;
class CPrintLayoutData;

// A print layout printed into a raster image: the printing area at the
// layout's resolution, framed by its raster margins.
struct CRasterPage {
    int width = 0;
    int height = 0;
    // Drawing to pixels; with a rotation, relative to the pivot.
    CViewTransform view;
    bool clipped = false;
    QRect clip;
    bool rotated = false;
    // The canvas turns by angle about the pivot (pixels).
    double angle = 0.0;
    double pivotX = 0.0;
    double pivotY = 0.0;
    // What the page shows, a little larger so that nothing on its edge is skipped.
    CDoubleRect visible;
};

CRasterPage ComputeRasterPage(const CPrintLayoutData& layout);

// The image a raster page is drawn on, white; null when it is too large to
// be made (over 2 GiB) or the memory is not there.
QImage CreatePrintDib(int width, int height);

// The text ids of the warning when the image for the colour mode cannot be
// made: 63898, then the hint that fits the mode.
std::vector<int> PrintDibFailureTexts(int colours);

// The image reduced to the colour mode: 1 bit, 256 greys, the drawing's 256
// colours, or true colour. Null when it cannot be made.
QImage ReducePrintColours(const QImage& image, int colours, const CColorTable& palette);

// What is drawn on the page besides the drawing.
struct CRasterPageContent {
    CDrawingArray* further = nullptr;
    bool showRaster = false;
    bool showCadObjects = true;
    bool showLineweights = true;
    // What the view adds over the drawing (a CAM window's toolpaths).
    std::function<void(CDrawCanvas& canvas)> overlay;
};

// Draws the drawing (and the further drawings and the raster background)
// onto the page's image. Every element of the drawing ends up unselected.
void DrawRasterPage(CCadDrawing& drawing, const CPrintLayoutData& layout, const CRasterPage& page,
                    const CRasterPageContent& content, QImage& image);
