/*
 * Compares the raw angles before the reduced ones, so 0 to 0 spans nothing but 0 to 360 a whole
 * turn.
 */
#include "dxf/store/DxfArcSpan.h"

#include <algorithm>
#include <cmath>

namespace {

bool Close(double a, double b)
{
    // The fixed floor serves angles near zero, where the relative tolerance shrinks away.
    return a == b || std::fabs(a - b) <= std::max(1e-9 * std::max(std::fabs(a), std::fabs(b)), 1e-13);
}

// a modulo 360 with the sign of 360: in [0, 360], 360 only for a tiny
// negative a.
double Turns(double a)
{
    const double r = std::fmod(a, 360.0);
    return r < 0.0 ? r + 360.0 : r + 0.0;
}

} // namespace

double dxf_arc_span(double startDegrees, double endDegrees)
{
    if (Close(startDegrees, endDegrees))
        return 0.0;
    const double start = Turns(startDegrees);
    double end = endDegrees;
    if (Close(start, Turns(end)))
        return 360.0;
    if (!Close(end, 360.0))
        end = Turns(end);
    // From 350 to 10 the end becomes 370, the span 20.
    if (end < start)
        end += 360.0;
    return end - start;
}
