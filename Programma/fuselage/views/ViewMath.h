#pragma once

#include "core/DeviceRect.h"
#include "core/ViewTransform.h"

#include <functional>
#include <string>

// What the editor views and the drawing preview compute from plain values:
// the mapping between window pixels and drawing units, the zoom steps, the
// back buffer's place and the texts of the measuring tool.

// A window pixel and a drawing point through the view's transform and
// its scroll position.
struct CViewMapping {
    CViewTransform transform;
    int scrollX = 0;
    int scrollY = 0;

    double ClientToWorldX(int px) const { return transform.ToWorldX(px + scrollX); }
    double ClientToWorldY(int py) const { return transform.ToWorldY(py + scrollY); }
    int WorldToClientX(double x) const { return transform.ToDeviceX(x) - scrollX; }
    int WorldToClientY(double y) const { return transform.ToDeviceY(y) - scrollY; }
    // A length of n pixels in drawing units.
    double PixelsToLength(int n) const { return transform.DeviceToLengthX(n); }
};

// The views never make their total size larger than this in either direction.
constexpr int kMaxZoomedSize = 31999;

// One zoom step: the total (scrolled) size, the window's and client's
// sizes, the scroll position and where the zoom is centred.
struct CZoomInput {
    int totalCx = 0, totalCy = 0;
    int windowWidth = 0, windowHeight = 0; // the whole window, frame included
    int clientWidth = 0, clientHeight = 0;
    int scrollX = 0, scrollY = 0;
    double factor = 1.0;
    bool aroundCursor = false;
    // The cursor from the window's top-left corner, and the client area's
    // offset in the window.
    int cursorX = 0, cursorY = 0;
    int clientLeft = 0, clientTop = 0;
};

struct CZoomResult {
    enum Outcome { Unchanged, FitToWindow, Zoomed } outcome = Unchanged;
    int totalCx = 0, totalCy = 0;
    int scrollX = 0, scrollY = 0;
};

// Smaller than the window fits the drawing to it; beyond kMaxZoomedSize, or
// within half the client, nothing changes; otherwise the new total size and
// the scroll position that keeps the point under the cursor (or the
// window's centre) in place.
CZoomResult ComputeZoom(const CZoomInput& in);

// The factors of the wheel (1.5 in, 0.6666666 out).
double WheelZoomFactor(int delta);

// The measuring tool's second point made orthogonal to the first: the
// larger offset stays.
void MakeOrthogonal(double x1, double y1, double& x2, double& y2);

// The editor views' read-out of a segment: millimetres with two decimals,
// inches (lengths / 25.4) with three, and the angle in degrees.
std::string FormatMeasureText(double x1, double y1, double x2, double y2, bool inches);
// The drawing preview's read-out: always two decimals.
std::string FormatPreviewMeasureText(double x1, double y1, double x2, double y2, bool inches);
// The cursor position "x = ..., y = ..." in the units.
std::string FormatCoordinatesText(double x, double y, bool inches);

// Where a cursor tip of n characters goes: right of the point (a, b) unless
// it would pass the window's right edge, then left of it.
void PlaceTip(int a, int b, int cursorScreenX, int windowRightScreen, int length, int& x, int& y);

// The back buffer of the views: a bitmap up to four times the screen in
// each direction, which only re-renders when a corner of the client
// area has left it.
struct CBackBufferPlace {
    RECT rect{0, 0, 0, 0}; // in scroll-panel pixels
    bool valid = false;

    // The factor the bitmap could be made with, trying 4, then 0.75 of the
    // last try; 0 when even a bitmap smaller than the screen cannot be made.
    static double ChooseFactor(const std::function<bool(double factor)>& tryCreate);
    // The rectangle grown by the factor at its right and bottom.
    void Scale(double factor);
    // The client rectangle (scroll-panel pixels) must lie inside, corners
    // with the right and bottom edges exclusive; otherwise the buffer turns
    // invalid and re-centres on the client area.
    void Follow(const RECT& client);
};
