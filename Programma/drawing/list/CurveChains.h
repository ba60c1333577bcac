#pragma once

#include "kernel/GeomKernel.h"

// Pieces of a polyline between positions (a parameter and its segment).
// Each returns a new polyline owned by the caller, or null.

// From the position to the polyline's end.
GkCurve* SubPolylineFrom(const GkCurve* polyline, const GkCurveParam& from);
// From the polyline's start to the position.
GkCurve* SubPolylineTo(const GkCurve* polyline, const GkCurveParam& to);
// Between two positions, the first before the second; null when both give
// the same point of the same segment.
GkCurve* SubPolylineBetween(const GkCurve* polyline, const GkCurveParam& from, const GkCurveParam& to);
