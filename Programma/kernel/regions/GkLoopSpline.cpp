// The span walk over a B-spline's range shared by the loop measures.

#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/regions/GkRegionInternal.h"

#include <vector>

namespace gk {

// Finds the knot span holding t0, then turns each span up to t1 into a Bézier piece, trims it to
// the range and hands it to visit. The buffers are reused, so a piece is valid only during the
// call.
bool spline_pieces(const GkCurve* curve, double t0, double t1, const SplinePieceVisitor& visit)
{
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    const int32_t order = data->order;
    const double eps = gk::eps();
    GkCurveParam at{t0, curve->start.index};
    if (!gk_spline_find_span(data->count, order, data->knots, &at))
        return false;
    std::vector<double> ctrl(static_cast<size_t>(order) * 3);
    std::vector<double> piece(static_cast<size_t>(order) * 3);
    std::vector<double> cut(static_cast<size_t>(order) * 3);
    for (int32_t span = at.index; span < data->count; ++span) {
        const double a = data->knots[span];
        const double b = data->knots[span + 1];
        if (a >= t1)
            break;
        // Repeated knots make spans of no length, which would lead to a division by zero in the
        // trimming below.
        if (!(b - a > eps) || b <= t0)
            continue;
        for (int32_t k = 0; k < order; ++k) {
            // A span depends on the order control points ending at its own index: for order 4 and
            // span 5 these are points 2 to 5.
            const GkHPoint& h = data->ctrl[span - order + 1 + k];
            ctrl[3 * k] = h.x;
            ctrl[3 * k + 1] = h.y;
            ctrl[3 * k + 2] = h.w;
        }
        gk_spline_span_to_bezier(ctrl.data(), order, data->knots + span - order + 2, 3, piece.data());
        double lo = a;
        double hi = b;
        // The right end is cut first, after which the piece covers a..hi, and so the second cut
        // divides by hi - a. For a span 2..4 and a range 2.5..3 both cuts fall at 0.5.
        if (t1 < b - eps) {
            gk_bezier_left(piece.data(), order, 3, (t1 - a) / (b - a), cut.data());
            piece.swap(cut);
            hi = t1;
        }
        if (t0 > a + eps) {
            gk_bezier_right(piece.data(), order, 3, (t0 - a) / (hi - a), cut.data());
            piece.swap(cut);
            lo = t0;
        }
        visit(piece.data(), order, lo, hi, span);
    }
    return true;
}

} // namespace gk
