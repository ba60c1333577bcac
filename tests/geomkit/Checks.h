#pragma once

// The standard checks of kernel results. Each gives a Verdict that says what
// failed, so tests (EXPECT_TRUE(v) << v.why), benchmarks and seed tools share
// them without a test framework.

#include "kernel/GeomKernel.h"

#include <functional>
#include <string>
#include <vector>

namespace geomkit {

struct Verdict {
    bool ok = true;
    std::string why;
    explicit operator bool() const { return ok; }
    static Verdict fail(std::string text) { return {false, std::move(text)}; }
};

// The records of one intersection call, in order.
std::vector<GkIntersection> IntersectionRecords(const GkList* list);

// Every record lies on both curves at its parameters: the curve points and
// the record's point within tol of one another.
Verdict IntersectionsValid(const GkCurve* a, const GkCurve* b, const std::vector<GkIntersection>& records,
                           double tol);
// Valid, and one record within tol of each expected point, no more.
Verdict IntersectionsComplete(const GkCurve* a, const GkCurve* b, const std::vector<GkIntersection>& records,
                              const std::vector<GkPoint>& expected, double tol);

// The loop's boundary as points along its edges within chord tolerance h,
// the first point repeated at the end when the loop closes.
std::vector<GkPoint> LoopPoints(const GkLoop* loop, double h);
// Distance from p to the closed polygon through the points.
double PolygonDistance(const GkPoint& p, const std::vector<GkPoint>& polygon);

// Whether p lies inside the loops taken together (odd nesting, whatever their
// orientation); false also when p is on a boundary (*on set, may be null).
bool InsideLoops(const std::vector<GkLoop*>& loops, const GkPoint& p, bool* on = nullptr);
// Membership in a region whose outer loop runs counter-clockwise and holes
// clockwise (as the booleans leave them): 1 inside, 0 outside, -1 on a boundary.
int Contains(const GkRegion* region, GkPoint p);
// The number of the regions holding p, or -1 when p is on a boundary of one.
int ContainsAny(const std::vector<GkRegion*>& regions, GkPoint p);

// At a grid of n×n points over the box, the loops hold exactly the points the
// predicate accepts; points within margin of a boundary are skipped.
Verdict MembershipAgrees(const std::vector<GkLoop*>& loops, const GkBox& box, int n, double margin,
                         const std::function<bool(const GkPoint&)>& inside);

// Length of the loop's edges, and the box of its curves.
double LoopLength(const GkLoop* loop);
GkBox LoopExtents(const GkLoop* loop);
// Area (signed), length and extents of the loop against the expected ones.
Verdict MeasuresMatch(const GkLoop* loop, double area, double length, const GkBox& extents, double tol);

// The loops as the same shape: as many loops, the same total of signed
// areas, and every boundary point of each within tol of the other's boundary.
Verdict SameShape(const std::vector<GkLoop*>& a, const std::vector<GkLoop*>& b, double tol);
// Offsetting the loop by d and its reversed copy by -d gives the same shape
// (the loop itself is left as it was).
Verdict OffsetReversalSymmetric(const GkLoop* loop, double d, double tol);

} // namespace geomkit
