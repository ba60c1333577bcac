/*
 * Keeps the values a new CAM project starts from, stores them in the settings file, and does the
 * arithmetic of the origin picture and the stock texts. The three origin choices and the spot
 * index 0 to 17 are two forms of one value: NearestOriginSpot turns a click into an index, SetSpot
 * splits it into the choices, and Spot joins them again. StockRectangle turns the X and Y choices
 * into the block's place around 0,0.
 */
#include "cam/window/NewCamProject.h"

#include "core/NumberFormat.h"
#include "core/SettingsFile.h"

#include <cmath>

namespace {

constexpr const char* kSection = "NewCamDoc";
constexpr double kInchPerMm = 0.03937007874015748;

// Indexed by Spot(): X runs fastest, then Y, and the second nine belong to Z origin 1. Reordering
// the table would tie clicks to the wrong origin.
const COriginSpot kSpots[kOriginSpotCount] = {
    {300, 192}, {399, 192}, {498, 192}, {341, 150}, {440, 150}, {540, 150},
    {383, 108}, {482, 108}, {581, 108}, {300, 153}, {399, 153}, {498, 153},
    {341, 111}, {440, 111}, {540, 111}, {383, 70},  {482, 70},  {581, 70},
};

std::string Fixed(double value, int decimals)
{
    return FormatC("%.*f", decimals, value);
}

} // namespace

bool IsStockThickness(double thickness)
{
    // "%.3f" writes 0.0005 as 0.001.
    return std::isfinite(thickness) && thickness >= kSmallestStockThickness;
}

CDoubleRect StockRectangle(double width, double depth, int xOrigin, int yOrigin)
{
    const double left = -xOrigin * width * 0.5;
    const double bottom = -yOrigin * depth * 0.5;
    // The edges go in as left, top, right, bottom. A 296 by 200 block with both origins centred
    // runs from -148 to 148 and from -100 to 100.
    return CDoubleRect(left, bottom + depth, left + width, bottom);
}

void CNewCamProjectValues::Load(CSettingsFile& settings)
{
    unitName = settings.GetString(kSection, "NomeUnita", "millimeter");
    width = settings.GetDouble(kSection, "Width", 296.0);
    height = settings.GetDouble(kSection, "Height", 200.0);
    thickness = settings.GetDouble(kSection, "Thickness", 20.0);
    tolerance = settings.GetDouble(kSection, "Tolerance", 0.01);
    xOrigin = settings.GetInt(kSection, "iXOrigin", 0);
    yOrigin = settings.GetInt(kSection, "iYOrigin", 0);
    zOrigin = settings.GetInt(kSection, "iZOrigin", 0);
    // A hand-edited file cannot move the origin off the stock.
    if (Spot() < 0 || Spot() >= kOriginSpotCount || xOrigin < 0 || xOrigin > 2 || yOrigin < 0 ||
        yOrigin > 2 || zOrigin < 0 || zOrigin > 1)
        xOrigin = yOrigin = zOrigin = 0;
}

void CNewCamProjectValues::Save(CSettingsFile& settings) const
{
    settings.WriteString(kSection, "NomeUnita", unitName);
    settings.WriteDouble(kSection, "Width", width);
    settings.WriteDouble(kSection, "Height", height);
    settings.WriteDouble(kSection, "Thickness", thickness);
    settings.WriteDouble(kSection, "Tolerance", tolerance);
    settings.WriteInt(kSection, "iXOrigin", xOrigin);
    settings.WriteInt(kSection, "iYOrigin", yOrigin);
    settings.WriteInt(kSection, "iZOrigin", zOrigin);
}

void CNewCamProjectValues::SetSpot(int spot)
{
    if (spot < 0 || spot >= kOriginSpotCount)
        return;
    // Spot 14 gives Z 1, Y 5 / 3 = 1 and X 2, and 2 + 3 + 9 is 14 again.
    zOrigin = spot / 9;
    yOrigin = (spot % 9) / 3;
    xOrigin = spot % 3;
}

const COriginSpot& OriginSpot(int index)
{
    return kSpots[index >= 0 && index < kOriginSpotCount ? index : 0];
}

int NearestOriginSpot(int x, int y)
{
    int best = -1;
    double bestSquare = 9999.0 * 9999.0;
    for (int i = 0; i < kOriginSpotCount; ++i) {
        const double dx = x - kSpots[i].x, dy = y - kSpots[i].y;
        if (dx * dx + dy * dy < bestSquare) {
            bestSquare = dx * dx + dy * dy;
            best = i;
        }
    }
    // 36 is the square of 6 pixels, which spares the root; a click exactly 6 away finds nothing.
    return bestSquare < 36.0 ? best : -1;
}

CStockTexts ConvertStockTexts(double width, double height, double thickness, double tolerance, bool toInch)
{
    if (toInch)
        return {Fixed(width * kInchPerMm, 3), Fixed(height * kInchPerMm, 3), Fixed(thickness * kInchPerMm, 3),
                Fixed(tolerance * kInchPerMm, 5)};
    // 296 mm shows as 11.654 in; converted back that is 296.0116, and with 0.005 added it prints
    // as 296.0.
    return {Fixed(width * 25.4 + 0.005, 1), Fixed(height * 25.4 + 0.005, 1),
            Fixed(thickness * 25.4 + 0.005, 1), Fixed(tolerance * 25.4 + 0.00005, 3)};
}

CStockTexts FormatStockTexts(double width, double height, double thickness, double tolerance)
{
    // A size typed with more decimals shows as typed (up to 6, which the
    // settings keep); others with their usual ones. The tolerance has 5 for
    // inches, without the zeros a value typed with fewer does not need:
    // 0.005 comes back as 0.005.
    const auto kept = [](double value, int usual) { return FormatDecimalsUpTo(value, usual, 6); };
    return {kept(width, 3), kept(height, 3), kept(thickness, 3), WithoutZerosBeyond(kept(tolerance, 5), 3)};
}
