#pragma once

#include <string>

// The text of the cursor tip: which snap acted, then the distance and the
// angle from the base point.
struct SCursorTipState {
    int deferredPerpendicular = 0;
    int deferredTangent = 0;
    // The type of the last object snap hit (0 none) and its caption.
    int lastSnapType = 0;
    std::string snapTypeName;
    int orthoActive = 0;
    int polarHit = 0;
    int smartPolarHit = 0;
    int parallelShown = 0;
    int radialHit = 0;
    // What smart polar acted on ("Ortho", "Inters: Ortho/45°"), may be empty.
    std::string trackingCaption;
    double distance = 0.0;
    double angleDegrees = 0.0;
};

std::string CursorTipText(const SCursorTipState& state);

// The tip's left edge: right of the cursor, or left of it when the text
// (7 pixels a character) would run past the window's right edge.
int CursorTipLeft(int cursorX, int screenX, int textLength, int windowRight);

// Whether the step's tips are hidden (steps that show their own figures).
bool StepHidesCursorTips(int stepCode);
