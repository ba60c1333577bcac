/*
 * Holds the arithmetic behind the drawing views: zoom and scroll positions, orthogonal drawing,
 * measure and coordinate texts, tip placement and the back buffer's position. The free functions
 * work from their arguments alone, while CBackBufferPlace keeps a rectangle and a valid flag
 * between calls. Lengths come in as millimetres and are converted only for the text.
 */
#include "fuselage/views/ViewMath.h"

#include "core/NumberFormat.h"

#include <cmath>

namespace {

constexpr double kInchesPerMm = 0.03937007874015748;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kTipCharWidth = 7.0;

} // namespace

// Gives the new drawing size and scroll position, or a refusal. A size below the window in either
// direction asks for a fit to the window; one that is too large, or at most half the client area,
// returns with the default outcome.
CZoomResult ComputeZoom(const CZoomInput& in)
{
    CZoomResult out;
    const double cx = std::trunc(in.totalCx * in.factor), cy = std::trunc(in.totalCy * in.factor);
    if (cx < in.windowWidth || cy < in.windowHeight) {
        out.outcome = CZoomResult::FitToWindow;
        return out;
    }
    if (cx > kMaxZoomedSize || cy > kMaxZoomedSize)
        return out;
    if (in.clientWidth / 2 >= cx || in.clientHeight / 2 >= cy)
        return out;
    out.outcome = CZoomResult::Zoomed;
    out.totalCx = int(cx);
    out.totalCy = int(cy);
    // Scales the cursor's place in the drawing, then takes the cursor off again. With factor 2,
    // cursor 100, scroll 50 and client edge 0, the new scroll is 300 - 100 = 200, and drawing
    // position 300 lies under the cursor.
    if (in.aroundCursor) {
        // The drawing point under the cursor stays under it.
        out.scrollX = int(std::trunc(in.factor * (in.cursorX + in.scrollX))) - in.cursorX - in.clientLeft;
        out.scrollY = int(std::trunc(in.factor * (in.cursorY + in.scrollY))) - in.cursorY - in.clientTop;
    } else {
        // Without a cursor the middle of the window is held: factor 2, scroll 0 and both widths
        // 400 give 400 - 200 = 200.
        out.scrollX = int(std::trunc(in.factor * (in.scrollX + in.windowWidth / 2))) - in.clientWidth / 2;
        out.scrollY = int(std::trunc(in.factor * (in.scrollY + in.windowHeight / 2))) - in.clientHeight / 2;
    }
    return out;
}

double WheelZoomFactor(int delta)
{
    // The factors are nearly reciprocal, so one notch in and one out end at 0.9999999 of the size.
    // A delta of 0 zooms out.
    return delta > 0 ? 1.5 : 0.6666666;
}

void MakeOrthogonal(double x1, double y1, double& x2, double& y2)
{
    // The larger movement wins, and a tie gives a vertical line.
    if (std::fabs(y2 - y1) >= std::fabs(x2 - x1))
        x2 = x1;
    else
        y2 = y1;
}

std::string FormatMeasureText(double x1, double y1, double x2, double y2, bool inches)
{
    double dx = x2 - x1, dy = y2 - y1;
    const double angle = std::atan2(dy, dx) * kDegreesPerRadian;
    if (inches) {
        dx *= kInchesPerMm;
        dy *= kInchesPerMm;
    }
    // Formatting runs twice: this pass fills in the decimals and turns each doubled percent sign
    // into a single one, giving "dx = %.3f %s" for inches, and the next pass inserts the values.
    const std::string format =
        FormatC("dx = %%.%.2if %%s, dy = %%.%.2if %%s, d = %%.%.2if %%s, alpha = %%.2f\u00b0", inches ? 3 : 2,
                inches ? 3 : 2, inches ? 3 : 2);
    const char* unit = inches ? "in" : "mm";
    return FormatC(format.c_str(), dx, unit, dy, unit, std::sqrt(dx * dx + dy * dy), unit, angle);
}

std::string FormatPreviewMeasureText(double x1, double y1, double x2, double y2, bool inches)
{
    // Unlike FormatMeasureText, this keeps two decimals in inches too.
    double dx = x2 - x1, dy = y2 - y1;
    const double angle = std::atan2(dy, dx) * kDegreesPerRadian;
    if (inches) {
        dx *= kInchesPerMm;
        dy *= kInchesPerMm;
    }
    const char* unit = inches ? "in" : "mm";
    return FormatC("dx = %.2f %s, dy = %.2f %s, d = %.2f %s, alpha = %.2f\u00b0", dx, unit, dy, unit,
                   std::sqrt(dx * dx + dy * dy), unit, angle);
}

std::string FormatCoordinatesText(double x, double y, bool inches)
{
    const double k = inches ? kInchesPerMm : 1.0;
    const char* unit = inches ? "in" : "mm";
    return FormatC("x = %.2f %s, y = %.2f %s", x * k, unit, y * k, unit);
}

void PlaceTip(int a, int b, int cursorScreenX, int windowRightScreen, int length, int& x, int& y)
{
    // The width is estimated at 7 per character. With 20 characters, a cursor at 900 and a window
    // edge at 1000, 900 + 140 + 10 passes the edge, so the tip goes 140 to the left of a.
    const double width = kTipCharWidth * length;
    x = windowRightScreen < cursorScreenX + width + 10 ? int(a - width) : a + 10;
    y = b + 10;
}

// Tries 4, 3, 2.25, 1.6875 and 1.265625 in turn and returns the first factor that tryCreate
// accepts, or 0 when it accepts none.
double CBackBufferPlace::ChooseFactor(const std::function<bool(double factor)>& tryCreate)
{
    // Below the screen's own size a buffer gains nothing over none.
    for (double factor = 4.0; factor >= 1.0; factor *= 0.75)
        if (tryCreate(factor))
            return factor;
    return 0.0;
}

void CBackBufferPlace::Scale(double factor)
{
    // Left and top stay put, so the size grows by exactly the factor only for a rectangle starting
    // at 0.
    rect.right = int(rect.right * factor);
    rect.bottom = int(rect.bottom * factor);
}

void CBackBufferPlace::Follow(const RECT& client)
{
    const auto inside = [this](int x, int y) {
        return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    };
    // Two opposite corners suffice for an upright rectangle; right and bottom edges count as
    // outside.
    if (!inside(client.left, client.top) || !inside(client.right, client.bottom))
        valid = false;
    if (valid)
        return;
    // Recentres the rectangle on the client area at unchanged size: 0 to 400 against a client of
    // 300 to 500 moves by 200, to 200 to 600. The valid flag stays false here.
    const int dx = (client.left + client.right) / 2 - (rect.left + rect.right) / 2;
    const int dy = (client.top + client.bottom) / 2 - (rect.top + rect.bottom) / 2;
    rect.left += dx;
    rect.right += dx;
    rect.top += dy;
    rect.bottom += dy;
}
