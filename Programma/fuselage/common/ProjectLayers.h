#pragma once

class CDDKCurves;

// The layers of a project drawing, in the order they are added: the four
// outlines, then what the project draws from its records.
inline constexpr const char* kProjectLayers[] = {"SIDE_UPPER", "SIDE_LOWER",    "TOP_RIGHT",  "TOP_LEFT",
                                                 "FORMERS",    "CONTROL_LINES", "WING_SLOTS", "CANOPY_SLOTS"};
inline constexpr int kOutlineLayerCount = 4;

// Adds the layers the list lacks.
void EnsureProjectLayers(CDDKCurves& list);
// The layer's index, -1 when the list has no such layer.
int FindProjectLayer(CDDKCurves& list, const char* name);
