#pragma once

#include "drawing/geos/GeosContext.h"

class CElement;

// A new element (id -1, owned by the caller) made from the geometry; null
// for a null or empty geometry or one that cannot be converted.
CElement* ElementFromGeos(const GEOSGeometry* geometry);
