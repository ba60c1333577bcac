#pragma once

#include "core/DeviceRect.h"
#include "core/DoubleRect.h"

// The world-to-device mapping of a view: device = (world - offset) * scale per
// axis. On a screen or printer scaleY is negative, so world y grows upwards.
class CViewTransform
{
public:
    double scaleX = 1.0;
    double scaleY = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;

    void Init();
    // Maps world onto device; with equalScale both axes take the smaller scale
    // and the picture is centred on the other axis, shiftY pixels lower when
    // the x scale was the one reduced. A world point or an empty device leaves
    // the transform as it was.
    void FitRect(RECT device, CDoubleRect world, bool equalScale, int shiftY);

    // Points round with 0.49999 and lengths with 0.4999, both short of one
    // half, then truncate towards zero; results saturate at the int range.
    int ToDeviceX(double v) const { return TruncateToInt((v - offsetX) * scaleX + 0.49999); }
    int ToDeviceY(double v) const { return TruncateToInt((v - offsetY) * scaleY + 0.49999); }
    double ToWorldX(int p) const { return p / scaleX + offsetX; }
    double ToWorldY(int p) const { return p / scaleY + offsetY; }
    int LengthToDeviceX(double length) const;
    int LengthToDeviceY(double length) const;
    double DeviceToLengthX(int pixels) const { return pixels / scaleX; }
    double DeviceToLengthY(int pixels) const { return pixels / scaleY; }

    // top is the smaller and bottom the larger device y.
    RECT WorldRectToDevice(const CDoubleRect& r) const;
    CDoubleRect DeviceRectToWorld(const RECT& r) const;

    // Truncation towards zero that saturates instead of overflowing; NaN gives 0.
    // Inline: drawing maps every point it draws through it.
    static int TruncateToInt(double v)
    {
        if (!(v == v))
            return 0;
        if (v >= 2147483647.0)
            return 2147483647;
        if (v <= -2147483648.0)
            return -2147483647 - 1;
        return int(v);
    }
};
