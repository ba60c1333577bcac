// Making the touching ends of two curves one point.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/regions/GkCleanup.h"

#include <cmath>

namespace {

// One curve of the pair seen from the joint: its far end A (not joined), its
// near end B and the unit tangents there along the direction of travel.
struct Side {
    GkCurve* curve;
    bool near_is_end; // the joint is at the curve's end parameter
    GkPoint far;
    GkPoint near;
    GkPoint far_tangent;  // along travel
    GkPoint near_tangent; // along travel
};

bool unit(const GkPoint& v, GkPoint* out)
{
    if (gk_vector_unit(&v, out))
        return true;
    *out = GkPoint{0.0, 0.0};
    return false;
}

// travel_sign is +1 when travel runs with the curve's parameter.
bool read_side(GkCurve* curve, bool near_is_end, int32_t travel_sign, Side* side)
{
    GkPoint p0;
    GkPoint p1;
    GkPoint d0;
    GkPoint d1;
    if (!gk_curve_start_point_tangent(curve, &p0, &d0) || !gk_curve_end_point_tangent(curve, &p1, &d1))
        return false;
    if (travel_sign < 0) {
        d0 = GkPoint{-d0.x, -d0.y};
        d1 = GkPoint{-d1.x, -d1.y};
    }
    side->curve = curve;
    side->near_is_end = near_is_end;
    side->far = near_is_end ? p0 : p1;
    side->near = near_is_end ? p1 : p0;
    unit(near_is_end ? d0 : d1, &side->far_tangent);
    unit(near_is_end ? d1 : d0, &side->near_tangent);
    return true;
}

// Rewrites a line to run between its far end and point. Parameters 0 and 1
// stay; any other range becomes 0..1, so that the ends evaluate exactly to
// the points written.
void move_line_end(const Side& side, const GkPoint& point)
{
    GkCurve* curve = side.curve;
    GkLineData* line = static_cast<GkLineData*>(curve->data);
    const bool forwards = side.near_is_end; // the far end is at the start parameter
    const double ta = forwards ? curve->start.t : curve->end.t;
    const double tb = forwards ? curve->end.t : curve->start.t;
    if (ta == 1 && tb == 0) {
        *line = GkLineData{point, side.far};
    } else {
        *line = forwards ? GkLineData{side.far, point} : GkLineData{point, side.far};
        curve->start = GkCurveParam{0.0, 1};
        curve->end = GkCurveParam{1.0, 2};
    }
    gk_curve_update_box(curve);
}

// Rebuilds an arc through a new near end, keeping its far end and its
// tangent there; its range becomes 0..1.
void move_arc_end(const Side& side, const GkPoint& point)
{
    // Leave the far end along the curve's own tangent there, towards the near end.
    GkCurveParam far_param = side.near_is_end ? side.curve->start : side.curve->end;
    GkPoint d;
    if (!gk_curve_tangent_at(side.curve, &far_param, &d))
        return;
    if (!side.near_is_end)
        d = GkPoint{-d.x, -d.y};
    GkCurve* arc = gk_arc_new_tangent_start(&side.far, &d, &point);
    if (!arc)
        return;
    GkArcData record = *static_cast<const GkArcData*>(arc->data);
    gk_curve_free(arc);
    if (!side.near_is_end)
        gk_arc_record_reverse(&record, &record);
    *static_cast<GkArcData*>(side.curve->data) = record;
    side.curve->start = GkCurveParam{0.0, 0};
    side.curve->end = GkCurveParam{1.0, 0};
    gk_curve_update_box(side.curve);
}

double sum_to(const GkPoint& p, const Side& s1, const Side& s2)
{
    return gk_point_distance(&p, &s1.near) + gk_point_distance(&p, &s2.near);
}

GkPoint midpoint(const GkPoint& a, const GkPoint& b)
{
    return GkPoint{(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// The point between the near ends that splits the gap in proportion to the
// two curves' chords. (On one line this is A + (D - A)·|AB| / (|AB| + |CD|);
// measured from the near ends it leaves ends that already touch where they are.)
GkPoint proportional_point(const Side& s1, const Side& s2)
{
    const double ab = gk_point_distance(&s1.far, &s1.near);
    const double cd = gk_point_distance(&s2.near, &s2.far);
    const double k = ab + cd > 0 ? ab / (ab + cd) : 0.5;
    return GkPoint{s1.near.x + (s2.near.x - s1.near.x) * k, s1.near.y + (s2.near.y - s1.near.y) * k};
}

GkPoint line_line_point(const Side& s1, const Side& s2)
{
    const double eps = gk::eps();
    GkPoint u;
    GkPoint v;
    unit(GkPoint{s1.near.x - s1.far.x, s1.near.y - s1.far.y}, &u);
    unit(GkPoint{s2.far.x - s2.near.x, s2.far.y - s2.near.y}, &v);
    const double cross = std::fabs(gk_vector_cross(&u, &v));
    if (cross <= eps && gk_vector_dot(&u, &v) < 0)
        return midpoint(s1.near, s2.near);
    double t1[2];
    double t2[2];
    GkPoint points[2];
    int32_t kinds[2];
    const int32_t n =
        cross <= 0.001 ? 0 : gk_curve_intersect_simple(s1.curve, s2.curve, t1, t2, points, kinds, nullptr);
    if (n == 1)
        return points[0];
    return proportional_point(s1, s2);
}

// The common point of a line (curve 1 of the pair: far end A, near end B)
// and an arc (curve 2: near end C, far end D).
GkPoint line_arc_point(const Side& line, const Side& arc)
{
    const double eps = gk::eps();
    const GkPoint& a = line.far;
    const GkPoint& b = line.near;
    const GkPoint& d = arc.far;
    GkPoint u;
    unit(GkPoint{b.x - a.x, b.y - a.y}, &u);
    const GkPoint tc = arc.near_tangent;
    const GkPoint td = arc.far_tangent;
    GkPoint candidates[2];
    int32_t n = 0;
    if (std::fabs(gk_vector_cross(&tc, &u)) > eps) {
        double t1[2];
        double t2[2];
        int32_t kinds[2];
        if (gk_curve_intersect_simple(line.curve, arc.curve, t1, t2, candidates, kinds, nullptr) == 2)
            n = 2;
    }
    if (n == 0) {
        const double tu = gk_vector_dot(&td, &u);
        if (!(std::fabs(tu) < 1 - eps))
            return b; // the arc's far tangent runs along the line: only the arc moves
        const GkPoint da{d.x - a.x, d.y - a.y};
        const double k1 = (gk_vector_dot(&u, &da) + gk_vector_dot(&td, &da)) / (tu + 1);
        const double k2 = (gk_vector_dot(&u, &da) - gk_vector_dot(&td, &da)) / (1 - tu);
        candidates[0] = GkPoint{a.x + k1 * u.x, a.y + k1 * u.y};
        candidates[1] = GkPoint{a.x + k2 * u.x, a.y + k2 * u.y};
    }
    return sum_to(candidates[1], line, arc) <= sum_to(candidates[0], line, arc) ? candidates[1]
                                                                                : candidates[0];
}

// The sense in which an arc turns along the direction of travel: +1 left.
double turning(const Side& side, int32_t travel_sign)
{
    const GkArcData* record = static_cast<const GkArcData*>(side.curve->data);
    return (record->bulge < 0) == (travel_sign < 0) ? 1.0 : -1.0;
}

// The points where an arc keeping F1, T1 and one keeping F2, T2 meet with a
// common tangent parallel to the mean near tangent (circles of radius u about
// F1 + u·N1 and v about F2 + v·N2 touching, their centre line perpendicular to
// the mean). The better one by its distances to both near ends goes to out;
// returns how many are admissible.
int32_t tangent_join_points(const Side& s1, int32_t sign1, const Side& s2, int32_t sign2, GkPoint* out)
{
    const double eps = gk::eps();
    const GkPoint f1 = s1.far;
    const GkPoint f2 = s2.far;
    const GkPoint t1 = s1.far_tangent;
    const GkPoint t2 = s2.far_tangent;
    const double k1 = turning(s1, sign1);
    const double k2 = turning(s2, sign2);
    const GkPoint n1{-t1.y * k1, t1.x * k1};
    const GkPoint n2{-t2.y * k2, t2.x * k2};
    const GkPoint mean{s1.near_tangent.x + s2.near_tangent.x, s1.near_tangent.y + s2.near_tangent.y};
    GkPoint m;
    if (!gk_vector_unit(&mean, &m))
        return 0;
    const GkPoint f{f2.x - f1.x, f2.y - f1.y};
    const double a = gk_vector_dot(&n1, &n2) + 1;
    const double b = gk_vector_dot(&n1, &f);
    const double c = -gk_vector_dot(&n2, &f);
    const double d = -0.5 * gk_vector_dot(&f, &f);
    const double e = -gk_vector_dot(&n1, &m);
    const double g = gk_vector_dot(&m, &f);
    const double fc = gk_vector_dot(&n2, &m);
    if (std::fabs(e) <= eps && std::fabs(fc) <= eps)
        return 0;
    // Solve the linear equation for the variable with the larger coefficient:
    // x = p + q·y, then the quadratic A·y² + B·y + C = 0.
    const bool solve_u = std::fabs(e) >= std::fabs(fc);
    double us[2];
    double vs[2];
    int32_t count = 0;
    auto add = [&](double y) {
        double u;
        double v;
        if (solve_u) {
            v = y;
            u = -(fc * v + g) / e;
        } else {
            u = y;
            v = -(e * u + g) / fc;
        }
        us[count] = u;
        vs[count] = v;
        ++count;
    };
    double qa;
    double qb;
    double qc;
    if (solve_u) {
        // u = p + q·v
        const double p = -g / e;
        const double q = -fc / e;
        qa = a * q;
        qb = a * p + b * q + c;
        qc = b * p + d;
    } else {
        const double p = -g / fc;
        const double q = -e / fc;
        qa = a * q;
        qb = a * p + c * q + b;
        qc = c * p + d;
    }
    if (std::fabs(qa) <= eps * (std::fabs(qb) + std::fabs(qc) + 1)) {
        if (std::fabs(qb) > eps)
            add(-qc / qb);
    } else {
        const double disc = qb * qb - 4 * qa * qc;
        if (disc >= 0) {
            const double root = std::sqrt(disc);
            // Avoid cancelling: one root from the larger-magnitude form, the other from the product.
            const double w = -0.5 * (qb + (qb >= 0 ? root : -root));
            if (w != 0) {
                add(w / qa);
                add(qc / w);
            } else {
                add(0.0);
            }
        }
    }
    int32_t found = 0;
    for (int32_t i = 0; i < count; ++i) {
        const double u = us[i];
        const double v = vs[i];
        if (!(u >= -eps && v >= -eps && (u >= eps || v >= eps)) || !(std::fabs(u + v) > 0))
            continue;
        const GkPoint point{(u * f2.x + v * f1.x + u * v * (n1.x + n2.x)) / (u + v),
                            (u * f2.y + v * f1.y + u * v * (n1.y + n2.y)) / (u + v)};
        if (!found || sum_to(point, s1, s2) < sum_to(*out, s1, s2))
            *out = point;
        ++found;
    }
    return found;
}

GkPoint arc_arc_point(const Side& s1, int32_t sign1, const Side& s2, int32_t sign2)
{
    const double eps = gk::eps();
    const GkPoint tb = s1.near_tangent;
    const GkPoint tc = s2.near_tangent;
    GkPoint point;
    bool chosen = false;
    if (std::fabs(gk_vector_cross(&tb, &tc)) > eps) {
        double t1[2];
        double t2[2];
        GkPoint points[2];
        int32_t kinds[2];
        if (gk_curve_intersect_simple(s1.curve, s2.curve, t1, t2, points, kinds, nullptr) == 2) {
            point = sum_to(points[1], s1, s2) <= sum_to(points[0], s1, s2) ? points[1] : points[0];
            chosen = true;
        }
    }
    if (!chosen && gk_vector_dot(&tb, &tc) >= 0) {
        GkPoint tangent;
        const int32_t found = tangent_join_points(s1, sign1, s2, sign2, &tangent);
        if (found > 0) {
            // A single solution competes with the middle of the gap.
            const GkPoint mid = midpoint(s1.near, s2.near);
            point = found == 1 && sum_to(mid, s1, s2) < sum_to(tangent, s1, s2) ? mid : tangent;
            chosen = true;
        } else {
            // Onto the circle of the larger arc, radially from the middle of the gap.
            const GkArcData* r1 = static_cast<const GkArcData*>(s1.curve->data);
            const GkArcData* r2 = static_cast<const GkArcData*>(s2.curve->data);
            const GkArcData* larger = gk_arc_record_radius(r1) > gk_arc_record_radius(r2) ? r1 : r2;
            GkPoint centre;
            gk_arc_record_centre(larger, &centre);
            const GkPoint mid = midpoint(s1.near, s2.near);
            GkPoint dir;
            point = mid;
            const GkPoint radial{mid.x - centre.x, mid.y - centre.y};
            if (gk_vector_unit(&radial, &dir)) {
                const double r = gk_arc_record_radius(larger);
                point = GkPoint{centre.x + r * dir.x, centre.y + r * dir.y};
            }
            chosen = true;
        }
    }
    if (!chosen)
        point = midpoint(s1.near, s2.near);
    return point;
}

bool joinable(const GkCurve* curve)
{
    if (!curve || !curve->data)
        return false;
    if (curve->type == GK_TYPE_LINE)
        return true;
    return curve->type == GK_TYPE_ARC && !static_cast<const GkArcData*>(curve->data)->zero_radius;
}

} // namespace

bool gk_curves_join_ends(GkCurve* curve1, int32_t direction1, GkCurve* curve2, int32_t direction2)
{
    if (!joinable(curve1) || !joinable(curve2))
        return false;
    const int32_t sign1 = direction1 < 0 ? -1 : 1;
    const int32_t sign2 = direction2 < 0 ? -1 : 1;
    Side s1;
    Side s2;
    if (!read_side(curve1, sign1 > 0, sign1, &s1) || !read_side(curve2, sign2 < 0, sign2, &s2))
        return false;
    const double gap = gk_point_distance(&s1.near, &s2.near);
    if (gap == 0)
        return true; // ends that already meet stay
    const bool line1 = curve1->type == GK_TYPE_LINE;
    const bool line2 = curve2->type == GK_TYPE_LINE;
    GkPoint point = midpoint(s1.near, s2.near); // ends within ε meet halfway
    if (gap > gk::eps()) {
        if (line1 && line2) {
            point = line_line_point(s1, s2);
        } else if (line1) {
            point = line_arc_point(s1, s2);
        } else if (line2) {
            // The roles exchanged, both directions negated.
            Side line;
            Side arc;
            read_side(curve2, sign2 < 0, -sign2, &line);
            read_side(curve1, sign1 > 0, -sign1, &arc);
            point = line_arc_point(line, arc);
        } else {
            point = arc_arc_point(s1, sign1, s2, sign2);
        }
        // Carriers meeting at a shallow angle cross far from a small gap; the
        // ends then meet between where they were instead of moving far.
        if (gk_point_distance(&point, &s1.near) > 4 * gap || gk_point_distance(&point, &s2.near) > 4 * gap)
            point = proportional_point(s1, s2);
    }
    if (line1)
        move_line_end(s1, point);
    else
        move_arc_end(s1, point);
    if (line2)
        move_line_end(s2, point);
    else
        move_arc_end(s2, point);
    return true;
}
