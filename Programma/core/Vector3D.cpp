/*
 * Provides the vector arithmetic and the intersection tests for points, segments, planes and
 * triangles. The basic products feed the segment tests, which work with small tolerances instead
 * of exact zero in most places. IntersectTriangles cuts the edges of each triangle with the plane
 * of the other, which leaves two intervals on the line shared by both planes, and returns their
 * overlap. Many limits apply to products of lengths, not to distances, so their effect varies with
 * the size of the input.
 */
#include "core/Vector3D.h"

#include "core/Box3D.h"
#include "core/Point3DList.h"
#include "core/Triangle3D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kNormalizeMin = 1e-10;
constexpr double kOnSegment = 1e-9;
constexpr double kParallel = 1e-7;
constexpr double kRedundantSpacing = 0.1;
// Upper end of the plane parameter; the lower end is minus kOnSegment, so a crossing at either end
// of an edge survives rounding.
constexpr double kPlaneParameterMax = 1.000000001;
constexpr double kPi = 3.14159265358979323846;

CPoint3D cross(const CPoint3D& a, const CPoint3D& b)
{
    CPoint3D out;
    Cross3D(&out, &a, &b);
    return out;
}

CPoint3D along(const CPoint3D& origin, const CPoint3D& direction, double t)
{
    return CPoint3D(origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z);
}

bool isZeroVector(const CPoint3D& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

enum class Plane { yz, zx, xy };

// Cross product of the vectors projected on one plane. The yz and zx cases have the opposite sign
// to the 3D component; this cancels because callers divide two results from the same plane.
double perpProduct(const CPoint3D& u, const CPoint3D& v, Plane plane)
{
    switch (plane) {
    case Plane::yz:
        return v.y * u.z - u.y * v.z;
    case Plane::zx:
        return v.z * u.x - u.z * v.x;
    case Plane::xy:
        break;
    }
    return u.x * v.y - u.y * v.x;
}

// Inclusive, and the ends may come in either order.
bool between(double v, double a, double b)
{
    return (a <= v && v <= b) || (b <= v && v <= a);
}

// p within the extent of segment s0-s1 along its first axis that varies.
bool pointInSegmentProjected(const CPoint3D& p, const CPoint3D& s0, const CPoint3D& s1)
{
    // Meant for a point already known to be on the segment's line, where one varying coordinate
    // settles the position.
    if (s0.x != s1.x)
        return between(p.x, s0.x, s1.x);
    if (s0.y != s1.y)
        return between(p.y, s0.y, s1.y);
    return between(p.z, s0.z, s1.z);
}

double coordinate(const CPoint3D& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

} // namespace

void Cross3D(CPoint3D* out, const CPoint3D* a, const CPoint3D* b)
{
    // Built in a temporary so that out may be the same object as a or b.
    CPoint3D r(a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x);
    *out = r;
}

void Normalize3D(CPoint3D* v)
{
    double length = Length3D(*v);
    // A vector this short has no reliable direction and could divide by zero, so it stays as it
    // is; callers cannot count on length 1.
    if (length < kNormalizeMin)
        return;
    v->x /= length;
    v->y /= length;
    v->z /= length;
}

double Length3D(CPoint3D v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double Dot3D(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

bool PointOnSegmentTol(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b, double tol)
{
    CPoint3D ab = Point3DSubtract(b, a);
    CPoint3D ap = Point3DSubtract(p, a);
    // The cross product's length is the distance from the line times the segment's length: for a
    // segment of length 100, a tol of 1e-9 allows a distance of 1e-11. The dot products below
    // scale the same way.
    if (Length3D(cross(ap, ab)) > tol)
        return false;
    return Dot3D(ab, ap) >= -tol && Dot3D(ab, Point3DSubtract(p, b)) <= tol;
}

bool PointOnSegment(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b)
{
    return PointOnSegmentTol(p, a, b, kOnSegment);
}

bool ProjectsOntoSegment(const CPoint3D& p, const CPoint3D& a, const CPoint3D& b, double* crossLength)
{
    CPoint3D ab = Point3DSubtract(b, a);
    CPoint3D ap = Point3DSubtract(p, a);
    *crossLength = Length3D(cross(ap, ab));
    // Judges only the position along the segment; how far off the line p lies is left to the
    // caller through *crossLength.
    return Dot3D(ab, ap) >= -kOnSegment && Dot3D(ab, Point3DSubtract(p, b)) <= kOnSegment;
}

bool IsRedundantVertex(const CPoint3D& prev, const CPoint3D& v, const CPoint3D& next)
{
    // Points closer than this count as not redundant, whatever their direction.
    if (prev.ManhattanDistanceTo(v) < kRedundantSpacing || v.ManhattanDistanceTo(next) < kRedundantSpacing ||
        prev.ManhattanDistanceTo(next) < kRedundantSpacing)
        return false;
    double crossLength = 0.0;
    // For (0,0,0), (5,0,0), (10,0,0) the middle point projects inside with a cross length of 0, so
    // it is redundant.
    return ProjectsOntoSegment(v, prev, next, &crossLength) && crossLength < kParallel;
}

double InteriorAngle(const CPoint3D& p, const CPoint3D& q, const CPoint3D& r, const CPoint3D& s, double nx,
                     double ny, double nz)
{
    CPoint3D d1 = Point3DSubtract(q, p);
    CPoint3D d2 = Point3DSubtract(s, r);
    Normalize3D(&d1);
    Normalize3D(&d2);
    // Rounding can push the cosine of unit vectors just past 1.
    double theta = std::acos(std::clamp(Dot3D(d1, d2), -1.0, 1.0));
    // The side of the turn about the given normal tells convex from reflex. With normal +z,
    // turning from +x to +y gives pi/2 and turning to -y gives 3*pi/2; going straight on gives pi.
    CPoint3D c = cross(d1, d2);
    if (c.x * nx + c.y * ny + c.z * nz > 0)
        return kPi - theta;
    return kPi + theta;
}

// Returns 0 when nothing is shared. *i1 is written only for a collinear overlap of more than one
// point. Crossing segments are expected to be coplanar, since the crossing is solved in a
// projection and no gap between them is measured.
int IntersectSegments3D(CPoint3D a0, CPoint3D a1, CPoint3D b0, CPoint3D b1, CPoint3D* i0, CPoint3D* i1)
{
    CPoint3D u = Point3DSubtract(a1, a0);
    CPoint3D v = Point3DSubtract(b1, b0);
    CPoint3D w = Point3DSubtract(a0, b0);

    double dyz = std::fabs(u.z * v.y - v.z * u.y);
    double dzx = std::fabs(u.x * v.z - v.x * u.z);
    double dxy = std::fabs(u.x * v.y - v.x * u.y);
    // The plane with the largest product keeps the division well conditioned. The small deduction
    // lets the maximum itself pass the strict comparison and gives near ties to the earlier plane.
    double m = std::max({dyz, dzx, dxy}) - kParallel;
    Plane plane = dyz > m ? Plane::yz : dzx > m ? Plane::zx : Plane::xy;

    double d = perpProduct(u, v, plane);
    if (std::fabs(d) >= kParallel) {
        // With a from (0,0) to (2,0) and b from (1,-1) to (1,3), d is 8, s is 4/8 = 0.5 and t is
        // 2/8 = 0.25, which meets at (1,0).
        double s = perpProduct(v, w, plane) / d;
        double t = perpProduct(u, w, plane) / d;
        if (s < 0.0 || s > 1.0 || t < 0.0 || t > 1.0)
            return 0;
        *i0 = along(a0, u, s);
        return t == 1.0 ? 2 : 1;
    }

    // Parallel: the lines coincide only when w lies along both directions. The
    // test is made in 3D; a single projection plane sees every pair of
    // parallel segments that lie in another plane as collinear.
    if (!isZeroVector(cross(u, w)) || !isZeroVector(cross(v, w)))
        return 0;

    double du = Dot3D(u, u);
    double dv = Dot3D(v, v);
    // Two points have zero cross products wherever they lie, so their positions must be compared
    // here.
    if (du == 0.0 && dv == 0.0) {
        if (a0.ManhattanDistanceTo(b0) > kParallel)
            return 0;
        *i0 = a0;
        return 1;
    }
    if (du == 0.0) {
        // The zero cross product of v and w already puts a0 on b's line; only the extent is left
        // to check.
        if (!pointInSegmentProjected(a0, b0, b1))
            return 0;
        *i0 = a0;
        return 1;
    }
    if (dv == 0.0) {
        if (!pointInSegmentProjected(b0, a0, a1))
            return 0;
        *i0 = b0;
        return 2;
    }

    // Collinear: the ends of a as parameters along b.
    CPoint3D w2 = Point3DSubtract(a1, b0);
    // All points share one line, so any axis on which b varies gives the same parameters; the
    // first such axis avoids dividing by zero.
    int axis = v.x != 0.0 ? 0 : v.y != 0.0 ? 1 : 2;
    double t0 = coordinate(w, axis) / coordinate(v, axis);
    double t1 = coordinate(w2, axis) / coordinate(v, axis);
    // Sorting makes the result run in b's direction even when a runs the other way.
    if (t0 > t1)
        std::swap(t0, t1);
    if (t0 > 1.0 || t1 < 0.0)
        return 0;
    // Clamping leaves the common part. With b from x = 0 to 10 and a from 4 to 14, the parameters
    // 0.4 and 1.4 become 0.4 and 1, giving the points 4 and 10.
    t0 = std::max(t0, 0.0);
    t1 = std::min(t1, 1.0);
    *i0 = along(b0, v, t0);
    // Equal parameters mean that the segments touch at a single point.
    if (t0 == t1)
        return 1;
    *i1 = along(b0, v, t1);
    return 2;
}

namespace {

// The crossings of a triangle's edges with a plane: at most one per edge.
struct EdgeCrossings {
    CPoint3D points[3];
    int count = 0;
};

// Where segment p0-p1 meets the plane (parameter within the slack), if it does.
bool segmentPlaneCrossing(const CPoint3D& p0, const CPoint3D& p1, const CPoint3D& planePoint,
                          const CPoint3D& planeNormal, CPoint3D* out)
{
    CPoint3D direction = Point3DSubtract(p1, p0);
    double e = Dot3D(planeNormal, direction);
    // For p0 at z = -1, p1 at z = 3 and the plane z = 0, e is 4 and b is 1, so the crossing is at
    // t = 0.25.
    double b = -Dot3D(planeNormal, Point3DSubtract(p0, planePoint));
    if (std::fabs(e) < kParallel && b != 0.0)
        return false;
    double t = b / e;
    // Written as a negation so that the NaN from 0/0, an edge lying exactly in the plane, is
    // rejected too.
    if (!(t >= -kOnSegment && t <= kPlaneParameterMax))
        return false;
    *out = along(p0, direction, t);
    return true;
}

// RemoveDuplicatePoints3D on the fixed array.
void removeDuplicateCrossings(EdgeCrossings& c)
{
    // A plane through a corner meets both edges there, so three crossings shrink to two. Stopping
    // at two keeps a pair of equal points when only a corner touches.
    for (int i = 0; i < c.count && c.count > 2; ++i)
        for (int j = i + 1; j < c.count && c.count > 2;) {
            if (c.points[i].IsSameAs(c.points[j])) {
                for (int k = j; k + 1 < c.count; ++k)
                    c.points[k] = c.points[k + 1];
                --c.count;
            } else {
                ++j;
            }
        }
}

} // namespace

void IntersectSegmentPlane(CPoint3D p0, CPoint3D p1, CPoint3D planePoint, CPoint3D planeNormal,
                           CPoint3DList* out)
{
    CPoint3D crossing;
    if (segmentPlaneCrossing(p0, p1, planePoint, planeNormal, &crossing))
        out->AddPoint(crossing);
}

void RemoveDuplicatePoints3D(CPoint3DList* list)
{
    // Deleting a later point never creates a match for an earlier one, so one
    // ordered pass finds what restarting the scan after each deletion would.
    for (int i = 0; i < int(list->size()) && int(list->size()) > 2; ++i) {
        // j stays put after a deletion because the next point has moved into its place.
        for (int j = i + 1; j < int(list->size()) && int(list->size()) > 2;) {
            if (PtrArrayGetAt(*list, i)->IsSameAs(*PtrArrayGetAt(*list, j)))
                list->DeleteAt(j);
            else
                ++j;
        }
    }
}

bool IntersectTriangles(const CTriangle3D& a, const CTriangle3D& b, CPoint3D* from, CPoint3D* to)
{
    if (!a.GetBounds().Intersects(b.GetBounds()))
        return false;

    // Fixed arrays: the mesh boolean calls this for every pair of nearby
    // triangles, where heap lists cost more than the arithmetic.
    EdgeCrossings crossA;
    EdgeCrossings crossB;
    CPoint3D normalA = a.GetNormal();
    CPoint3D normalB = b.GetNormal();
    for (int k = 0; k < 3; ++k) {
        // The crossing is written to the next free slot, which counts as used only when the test
        // succeeds.
        if (segmentPlaneCrossing(a.vertices[k], a.vertices[(k + 1) % 3], b.vertices[0], normalB,
                                 &crossA.points[crossA.count]))
            ++crossA.count;
        if (segmentPlaneCrossing(b.vertices[k], b.vertices[(k + 1) % 3], a.vertices[0], normalA,
                                 &crossB.points[crossB.count]))
            ++crossB.count;
    }
    removeDuplicateCrossings(crossA);
    removeDuplicateCrossings(crossB);
    // An interval needs exactly two ends. Triangles lying exactly in one plane produce no
    // crossings and so end here with false.
    if (crossA.count != 2 || crossB.count != 2)
        return false;

    CPoint3D a0 = crossA.points[0], a1 = crossA.points[1], b0 = crossB.points[0], b1 = crossB.points[1];
    double spread[3];
    for (int axis = 0; axis < 3; ++axis)
        spread[axis] = std::fabs(coordinate(a0, axis) - coordinate(a1, axis)) +
                       std::fabs(coordinate(b0, axis) - coordinate(b1, axis));
    // Position along the common line is read from one coordinate; the axis with the widest spread
    // is the least sensitive to rounding.
    double m = std::max({spread[0], spread[1], spread[2]}) - kParallel;
    int axis = spread[0] > m ? 0 : spread[1] > m ? 1 : 2;

    // Both intervals must run upwards before the larger start and the smaller end can be picked.
    // For 0 to 6 and 4 to 9 the overlap is 4 to 6.
    if (coordinate(a0, axis) > coordinate(a1, axis))
        std::swap(a0, a1);
    if (coordinate(b0, axis) > coordinate(b1, axis))
        std::swap(b0, b1);
    *from = coordinate(a0, axis) > coordinate(b0, axis) ? a0 : b0;
    *to = coordinate(a1, axis) < coordinate(b1, axis) ? a1 : b1;
    // The slack accepts intervals that merely touch. The outputs have been written by now, so they
    // mean something only when the result is true.
    return coordinate(*to, axis) - coordinate(*from, axis) > -kParallel;
}
