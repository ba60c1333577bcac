/*
 * Derives the lines, arc ends and label points of a drag from its two ends and the offset s,
 * without keeping any state.
 */
#include "cad/ReferenceFigure.h"

#include <cmath>
#include <numbers>

SReferenceLines ComputeReferenceLines(const CPointListPoint& b, const CPointListPoint& c, double s)
{
    SReferenceLines r;
    const double length = std::hypot(c.x - b.x, c.y - b.y);
    // Written as a negated comparison so that a NaN length is rejected too.
    if (!(length > 0.1 * s))
        return r;
    r.shown = true;
    r.base = b;
    r.cursor = c;
    r.length = length;
    r.angle = std::atan2(c.y - b.y, c.x - b.x);
    r.reference = CPointListPoint(b.x + length, b.y, 1);
    r.hasReference = std::fabs(r.angle) > 1e-7;
    r.hasArc = r.hasReference;
    r.arcFromReference = r.angle > 1e-7;
    // Puts the dimension line on the side away from the arc: from (0,0) to (0,10) with s = 1, R is
    // (10,0) and the line runs from (-1,0) to (-1,10).
    const double sign = r.angle < 1e-7 ? -1.0 : 1.0;
    const double vx = sign * s * std::cos(r.angle + std::numbers::pi / 2);
    const double vy = sign * s * std::sin(r.angle + std::numbers::pi / 2);
    r.q1 = CPointListPoint(b.x + vx, b.y + vy, 1);
    r.q2 = CPointListPoint(c.x + vx, c.y + vy, 1);
    r.lengthLabel = CPointListPoint((r.q1.x + r.q2.x) / 2, (r.q1.y + r.q2.y) / 2, 1);
    r.angleOnArc = std::fabs(r.angle) >= 0.15707963267948966;
    if (r.angleOnArc)
        r.angleLabel =
            CPointListPoint(b.x + length * std::cos(r.angle / 2), b.y + length * std::sin(r.angle / 2), 1);
    else
        r.angleLabel = CPointListPoint(r.reference.x, r.reference.y + (r.angle > 0 ? -s / 3 : s / 3), 1);
    return r;
}
