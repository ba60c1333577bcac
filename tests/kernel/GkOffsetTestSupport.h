#pragma once

// Shared helpers of the offset tests, from the test kit: owning pointers,
// tolerance guards and exact measures of bulged polylines.

#include "geomkit/Builders.h"
#include "geomkit/Curves.h"
#include "kernel/GeomKernel.h"

#include <vector>

namespace gkoffset_test {

using geomkit::BulgedArea;
using geomkit::BulgedLength;
using geomkit::CurveAt;
using geomkit::kPi;

using CurvePtr = GkCurvePtr;

using CurveListPtr = GkCurveListPtr;

// Sets the kernel tolerances for one test and restores them afterwards.
using ToleranceScope = GkToleranceScope;

inline CurveListPtr NewCurveList()
{
    return CurveListPtr(gk_list_new());
}

inline std::vector<GkVertex> Vertices(const GkCurve* polyline)
{
    return geomkit::PolylineVertices(polyline);
}

} // namespace gkoffset_test
