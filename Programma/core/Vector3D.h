#pragma once

#include "core/Point3D.h"

class CPoint3DList;
class CTriangle3D;

// Vector routines on CPoint3D values; only x, y and z take part.

// out = a x b.
void Cross3D(CPoint3D* out, const CPoint3D* a, const CPoint3D* b);
// Scales v to unit length when its length is at least 1e-10, else leaves it.
void Normalize3D(CPoint3D* v);
double Length3D(CPoint3D v);
double Dot3D(const CPoint3D& a, const CPoint3D& b);

// p lies on segment a-b: |(p - a) x (b - a)| <= tol and p projects between
// a and b within tol. The cross length is not divided by |b - a|.
bool PointOnSegmentTol(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b, double tol);
bool PointOnSegment(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b);
// True when p projects onto segment a-b (1e-9 slack); *crossLength =
// |(p - a) x (b - a)|, the distance to the line times |b - a|.
bool ProjectsOntoSegment(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b, double* crossLength);
// v lies on the segment prev-next (cross length below 1e-7) and the three
// points are at least 0.1 apart pairwise (Manhattan).
bool IsRedundantVertex(const CPoint3D& prev, const CPoint3D& v, const CPoint3D& next);

// With d1 = unit(q - p), d2 = unit(s - r) and theta their angle: pi - theta
// when d1 x d2 turns left about n, else pi + theta. For r = q it is the angle
// at q inside a polygon running counter-clockwise about n; above pi is reflex.
double InteriorAngle(const CPoint3D& p, const CPoint3D& q, const CPoint3D& r, const CPoint3D& s, double nx,
                     double ny, double nz);

// Intersection of two coplanar segments a0-a1 and b0-b1: 0 none; 1 one point
// *i0; 2 either the overlap *i0-*i1 of collinear segments or a crossing *i0
// that is the very end of segment b (so consecutive edges count a shared
// vertex once).
int IntersectSegments3D(CPoint3D a0, CPoint3D a1, CPoint3D b0, CPoint3D b1, CPoint3D* i0, CPoint3D* i1);

// Appends to out where segment p0-p1 crosses the plane, when it does.
void IntersectSegmentPlane(CPoint3D p0, CPoint3D p1, CPoint3D planePoint, CPoint3D planeNormal,
                           CPoint3DList* out);

// Removes every later point that coincides with an earlier one (Manhattan
// below 1e-7), stopping once two points are left.
void RemoveDuplicatePoints3D(CPoint3DList* list);

// The segment *from-*to along which two triangles meet; false when their boxes
// are apart or the planes cross neither triangle in a chord.
bool IntersectTriangles(const CTriangle3D& a, const CTriangle3D& b, CPoint3D* from, CPoint3D* to);
