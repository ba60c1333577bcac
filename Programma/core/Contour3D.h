#pragma once

#include "core/Box3D.h"
#include "core/Point3DList.h"
#include "core/Shape3D.h"

class CTriangleList;

// A closed planar polygon in 3D: the first point is repeated at the end
// (Close). Box, normal, area and centroid are computed on first request and
// kept: contours are built first and measured afterwards.
class CContour3D : public CPoint3DList, public CShape3D
{
public:
    CContour3D() = default;

    // Appends a copy of the first point unless the last one already lies
    // within 1e-7 (Manhattan) of it; needs at least 2 points.
    void Close();
    void Reverse();

    CBox3D ComputeBox() const;
    // The stored box, computed again whenever it is null.
    CBox3D GetBox() const;

    // Unit normal: with 4 points (a closed triangle) the cross product of the
    // first two edges, else Newell's sum. False for fewer than 4 points or a
    // normal not longer than 1e-7; *out then holds the unnormalised sum.
    bool GetNormal(CPoint3D* out) const;
    // Area in the polygon's own plane; its sign follows the orientation of the
    // projection on the plane the normal is most perpendicular to.
    double GetSignedArea() const;
    double GetArea() const;
    // Signed areas and centroids of the projections; the dropped coordinate
    // of a centroid is 0.
    double AreaXY() const;
    double AreaXZ() const;
    double AreaYZ() const;
    CPoint3D CentroidXY() const;
    CPoint3D CentroidXZ() const;
    CPoint3D CentroidYZ() const;
    // Area centroid in the polygon's plane; point 0 for one or two points or
    // without a normal.
    CPoint3D GetCentroid() const;

    // p lies on an edge within 1e-9.
    bool IsOnBoundary(const CPoint3D& p) const;
    // Winding test about the normal; onBoundaryResult answers for boundary points.
    bool ContainsPoint(const CPoint3D& p, bool onBoundaryResult) const;
    // The box holds other's box and every point of other is strictly inside.
    bool ContainsContour(const CContour3D& other) const;

    // Fans the contour around its centroid into out: 3 or 4 points give one
    // triangle. With check, false (adding nothing) unless every edge turns
    // the same way about the normal as seen from the centroid.
    bool TriangulateFan(CTriangleList* out, bool check) const;

private:
    enum class ProjectionPlane { xy, xz, yz };
    double ProjectedArea(ProjectionPlane plane) const;
    CPoint3D ProjectedCentroid(ProjectionPlane plane) const;

    mutable CBox3D m_box;
    mutable double m_area = 0.0;
    mutable int32_t m_areaValid = 0;
    mutable CPoint3D m_normal;
    mutable int32_t m_normalValid = 0;
    mutable CPoint3D m_centroid;
    mutable int32_t m_centroidValid = 0;
};
