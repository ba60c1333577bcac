#pragma once

// Lines and arcs met in closed form on their carriers (infinite lines, whole
// circles with parameters 0..2), and the shared stretch of two coincident
// lines or circles. Results go into caller arrays: two entries for the
// crossings, four for the overlaps; points and near_tangent may be null where
// noted.

#include "kernel/curves/GkTypes.h"

// 1 with the crossing, 0 for parallel lines, -1 for coincident lines.
// points and near_tangent may be null.
int32_t gk_line_line_isect(const GkLineData* a, const GkLineData* b, double t1[2], double t2[2],
                           GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2]);
// 0, 1 or 2 crossings of a line's carrier with an arc's circle. near_tangent may be null.
int32_t gk_line_arc_isect(const GkLineData* line, const GkArcData* arc, double t_line[2], double t_arc[2],
                          GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2]);
// 0, 1 or 2 crossings of two circles; -1 for the same circle. near_tangent may be null.
int32_t gk_arc_arc_isect(const GkArcData* a, const GkArcData* b, double t1[2], double t2[2],
                         GkPoint points[2], int32_t kinds[2], uint8_t near_tangent[2]);

// The shared stretch of two collinear lines over [a0, a1] and [b0, b1]: 0, 1
// or 2 entries, sorted by t1.
int32_t gk_line_overlap(const GkLineData* a, double a0, double a1, const GkLineData* b, double b0, double b1,
                        double t1[4], double t2[4], GkPoint points[4], int32_t kinds[4]);
// The shared stretch of two arcs of one circle over [s1, e1] and [s2, e2]
// (within 0..2): 0 to 4 entries, sorted by t1.
int32_t gk_arc_overlap(const GkArcData* a, double s1, double e1, const GkArcData* b, double s2, double e2,
                       double t1[4], double t2[4], GkPoint points[4], int32_t kinds[4]);
// False when kind is -1 and an earlier entry i < n has both parameters equal
// to those of entry n within ε, modulo 2.
bool gk_overlap_is_new(const double t1[], const double t2[], int32_t kind, int32_t n);
// Stable sort of n entries by t1, carrying t2, point and kind; returns n.
int32_t gk_isect_sort_by_first(double t1[], double t2[], GkPoint points[], int32_t kinds[], int32_t n);
// The overlap of two line curves (or two arc curves) over their ranges as
// records (indexes 1, error 0) added to out; returns the number added.
int32_t gk_line_overlap_records(const GkCurve* a, const GkCurve* b, GkList* out);
int32_t gk_arc_overlap_records(const GkCurve* a, const GkCurve* b, GkList* out);
