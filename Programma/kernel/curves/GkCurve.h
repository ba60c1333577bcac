#pragma once

// Curve records: allocation, copy, free, parameters, evaluation and boxes.
// Evaluation writes nothing but its outputs and, for B-splines, the span hint
// in the caller's parameter, so several threads may read one curve at once.

#include "kernel/curves/GkTypes.h"

// An uninitialised record, or null.
GkCurve* gk_curve_alloc();
// Type 0, no data, tag 0, zero box and parameters; or null.
GkCurve* gk_curve_new_empty();
// A line (arc) curve whose data is *line (*arc), held in the curve's own
// block: one allocation instead of two. Parameters and box as
// gk_curve_new_empty leaves them. Freeing and replacing the data work as for
// any curve (gk_curve_free_data knows data held in the block).
GkCurve* gk_curve_new_line(const GkLineData* line);
GkCurve* gk_curve_new_arc(const GkArcData* arc);
// Frees the data by type and the record; null is ignored.
void gk_curve_free(GkCurve* curve);
// Frees the data by type and sets it to null.
void gk_curve_free_data(GkCurve* curve);
// Deep copy; null when memory runs out.
GkCurve* gk_curve_copy(const GkCurve* curve);
// Writes type, start, end, a copy of the data, box and tag into target;
// returns target, or null when the data cannot be copied (target keeps no data then).
GkCurve* gk_curve_copy_fields(const GkCurve* source, GkCurve* target);
void gk_curve_copy_tag(const GkCurve* source, GkCurve* target);
// Set start (or end) and recompute the box; return the curve.
GkCurve* gk_curve_set_start(GkCurve* curve, const GkCurveParam* start);
GkCurve* gk_curve_set_end(GkCurve* curve, const GkCurveParam* end);
GkCurve* gk_curve_set_end_t(GkCurve* curve, double t);
// Recomputes the index from t: line 1, arc and polyline trunc(t), B-spline the knot span.
void gk_param_normalize(const GkCurve* curve, GkCurveParam* p);
void gk_param_index_from_t(GkCurveParam* p);
void gk_curve_mid_param(const GkCurve* curve, GkCurveParam* out);
bool gk_curve_mid_point(const GkCurve* curve, GkPoint* out);
// Point and first derivative at the middle parameter, the derivative negated for direction -1.
bool gk_curve_mid_point_tangent(const GkCurve* curve, int32_t direction, GkPoint* point, GkPoint* tangent);
// A copy trimmed to from..to (null keeps the curve's own end); null when the
// length between them is at most δ or memory runs out.
GkCurve* gk_curve_copy_between(const GkCurve* curve, const GkCurveParam* from, const GkCurveParam* to);

// Corner data from its point and its two tangents; null when memory runs out.
GkCornerData* gk_corner_data_new(const GkPoint* point, const GkPoint* tangent_in, const GkPoint* tangent_out);

// out[0] = position, out[i] = i-th derivative with respect to t, i <= n.
// False for a B-spline parameter outside the knots or a weight not above ε.
bool gk_curve_eval_derivs(const GkCurve* curve, GkCurveParam* p, int32_t n, GkPoint* out);
bool gk_curve_eval_point(const GkCurve* curve, GkCurveParam* p, GkPoint* out);
// Position (point may be null) and first derivative, not normalised. A corner
// answers only at t = 0 and t = 1.
bool gk_curve_eval_tangent(const GkCurve* curve, GkCurveParam* p, GkPoint* point, GkPoint* tangent);
bool gk_curve_tangent_at(const GkCurve* curve, GkCurveParam* p, GkPoint* tangent);
bool gk_curve_start_point(const GkCurve* curve, GkPoint* out);
bool gk_curve_end_point(const GkCurve* curve, GkPoint* out);
bool gk_curve_start_tangent(const GkCurve* curve, GkPoint* out);
bool gk_curve_end_tangent(const GkCurve* curve, GkPoint* out);
bool gk_curve_start_point_tangent(const GkCurve* curve, GkPoint* point, GkPoint* tangent);
bool gk_curve_end_point_tangent(const GkCurve* curve, GkPoint* point, GkPoint* tangent);

// Recomputes the box of the part start.t..end.t; null and corners are ignored.
void gk_curve_update_box(GkCurve* curve);
