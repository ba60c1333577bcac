/*
 * Keeps the process-wide zero, distance and fine tolerances and changes them together. The
 * distance tolerance is stored as a product, and its factor is found again by division, so setting
 * the zero tolerance rescales it to keep that factor. Values that are not finite and positive are
 * ignored without notice.
 */
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkTypes.h"

#include <atomic>
#include <cmath>

// Read by every comparison, possibly from the backup thread too: relaxed
// atomics keep those reads well defined at the cost of a plain load.
std::atomic<double> gk::detail::g_zero{1e-12};
std::atomic<double> gk::detail::g_distance{1e-11};

namespace {

using gk::detail::g_distance;
using gk::detail::g_zero;
std::atomic<double> g_fine{1e-14};

bool usable(double value)
{
    return std::isfinite(value) && value > 0.0;
}

} // namespace

void gk_set_zero_tolerance(double epsilon)
{
    if (!usable(epsilon))
        return;
    // The old value must be read before it is replaced. From the initial 1e-12 and 1e-11, an
    // epsilon of 1e-6 gives a distance of 1e-5 and a fine tolerance of 1e-8.
    const double old = g_zero.load(std::memory_order_relaxed);
    g_distance.store(g_distance.load(std::memory_order_relaxed) * epsilon / old, std::memory_order_relaxed);
    g_zero.store(epsilon, std::memory_order_relaxed);
    g_fine.store(0.01 * epsilon, std::memory_order_relaxed);
}

void gk_set_tolerance_factor(double factor)
{
    if (!usable(factor))
        return;
    g_distance.store(g_zero.load(std::memory_order_relaxed) * factor, std::memory_order_relaxed);
}

double gk_get_zero_tolerance()
{
    return g_zero.load(std::memory_order_relaxed);
}

double gk_get_tolerance_factor()
{
    return g_distance.load(std::memory_order_relaxed) / g_zero.load(std::memory_order_relaxed);
}

double gk_get_distance_tolerance()
{
    return g_distance.load(std::memory_order_relaxed);
}

double gk_get_fine_tolerance()
{
    return g_fine.load(std::memory_order_relaxed);
}
