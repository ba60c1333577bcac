/*
 * Turns a colour index into 0xRRGGBB and keeps no state: dxf_palette_colour takes the first ten
 * entries and the six greys from 250 up out of small tables, and Ramp computes the rest from the
 * index's digits. The range check comes first because the index then subscripts those tables.
 */
#include "dxf/render/DxfRender.h"

#include <cmath>

namespace {

uint32_t Rgb(int r, int g, int b)
{
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Entries 10-249: 24 hues 15 degrees apart, each at five values, every
// second entry halfway to the value's grey.
uint32_t Ramp(int index)
{
    static const int kValues[5] = {255, 204, 153, 127, 76};
    const int hue = (index / 10 - 1) * 15;
    const int step = index % 10;
    // Index 31 gives hue 30, step 1 and value 255; x is 0.5, so the pure colour is (255, 127.5,
    // 0), and halfway to grey it truncates to (255, 191, 127).
    const double value = kValues[step / 2];
    const double h = hue / 60.0;
    const double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (int(h)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    auto channel = [&](double f) {
        const double pure = value * f;
        return int(step % 2 ? (value + pure) / 2.0 : pure);
    };
    return Rgb(channel(r), channel(g), channel(b));
}

} // namespace

uint32_t dxf_palette_colour(int index)
{
    static const uint32_t kFirst[10] = {
        Rgb(255, 255, 255), Rgb(255, 0, 0),   Rgb(255, 255, 0),   Rgb(0, 255, 0),     Rgb(0, 255, 255),
        Rgb(0, 0, 255),     Rgb(255, 0, 255), Rgb(255, 255, 255), Rgb(128, 128, 128), Rgb(192, 192, 192)};
    static const int kGreys[6] = {51, 91, 132, 173, 214, 255};
    if (index < 0 || index > 255)
        return 0;
    if (index < 10)
        return kFirst[index];
    if (index >= 250)
        return Rgb(kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]);
    return Ramp(index);
}
