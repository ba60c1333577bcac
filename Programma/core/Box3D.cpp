/*
 * Answers overlap, containment and centre questions for axis-aligned boxes, one axis at a time.
 * Each test has its own tolerance, so boxes or points that miss by a rounding error still count.
 */
#include "core/Box3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNullTolerance = 1e-5;
constexpr double kOverlapTolerance = 1e-4;
constexpr double kContainMargin = 0.001;

bool axisOverlaps(double minA, double maxA, double minB, double maxB)
{
    // A negative difference is the gap between the ranges: 0..1 and 1.00005..2 give -0.00005 and
    // still overlap.
    return std::min(maxA, maxB) - std::max(minA, minB) >= -kOverlapTolerance;
}

bool insideAxis(double v, double lo, double hi)
{
    return lo - kContainMargin < v && v < hi + kContainMargin;
}

} // namespace

bool CBox3D::IsNull() const
{
    // A real box lying wholly within 1e-5 of the origin counts as null as well.
    return std::fabs(minX) < kNullTolerance && std::fabs(maxX) < kNullTolerance &&
           std::fabs(minY) < kNullTolerance && std::fabs(maxY) < kNullTolerance &&
           std::fabs(minZ) < kNullTolerance && std::fabs(maxZ) < kNullTolerance;
}

bool CBox3D::Intersects(CBox3D other) const
{
    return axisOverlaps(minY, maxY, other.minY, other.maxY) &&
           axisOverlaps(minZ, maxZ, other.minZ, other.maxZ) &&
           axisOverlaps(minX, maxX, other.minX, other.maxX);
}

bool CBox3D::ContainsPoint(double x, double y, double z) const
{
    return insideAxis(x, minX, maxX) && insideAxis(y, minY, maxY) && insideAxis(z, minZ, maxZ);
}

bool CBox3D::ContainsBox(CBox3D other) const
{
    // Two opposite corners are enough, provided that other has its minima below its maxima.
    return ContainsPoint(other.minX, other.minY, other.minZ) &&
           ContainsPoint(other.maxX, other.maxY, other.maxZ);
}

CPoint3D CBox3D::Center() const
{
    CPoint3D c;
    c.x = (minX + maxX) * 0.5;
    c.y = (minY + maxY) * 0.5;
    c.z = (minZ + maxZ) * 0.5;
    return c;
}
