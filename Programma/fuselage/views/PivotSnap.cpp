/*
 * Turns a point about a pivot onto the nearest permitted direction, working in polar form. The
 * nearest step multiple is found by rounding, each extra angle may then beat it, and the point is
 * written only once the arc limit has passed.
 */
#include "fuselage/views/PivotSnap.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTolerance = 1e-7;

// The angle from a to b folded into (-pi, pi].
double AngleBetween(double a, double b)
{
    // The remainder lies in [-pi, pi], so only the lower end needs moving to pi.
    double d = std::remainder(b - a, 2 * std::numbers::pi);
    return d <= -std::numbers::pi ? d + 2 * std::numbers::pi : d;
}

} // namespace

bool SnapAboutPivot(CPointListPoint& point, const CPointListPoint& pivot, const CPivotDirections& directions,
                    double maxArc)
{
    const double dx = point.x - pivot.x;
    const double dy = point.y - pivot.y;
    const double distance = std::hypot(dx, dy);
    if (distance < kTolerance || directions.step < kTolerance)
        return false;
    const double angle = std::atan2(dy, dx);
    // With base 0 and a step of 45 degrees, a point at 50 degrees gives 1.11, rounded to 1, hence
    // 45 degrees.
    const double k = std::round((angle - directions.base) / directions.step);
    double best = directions.base + k * directions.step;
    double bestDelta = std::fabs(AngleBetween(angle, best));
    for (double extra : directions.extra) {
        const double delta = std::fabs(AngleBetween(angle, extra));
        if (delta < bestDelta) {
            best = extra;
            bestDelta = delta;
        }
    }
    // Radius times angle is the arc length: 100 units out, 5 degrees cost about 8.7.
    if (distance * bestDelta > maxArc)
        return false;
    point.x = pivot.x + distance * std::cos(best);
    point.y = pivot.y + distance * std::sin(best);
    return true;
}
