#pragma once

#include <cmath>

// How far from the origin an element's coordinates and lengths may lie, in
// drawing units. Farther out is damage, not a drawing: the drawing's extents
// set the kernel's tolerances. Elements beyond it are not read from a file,
// and imports leave them out.
inline constexpr double kMaxCoordinate = 1e12;

// False for a value beyond the limit and for one that is not a number.
inline bool WithinCoordinateLimit(double value)
{
    return std::fabs(value) <= kMaxCoordinate;
}
