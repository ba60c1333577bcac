#pragma once

#include "core/DoubleRect.h"

#include <string>

class CSettingsFile;

// Whether a stock of the thickness can be machined: a finite value that the
// stock fields, with 3 decimals, show above 0.000 (in the drawing's unit).
// Without thickness every cut would be made below the stock's bottom, and
// a thickness shown as 0.000 is none to the user.
bool IsStockThickness(double thickness);
// The smallest thickness taken, which the fields show as 0.001.
inline constexpr double kSmallestStockThickness = 0.0005;

// The stock block of a CAM project from its size and the X/Y origin choices
// (0 low edge, 1 centre, 2 high edge), y up.
CDoubleRect StockRectangle(double width, double depth, int xOrigin, int yOrigin);

// What a new CAM project asks for: the unit, the stock block, the tolerance
// and the job origin. Kept in section "NewCamDoc" between projects.
struct CNewCamProjectValues {
    std::string unitName = "millimeter";
    double width = 296.0;
    double height = 200.0;
    double thickness = 20.0;
    double tolerance = 0.01;
    int xOrigin = 0;
    int yOrigin = 0;
    int zOrigin = 0;

    void Load(CSettingsFile& settings);
    void Save(CSettingsFile& settings) const;
    // The origin spot index: x + 3 y + 9 z; a spot index sets the three back.
    int Spot() const { return xOrigin + 3 * yOrigin + 9 * zOrigin; }
    void SetSpot(int spot);
};

// The origin spots on the stock picture, in dialog pixels.
constexpr int kOriginSpotCount = 18;
struct COriginSpot {
    int x, y;
};
const COriginSpot& OriginSpot(int index);
// The spot nearer than 6 pixels to the click, -1 for none.
int NearestOriginSpot(int x, int y);

// The four edit texts after the unit changed: inch values have 3 decimals
// (tolerance 5), millimetre values 1 (tolerance 3), rounded up by half the
// last shown decimal as the millimetre texts always were.
struct CStockTexts {
    std::string width, height, thickness, tolerance;
};
CStockTexts ConvertStockTexts(double width, double height, double thickness, double tolerance, bool toInch);
// The texts as the dialog first shows them: 3 decimals, the tolerance 5,
// or up to 6 where a value needs them.
CStockTexts FormatStockTexts(double width, double height, double thickness, double tolerance);
