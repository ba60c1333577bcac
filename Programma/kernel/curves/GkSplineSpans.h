#pragma once

// Private walk over the Bézier pieces of a B-spline between two parameters.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSpline.h"

#include <algorithm>
#include <vector>

namespace gk {

// The homogeneous Bézier piece (order points of X, Y, W) of span s.
inline void span_piece(const GkSplineData* data, int32_t s, double* out)
{
    const int32_t order = data->order;
    Scratch<double, 48> ctrl(static_cast<size_t>(order) * 3);
    for (int32_t j = 0; j < order; ++j) {
        const GkHPoint& h = data->ctrl[s - order + 1 + j];
        ctrl[j * 3] = h.x;
        ctrl[j * 3 + 1] = h.y;
        ctrl[j * 3 + 2] = h.w;
    }
    gk_spline_span_to_bezier(ctrl.data(), order, data->knots + s - order + 2, 3, out);
}

// The spans holding t0 and t1 (clamped to the knot range).
inline void span_range(const GkSplineData* data, double t0, double t1, int32_t* first, int32_t* last)
{
    const int32_t order = data->order;
    const double* knots = data->knots;
    GkCurveParam p0{t0, order - 1};
    GkCurveParam p1{t1, order - 1};
    if (!gk_spline_find_span(data->count, order, knots, &p0))
        p0.index = t0 < knots[order - 1] ? order - 1 : data->count - 1;
    if (!gk_spline_find_span(data->count, order, knots, &p1))
        p1.index = t1 < knots[order - 1] ? order - 1 : data->count - 1;
    *first = p0.index;
    *last = p1.index;
}

// The piece of span s cut to [a, b] = [max(t0, span start), min(t1, span
// end)] (order points of X, Y, W); false when that is not longer than ε.
inline bool cut_span_piece(const GkSplineData* data, int32_t s, double t0, double t1, double* piece,
                           double* a, double* b)
{
    const double eps = gk::eps();
    const int32_t order = data->order;
    const double k0 = data->knots[s];
    const double k1 = data->knots[s + 1];
    if (!(k1 - k0 > eps))
        return false;
    *a = std::max(t0, k0);
    *b = std::min(t1, k1);
    if (!(*b - *a > eps))
        return false;
    span_piece(data, s, piece);
    double x0 = (*a - k0) / (k1 - k0);
    double x1 = (*b - k0) / (k1 - k0);
    Scratch<double, 48> cut(static_cast<size_t>(order) * 3);
    if (x0 > eps) {
        gk_bezier_right(piece, order, 3, x0, cut.data());
        std::copy(cut.data(), cut.data() + order * 3, piece);
        x1 = (x1 - x0) / (1 - x0);
    }
    if (x1 < 1 - eps) {
        gk_bezier_left(piece, order, 3, x1, cut.data());
        std::copy(cut.data(), cut.data() + order * 3, piece);
    }
    return true;
}

// Calls fn(piece, a, b, span) in increasing order for every span meeting
// [t0, t1] by more than ε, the piece cut to that part; stops when fn
// returns false.
template <class Fn> void for_each_span_piece(const GkSplineData* data, double t0, double t1, Fn fn)
{
    int32_t first;
    int32_t last;
    span_range(data, t0, t1, &first, &last);
    std::vector<double> piece(static_cast<size_t>(data->order) * 3);
    for (int32_t s = first; s <= last; ++s) {
        double a;
        double b;
        if (cut_span_piece(data, s, t0, t1, piece.data(), &a, &b) && !fn(piece.data(), a, b, s))
            return;
    }
}

} // namespace gk
