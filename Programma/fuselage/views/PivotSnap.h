#pragma once

#include "core/PointListPoint.h"

#include <vector>

// The allowed directions around a pivot: every multiple of the step from
// the base angle, and the extra angles (radians).
struct CPivotDirections {
    double step = 0.7853981633974483;
    double base = 0.0;
    std::vector<double> extra;
};

// The point turned about the pivot onto the nearest allowed direction,
// keeping its distance, when the arc it moves along is at most maxArc;
// false (the point unchanged) otherwise, also for a point on the pivot or a
// step below 1e-7.
bool SnapAboutPivot(CPointListPoint& point, const CPointListPoint& pivot, const CPivotDirections& directions,
                    double maxArc);
