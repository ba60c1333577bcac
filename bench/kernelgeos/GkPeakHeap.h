#pragma once

// Peak heap use of one call, counted by the benchmark program's own malloc.

#include <cstddef>

namespace peakheap {

void start();
size_t stop(); // the peak since start, in bytes

// The most heap the call held at once, in MB.
template <class Fn> double peak_mb(Fn&& fn)
{
    start();
    fn();
    return static_cast<double>(stop()) / (1024.0 * 1024.0);
}

} // namespace peakheap
