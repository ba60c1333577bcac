#pragma once

#include "core/PointListPoint.h"

#include <vector>

class CDrawCanvas;
class CElement;
class CHatchLine;
class CHatchStyle;
class CHatchSymbol;

// The grid base point of a hatch family or symbol row: the point of the
// pattern's lattice (period L along the direction, spacing d across it,
// shift s per line, anchored at the origin) nearest below the centre.
CPointListPoint HatchGridOrigin(double period, double spacing, double originX, double originY, double shift,
                                double angle, double centreX, double centreY);

// Appends a family's pen piece and its lines, clipped at the region's
// outer boundary and holes, to the region's hatch cache.
void BuildHatchFamilyLines(CElement& region, CDrawCanvas& canvas, const CHatchStyle& style,
                           const CHatchLine& family);

// Where the symbols embedded in a family's line type go: world point and
// angle of each copy. Symbols whose repeat distance is 0 have no finite
// row of copies and are left out.
struct HatchSymbolPlace {
    int symbol; // index in the line type's symbols
    double x, y, angle;
};
std::vector<HatchSymbolPlace> HatchFamilySymbolPlaces(CElement& region, const CDrawCanvas& canvas,
                                                      const CHatchStyle& style, const CHatchLine& family);

// Where the copies of a symbol row go: the symbol repeated every column
// step along rows a row step apart, each row shifted by the slant.
std::vector<HatchSymbolPlace> HatchSymbolRowPlaces(CElement& region, const CDrawCanvas& canvas,
                                                   const CHatchStyle& style, const CHatchSymbol& row);
