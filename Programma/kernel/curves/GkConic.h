#pragma once

// Conics (type 3): rational quadratic B-splines of 3, 5 or 9 control points
// (knots 0 0 0 1 1 1; 0 0 0 .5 .5 1 1 1; or the closed 0..2 layout) that carry
// ellipses and arcs distorted by non-uniform maps.

#include "kernel/curves/GkTypes.h"

// The full ellipse with semi-axis a along angle and b across it, running
// counter-clockwise from centre + a·(cos, sin) over 0..2; null when memory
// runs out or a value is not finite.
GkCurve* gk_conic_new(const GkPoint* centre, double a, double b, double angle);
// Conic data of an arc record's piece 0..1 (3 or 5 points) or, when
// whole_circle is set, of its whole circle (9 points). The conic's parameter
// equals the arc's.
GkSplineData* gk_conic_from_arc(const GkArcData* record, bool whole_circle);
// Centre, the two semi-axes and the angle of the first axis in [0, 2π) of a
// type 3 curve whose first piece is elliptic. The centre is written as soon as
// the middle weight is usable, the rest only on success.
bool gk_conic_get_ellipse(const GkCurve* curve, GkPoint* centre, double* first_axis, double* second_axis,
                          double* angle);
