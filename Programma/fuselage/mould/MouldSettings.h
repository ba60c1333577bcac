#pragma once

#include <cstdint>

// What the mould export is asked for: the whole fuselage as a positive
// mould, or one half of it with a flange of the extrusion height, as an
// open or closed shell or standing over (into) a block; the resolution along
// the fuselage and around each section.
struct CMouldSettings {
    enum : int32_t { kOpenShell = 0, kClosedShell = 1, kOverBlock = 2, kIntoBlock = 3 };
    int32_t half = 0; // 0 the full fuselage, 1 one half
    double extrusionMM = 5.0;
    int32_t rightSide = 1; // the half's side: 1 right, 0 left
    int32_t halfType = kClosedShell;
    double blockLengthMM = 0.0;
    double blockWidthMM = 0.0;
    double blockHeightMM = 20.0;
    int32_t along = 50;   // formers per fuselage length, 10 to 200
    int32_t around = 200; // points around a section, 100 to 500
};
