#pragma once

// Private B-spline helpers shared by evaluation, interpolation and conversions.

#include "kernel/curves/GkTypes.h"

#include <vector>

namespace gk {

// Derivatives 0..n of the order basis functions non-zero on a span, from its
// local knots: ders[k·order + j].
void basis_derivs(const double* local_knots, int32_t order, double t, int32_t n, double* ders);

// A knot vector and control polygon being reshaped.
struct SplineWork {
    int32_t order = 0;
    std::vector<double> knots;
    std::vector<GkHPoint> ctrl;
};

// Inserts the knot u once (Boehm's rule).
void insert_knot(SplineWork& work, double u);
// Clamps the spline to exactly a..b (knot insertion to full multiplicity at
// both ends, outer points dropped) and writes a new record; null when the
// range is empty or memory runs out.
GkSplineData* clamp_to_range(SplineWork work, double a, double b);

} // namespace gk
