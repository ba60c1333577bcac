#pragma once

// Shared by the curve kernel's tests: the test kit's curves and tolerances
// under the names these tests use.

#include "geomkit/Builders.h"
#include "geomkit/Curves.h"
#include "kernel/GeomKernel.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace gktest {

using geomkit::AppTolerances;
using geomkit::At;
using geomkit::ChunkedPolyline;
using geomkit::Distance;
using geomkit::kPi;
using geomkit::NamedCurve;
using geomkit::SampleCurves;
using geomkit::SegmentDistance;

using CurvePtr = GkCurvePtr;

using ToleranceScope = GkToleranceScope;

} // namespace gktest
