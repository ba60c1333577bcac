/*
 * Does the arithmetic of points: distances, closeness tests, grid snapping and serialising.
 * Coincidence is judged on the sum of the coordinate differences, not on the straight-line
 * distance, and Write turns file exceptions into a false result.
 */
#include "core/Point3D.h"

#include "core/BinaryStream.h"
#include "core/File.h"
#include "core/Transform3D.h"

#include <cmath>

namespace {
constexpr double kNullComponent = 1e-10;
constexpr double kCoincident = 1e-7;
} // namespace

double CPoint3D::DistanceTo(const CPoint3D& p) const
{
    double dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double CPoint3D::ManhattanDistanceTo(const CPoint3D& p) const
{
    return std::fabs(z - p.z) + std::fabs(y - p.y) + std::fabs(x - p.x);
}

bool CPoint3D::IsNull() const
{
    return std::fabs(x) <= kNullComponent && std::fabs(y) <= kNullComponent && std::fabs(z) <= kNullComponent;
}

bool CPoint3D::IsSameAs(const CPoint3D& p) const
{
    // Differences of 6e-8 in both x and y sum to 1.2e-7, so the points count as different although
    // each difference is below the limit.
    return ManhattanDistanceTo(p) < kCoincident;
}

void CPoint3D::SnapToGrid(double step)
{
    // With step 5, 7.5 becomes 1.5, then 2, then 10. The step must not be 0, which would leave NaN
    // coordinates.
    x = RoundHalfAwayFromZero(x / step) * step;
    y = RoundHalfAwayFromZero(y / step) * step;
    z = RoundHalfAwayFromZero(z / step) * step;
}

bool CPoint3D::Write(CFile* file, bool withFlag) const
{
    if (!file)
        return false;
    try {
        WriteDoubleLE(file, x);
        WriteDoubleLE(file, y);
        WriteDoubleLE(file, z);
        if (withFlag)
            file->Write(&flag, 1);
    } catch (const CFileException&) {
        return false;
    }
    return true;
}

CPoint3D Point3DSubtract(const CPoint3D& a, const CPoint3D& b)
{
    return CPoint3D(a.x - b.x, a.y - b.y, a.z - b.z);
}

CPoint3D Point3DAdd(const CPoint3D& a, const CPoint3D& b)
{
    return CPoint3D(a.x + b.x, a.y + b.y, a.z + b.z);
}

double RoundHalfAwayFromZero(double v)
{
    // std::round rounds halves away from zero.
    return std::round(v);
}

void CPoint3D::Transform(const CTransform3D& t)
{
    t.TransformPoint(this);
}
