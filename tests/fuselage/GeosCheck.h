#pragma once

#include "drawing/geos/GeosContext.h"

#include <vector>

class CDDKCurves;
class CElement;
class CDoubleRect;

// The GEOS side of the checks: the regions of a list as one geometry, and
// how far two geometries agree.
GeosGeometryPtr RegionsUnion(CDDKCurves& regions);
GeosGeometryPtr ElementGeometry(CElement& element);
GeosGeometryPtr Difference(const GEOSGeometry* a, const GEOSGeometry* b);
GeosGeometryPtr Union(const GEOSGeometry* a, const GEOSGeometry* b);
GeosGeometryPtr Box(double x0, double y0, double x1, double y1);
GeosGeometryPtr PolygonOf(const std::vector<std::pair<double, double>>& ring);
double Area(const GEOSGeometry* g);
double Perimeter(const GEOSGeometry* g);

struct CAgreement {
    int compared = 0;    // points farther than the tolerance from both boundaries
    int disagreeing = 0; // of those, inside one and outside the other
};
// Seeded points over the box: inside a against inside b, away from the boundaries.
CAgreement Agreement(const GEOSGeometry* a, const GEOSGeometry* b, const CDoubleRect& box, int points,
                     unsigned seed, double tolerance);
