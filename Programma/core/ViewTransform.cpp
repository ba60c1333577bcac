/*
 * Computes the scale and offset that fit a world rectangle into a device rectangle, and carries
 * lengths and rectangles across that mapping. FitRect works on its own copies and stores the four
 * fields together at the end of a branch, so an early return leaves the previous mapping whole.
 */
#include "core/ViewTransform.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr double kVanishingScale = 1e-8;

int lengthToDevice(double length, double scale)
{
    double v = length * scale;
    // The scale's sign picks the rounding direction, so a positive length on a negative axis
    // rounds away from zero too: 1.6 at scale -1 gives -2.0999 and then -2.
    return CViewTransform::TruncateToInt(scale >= 0 ? v + 0.4999 : v - 0.4999);
}

} // namespace

void CViewTransform::Init()
{
    scaleX = scaleY = 1.0;
    offsetX = offsetY = 0.0;
}

void CViewTransform::FitRect(RECT device, CDoubleRect world, bool equalScale, int shiftY)
{
    if (world.Width() == 0.0 && world.Height() == 0.0)
        return;
    // A world without width is widened to a square about its line, as the division below needs a
    // width: height 10 adds 5 on each side.
    if (world.Width() == 0.0) {
        double half = world.Height() / 2;
        world.left -= half;
        world.right += half;
    }
    if (world.Height() == 0.0) {
        double half = world.Width() / 2;
        world.top += half;
        world.bottom -= half;
    }
    double deviceWidth = double(device.right) - device.left;
    double deviceHeight = double(device.bottom) - device.top;
    double sx = deviceWidth / world.Width();
    double sy = (double(device.top) - device.bottom) / world.Height();

    if (!equalScale) {
        if (std::fabs(sx) < kVanishingScale)
            sx = std::fabs(sy);
        if (std::fabs(sy) < kVanishingScale)
            sy = -std::fabs(sx);
        // Both axes vanish only for an empty device: keep the old mapping.
        if (std::fabs(sx) < kVanishingScale)
            return;
        scaleX = sx;
        scaleY = sy;
        // Solves (left - offset) * scale = device.left. With left 10, device.left 100 and scale 2
        // the offset is -40, and (10 + 40) * 2 is 100 again.
        offsetX = world.left - device.left / scaleX;
        offsetY = world.bottom - device.bottom / scaleY;
        return;
    }

    double marginX = 0.0;
    double marginY = 0.0;
    if (std::fabs(sx) > std::fabs(sy)) {
        sx = std::copysign(std::fabs(sy), sx);
        if (std::fabs(sx) < kVanishingScale)
            return;
        // Half the unused width in world units: 200 pixels at scale 1 around a world 100 wide
        // leave 50 on each side.
        marginX = (std::fabs(deviceWidth / sx) - std::fabs(world.Width())) / 2;
        marginY = shiftY / sy;
    } else {
        sy = std::copysign(std::fabs(sx), sy);
        if (std::fabs(sy) < kVanishingScale)
            return;
        marginY = (std::fabs(deviceHeight / sy) - std::fabs(world.Height())) / 2;
    }
    scaleX = sx;
    scaleY = sy;
    offsetX = world.left - device.left / scaleX - marginX;
    offsetY = world.bottom - device.bottom / scaleY - marginY;
}

int CViewTransform::LengthToDeviceX(double length) const
{
    return lengthToDevice(length, scaleX);
}

int CViewTransform::LengthToDeviceY(double length) const
{
    return lengthToDevice(length, scaleY);
}

RECT CViewTransform::WorldRectToDevice(const CDoubleRect& r) const
{
    RECT out;
    out.left = ToDeviceX(r.left);
    out.right = ToDeviceX(r.right);
    int y1 = ToDeviceY(r.top);
    int y2 = ToDeviceY(r.bottom);
    out.top = std::min(y1, y2);
    out.bottom = std::max(y1, y2);
    return out;
}

CDoubleRect CViewTransform::DeviceRectToWorld(const RECT& r) const
{
    CDoubleRect out;
    out.Set(ToWorldX(r.left), ToWorldY(r.bottom), ToWorldX(r.right), ToWorldY(r.top));
    return out;
}
