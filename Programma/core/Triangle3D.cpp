/*
 * Answers geometric questions about three corner points: normal, box, centroid, ray hits,
 * containment and equality. Derived values are worked out on demand by const getters and kept in
 * mutable members; each has a validity flag except the box, whose null state plays that part.
 * IntersectRay discards distant rays with a sphere around the box, finds the point on the plane
 * and hands it to ContainsPoint for the verdict. Since const calls can write, threads sharing a
 * triangle need their own locking.
 */
#include "core/Triangle3D.h"

#include "core/Transform3D.h"
#include "core/Vector3D.h"

#include <algorithm>
#include <cmath>

namespace {
// Mostly a length, but IntersectRay also compares it with an unscaled cross product, which grows
// with the triangle's area.
constexpr double kCoincident = 1e-7;
constexpr double kBarycentricSlack = 1e-9;
constexpr double kBarycentricMax = 1.000000001;
constexpr double kOneThird = 0.3333333333333333;
} // namespace

void CTriangle3D::SetVertices(const CPoint3D& v0, const CPoint3D& v1, const CPoint3D& v2)
{
    vertices[0] = v0;
    vertices[1] = v1;
    vertices[2] = v2;
    InvalidateCache();
}

// Also drops the smooth-shading flag and the traversal mark, so a call in the middle of a
// traversal that relies on taken loses the visit.
void CTriangle3D::InvalidateCache()
{
    HasVertexNormals = 0;
    taken = 0;
    m_centroidValid = 0;
    m_boxDiagonalValid = 0;
    m_normalValid = 0;
    m_bounds.SetNull();
}

CPoint3D CTriangle3D::GetNormal() const
{
    if (m_normalValid)
        return m_normal;
    CPoint3D e1 = Point3DSubtract(vertices[1], vertices[0]);
    CPoint3D e2 = Point3DSubtract(vertices[2], vertices[0]);
    CPoint3D n;
    Cross3D(&n, &e1, &e2);
    Normalize3D(&n);
    m_normal = n;
    // The flag, not the value, says that the work is done, so a null normal is cached as well.
    m_normalValid = 1;
    return n;
}

bool CTriangle3D::HasCoincidentVertices() const
{
    return vertices[0].ManhattanDistanceTo(vertices[1]) < kCoincident ||
           vertices[0].ManhattanDistanceTo(vertices[2]) < kCoincident ||
           vertices[1].ManhattanDistanceTo(vertices[2]) < kCoincident;
}

bool CTriangle3D::GetLongestEdge(int* k) const
{
    if (!HasNullNormal() || HasCoincidentVertices())
        return false;
    // Only nearly collinear points get here, and along one line Manhattan length is proportional
    // to true length, so it ranks the edges correctly. With x at 0, 10 and 4 the lengths are 10, 6
    // and 4, and *k becomes 2.
    double l01 = vertices[0].ManhattanDistanceTo(vertices[1]);
    double l12 = vertices[1].ManhattanDistanceTo(vertices[2]);
    double l20 = vertices[2].ManhattanDistanceTo(vertices[0]);
    if (l01 > l12 && l01 > l20)
        *k = 2;
    else if (l12 > l01 && l12 > l20)
        *k = 0;
    else
        *k = 1;
    return true;
}

void CTriangle3D::ComputeBounds() const
{
    const CPoint3D* v = vertices;
    m_bounds.minX = std::min({v[0].x, v[1].x, v[2].x});
    m_bounds.maxX = std::max({v[0].x, v[1].x, v[2].x});
    m_bounds.minY = std::min({v[0].y, v[1].y, v[2].y});
    m_bounds.maxY = std::max({v[0].y, v[1].y, v[2].y});
    m_bounds.minZ = std::min({v[0].z, v[1].z, v[2].z});
    m_bounds.maxZ = std::max({v[0].z, v[1].z, v[2].z});
}

CBox3D CTriangle3D::GetBounds() const
{
    if (m_bounds.IsNull())
        ComputeBounds();
    return m_bounds;
}

CPoint3D CTriangle3D::GetCentroid() const
{
    if (!m_centroidValid) {
        const CPoint3D* v = vertices;
        m_centroid = CPoint3D((v[0].x + v[1].x + v[2].x) * kOneThird, (v[0].y + v[1].y + v[2].y) * kOneThird,
                              (v[0].z + v[1].z + v[2].z) * kOneThird);
        m_centroidValid = 1;
    }
    return m_centroid;
}

double CTriangle3D::GetBoxDiagonal() const
{
    if (!m_boxDiagonalValid) {
        CBox3D b = GetBounds();
        // The full diagonal, twice the distance from the centre to a corner, which makes it a
        // generous radius for IntersectRay.
        m_boxDiagonal = std::sqrt(b.SizeZ() * b.SizeZ() + b.SizeY() * b.SizeY() + b.SizeX() * b.SizeX());
        m_boxDiagonalValid = 1;
    }
    return m_boxDiagonal;
}

bool CTriangle3D::IntersectRay(const CPoint3D& origin, const CPoint3D& direction, CPoint3D* hit) const
{
    // Quick rejection: the probe lies as far along the ray as the box centre is from the origin.
    // With a diagonal of 5 and the centre 20 away, a probe more than 5 from the centre means a
    // miss. This needs a unit direction, because d0 serves as the ray parameter.
    CPoint3D c = GetBounds().Center();
    double d0 = c.DistanceTo(origin);
    double r = GetBoxDiagonal();
    if (d0 > r) {
        CPoint3D probe(origin.x + direction.x * d0, origin.y + direction.y * d0, origin.z + direction.z * d0);
        if (probe.DistanceTo(c) > r)
            return false;
    }
    CPoint3D e1 = Point3DSubtract(vertices[1], vertices[0]);
    CPoint3D e2 = Point3DSubtract(vertices[2], vertices[0]);
    CPoint3D n;
    Cross3D(&n, &e1, &e2);
    if (std::fabs(n.x) + std::fabs(n.y) + std::fabs(n.z) < kCoincident)
        return false;
    double den = Dot3D(n, direction);
    if (std::fabs(den) < kCoincident)
        return false;
    // The length of n cancels in the quotient, so it need not be normalised. From height 5
    // straight down onto the plane z = 0, t is 5; a negative t lies behind the origin.
    double t = -Dot3D(n, Point3DSubtract(origin, vertices[0])) / den;
    if (t < 0)
        return false;
    hit->x = origin.x + direction.x * t;
    hit->y = origin.y + direction.y * t;
    hit->z = origin.z + direction.z * t;
    return ContainsPoint(*hit);
}

bool CTriangle3D::ContainsPoint(const CPoint3D& p) const
{
    CPoint3D e1 = Point3DSubtract(vertices[1], vertices[0]);
    CPoint3D e2 = Point3DSubtract(vertices[2], vertices[0]);
    CPoint3D w = Point3DSubtract(p, vertices[0]);
    // Solves p = V0 + s*e1 + t*e2. For corners (0,0), (2,0), (0,2) and p (1,0.5), d is -16, s is
    // 0.5 and t is 0.25, so p is inside.
    double uu = Dot3D(e1, e1), uv = Dot3D(e1, e2), vv = Dot3D(e2, e2);
    double wu = Dot3D(w, e1), wv = Dot3D(w, e2);
    double d = uv * uv - uu * vv;
    // A degenerate triangle (d = 0) gives infinite or undefined quotients,
    // which fail every comparison below.
    double s = (uv * wv - vv * wu) / d;
    double t = (uv * wu - uu * wv) / d;
    // t needs no upper limit of its own: s cannot fall below the slack and s + t is capped.
    return s >= -kBarycentricSlack && s <= kBarycentricMax && t >= -kBarycentricSlack &&
           s + t <= kBarycentricMax;
}

bool CTriangle3D::IsPointInPlane(const CPoint3D& p) const
{
    if (p.ManhattanDistanceTo(vertices[0]) < kCoincident)
        return true;
    // With a unit normal the dot product is the distance from the plane, so the limit is a length.
    return std::fabs(Dot3D(GetNormal(), Point3DSubtract(p, vertices[0]))) < kCoincident;
}

bool CTriangle3D::IsPointOnEdge(const CPoint3D& p) const
{
    for (int i = 0; i < 3; ++i)
        if (PointOnSegment(p, vertices[i], vertices[(i + 1) % 3]))
            return true;
    return false;
}

bool CTriangle3D::IsSegmentOnEdge(const CPoint3D& a, const CPoint3D& b, int* edge) const
{
    // Both ends must lie on the same edge, in either direction. The lowest index wins where
    // several edges fit.
    for (int i = 0; i < 3; ++i) {
        const CPoint3D& s = vertices[i];
        const CPoint3D& e = vertices[(i + 1) % 3];
        if (PointOnSegment(a, s, e) && PointOnSegment(b, s, e)) {
            if (edge)
                *edge = i;
            return true;
        }
    }
    return false;
}

bool CTriangle3D::ContainsTriangle(const CTriangle3D& other, bool strict) const
{
    if (!GetBounds().ContainsBox(other.GetBounds()))
        return false;
    // A triangle is convex, so holding the three corners means holding everything between them.
    for (const CPoint3D& v : other.vertices)
        if (!ContainsPoint(v))
            return false;
    // In strict mode a single corner touching the outline is enough to refuse.
    if (strict)
        for (const CPoint3D& v : other.vertices)
            if (IsPointOnEdge(v))
                return false;
    return true;
}

bool CTriangle3D::IsSameAs(const CTriangle3D& other) const
{
    // Cheap rejection that also backs the one-way matching below: corners A, A, B all find a
    // partner in A, B, C, but the centroids differ unless C equals A.
    if (GetCentroid().ManhattanDistanceTo(other.GetCentroid()) > kCoincident)
        return false;
    int matched = 0;
    for (const CPoint3D& v : vertices) {
        for (const CPoint3D& w : other.vertices) {
            if (v.ManhattanDistanceTo(w) < kCoincident) {
                ++matched;
                break;
            }
        }
    }
    return matched == 3;
}

void CTriangle3D::Transform(const CTransform3D& t)
{
    // Vertex normals are not mapped along; clearing their flag here takes them out of use.
    InvalidateCache();
    for (CPoint3D& v : vertices)
        v.Transform(t);
}

void CTriangle3D::SnapToGrid(double step)
{
    for (CPoint3D& v : vertices)
        v.SnapToGrid(step);
    InvalidateCache();
}
