/*
 * Small rules of the CAM view that work on the values passed in and keep no state: unit defaults,
 * number text, typed characters, zoom windows, backup timing, and the count and places of
 * automatic bridges. A caller gets the bridge count first and then asks for the position of each
 * bridge from 0 to count - 1.
 */
#include "cam/window/CamViewRules.h"

#include "core/NumberFormat.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>

CCamUnitValues CamUnitValues(bool inches)
{
    if (inches)
        return {3, 0.2, 0.1, 0.02, 0.004};
    return {1, 5.0, 2.0, 0.5, 0.1};
}

std::string FormatCamNumber(double value, int decimals)
{
    return FormatC("%.*f", std::clamp(decimals, 0, 15), value);
}

std::string CamTypedCharacters(const std::string& typed, bool typeToCommandLine)
{
    std::string out;
    for (const char c : typed) {
        if (c == '\r' || c == '\n')
            out += "\r\n";
        else if (c >= '!' && c <= 'z' && typeToCommandLine)
            out += char(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

bool IsUsableZoomWindow(const CDoubleRect& window, const CViewTransform& view, int minPixels)
{
    const double w = std::fabs(window.Width() * view.scaleX);
    const double h = std::fabs(window.Height() * view.scaleY);
    if (!std::isfinite(w) || !std::isfinite(h))
        return false;
    return w >= minPixels || h >= minPixels;
}

bool CamBackupDue(bool enabled, std::time_t now, std::time_t lastBackup, int intervalSeconds,
                  int scriptsRunning)
{
    // The interval must be exceeded, not just reached: with 60 seconds, a backup is due after 61.
    return enabled && scriptsRunning <= 0 && now - lastBackup > intervalSeconds;
}

int AutomaticBridgeCount(double loopLength, const CAutoBridgeSettings& settings, double unitDivisor)
{
    int n = settings.count;
    if (settings.countByDistance != 0) {
        const double divisor = unitDivisor > 0 ? unitDivisor : 1.0;
        const double spacing = settings.distance / divisor;
        // The quotient is checked before the cast, since converting a double beyond the range of
        // int is undefined.
        if (spacing > 0 && std::isfinite(loopLength / spacing) &&
            loopLength / spacing < double(std::numeric_limits<int>::max()))
            n = int(loopLength / spacing);
        else
            n = settings.minCount;
        // A loop of 300 at spacing 40 gives 7 and keeps it; one of 1000 gives 25, cut to a maximum
        // of 10.
        n = std::max(n, settings.minCount);
        n = std::min(n, settings.maxCount);
    }
    return std::max(n, 0);
}

double AutomaticBridgePosition(double loopLength, int count, int bridge)
{
    if (count <= 0)
        return 0.0;
    return loopLength * double(2 * bridge + 1) / double(2 * count);
}
