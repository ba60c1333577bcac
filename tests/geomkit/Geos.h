#pragma once

// Kernel regions as GEOS polygons, for the cross-checks and benchmarks that
// compare with GEOS (tf_geomkit_geos; the kernel's own tests do not link it).

#include "kernel/GeomKernel.h"

#include <geos_c.h>

#include <vector>

namespace geomkit {

// The loop's points along its edges within chord tolerance h as x, y pairs,
// the first point repeated at the end (an end within 1e-9 of it snapped).
std::vector<double> FlattenLoop(const GkLoop* loop, double h);
// A linear ring of x, y pairs; null when GEOS refuses it.
GEOSGeometry* Ring(GEOSContextHandle_t geos, const std::vector<double>& xy);
// The region as a polygon (first loop the shell, the rest holes), edges
// flattened within h; an empty polygon for a region without loops.
GEOSGeometry* ToGeos(GEOSContextHandle_t geos, const GkRegion* region, double h);

} // namespace geomkit
