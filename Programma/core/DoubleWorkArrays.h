#pragma once

#include <cstddef>
#include <vector>

// Twelve work arrays of doubles of one length, for curve fitting.
struct CDoubleWorkArrays {
    static constexpr int kArrayCount = 12;
    std::vector<double> arrays[kArrayCount];

    // Gives every array length elements, all 0.
    void Allocate(size_t length);
    // Releases all twelve.
    void Free();
};
