#pragma once

// Toolpath and tool lengths are millimetres; a CAM drawing may be in inches.
inline double MmToDrawingUnits(double x, bool inchDrawing)
{
    return inchDrawing ? x * 0.03937007874015748 : x;
}

inline double DrawingUnitsToMm(double x, bool inchDrawing)
{
    return inchDrawing ? x * 25.4 : x;
}
