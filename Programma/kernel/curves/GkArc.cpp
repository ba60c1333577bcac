// Line, arc and circle constructors and the arc read-back.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkVector.h"

#include <algorithm>
#include <cmath>

namespace {

// A type 1 curve over the record, start (0, 0) and end (end_t, ...); null
// when a value is not finite or memory runs out.
GkCurve* make_arc_curve(const GkArcData& record, double end_t)
{
    if (!gk::finite(&record.p0) || !gk::finite(&record.p1) || !gk::finite(record.bulge))
        return nullptr;
    GkCurve* curve = gk_curve_new_arc(&record);
    if (!curve)
        return nullptr;
    curve->start = GkCurveParam{0.0, 0};
    // The end index follows the range: a single piece (end_t 1) ends at index 0, a full circle
    // (end_t 2) at index 1, because parameters beyond 1 lie on the complement of the stored piece.
    curve->end = GkCurveParam{end_t, end_t > 1 + gk::eps() ? 1 : 0};
    gk_curve_update_box(curve);
    return curve;
}

// Bulge of the arc from p through m to q (0 when collinear within ε).
double three_point_bulge(const GkPoint* p, const GkPoint* m, const GkPoint* q)
{
    double u;
    double v;
    // u and v place m in chord units: u along p to q, v across it and positive to the left. A
    // counter-clockwise arc bulges to the right of its chord, so it has a negative v and a
    // positive bulge.
    gk_point_line_coords(p, q, m, &u, &v);
    // The negated comparison also sends a NaN v to the straight case. Collinear points give bulge
    // 0 even when m lies outside the stretch from p to q.
    if (!(std::fabs(v) > gk::eps()))
        return 0.0;
    // c is positive when the arc through m is less than half a turn, zero at half a turn and
    // negative beyond. For a half circle with m at its top, u = 0.5 and v = -0.5 give c = 0, r =
    // 0.5 and bulge 0.5 / 0.5 = 1.
    const double c = u * (1 - u) - v * v;
    const double r = std::sqrt(v * v + c * c);
    // Two forms of -v/(c + r); the second avoids cancelling when c < 0.
    return c >= 0 ? -v / (c + r) : (c - r) / v;
}

} // namespace

GkCurve* gk_line_new(const GkPoint* p0, const GkPoint* p1)
{
    if (!gk::finite(p0) || !gk::finite(p1))
        return nullptr;
    const GkLineData line{*p0, *p1};
    GkCurve* curve = gk_curve_new_line(&line);
    if (!curve)
        return nullptr;
    gk::set_line_range(curve);
    gk_curve_update_box(curve);
    return curve;
}

GkCurve* gk_line_new_vector(const GkPoint* p, const GkPoint* v)
{
    // v needs no check of its own: a component that is not finite makes the sum not finite as
    // well, and gk_line_new then returns null.
    const GkPoint end{p->x + v->x, p->y + v->y};
    return gk_line_new(p, &end);
}

GkCurve* gk_arc_new(const GkPoint* centre, double radius, double start_angle, double sweep, int32_t direction)
{
    if (!gk::finite(centre) || !gk::finite(radius) || !gk::finite(start_angle) || !gk::finite(sweep))
        return nullptr;
    uint8_t zero = 0;
    if (std::fabs(radius) <= gk::delta()) {
        zero = 1;
        // The chord is 2·r·|sin(sweep / 2)|, so this radius gives a chord of 0.1 times the
        // tolerance factor for any sweep whose sine is at least 0.01. The floor of 0.01 keeps the
        // quotient finite when the sine is near zero.
        radius = gk_get_tolerance_factor() * 0.05 / std::max(std::fabs(std::sin(sweep / 2)), 0.01);
    }
    double end_t = 1.0;
    // One bulge cannot hold a full turn, since tan(2π / 4) has no finite value. The record
    // therefore stores half a turn, bulge tan(π / 4) = 1, and the range 0..2 adds the other half.
    if (sweep >= gk::kTwoPi - gk::eps()) {
        sweep = gk::kPi;
        end_t = 2.0;
    }
    const bool ccw = direction == 1;
    const double end_angle = ccw ? start_angle + sweep : start_angle - sweep;
    const GkPoint p0{centre->x + radius * std::cos(start_angle), centre->y + radius * std::sin(start_angle)};
    const GkPoint p1{centre->x + radius * std::cos(end_angle), centre->y + radius * std::sin(end_angle)};
    // The bulge is the tangent of a quarter of the sweep, positive for counter-clockwise: a
    // quarter turn gives tan(π / 8), about 0.414. Its sign must agree with the side on which
    // end_angle was taken.
    const double bulge = ccw ? std::tan(sweep / 4) : -std::tan(sweep / 4);
    return make_arc_curve(GkArcData{p0, bulge, p1, zero}, end_t);
}

GkCurve* gk_circle_new(const GkPoint* centre, double radius)
{
    if (!gk::finite(centre) || !gk::finite(radius))
        return nullptr;
    uint8_t zero = 0;
    if (std::fabs(radius) <= gk::delta()) {
        zero = 1;
        radius = gk_get_tolerance_factor() * 0.1;
    }
    // The ends are opposite points of the circle, so bulge 1 makes 0..1 the upper half, run
    // counter-clockwise from the right, and 1..2 the lower half.
    const GkPoint p0{centre->x + radius, centre->y};
    const GkPoint p1{centre->x - radius, centre->y};
    return make_arc_curve(GkArcData{p0, 1.0, p1, zero}, 2.0);
}

GkCurve* gk_circle_new_center_point(const GkPoint* centre, const GkPoint* point)
{
    if (!gk::finite(centre) || !gk::finite(point))
        return nullptr;
    if (gk::coincide(*centre, *point))
        return gk_circle_new(centre, 0.0);
    // The second end is the given point mirrored in the centre, so the circle starts at that
    // point: centre (1, 1) and point (3, 1) give p1 = (-1, 1).
    const GkPoint p1{2 * centre->x - point->x, 2 * centre->y - point->y};
    return make_arc_curve(GkArcData{*point, 1.0, p1, 0}, 2.0);
}

GkCurve* gk_arc_new_center_points(const GkPoint* centre, const GkPoint* start, const GkPoint* end,
                                  int32_t direction)
{
    if (!gk::finite(centre) || !gk::finite(start) || !gk::finite(end))
        return nullptr;
    // Coincident ends leave no chord, so this case has to go before the bulge is worked out.
    if (gk::coincide(*start, *end))
        return gk_circle_new_center_point(centre, start);
    const bool ccw = direction == 1;
    GkPoint d1;
    GkPoint d2;
    gk_vector_sub(start, centre, &d1);
    gk_vector_sub(end, centre, &d2);
    const double len1 = gk_vector_dot(&d1, &d1);
    const double len2 = gk_vector_dot(&d2, &d2);
    if (std::fabs(len1 - len2) > gk::delta()) {
        // The end is off the circle through the start: leave the start along the circle's tangent.
        const GkPoint turned = ccw ? GkPoint{-d1.y, d1.x} : GkPoint{d1.y, -d1.x};
        GkPoint tangent;
        // The turned radius has no direction when start lies on the centre, and then there is no
        // arc to return.
        if (!gk_vector_normalize(&turned, &tangent))
            return nullptr;
        return gk_arc_new_tangent_start(start, &tangent, end);
    }
    // With equal radii, s is half of |d1 + d2|². Scaling d1 + d2 by sqrt(len1 / (2·s)) therefore
    // gives a vector as long as the radius, pointing at the middle of the shorter arc.
    const double s = len1 + gk_vector_dot(&d1, &d2);
    GkPoint middle;
    if (std::fabs(s) > len1 * gk::eps()) {
        double e = std::sqrt(len1 / 2 / s);
        // The longer arc has its middle on the opposite side of the centre. For d1 = (1, 0) and d2
        // = (0, 1), e is about 0.707: counter-clockwise the middle is (0.707, 0.707), clockwise it
        // is (-0.707, -0.707).
        if (ccw != (gk_vector_cross(&d1, &d2) > 0))
            e = -e;
        middle = GkPoint{centre->x + e * (d1.x + d2.x), centre->y + e * (d1.y + d2.y)};
    } else {
        // The ends are opposite, so d1 + d2 vanishes and gives no direction. The middle of the
        // half circle is start turned a quarter turn about the centre in the wanted direction.
        middle =
            ccw ? GkPoint{centre->x - d1.y, centre->y + d1.x} : GkPoint{centre->x + d1.y, centre->y - d1.x};
    }
    return make_arc_curve(GkArcData{*start, three_point_bulge(start, &middle, end), *end, 0}, 1.0);
}

GkCurve* gk_arc_new_bulge(const GkPoint* p0, const GkPoint* p1, double bulge)
{
    if (!gk::finite(p0) || !gk::finite(p1))
        return nullptr;
    // make_arc_curve checks the bulge, so a value that is not finite still gives null.
    return make_arc_curve(GkArcData{*p0, bulge, *p1, 0}, 1.0);
}

GkCurve* gk_arc_new_three_points(const GkPoint* start, const GkPoint* middle, const GkPoint* end)
{
    if (!gk::finite(start) || !gk::finite(middle) || !gk::finite(end))
        return nullptr;
    if (gk::coincide(*start, *end))
        return nullptr; // no chord to measure the middle point against
    return make_arc_curve(GkArcData{*start, three_point_bulge(start, middle, end), *end, 0}, 1.0);
}

namespace {

// b = -(d × T)/(|d|·|T| + d·T), d = end - start; false when d or T is zero
// (within δ) or T points straight back along d.
bool tangent_bulge(const GkPoint* start, const GkPoint* tangent, const GkPoint* end, double* bulge)
{
    const GkPoint d{end->x - start->x, end->y - start->y};
    const double delta = gk::delta();
    if ((std::fabs(d.x) <= delta && std::fabs(d.y) <= delta) ||
        (std::fabs(tangent->x) <= delta && std::fabs(tangent->y) <= delta))
        return false;
    // The angle from chord to tangent is half the sweep, and its half-angle tangent, sin / (1 +
    // cos), is the bulge, so the length of T cancels out. For d = (2, 0) and T = (0, -1): cross
    // -2, denominator 2, bulge 1, a counter-clockwise half circle.
    const double den = gk_vector_length(&d) * gk_vector_length(tangent) + gk_vector_dot(&d, tangent);
    *bulge = -gk_vector_cross(&d, tangent) / den;
    // A tangent straight back along d makes the denominator zero, and the quotient is then
    // infinite or NaN.
    return std::isfinite(*bulge);
}

} // namespace

GkCurve* gk_arc_new_tangent_start(const GkPoint* start, const GkPoint* tangent, const GkPoint* end)
{
    if (!gk::finite(start) || !gk::finite(tangent) || !gk::finite(end))
        return nullptr;
    double bulge;
    if (!tangent_bulge(start, tangent, end, &bulge))
        return nullptr;
    return make_arc_curve(GkArcData{*start, bulge, *end, 0}, 1.0);
}

GkCurve* gk_arc_new_tangent_end(const GkPoint* start, const GkPoint* end, const GkPoint* tangent)
{
    if (!gk::finite(start) || !gk::finite(tangent) || !gk::finite(end))
        return nullptr;
    // The arc is solved backwards, from end to start, where it leaves against the given tangent.
    // Reversing the record afterwards restores the direction without moving the curve.
    const GkPoint back{-tangent->x, -tangent->y};
    double bulge;
    if (!tangent_bulge(end, &back, start, &bulge))
        return nullptr;
    GkArcData record{*end, bulge, *start, 0};
    gk_arc_record_reverse(&record, &record);
    return make_arc_curve(record, 1.0);
}

GkCurve* gk_arc_new_complement(const GkCurve* arc)
{
    if (!arc || arc->type != GK_TYPE_ARC)
        return nullptr;
    GkArcData record;
    // The complement is taken of the stored 0..1 piece. The curve's own start and end parameters
    // play no part, so a trimmed arc gives the same result as the untrimmed one.
    if (!gk_arc_record_complement(static_cast<const GkArcData*>(arc->data), &record))
        return nullptr;
    return make_arc_curve(record, 1.0);
}

bool gk_arc_get_data(const GkCurve* arc, GkPoint* centre, double* radius, double* start_angle, double* sweep,
                     int32_t* direction)
{
    if (!arc || arc->type != GK_TYPE_ARC)
        return false;
    const GkArcData* record = static_cast<const GkArcData*>(arc->data);
    const double eps = gk::eps();
    GkPoint c;
    gk_arc_record_centre(record, &c);
    if (centre)
        *centre = c;
    if (radius)
        *radius = gk_arc_record_radius(record);
    if (start_angle) {
        // Read-only: a start beyond 2 is taken as 2 without touching the curve.
        GkCurveParam p{std::min(arc->start.t, 2.0), arc->start.index};
        GkPoint at;
        gk_curve_eval_point(arc, &p, &at);
        *start_angle = gk_vector_angle(at.y - c.y, at.x - c.x);
    }
    if (sweep) {
        const double t0 = arc->start.t;
        const double t1 = arc->end.t;
        if (record->zero_radius) {
            *sweep = 0.0;
        } else if (std::fabs(t0) <= eps && std::fabs(t1 - 1) <= eps) {
            *sweep = std::fabs(gk_bulge_angle(record->bulge));
        } else if (std::fabs(t0) <= eps && std::fabs(t1 - 2) <= eps) {
            *sweep = gk::kTwoPi;
        } else {
            // A trimmed range is measured in two parts: the stretch below 1 on the record, the
            // stretch above 1 on its complement with t shifted down by 1. On a circle of bulge 1,
            // the range 0.5..1.5 gives π/2 + π/2 = π.
            double total = 0.0;
            if (t0 < 1)
                total += std::fabs(gk_bulge_angle(gk_arc_sub_bulge(record->bulge, t0, std::min(t1, 1.0))));
            GkArcData other;
            if (t1 > 1 && gk_arc_record_complement(record, &other))
                total += std::fabs(gk_bulge_angle(
                    gk_arc_sub_bulge(other.bulge, std::max(t0, 1.0) - 1, std::min(t1, 2.0) - 1)));
            *sweep = total;
        }
    }
    if (direction)
        *direction = record->zero_radius ? 0 : gk_arc_record_direction(record);
    return true;
}
