#pragma once

// The meeting points of two rational Bézier pieces by subdivision, with a
// Newton shortcut for pairs that can meet only once and a flat solve that
// estimates the order of contact.

#include "kernel/curves/GkTypes.h"

// One Bézier piece of a curve: order homogeneous control points standing for
// the global parameters t0..t1; index is the knot span (or circle quarter)
// written into the records; offset moves every point along the right normal.
struct GkBezierPiece {
    const GkHPoint* ctrl;
    int32_t order;
    double offset;
    double t0;
    double t1;
    int32_t index;
};

// Maps u1 and u2 to global parameters and appends a record, replaces a match
// or cancels an equal overlap record: +1 appended, 0 merged, -1 cancelled.
int32_t gk_isect_add_spline(GkList* list, double u1, double a0, double a1, int32_t index1, double u2,
                            double b0, double b1, int32_t index2, const GkPoint* point, double error,
                            int32_t kind);
// Records of the meeting points of a and b added to list (param1 on a);
// returns the sum of the gk_isect_add_spline results.
int32_t gk_bezier_bezier_isect(const GkBezierPiece* a, const GkBezierPiece* b, GkList* list);
