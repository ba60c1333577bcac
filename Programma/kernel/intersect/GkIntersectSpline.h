#pragma once

// B-spline intersections: two B-splines span by span, self-intersections,
// B-splines against lines and arcs, and the B-spline form of any curve. The
// curve's data is only read; pieces are cut, moved and rotated in scratch copies.

#include "kernel/curves/GkTypes.h"
#include "kernel/intersect/GkIntersectBezier.h"

// A new type 4 curve (type 3 for an arc) with the same points at the same
// parameters, or null (memory, or a corner).
GkCurve* gk_curve_to_spline(const GkCurve* curve);
// Records (param1 on a, param2 on b) of two B-splines over their ranges.
int32_t gk_spline_spline_isect(const GkSplineData* a, const GkCurveParam* a_start, const GkCurveParam* a_end,
                               const GkSplineData* b, const GkCurveParam* b_start, const GkCurveParam* b_end,
                               GkList* list);
// Self-intersections over start..end (param1 before param2).
int32_t gk_spline_self_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                             GkList* list);
int32_t gk_bezier_self_isect(const GkBezierPiece* piece, GkList* list);

// Records (param1 on the B-spline, param2 on the line's carrier, index 1).
int32_t gk_spline_line_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                             const GkLineData* line, GkList* list);
// Crossings with the horizontal line y = p.y; param2.t is the hit's x - p.x.
int32_t gk_spline_axis_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                             const GkPoint* p, GkList* list);
// Crossings of one piece with y = 0; param2.t is the hit's x.
int32_t gk_bezier_axis_isect(const GkBezierPiece* piece, GkList* list);
// Records (param1 on the B-spline, param2 on the arc's circle 0..2 with the
// quarter 0..3 as index).
int32_t gk_spline_arc_isect(const GkSplineData* data, const GkCurveParam* start, const GkCurveParam* end,
                            const GkArcData* arc, GkList* list);
