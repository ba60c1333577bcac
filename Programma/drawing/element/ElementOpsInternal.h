#pragma once

// Helpers shared by the element operations (explode, offsets, end points,
// fillets, GEOS conversion, sampling); not part of the element's interface.

#include "core/PointListPoint.h"
#include "kernel/GeomKernel.h"

#include <cmath>
#include <vector>

class CElement;

namespace elementops {

// Points along the curve no farther than h from it, start and end included.
bool FlattenCurve(const GkCurve* curve, double h, std::vector<GkPoint>& out);
// A new polyline (type 2) along the curve: lines and polylines exactly, arcs
// as bulged segments (a circle as two halves), other curves flattened within
// h. Null when the curve is null or nothing can be built.
GkCurve* CurveToPolyline(const GkCurve* curve, double h);
// Where the two elements' curves meet (GetCurve(0)); with extend, on their
// carriers (infinite lines, whole circles).
std::vector<GkPoint> Intersections(CElement& a, CElement& b, bool extend);
// The point of the list nearest to p; false for an empty list.
bool Nearest(const std::vector<GkPoint>& points, const GkPoint& p, GkPoint* out);
// Makes target a kind-12 element of the kernel region (copies). Needs a
// registered region payload (its AdoptRegion); false without one.
bool WrapKernelRegion(CElement& target, const GkRegion* region);
// The boundary curves of a region element, outer first; empty for others.
std::vector<const GkCurve*> RegionCurves(const CElement& element);

inline double Distance(const GkPoint& a, const GkPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}
inline GkPoint ToGk(const CPointListPoint& p)
{
    return GkPoint{p.x, p.y};
}
inline CPointListPoint ToPoint(const GkPoint& p)
{
    return CPointListPoint{p.x, p.y, 1};
}

} // namespace elementops
