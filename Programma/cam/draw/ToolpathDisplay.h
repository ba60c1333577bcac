#pragma once

#include "core/ColorRef.h"

#include <cstdint>

// What the toolpaths show over the CAM drawing: the program-wide options of
// the "Toolpath" options page and the view's state. A which-option is 0 for
// none, 1 for the selected toolpath only, 2 for all toolpaths.
struct CToolpathDisplay {
    enum Colour { working, selectedWorking, rapid, selectedRapid, plunge, selectedPlunge };

    int showWorking = 2;
    int showRapids = 1;
    int showPlunges = 1;
    int showStartPoints = 1;
    int applyWidth = 1;
    int rapidsDotted = 1;
    int showLabels = 0;
    COLORREF colours[6] = {32768, 255, 16776960, 16711680, 10813348, 33023};

    // The view's state: the selected and highlighted toolpath indexes, the
    // curve under the cursor, the main and pre-drilling show switches.
    int selected = -1;
    int highlighted = -1;
    int32_t highlightedCurve = 0;
    int showMain = 1;
    int showPreDrill = 1;
    // Plunge markers are at least this large (device units, screen).
    double markerSize = 4.5;
    // Printing: the canvas zoom that shrinks the markers and labels.
    double printZoom = 1.0;

    static bool Allowed(int which, bool isSelected) { return which == 2 || (which == 1 && isSelected); }
};
