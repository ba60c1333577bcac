#pragma once

// Private: the process-wide tolerances (GkTolerance.cpp), read inline by
// every comparison; the public header's inline unit vector reads ε here too.

#include <atomic>

namespace gk::detail {
extern std::atomic<double> g_zero;
extern std::atomic<double> g_distance;
} // namespace gk::detail
