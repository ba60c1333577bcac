/*
 * Computes length, midpoint, points and travel directions of a line or arc, and puts copies of
 * segments into an owning list. Arcs are worked out from centre, radius, start angle and signed
 * sweep, lines from their end points. The stored midpoint changes only in UpdateMidpoint, which
 * must run again after the geometry does.
 */
#include "core/Segment.h"

#include <cmath>
#include <memory>

namespace {
constexpr double kShortest = 1e-7;
constexpr double kHalfPi = 1.57079632679489661923;
} // namespace

void CSegment::UpdateMidpoint()
{
    if (isArc) {
        flag = 0;
        double a = startAngle + sweep / 2;
        midX = centreX + radius * std::cos(a);
        midY = centreY + radius * std::sin(a);
    } else {
        midX = (startX + endX) / 2;
        midY = (startY + endY) / 2;
    }
}

double CSegment::GetLength() const
{
    if (isArc)
        return std::fabs(sweep * radius);
    return std::hypot(endX - startX, endY - startY);
}

bool CSegment::PointAtDistance(double d, double* x, double* y) const
{
    double length = GetLength();
    // Refusing short pieces also keeps the divisions below from dividing by zero; on false, x and
    // y stay untouched.
    if (length < d || length < kShortest)
        return false;
    if (isArc) {
        // With radius 2 and sweep -pi/2 the length is pi, so d = pi/2 turns -pi/4 from startAngle.
        double a = d / length * sweep + startAngle;
        *x = centreX + radius * std::cos(a);
        *y = centreY + radius * std::sin(a);
    } else {
        double t = d / length;
        *x = startX + (endX - startX) * t;
        *y = startY + (endY - startY) * t;
    }
    return true;
}

// The tangent of an arc at the point seen from the centre at pointAngle,
// turned a quarter from the radius in the direction of travel.
double CSegment::ArcTangentAngle(double pointAngle) const
{
    // A zero sweep has no sign, so sense decides.
    bool counterClockwise = sweep != 0.0 ? sweep > 0.0 : sense >= 0;
    double a = counterClockwise ? pointAngle + kHalfPi : pointAngle - kHalfPi;
    // Folds the angle into -pi to pi, as for lines: 3pi/2 becomes -pi/2.
    return std::atan2(std::sin(a), std::cos(a));
}

double CSegment::GetStartAngle() const
{
    if (isArc)
        return ArcTangentAngle(startAngle);
    return std::atan2(endY - startY, endX - startX);
}

double CSegment::GetEndAngle() const
{
    if (isArc)
        return ArcTangentAngle(startAngle + sweep);
    return std::atan2(endY - startY, endX - startX);
}

int CSegmentList::AddCopy(const CSegment& segment)
{
    push_back(std::make_unique<CSegment>(segment));
    return int(size()) - 1;
}

void CSegmentList::InsertCopyAt(int index, const CSegment& segment)
{
    // An index equal to size() appends.
    insert(begin() + index, std::make_unique<CSegment>(segment));
}
