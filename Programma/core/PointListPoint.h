#pragma once

#include <cstdint>

// A point of a CPointList. The flag is the owner's: a line pattern stores 1 for
// a dash and 0 for a gap, carriage paths the kind of move into the point.
struct CPointListPoint {
    double x = 0.0;
    double y = 0.0;
    uint8_t flag = 1;
    int32_t angle = 0; // direction in thousandths of a radian
    int32_t tag = 0;   // identity compared when two lines coincide

    CPointListPoint() = default;
    CPointListPoint(double px, double py, uint8_t pflag = 1) : x(px), y(py), flag(pflag) {}
};
