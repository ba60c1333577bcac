/*
 * Builds bounding boxes of elliptic arcs and spline curves from the end points plus the points
 * where x or y turns back. For the ellipse the turns come in closed form from the arctangent; for
 * the spline the derivative is sampled in short steps, and a change of its sign is narrowed by
 * bisection. Both functions start the caller's box afresh from the first end point and then grow
 * it in place.
 */
#include "kernel/curves/GkExtremes.h"

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"

#include <cmath>
#include <numbers>

void gk_ellipse_box(const GkPoint* centre, double a, double b, double angle, double t0, double t1, GkBox* box)
{
    const double c = std::cos(angle), s = std::sin(angle);
    const auto at = [&](double t) {
        const double px = a * std::cos(t), py = b * std::sin(t);
        return GkPoint{centre->x + px * c - py * s, centre->y + px * s + py * c};
    };
    GkPoint p = at(t0);
    gk_box_from_point(box, &p);
    p = at(t1);
    gk_box_add_point(box, &p);
    const double pi = std::numbers::pi;
    // dx/dt = 0 and dy/dt = 0, each twice a turn.
    const double turns[2] = {std::atan2(-b * s, a * c), std::atan2(b * c, a * s)};
    // A span of four turns or more, or one that is not a number, is cut to a single turn, which
    // already meets the four extremes and keeps the loops short.
    if (!(t1 - t0 < 8 * pi))
        t1 = t0 + 2 * pi;
    // Turns repeat every π, so ceil picks the first one at or after t0: for a turn at π/2 and t0 =
    // 2 that is 3π/2.
    for (double turn : turns)
        for (double t = turn + std::ceil((t0 - turn) / pi) * pi; t <= t1; t += pi) {
            p = at(t);
            gk_box_add_point(box, &p);
        }
}

namespace {

// Spans a knot interval is cut into to find where the derivative's sign
// changes: a piece of low degree turns only a few times.
constexpr int kSteps = 16;

bool Derivative(const GkCurve* curve, double t, GkPoint out[2])
{
    GkCurveParam p{t, 0};
    gk_param_normalize(curve, &p);
    return gk_curve_eval_derivs(curve, &p, 1, out);
}

double Along(const GkPoint& p, int axis)
{
    return axis == 0 ? p.x : p.y;
}

} // namespace

bool gk_spline_extreme_box(const GkCurve* curve, GkBox* box)
{
    if (!curve || !curve->data || !gk_type_is_spline(curve->type))
        return false;
    const auto* data = static_cast<const GkSplineData*>(curve->data);
    const double from = curve->start.t, to = curve->end.t;
    // Up to here a false return leaves the box untouched; a later one can leave it partly built.
    if (!std::isfinite(from) || !std::isfinite(to) || !(to >= from))
        return false;
    GkPoint d[2];
    if (!Derivative(curve, from, d))
        return false;
    gk_box_from_point(box, &d[0]);
    if (!Derivative(curve, to, d))
        return false;
    gk_box_add_point(box, &d[0]);
    for (int32_t i = data->order - 1; i < data->count; ++i) {
        const double k0 = std::max(data->knots[i], from), k1 = std::min(data->knots[i + 1], to);
        // Repeated knots and intervals outside the curve's range come out empty.
        if (!(k1 > k0))
            continue;
        GkPoint previous[2];
        if (!Derivative(curve, k0, previous))
            return false;
        for (int step = 1; step <= kSteps; ++step) {
            const double u0 = k0 + (k1 - k0) * (step - 1) / kSteps;
            // The last step takes k1 itself, so rounding cannot carry it past the interval.
            const double u1 = step == kSteps ? k1 : k0 + (k1 - k0) * step / kSteps;
            GkPoint next[2];
            if (!Derivative(curve, u1, next))
                return false;
            gk_box_add_point(box, &next[0]);
            for (int axis = 0; axis < 2; ++axis) {
                const double f0 = Along(previous[1], axis), f1 = Along(next[1], axis);
                // A turn at either end is boxed with that end.
                if (!(f0 * f1 < 0))
                    continue;
                double lo = u0, hi = u1;
                // lo keeps the sign of f0, so the turn stays between lo and hi; the loop ends
                // early once no double lies between them.
                for (int k = 0; k < 64 && lo < hi; ++k) {
                    const double mid = lo + (hi - lo) / 2;
                    if (mid <= lo || mid >= hi)
                        break;
                    GkPoint m[2];
                    if (!Derivative(curve, mid, m))
                        return false;
                    ((Along(m[1], axis) > 0) == (f0 > 0) ? lo : hi) = mid;
                    gk_box_add_point(box, &m[0]);
                }
            }
            previous[0] = next[0];
            previous[1] = next[1];
        }
    }
    return std::isfinite(box->min.x) && std::isfinite(box->min.y) && std::isfinite(box->max.x) &&
           std::isfinite(box->max.y);
}
