// Conics: ellipses as rational quadratic B-splines, arcs converted to conics,
// and the ellipse read-back.

#include "kernel/curves/GkConic.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkVector.h"

#include <cmath>
#include <cstring>

namespace {

// Each table holds count + 3 knots for order 3. Inner knots are doubled, so neighbouring pieces
// share one control point and each piece is a quadratic Bézier of its own: 3 points make one
// piece, 5 make two, 9 make four.
const double kKnots3[] = {0, 0, 0, 1, 1, 1};
const double kKnots5[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
const double kKnots9[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5, 2, 2, 2};

GkSplineData* conic_data(const GkHPoint* points, int32_t count)
{
    GkSplineData* data = gk_spline_data_new(count, 3);
    if (!data)
        return nullptr;
    std::memcpy(data->ctrl, points, sizeof(GkHPoint) * static_cast<size_t>(count));
    // The count must be 3, 5 or 9; other values would fall through to the 9-point table with a
    // copy length that does not fit it.
    const double* knots = count == 3 ? kKnots3 : count == 5 ? kKnots5 : kKnots9;
    std::memcpy(data->knots, knots, sizeof(double) * static_cast<size_t>(count + 3));
    return data;
}

} // namespace

GkCurve* gk_conic_new(const GkPoint* centre, double a, double b, double angle)
{
    if (!gk::finite(centre) || !gk::finite(a) || !gk::finite(b) || !gk::finite(angle))
        return nullptr;
    // The upper half as one piece, split at its middle, then mirrored through the centre.
    const GkHPoint half[3] = {{a, 0, 1}, {0, b, 0}, {-a, 0, 1}};
    GkHPoint points[9];
    // The half has a middle weight of 0. Halving gives (a, 0, 1), (a/2, b/2, 1/2), (0, b/2, 1/2),
    // (-a/2, b/2, 1/2), (-a, 0, 1), all with positive weights, which the box code needs in order
    // to divide by them.
    gk_bezier_split_half(&half[0].x, 3, 3, &points[0].x);
    // Point 5 mirrors point 1, and point 8 mirrors point 4, which lands on (a, 0, 1) again and
    // closes the ellipse.
    for (int32_t i = 5; i < 9; ++i)
        points[i] = GkHPoint{-points[i - 4].x, -points[i - 4].y, points[i - 4].w};
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The points are homogeneous, so the shift is scaled by the weight: (0, b/2, 1/2) gets half
    // the centre added, and dividing by 1/2 later yields centre + (0, b) before rotation is
    // counted.
    for (GkHPoint& p : points)
        p = GkHPoint{c * p.x - s * p.y + p.w * centre->x, s * p.x + c * p.y + p.w * centre->y, p.w};
    GkSplineData* data = conic_data(points, 9);
    GkCurve* curve = data ? gk_curve_new_empty() : nullptr;
    if (!curve) {
        gk_spline_data_free(data);
        return nullptr;
    }
    curve->type = GK_TYPE_CONIC;
    curve->data = data;
    // The indices are knot spans: knots[2]..knots[3] is 0..0.5, the first span with any length,
    // and knots[8]..knots[9] is 1.5..2, the last.
    curve->start = GkCurveParam{0.0, 2};
    curve->end = GkCurveParam{2.0, 8};
    gk_curve_update_box(curve);
    return curve;
}

GkSplineData* gk_conic_from_arc(const GkArcData* record, bool whole_circle)
{
    GkHPoint h[3];
    gk_arc_record_hpoints(record, h);
    GkHPoint points[9];
    if (whole_circle) {
        gk_bezier_split_half(&h[0].x, 3, 3, &points[0].x);
        GkArcData other;
        if (!gk_arc_record_complement(record, &other))
            return nullptr;
        GkHPoint rest[3];
        gk_arc_record_hpoints(&other, rest);
        // The rest of the circle is written from points[4] on, over the joint at t = 1 that both
        // halves share, so the record fills 0..1 and its complement 1..2.
        gk_bezier_split_half(&rest[0].x, 3, 3, &points[4].x);
        return conic_data(points, 9);
    }
    if (std::fabs(record->bulge) <= 1 - gk::eps())
        return conic_data(h, 3);
    // Larger bulges become two pieces that meet at the arc's t = 0.5, which matches the doubled
    // knot of the 5-point layout.
    gk_bezier_split_half(&h[0].x, 3, 3, &points[0].x);
    return conic_data(points, 5);
}

// In its standard form (weights 1, w, 1) an elliptic piece is
// Q(φ) = A·cos φ + V·sin φ about the centre, sweeping Φ = 2·acos(w); the axes
// lie where |Q|² = mean + R·cos(2φ - 2φ*) is extreme.
bool gk_conic_get_ellipse(const GkCurve* curve, GkPoint* centre, double* first_axis, double* second_axis,
                          double* angle)
{
    if (!curve || curve->type != GK_TYPE_CONIC)
        return false;
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    if (data->count < 3)
        return false;
    const double eps = gk::eps();
    const GkHPoint* h = data->ctrl;
    const double w0 = h[0].w, w1 = h[1].w, w2 = h[2].w;
    if (!(std::fabs(w1) > eps) || !(w0 * w2 > 0))
        return false;
    // Scales the weights to the form 1, 1/k, 1. Only k above 1 is an ellipse; k = 1 is a parabola
    // and smaller values a hyperbola. A negative middle weight makes k negative and fails the same
    // test.
    const double k = std::sqrt(w0 * w2) / w1;
    const GkPoint p0{h[0].x / w0, h[0].y / w0};
    const GkPoint p1{h[1].x / w1, h[1].y / w1};
    const GkPoint p2{h[2].x / w2, h[2].y / w2};
    if (!(k > 1 + eps))
        return false;
    // For a unit quarter circle (1, 0), (1, 1), (0, 1) with weights 1, √½, 1, k² is 2 and f is 1,
    // so c = (1, 1) + (0, -1) + (-1, 0) = (0, 0).
    const double f = k * k / (2 * (k * k - 1));
    const GkPoint c{p1.x + f * ((p0.x - p1.x) + (p2.x - p1.x)), p1.y + f * ((p0.y - p1.y) + (p2.y - p1.y))};
    if (centre)
        *centre = c;
    const double w = 1 / k;
    const double cos_sweep = 2 * w * w - 1;
    const double sin_sweep = 2 * w * std::sqrt(1 - w * w);
    const GkPoint A{p0.x - c.x, p0.y - c.y};
    const GkPoint D{p2.x - c.x, p2.y - c.y};
    // Solves D = A·cos Φ + V·sin Φ for V, as the piece ends at the sweep Φ. The test on k keeps w
    // below 1, so the sine is not zero.
    const GkPoint V{(D.x - A.x * cos_sweep) / sin_sweep, (D.y - A.y * cos_sweep) / sin_sweep};
    const double aa = gk_vector_dot(&A, &A);
    const double vv = gk_vector_dot(&V, &V);
    const double av = gk_vector_dot(&A, &V);
    // The piece starts at an axis end when A and V are conjugate and orthogonal.
    const double phi = std::fabs(av) <= eps * (aa + vv) ? 0.0 : 0.5 * std::atan2(2 * av, aa - vv);
    // The two axes are Q at φ and at φ + π/2. With φ = 0 the first axis is the one through the
    // start point, even if it is the shorter; otherwise it is the longer one.
    const GkPoint axis{A.x * std::cos(phi) + V.x * std::sin(phi), A.y * std::cos(phi) + V.y * std::sin(phi)};
    const GkPoint across{-A.x * std::sin(phi) + V.x * std::cos(phi),
                         -A.y * std::sin(phi) + V.y * std::cos(phi)};
    if (first_axis)
        *first_axis = gk_vector_length(&axis);
    if (second_axis)
        *second_axis = gk_vector_length(&across);
    if (angle)
        *angle = gk_vector_unit_angle(&axis);
    return true;
}
