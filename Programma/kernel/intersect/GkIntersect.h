#pragma once

// Curve intersections: where two curves meet, for every pair of curve types,
// and where a polyline or a cubic B-spline crosses itself. The list forms
// append GkIntersection records (allocated with gk_mem_alloc; the caller frees
// them, e.g. gk_list_free_with(list, gk_free)). Parameters follow the curve
// types: a line's t on its infinite carrier (index 1), an arc's t on its whole
// circle 0..2, a polyline's vertex index plus local parameter (index = the
// segment), a B-spline's knot value (index = the knot span).

#include "kernel/curves/GkTypes.h"

// Kinds of a record: 1 a crossing, 2 a tangency, 3 and more a higher contact;
// the two negative kinds describe a stretch shared by both curves.
enum : int32_t {
    GK_ISECT_CROSSING = 1,
    GK_ISECT_TANGENT = 2,
    GK_ISECT_TOUCH_END = -1, // isolated common end point of two coincident pieces
    GK_ISECT_OVERLAP = -2,   // an end of a shared stretch
};

// Negative results of gk_curve_intersect_simple (and of the closed forms).
enum : int32_t {
    GK_ISECT_COINCIDENT = -1,  // the two lines or circles coincide
    GK_ISECT_UNSUPPORTED = -4, // a curve that is neither a line nor an arc
    GK_ISECT_SAME_CURVE = -25, // both arguments are one curve
};

// One meeting point of two curves.
struct GkIntersection {
    GkPoint point;
    double error;        // distance between the two curves' points; 0 for closed forms
    GkCurveParam param1; // on the first curve
    GkCurveParam param2; // on the second curve
    int32_t kind;
    uint8_t near_tangent; // both crossings of a line/circle or circle/circle pair within δ of tangency
};

// Intersections of a and b within their parameter ranges appended to out;
// returns the number appended. a == b gives the self-intersections.
int32_t gk_curve_intersect(const GkCurve* a, const GkCurve* b, GkList* out);
// The same on the carriers (infinite lines, whole circles, polylines and
// B-splines over all their segments and spans), without range trimming.
// Two coincident lines or circles return GK_ISECT_COINCIDENT and append nothing.
int32_t gk_curve_intersect_raw(const GkCurve* a, const GkCurve* b, GkList* out);
// Self-intersections of a polyline or a cubic B-spline (type 4); 0 for any
// other type. A closed curve reports its closing point once.
int32_t gk_curve_self_intersect(const GkCurve* curve, GkList* out);
// Lines and arcs only, on the carriers, into arrays of two: 0..2 solutions,
// GK_ISECT_COINCIDENT, GK_ISECT_SAME_CURVE or GK_ISECT_UNSUPPORTED.
// near_tangent may be null.
int32_t gk_curve_intersect_simple(const GkCurve* a, const GkCurve* b, double t1[2], double t2[2],
                                  GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2]);

// Tolerance for comparing parameters of records whose contact order is k:
// ε for k <= 1, √ε for k = 2, ε^(1/k) beyond.
double gk_isect_contact_tolerance(int32_t k);

// Steps of the clean-up, shared by the solvers. Each works on a list that
// holds only the records of one call (the solvers fill a fresh working list).
// Appends a record, or merges it with a duplicate (both parameters within the
// contact tolerance): an overlap end supersedes a contact record, otherwise
// the smaller error wins. Returns 1 when a record was appended.
int32_t gk_isect_add(GkList* list, const GkCurveParam* param1, const GkCurveParam* param2,
                     const GkPoint* point, double error, int32_t kind, uint8_t near_tangent);
// Exchanges param1 and param2 in the first n records (pairs solved in the other order).
void gk_isect_swap_params(GkList* list, int32_t n);
// Removes and frees the contact records (kind > 0) whose parameter on curve
// `which` (1 or 2) lies at param (same index, t within ε); returns how many.
int32_t gk_isect_drop_at_param(GkList* list, int32_t which, const GkCurveParam* param);
// Snaps both parameters of the first n records to the exact values of their
// curves (line ends, arc quarters, polyline vertices, knots) within the
// contact tolerance; indexes are kept.
void gk_isect_snap_params(GkList* list, int32_t n, const GkCurve* a, const GkCurve* b);
// Merges the near-tangent pairs, then keeps the records inside both curves'
// ranges or explained by an end point just outside; returns the count left.
int32_t gk_isect_filter_range(const GkCurve* a, const GkCurve* b, GkList* list);
void gk_isect_merge_tangent_pairs(const GkCurve* a, const GkCurve* b, GkList* list);

#include "kernel/intersect/GkIntersectBezier.h"
#include "kernel/intersect/GkIntersectLineArc.h"
#include "kernel/intersect/GkIntersectSegment.h"
#include "kernel/intersect/GkIntersectSpline.h"
