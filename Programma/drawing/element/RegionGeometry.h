#pragma once

#include "kernel/GeomKernel.h"

#include <vector>

class CElement;

// Plane tests on the closed outlines regions are made of.

// Not a region or point, closed, and crossing itself at most once (the
// closing point counts as one).
bool IsSimpleClosedCurve(CElement* element);
// Puts the closing vertex of a closed-looking polyline exactly on its first.
void FixClosingVertex(GkCurve* curve);
// Crossing count of a ray: true inside, false outside or on the curve.
bool CurveContainsPoint(const GkCurve* curve, double x, double y);
// The number of points where two curves meet.
int CurveIntersectionCount(const GkCurve* a, const GkCurve* b);
// inner's start inside outer and no meeting point.
bool CurveContainsCurve(const GkCurve* outer, const GkCurve* inner);

// A closed polyline as a ring of points (last = first), bulges flattened so
// that no chord strays farther than tolerance from its arc.
std::vector<GkPoint> FlattenRing(const GkCurve* curve, double tolerance);
// The outer boundary and every hole of a region as rings.
std::vector<std::vector<GkPoint>> RegionRings(CElement& region, double tolerance);
