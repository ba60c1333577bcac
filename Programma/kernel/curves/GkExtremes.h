#pragma once

// Boxes of curved pieces from their extremes, not from points along them:
// a box taken from flattened points lies inside the curve by up to the
// chord's sag.

#include "kernel/curves/GkTypes.h"

// The box of the ellipse centre + R(angle)·(a cos t, b sin t) for t from t0
// to t1 (t1 ≥ t0): its ends and every turn of x or y between them.
void gk_ellipse_box(const GkPoint* centre, double a, double b, double angle, double t0, double t1,
                    GkBox* box);

// The box of a spline curve (any type gk_type_is_spline takes) between its
// start and end: its ends and each place where x' or y' changes sign, found
// by bisection on the derivative. False when the curve cannot be evaluated.
bool gk_spline_extreme_box(const GkCurve* curve, GkBox* box);
