// Line weights between DXF and the drawing: hundredths of a millimetre on
// both sides, with the same codes for by layer (-1), by block (-2) and the
// default (-3).

#include "dxf/import/DxfImport.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// The only widths DXF knows, in hundredths of a millimetre.
constexpr std::array<int16_t, 24> kDxfWidths = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

} // namespace

int16_t dxf_line_weight_to_drawing(int dxfWeight)
{
    return dxfWeight >= DXF_LINE_WEIGHT_DEFAULT ? int16_t(std::min(dxfWeight, int(INT16_MAX)))
                                                : DXF_LINE_WEIGHT_BYLAYER;
}

int16_t dxf_line_weight_from_drawing(int weight)
{
    if (weight < 0)
        return weight >= DXF_LINE_WEIGHT_DEFAULT ? int16_t(weight) : int16_t(0);
    // The nearest width DXF knows (the wider of two as near).
    int16_t nearest = kDxfWidths.front();
    for (int16_t width : kDxfWidths)
        if (std::abs(width - weight) <= std::abs(nearest - weight))
            nearest = width;
    return nearest;
}
