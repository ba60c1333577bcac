/*
 * Computes box, normal, area, centroid, point containment and a triangle fan for a polygon in
 * space. The formulas expect a closed contour whose last point repeats the first, as Close
 * arranges, so a triangle has four points. Area and centroid first take the normal, then work in
 * the coordinate plane where the polygon appears largest and correct or complete the result from
 * the normal. Box, normal, signed area and centroid are kept in members once computed.
 */
#include "core/Contour3D.h"

#include "core/TriangleList.h"
#include "core/Vector3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCoincident = 1e-7;
constexpr double kNormalMin = 1e-7;
// Compared with the distance between two unit normals; 0.5 corresponds to an angle of about 29
// degrees.
constexpr double kFanDeviation = 0.5;
constexpr double kPi = 3.14159265358979323846;

// The two coordinates a projection keeps, in the order its formulas use.
struct UV {
    double u, v;
};

} // namespace

void CContour3D::Close()
{
    if (int(size()) < 2)
        return;
    const CPoint3D& first = *PtrArrayGetAt(*this, 0);
    // Ends that already coincide add nothing, so closing twice does no harm.
    if (first.ManhattanDistanceTo(*PtrArrayGetAt(*this, int(size()) - 1)) >= kCoincident)
        AddPoint(first);
}

void CContour3D::Reverse()
{
    std::reverse(begin(), end());
}

CBox3D CContour3D::ComputeBox() const
{
    CBox3D box;
    if (empty()) {
        m_box = box;
        return box;
    }
    const CPoint3D& p0 = *PtrArrayGetAt(*this, 0);
    // Starting from a real point matters: a zero box would stretch to the origin.
    box.minX = box.maxX = p0.x;
    box.minY = box.maxY = p0.y;
    box.minZ = box.maxZ = p0.z;
    for (const auto& p : *this) {
        box.minX = std::min(box.minX, p->x);
        box.maxX = std::max(box.maxX, p->x);
        box.minY = std::min(box.minY, p->y);
        box.maxY = std::max(box.maxY, p->y);
        box.minZ = std::min(box.minZ, p->z);
        box.maxZ = std::max(box.maxZ, p->z);
    }
    m_box = box;
    return box;
}

CBox3D CContour3D::GetBox() const
{
    // The null box doubles as the "not computed" mark, so a contour within 1e-5 of the origin is
    // measured again on each call.
    if (m_box.IsNull())
        return ComputeBox();
    return m_box;
}

bool CContour3D::GetNormal(CPoint3D* out) const
{
    if (m_normalValid) {
        *out = m_normal;
        return true;
    }
    int n = int(size());
    if (n < 4)
        return false;
    CPoint3D normal;
    // A closed triangle: the cross product of its first two edges is enough.
    if (n == 4) {
        CPoint3D e1 = Point3DSubtract(*PtrArrayGetAt(*this, 1), *PtrArrayGetAt(*this, 0));
        CPoint3D e2 = Point3DSubtract(*PtrArrayGetAt(*this, 2), *PtrArrayGetAt(*this, 1));
        Cross3D(&normal, &e1, &e2);
    } else {
        // Newell's method sums over all edges, so collinear leading points or slightly uneven ones
        // do not spoil the direction. A unit square at z = 0, counterclockwise from the origin,
        // gives (0, 0, 2).
        for (int i = 0; i + 1 < n; ++i) {
            const CPoint3D& a = *PtrArrayGetAt(*this, i);
            const CPoint3D& b = *PtrArrayGetAt(*this, i + 1);
            normal.x += (a.z + b.z) * (a.y - b.y);
            normal.y += (a.z - b.z) * (b.x + a.x);
            normal.z += (b.y + a.y) * (a.x - b.x);
        }
    }
    // Too short to give a direction: the caller gets the raw vector with false, and nothing is
    // cached.
    if (Length3D(normal) <= kNormalMin) {
        *out = normal;
        return false;
    }
    Normalize3D(&normal);
    m_normal = normal;
    m_normalValid = 1;
    *out = normal;
    return true;
}

double CContour3D::GetSignedArea() const
{
    if (m_areaValid)
        return m_area;
    int n = int(size());
    CPoint3D normal;
    if (n <= 2 || !GetNormal(&normal))
        return 0.0;
    double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    auto project = [&](const CPoint3D& p) -> UV {
        // Dropping the axis with the largest normal component keeps the projection from collapsing
        // to a line.
        if (az >= std::max(ax, ay))
            return {p.x, p.y};
        if (ax > ay)
            return {p.y, p.z};
        return {p.z, p.x};
    };
    double dropped = az >= std::max(ax, ay) ? az : ax > ay ? ax : ay;
    double sum = 0.0;
    // Builds twice the projected area. For the closed unit square the terms are 1, 1 and 0, and
    // the closing term below adds 0, which gives 2.
    for (int i = 1; i + 1 < n; ++i)
        sum += project(*PtrArrayGetAt(*this, i)).u *
               (project(*PtrArrayGetAt(*this, i + 1)).v - project(*PtrArrayGetAt(*this, i - 1)).v);
    // The last point repeats point 0, so its neighbours are point 1 and point n - 2.
    sum += project(*PtrArrayGetAt(*this, n - 1)).u *
           (project(*PtrArrayGetAt(*this, 1)).v - project(*PtrArrayGetAt(*this, n - 2)).v);
    // Undoes the shrinking by the projection: a polygon tilted 45 degrees has dropped = 0.707, so
    // a projected area of 1 becomes 1.414. The sign comes from sum alone, as dropped is an
    // absolute value.
    m_area = sum * (Length3D(normal) / (2 * dropped));
    m_areaValid = 1;
    return m_area;
}

double CContour3D::GetArea() const
{
    return std::fabs(GetSignedArea());
}

double CContour3D::ProjectedArea(ProjectionPlane plane) const
{
    int n = int(size());
    if (n < 3)
        return 0.0;
    auto project = [plane](const CPoint3D& p) -> UV {
        switch (plane) {
        case ProjectionPlane::xz:
            // The order here is x, z, whereas GetSignedArea uses z, x; the sign for this plane is
            // therefore the opposite of that in its projection.
            return {p.x, p.z};
        case ProjectionPlane::yz:
            return {p.y, p.z};
        case ProjectionPlane::xy:
            break;
        }
        return {p.x, p.y};
    };
    double sum = 0.0;
    for (int i = 1; i + 1 < n; ++i)
        sum += project(*PtrArrayGetAt(*this, i)).u *
               (project(*PtrArrayGetAt(*this, i + 1)).v - project(*PtrArrayGetAt(*this, i - 1)).v);
    sum += project(*PtrArrayGetAt(*this, n - 1)).u *
           (project(*PtrArrayGetAt(*this, 1)).v - project(*PtrArrayGetAt(*this, n - 2)).v);
    return sum / 2;
}

CPoint3D CContour3D::ProjectedCentroid(ProjectionPlane plane) const
{
    auto coords = [plane](const CPoint3D& p) -> UV {
        switch (plane) {
        case ProjectionPlane::xz:
            return {p.x, p.z};
        case ProjectionPlane::yz:
            return {p.y, p.z};
        case ProjectionPlane::xy:
            break;
        }
        return {p.x, p.y};
    };
    auto place = [plane](double u, double v) {
        switch (plane) {
        case ProjectionPlane::xz:
            // The dropped coordinate is left at 0; GetCentroid fills it in from the plane.
            return CPoint3D(u, 0.0, v);
        case ProjectionPlane::yz:
            return CPoint3D(0.0, u, v);
        case ProjectionPlane::xy:
            break;
        }
        return CPoint3D(u, v, 0.0);
    };
    int n = int(size());
    if (n == 0)
        return CPoint3D();
    double area = ProjectedArea(plane);
    // A projection without area has no centroid; its first point stands in.
    if (area == 0.0) {
        UV p = coords(*PtrArrayGetAt(*this, 0));
        return place(p.u, p.v);
    }
    double cu = 0.0, cv = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        UV a = coords(*PtrArrayGetAt(*this, i));
        UV b = coords(*PtrArrayGetAt(*this, i + 1));
        // Twice the signed area of the triangle formed by the origin and this edge, used as its
        // weight. For the unit square cu adds up to 3, and 3 / (6 * 1) gives 0.5.
        double w = a.u * b.v - a.v * b.u;
        cu += w * (a.u + b.u);
        cv += w * (a.v + b.v);
    }
    // The weights and the area change sign together, so the direction of the contour does not
    // matter.
    return place(cu / (6 * area), cv / (6 * area));
}

double CContour3D::AreaXY() const
{
    return ProjectedArea(ProjectionPlane::xy);
}

double CContour3D::AreaXZ() const
{
    return ProjectedArea(ProjectionPlane::xz);
}

double CContour3D::AreaYZ() const
{
    return ProjectedArea(ProjectionPlane::yz);
}

CPoint3D CContour3D::CentroidXY() const
{
    return ProjectedCentroid(ProjectionPlane::xy);
}

CPoint3D CContour3D::CentroidXZ() const
{
    return ProjectedCentroid(ProjectionPlane::xz);
}

CPoint3D CContour3D::CentroidYZ() const
{
    return ProjectedCentroid(ProjectionPlane::yz);
}

CPoint3D CContour3D::GetCentroid() const
{
    if (m_centroidValid)
        return m_centroid;
    int n = int(size());
    if (n == 0)
        return m_centroid;
    CPoint3D normal;
    // Without a usable normal the first point stands in, and it is not cached.
    if (n <= 2 || !GetNormal(&normal))
        return *PtrArrayGetAt(*this, 0);
    const CPoint3D& p0 = *PtrArrayGetAt(*this, 0);
    double ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    CPoint3D c;
    // The dominant coordinate follows from the plane through point 0.
    if (ax > ay && az < ax) {
        c = CentroidYZ();
        // With normal (0.8, 0, 0.6), point 0 at the origin and c.z = 4, x becomes -(0.6 * 4) / 0.8
        // = -3.
        c.x = p0.x - (normal.y * (c.y - p0.y) + normal.z * (c.z - p0.z)) / normal.x;
    } else if (ay >= ax && az < ay) {
        c = CentroidXZ();
        c.y = p0.y - (normal.x * (c.x - p0.x) + normal.z * (c.z - p0.z)) / normal.y;
    } else {
        // Ties that involve z end up here; in each branch the divisor is a largest component of a
        // unit normal and so cannot be zero.
        c = CentroidXY();
        c.z = p0.z - (normal.x * (c.x - p0.x) + normal.y * (c.y - p0.y)) / normal.z;
    }
    m_centroid = c;
    m_centroidValid = 1;
    return c;
}

bool CContour3D::IsOnBoundary(const CPoint3D& p) const
{
    // Only stored segments are tested, so the closing side counts only if the first point is
    // repeated at the end.
    for (int i = 0; i + 1 < int(size()); ++i)
        if (PointOnSegment(p, *PtrArrayGetAt(*this, i), *PtrArrayGetAt(*this, i + 1)))
            return true;
    return false;
}

bool CContour3D::ContainsPoint(const CPoint3D& p, bool onBoundaryResult) const
{
    int n = int(size());
    if (n <= 3)
        return false;
    // Tested first because the angle sum below has no clear value for a point on an edge.
    if (IsOnBoundary(p))
        return onBoundaryResult;
    CPoint3D normal;
    if (!GetNormal(&normal))
        return false;
    double sum = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        double angle = InteriorAngle(*PtrArrayGetAt(*this, i), p, p, *PtrArrayGetAt(*this, i + 1), normal.x,
                                     normal.y, normal.z);
        // Turns a reflex angle into a negative one, 350 degrees into -10, so that edges passing
        // back the other way cancel out.
        if (angle > kPi)
            angle -= 2 * kPi;
        sum += angle;
    }
    // The sum is about 2 pi inside and 0 outside, so pi separates the two; the centre of a square
    // sees four angles of pi / 2.
    return std::fabs(sum) > kPi;
}

bool CContour3D::ContainsContour(const CContour3D& other) const
{
    // The cheap box test spares the angle sums for contours that clearly lie outside.
    if (!GetBox().ContainsBox(other.GetBox()))
        return false;
    // A point on this contour's boundary counts as outside here.
    for (const auto& p : other)
        if (!ContainsPoint(*p, false))
            return false;
    return true;
}

bool CContour3D::TriangulateFan(CTriangleList* out, bool check) const
{
    int n = int(size());
    if (n <= 2)
        return false;
    // Three points, or a closed triangle, need no centre point.
    if (n <= 4) {
        out->AddNew()->SetVertices(*PtrArrayGetAt(*this, 0), *PtrArrayGetAt(*this, 1),
                                   *PtrArrayGetAt(*this, 2));
        return true;
    }
    CPoint3D c = GetCentroid();
    if (check) {
        CPoint3D normal;
        if (!GetNormal(&normal))
            return false;
        // All triangles are checked before the first is added, so a refusal leaves the output list
        // untouched.
        for (int i = 0; i + 1 < n; ++i) {
            CPoint3D edge = Point3DSubtract(*PtrArrayGetAt(*this, i + 1), *PtrArrayGetAt(*this, i));
            CPoint3D toCentre = Point3DSubtract(c, *PtrArrayGetAt(*this, i + 1));
            CPoint3D q;
            Cross3D(&q, &edge, &toCentre);
            Normalize3D(&q);
            // A triangle whose normal turns away from the contour's means that the centroid does
            // not see that edge from the inside, as can happen with a concave outline.
            if (Length3D(q) < kNormalMin || Length3D(Point3DSubtract(q, normal)) > kFanDeviation)
                return false;
        }
    }
    // One triangle per edge: a closed square with five points gives four.
    for (int i = 0; i + 1 < n; ++i)
        out->AddNew()->SetVertices(*PtrArrayGetAt(*this, i), *PtrArrayGetAt(*this, i + 1), c);
    return true;
}
