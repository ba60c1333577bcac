#pragma once

// In-place transforms of curves. Each changes the type data, recomputes the
// box and keeps start and end; each returns the curve, or null (curve
// unchanged) for a corner or a map the curve cannot take.

#include "kernel/curves/GkTypes.h"

GkCurve* gk_curve_translate(GkCurve* curve, const GkPoint* v);
GkCurve* gk_curve_rotate(GkCurve* curve, const GkPoint* centre, double angle);
GkCurve* gk_curve_rotate_cs(GkCurve* curve, const GkPoint* centre, double cos_a, double sin_a);
// p' = s·p + (1 - s)·centre
GkCurve* gk_curve_scale(GkCurve* curve, const GkPoint* centre, double s);
// Mirror in the line through segment a and b.
GkCurve* gk_curve_mirror(GkCurve* curve, const GkSegment* segment);
// Mirror in the line through a with unit normal n.
GkCurve* gk_curve_mirror_normal(GkCurve* curve, const GkPoint* a, const GkPoint* n);
// Affine map. An arc under a map that is not a similarity becomes a conic
// (type 3); polyline bulges stay circular arcs whatever the map. Null for an
// offset B-spline under a map that is not a similarity.
GkCurve* gk_curve_transform(GkCurve* curve, const GkMatrix* m);
GkCurve* gk_curve_copy_translate(const GkCurve* curve, const GkPoint* v);
GkCurve* gk_curve_copy_rotate_cs(const GkCurve* curve, const GkPoint* centre, double cos_a, double sin_a);
