#pragma once

// Bulged segments (the arc record {p0, bulge, p1} over 0..1, straight when the
// bulge is 0) met by reducing each question to one quadratic in Bernstein
// form, the small root solvers behind that, and the polyline drivers.

#include "kernel/curves/GkTypes.h"

// Root solvers: roots in ascending order with their multiplicities; the
// result is their number, -1 when the polynomial vanishes identically.
// a·x + b = 0. multiplicity may be null.
int32_t gk_solve_linear(double a, double b, double* root, int32_t* multiplicity);
// a·x² + b·x + c = 0.
int32_t gk_solve_quadratic(double a, double b, double c, double roots[2], int32_t multiplicities[2]);
// b0·(1 - t)² + 2·b1·t·(1 - t) + b2·t² = 0; roots at the ends come out exact,
// roots outside [0, 1] are kept.
int32_t gk_solve_bernstein2(double b0, double b1, double b2, double roots[2], int32_t multiplicities[2]);

// Crossings of two segments (ta in 0..1 on a, tb accepted by b); -1 when both
// lie on one circle or one line. Arrays of four entries.
int32_t gk_segment_segment_isect(const GkArcData* a, const GkArcData* b, double ta[4], double tb[4],
                                 GkPoint points[4], int32_t kinds[4]);
// Crossings of a segment with a line's carrier (t_seg in [-ε, 1 + ε]); when
// the segment lies on the line, the overlap of its chord with the line's 0..1.
int32_t gk_segment_line_isect(const GkArcData* segment, const GkLineData* line, double t_seg[4],
                              double t_line[4], GkPoint points[4], int32_t kinds[4]);
// The shared stretch of two segments on one carrier (kinds -2 or -1), sorted by ta.
int32_t gk_segment_overlap(const GkArcData* a, const GkArcData* b, double ta[4], double tb[4],
                           GkPoint points[4], int32_t kinds[4]);

// Polyline drivers: records with the polyline's parameters (segment index
// plus local parameter, index = segment) appended to out; each returns the
// number appended.
int32_t gk_poly_poly_isect(const GkPolylineData* a, const GkPolylineData* b, GkList* out);
int32_t gk_poly_self_isect(const GkPolylineData* polyline, GkList* out);
// Records (polyline, line) with the line's parameter on its carrier.
int32_t gk_poly_line_isect(const GkPolylineData* polyline, const GkLineData* line, GkList* out);
// Records (polyline, arc); with both_halves the rest of the circle is met too
// (arc parameter 1..2).
int32_t gk_poly_arc_isect(const GkPolylineData* polyline, const GkArcData* arc, bool both_halves,
                          GkList* out);
// Appends a record (error 0) unless one of the last n records of out is the
// same point (within δ) with t1 or t2 within δ; then a negative kind is
// written into that record instead. Returns 1 when appended.
int32_t gk_poly_isect_add(double t1, int32_t index1, double t2, int32_t index2, const GkPoint* point,
                          int32_t kind, int32_t n, GkList* out);
