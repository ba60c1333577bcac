#pragma once

// Curves for the kernel's tests and benchmarks: points and distances along
// them, and a table of named curves of every type for property tests.

#include "kernel/GeomKernel.h"

#include <string>
#include <vector>

namespace geomkit {

// The curve's point at parameter t of its first piece (NaN when it fails).
GkPoint At(const GkCurve* curve, double t);
double Distance(const GkPoint& a, const GkPoint& b);
// Distance from p to the segment a-b.
double SegmentDistance(const GkPoint& p, const GkPoint& a, const GkPoint& b);

// A polyline of three blocks (as the DXF reader makes long ones): vertices
// along a wave with bulged segments.
GkCurvePtr ChunkedPolyline();

struct NamedCurve {
    std::string name;
    GkCurvePtr curve;
    bool smooth; // continuous tangent over the whole range
};

// One or more curves of every type, trimmed and untrimmed.
std::vector<NamedCurve> SampleCurves();

// The curve of a list at an index, null past its end.
GkCurve* CurveAt(GkList* list, int index);
// The vertices of a polyline over all its blocks.
std::vector<GkVertex> PolylineVertices(const GkCurve* polyline);
// Signed area of the closed figure of a bulged vertex sequence (last vertex
// joined straight to the first): shoelace of the chords plus the circular segments.
double BulgedArea(const std::vector<GkVertex>& v);
// Length of the open bulged vertex sequence.
double BulgedLength(const std::vector<GkVertex>& v);

} // namespace geomkit
