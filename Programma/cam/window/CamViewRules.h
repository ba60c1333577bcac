#pragma once

#include "core/DoubleRect.h"
#include "core/ViewTransform.h"

#include <ctime>
#include <string>

// The values a CAM view takes from its project's unit.
struct CCamUnitValues {
    int decimals;
    double bridgeLength;
    double bridgeHeight;
    double minBridgeLength;
    double minBridgeHeight;
};
CCamUnitValues CamUnitValues(bool inches);

// A number on the command line with the view's decimals.
std::string FormatCamNumber(double value, int decimals);

// What characters typed in the view add to the command line: Enter a line
// break, "!" to "z" upper-cased while typing goes to the command line,
// nothing else.
std::string CamTypedCharacters(const std::string& typed, bool typeToCommandLine);

// A zoom window the user can have meant: at least minPixels device pixels
// on one side at the current scale (coinciding corners would give an
// infinite scale).
bool IsUsableZoomWindow(const CDoubleRect& window, const CViewTransform& view, int minPixels = 3);

// Whether a view tick starts a crash-recovery backup: switched on, the
// interval passed, and no script holding the document.
bool CamBackupDue(bool enabled, std::time_t now, std::time_t lastBackup, int intervalSeconds,
                  int scriptsRunning);

// The settings of automatic bridges (section "ExportCam"), millimetres.
struct CAutoBridgeSettings {
    int countByDistance = 0; // "TipoNumBridges": 0 a fixed count
    int count = 4;           // "NumeroBridges"
    int minCount = 2;        // "NumMinBridges"
    int maxCount = 10;       // "NumMaxBridges"
    double distance = 40.0;  // "DistanzaBridgesMM"
    double length = 5.0;     // "LunghezzaBridgesMM"
    double height = 3.0;     // "AltezzaBridgesMM"
};
// How many bridges a loop of the length gets. A distance of 0 or less uses
// the minimum count; the result is never negative (0: no bridges).
int AutomaticBridgeCount(double loopLength, const CAutoBridgeSettings& settings, double unitDivisor);
// The arc length at which bridge i of n stands: the loop cut in 2n equal
// pieces, one bridge at the start of each odd piece.
double AutomaticBridgePosition(double loopLength, int count, int bridge);
