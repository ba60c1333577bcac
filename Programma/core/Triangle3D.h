#pragma once

#include "core/Box3D.h"
#include "core/Point3D.h"
#include "core/Shape3D.h"

// A mesh face. The vertex order gives the front side (right-hand rule); edge i
// runs from vertex i to vertex (i + 1) mod 3. Normal, bounds, centroid and box
// diagonal are computed on first request and kept until InvalidateCache,
// which every in-place change of a vertex must call.
class CTriangle3D : public CShape3D
{
public:
    CPoint3D vertices[3];
    CPoint3D vertexNormals[3];
    int HasVertexNormals = 0; // 1 when vertexNormals are valid for smooth shading
    int taken = 0;            // mark of the mesh traversals

    CTriangle3D() = default;

    // Sets the three vertices of a triangle whose caches were never filled
    // or are cleared here.
    void SetVertices(const CPoint3D& v0, const CPoint3D& v1, const CPoint3D& v2);
    void InvalidateCache();

    // Unit normal of (V1 - V0) x (V2 - V0); left unscaled when shorter than 1e-10.
    CPoint3D GetNormal() const;
    bool HasNullNormal() const { return GetNormal().IsNull(); }
    // Two vertices within 1e-7 (Manhattan).
    bool HasCoincidentVertices() const;
    bool IsDegenerate() const { return HasCoincidentVertices() || HasNullNormal(); }
    // For a flat triangle (null normal, distinct vertices): true with *k the
    // vertex opposite the longest edge, which lies between the other two.
    bool GetLongestEdge(int* k) const;

    void ComputeBounds() const;
    // The cached bounds; an all-but-zero box counts as not computed.
    CBox3D GetBounds() const;
    // Mean of the vertices.
    CPoint3D GetCentroid() const;
    double GetBoxDiagonal() const;

    // Ray from origin along the unit direction: true when it hits; *hit is
    // written once the plane is met, even when the point lies outside.
    bool IntersectRay(const CPoint3D& origin, const CPoint3D& direction, CPoint3D* hit) const;
    // Barycentric test of p's projection on the plane (1e-9 slack).
    bool ContainsPoint(const CPoint3D& p) const;
    bool IsPointInPlane(const CPoint3D& p) const;
    bool IsPointOnEdge(const CPoint3D& p) const;
    // a and b on one edge; *edge (when given) is its index.
    bool IsSegmentOnEdge(const CPoint3D& a, const CPoint3D& b, int* edge) const;
    bool ContainsTriangle(const CTriangle3D& other, bool strict) const;
    // The same three vertices in any order.
    bool IsSameAs(const CTriangle3D& other) const;
    void SnapToGrid(double step);
    // Maps the three vertices; the caches are dropped.
    void Transform(const CTransform3D& t);

private:
    mutable CBox3D m_bounds;
    mutable CPoint3D m_centroid;
    mutable int m_centroidValid = 0;
    mutable double m_boxDiagonal = 0.0;
    mutable int m_boxDiagonalValid = 0;
    mutable CPoint3D m_normal;
    mutable int m_normalValid = 0;
};
