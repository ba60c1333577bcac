#pragma once

#include <limits>

// The values a number stored in a project may take. A number read beyond
// them is taken to the nearer end, so that no stored number can make a
// computation unbounded (a sheeting or a wing tube a light year across);
// real values lie far inside and read unchanged.
struct CStoredRange {
    double low;
    double high;

    double Clamp(double value) const { return value < low ? low : value > high ? high : value; }
};

// Any finite number.
inline constexpr CStoredRange kStoredAnyNumber{-std::numeric_limits<double>::max(),
                                               std::numeric_limits<double>::max()};
// A length, a size or a place in millimetres. No fuselage is longer than ten
// metres, and none of its parts larger or farther from its nose: the work of
// each step grows with the model's size over the program's tolerance.
inline constexpr CStoredRange kStoredLengthMM{-1e4, 1e4};
// The same for a size that has no sense below zero (a sheeting that would
// make the panels inside out, a tube's diameter).
inline constexpr CStoredRange kStoredSizeMM{0, kStoredLengthMM.high};
// A fraction of a length of the fuselage or of a former (a station, a fillet,
// a place across a former, a point of an airfoil): at most ten times that
// length either way.
inline constexpr CStoredRange kStoredFraction{-10, 10};
// A place or a size on a picture, in pixels: the difference of two stays
// well within 32 bits.
inline constexpr CStoredRange kStoredPixels{-(1 << 24), 1 << 24};
