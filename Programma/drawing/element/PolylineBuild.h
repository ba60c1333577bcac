#pragma once

#include "core/PointListPoint.h"
#include "kernel/GeomKernel.h"

#include <vector>

class CSegment;

// Building kernel polylines from points, arcs and other curves.

GkCurve* NewPolylineAt(const CPointListPoint& p);
bool PolylineAppendPoint(GkCurve* curve, const CPointListPoint& p);
// Appends unless the point is within the kernel's distance tolerance of the
// curve's end (or start, while it has no segment).
bool PolylineAppendIfNew(GkCurve* curve, const CPointListPoint& p);
// The arc through its computed three points, or the straight end point when
// the arc is tiny (|r·sweep| < 1 and |sweep| < 0.1).
bool PolylineAppendArcOrPoint(GkCurve* curve, const CPointListPoint& start, const CPointListPoint& end,
                              const CPointListPoint& centre, double radius, double sweep, int direction);
// A line's end point, or every segment of a polyline.
bool AppendCurveToPolyline(const GkCurve* source, GkCurve* target);
// Start, middle (at half the sweep) and end of an arc.
void ArcThreePoints(const CPointListPoint& centre, double radius, double startAngle, double sweep,
                    CPointListPoint* start, CPointListPoint* middle, CPointListPoint* end);
// The segment record of the arc through three points.
bool ArcSegmentThroughPoints(const CPointListPoint& a, const CPointListPoint& b, const CPointListPoint& c,
                             CSegment* out);

// The vertices of a polyline over all its blocks; false for other curves and
// for a polyline without vertices.
bool PolylineVertices(const GkCurve* curve, std::vector<GkVertex>& out);
// A one-block polyline over the vertices (the last bulge is cleared); null
// when there is none or memory runs out.
GkCurve* PolylineFromVertices(const std::vector<GkVertex>& vertices);
// Puts the vertices into an existing polyline curve in place (its record
// and tag stay); false, the curve unchanged, when that cannot be done.
bool ReplacePolylineVertices(GkCurve* curve, const std::vector<GkVertex>& vertices);
// Bulge of the arc from a through m to b (0 when they are collinear).
double BulgeThroughPoints(const GkPoint& a, const GkPoint& m, const GkPoint& b);
