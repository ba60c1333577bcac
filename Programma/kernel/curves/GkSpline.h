#pragma once

// B-spline curves (types 3, 4, 5): records, interpolation, span location,
// evaluation with derivatives and offset, and conversions.
//
// A span's local knots are the 2·(order - 1) knots around it: for span s of a
// record, knots + s - order + 2; the span itself runs from local knot
// order - 2 to local knot order - 1.

#include "kernel/curves/GkTypes.h"

// Knot kinds of the interpolating constructors.
enum : int32_t {
    GK_KNOTS_CENTRIPETAL = 0,
    GK_KNOTS_UNIFORM = 1,         // unclamped: 1 - order, 2 - order, ...
    GK_KNOTS_UNIFORM_CLAMPED = 2, // order zeros, 1, 2, ..., the last repeated
    GK_KNOTS_CHORD = 3,
    GK_KNOTS_GIVEN = 4,
};

// End tangent modes of open interpolation.
enum : int32_t {
    GK_TANGENT_ESTIMATED = 0,
    GK_TANGENT_GIVEN = 1,
    GK_TANGENT_DIRECTION = 2, // the given direction scaled to the end chord's projection
};

// Both arrays allocated and unset, offset 0, no cache; null on failure.
GkSplineData* gk_spline_data_new(int32_t count, int32_t order);
GkSplineData* gk_spline_data_copy(const GkSplineData* data);
void gk_spline_data_free(GkSplineData* data);

// Centripetal knots, estimated end tangents.
GkCurve* gk_spline_new_interp(const GkPoint* points, int32_t n);
// The C2 cubic (type 4, n + 2 control points) through n points; null when
// the knots, tangents or the system fail, memory runs out or a value is not finite.
GkCurve* gk_spline_new_interp_tangents(const GkPoint* points, int32_t n, int32_t knot_kind,
                                       const GkPoint* start_tangent, int32_t start_mode,
                                       const GkPoint* end_tangent, int32_t end_mode);
// The closed C2 cubic (type 4, n + 3 control points) through n points and back to the first.
GkCurve* gk_spline_new_closed(const GkPoint* points, int32_t n, int32_t knot_kind);
// Type 4 with the uniform knots of kind 1 or 2 and its range set; the
// control points start as (0, 0, 1): the caller fills them and then
// recomputes the box (gk_curve_update_box).
GkCurve* gk_spline_new_knotted(int32_t count, int32_t order, int32_t knot_kind);
// Turns a uniform record into a closed periodic spline in place (the last
// order - 1 control points repeat the first ones), clamped over the same
// range; recompute the curve's box afterwards. False when memory runs out
// (record unchanged).
bool gk_spline_close_periodic(GkSplineData* data);
// start = (knots[order - 1], order - 1), end = (knots[count], count - 1).
void gk_spline_set_range(const GkSplineData* data, GkCurveParam* start, GkCurveParam* end);
int32_t gk_spline_count(const GkSplineData* data);
int32_t gk_spline_order(const GkSplineData* data);
void gk_spline_set_offset(GkSplineData* data, double offset);
// True when from..to lies strictly inside the knot range (by more than ε).
bool gk_spline_range_inside(const GkSplineData* data, const GkCurveParam* from, const GkCurveParam* to);
// The span of p.t (largest i in order-1..count-1 with knots[i] <= t), starting
// from the hint in p.index; false outside knots[order - 1]..knots[count].
bool gk_spline_find_span(int32_t count, int32_t order, const double* knots, GkCurveParam* p);
bool gk_spline_normalize_param(const GkSplineData* data, GkCurveParam* p);
// Position and n derivatives (offset included); false when the span is not
// found or a weight or the speed of an offset curve vanishes.
bool gk_spline_eval_derivs(const GkSplineData* data, GkCurveParam* p, int32_t n, GkPoint* out);
bool gk_spline_eval_tangent(const GkSplineData* data, GkCurveParam* p, GkPoint* point, GkPoint* tangent);

// One span: order control points of `dim` doubles each, its local knots.
// out[k·dim ..] = k-th derivative at t for k = 0..n (zero beyond order - 1).
void gk_spline_span_derivs(const double* ctrl, int32_t order, const double* local_knots, int32_t dim,
                           double t, int32_t n, double* out);
// The span's Bézier control points (order points of dim doubles).
void gk_spline_span_to_bezier(const double* ctrl, int32_t order, const double* local_knots, int32_t dim,
                              double* out);
// Cartesian derivatives 0..n from homogeneous ones; false when |w| <= ε.
bool gk_rational_derivs(const GkHPoint* h, int32_t n, GkPoint* out);
// Position and n derivatives of the curve moved by offset along its unit right
// normal, from n + 2 Cartesian derivatives; false when the speed vanishes.
bool gk_offset_derivs(const GkPoint* c, double offset, int32_t n, GkPoint* out);
// Row i of the n×n table holds C(i, 0..i).
void gk_binomial_table(int32_t n, double* out);

// Order 2: (p0, 1), (p1, 1), knots 0 0 1 1.
GkSplineData* gk_spline_from_line(const GkLineData* line);
// Order 3 rational spline with the polyline's parametrisation.
GkSplineData* gk_spline_from_polyline(const GkPolylineData* polyline);
// A new record covering exactly from.t..to.t (null: the record's own end);
// null when to.t <= from.t + ε or memory runs out.
GkSplineData* gk_spline_copy_trimmed(const GkSplineData* data, const GkCurveParam* from,
                                     const GkCurveParam* to);

// Tridiagonal system of m rows with dim right-hand sides (row-major, m × dim):
// sub[i]·x[i-1] + diag[i]·x[i] + super[i]·x[i+1] = rhs[i]. LU without
// pivoting; false when a pivot is not above ε.
bool gk_tridiag_solve(const double* sub, const double* diag, const double* super, const double* rhs,
                      int32_t m, int32_t dim, double* out);
// The cyclic form: row 0 also has corner_low·x[m-1], row m - 1 corner_high·x[0].
bool gk_cyclic_tridiag_solve(const double* sub, const double* diag, const double* super, double corner_low,
                             double corner_high, const double* rhs, int32_t m, int32_t dim, double* out);
