#pragma once

#include "core/ColorRef.h"

#include <QColor>

// Colour values between the stored 0x00BBGGRR form and Qt; for the
// libraries that draw (they link QtGui, core itself does not).
inline QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

inline COLORREF FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}
