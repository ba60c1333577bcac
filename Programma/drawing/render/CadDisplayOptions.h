#pragma once

#include "core/ColorRef.h"

// Program-wide display options of the CAD view that the element drawing
// reads: grip colours and numbering, the point cross and the markers of the
// display switches. The options pages set them; the grip half-size is the
// program context's.
struct CCadDisplayOptions {
    COLORREF gripColor1 = 0xFF0000;
    COLORREF gripColor2 = 0x00FF00;
    COLORREF gripColor4 = 0x00FFFF;
    int numberGrips = 0;
    int pointCrossHalfSize = 3;
    int markerSize = 3;
    COLORREF vertexMarkerColor = 0xFF0000;
    COLORREF endMarkerColor = 0x00FF00;
    COLORREF arrowMarkerColor = 0x00FF00;
    COLORREF attachedPointColor = 0x00FFFF;
    COLORREF flaggedPointColor = 0x0000FF;
};

CCadDisplayOptions& CadDisplayOptions();
