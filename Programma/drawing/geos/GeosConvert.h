#pragma once

#include "drawing/geos/GeosContext.h"

class CElement;

// A new element (id -1, owned by the caller) made from the geometry; null
// for a null or empty geometry or one that cannot be converted.
CElement* ElementFromGeos(const GEOSGeometry* geometry);

// The area the polygons bound with their holes filled: each polygon's outer
// ring alone. Any other geometry comes back as it was.
GeosGeometryPtr WithHolesFilled(GeosGeometryPtr geometry);
