#pragma once

// Curve measures: closed test, length, nearest point and hit test, on every
// curve type. Nothing outlives a call; only the tolerances are read.

#include "kernel/curves/GkTypes.h"

bool gk_curve_is_closed(const GkCurve* curve);
double gk_curve_length(const GkCurve* curve);
// Length between two parameters (null: the curve's own start or end), taken in increasing order.
double gk_curve_length_between(const GkCurve* curve, const GkCurveParam* from, const GkCurveParam* to);
// Parameter (param may be null) and foot of the nearest point to q; true when
// the foot lies in the curve's range. Both are written also when false.
bool gk_curve_project_point(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot);
// True when the curve passes within d of q (arcs and polylines use the L1
// distance of the foot, or of an inner polyline corner when the feet fall off
// its segments); the hit's parameter and Euclidean distance (each may be null).
bool gk_curve_hit_test(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param,
                       double* distance);
// Copies given, else the curve's start (which true) or end (which false).
void gk_curve_end_param(const GkCurve* curve, const GkCurveParam* given, GkCurveParam* out, bool which);

// Per type, over the parameters t0 <= t1.
double gk_line_length(const GkCurve* curve, double t0, double t1);
double gk_arc_length(const GkCurve* curve, double t0, double t1);
double gk_polyline_length(const GkCurve* curve, double t0, double t1);
double gk_spline_length(const GkCurve* curve, double t0, double t1);
// Length of one bulge arc: c·atan(b)·(1 + b²)/b, its chord c when straight.
double gk_bulge_arc_length(const GkArcData* record);

bool gk_polyline_project(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot);
bool gk_spline_project(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot);

bool gk_line_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance);
bool gk_arc_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance);
bool gk_polyline_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance);
bool gk_spline_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance);
// Hit on one bulge arc: the radial foot within [-ε, 1 + ε] and |dx| + |dy| <= d.
bool gk_bulge_arc_hit(const GkArcData* record, const GkPoint* q, double d, double* t, double* distance);

// Integrand of gk_bezier_integrate_with: the value at one point from
// derivs[0] (position) and derivs[1] (first derivative with respect to t).
typedef double (*GkBezierIntegrand)(const GkPoint* derivs, void* context);
// ∫ |dP/dt| dt over one homogeneous piece standing for the parameter interval
// [a, b]: Gauss-Legendre rules of 2, 4, ... 16 points until two agree to a
// relative 1e-12, halving the piece where the 16-point rule does not settle.
double gk_bezier_integrate(const double* piece, int32_t n, double offset, double a, double b);
// The same scheme with any integrand over t; two rules agree when their
// weighted sums differ by at most accuracy.
double gk_bezier_integrate_with(const double* piece, int32_t n, double offset, double a, double b,
                                GkBezierIntegrand integrand, void* context, double accuracy);
// Hit on one homogeneous piece standing for [a, b]; t is the curve parameter.
bool gk_bezier_hit(const double* piece, int32_t n, double offset, double a, double b, const GkPoint* q,
                   double d, int32_t depth, double* t, double* distance);
