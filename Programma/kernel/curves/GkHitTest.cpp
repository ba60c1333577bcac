// Whether a curve passes within a distance of a point.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkSplineSpans.h"
#include "kernel/curves/GkVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Splits at an inflection stop this deep; the piece is then tested as it is.
constexpr int32_t kMaxInflectionDepth = 16;

// Either output may be null and is then left out.
void write(GkCurveParam* param, double t, int32_t index, double* distance, double d)
{
    if (param)
        *param = GkCurveParam{t, index};
    if (distance)
        *distance = d;
}

// With the foot off segment i, its nearer end that is an inner vertex of the
// range, when within d (L1) of q: a corner is hit from outside it too.
// A closed polyline's start is such a corner as well.
bool polyline_inner_vertex_hit(const GkVertex* vertices, int32_t i, double global, double t0, double t1,
                               bool closed, const GkPoint* q, double d, double* t, double* distance)
{
    const double eps = gk::eps();
    bool hit = false;
    for (int32_t k = 0; k < 2; ++k) {
        // k = 0 and 1 are the segment's two ends, whose parameters on the polyline are global and
        // global + 1.
        const double at = global + k;
        const GkPoint v{vertices[i + k].x, vertices[i + k].y};
        // On an open polyline the ends of the range are left out by eps; on a closed one they
        // count.
        const bool inner = closed ? at >= t0 - eps && at <= t1 + eps : at > t0 + eps && at < t1 - eps;
        // Written as a negated <= so that a distance that is not a number is a miss.
        if (!inner || !(gk_point_distance_l1(&v, q) <= d))
            continue;
        const double dist = gk_point_distance(&v, q);
        // *distance is read only after the first hit has set it, so the caller may pass it unset,
        // but not null. A tie keeps the earlier end.
        if (!hit || dist < *distance) {
            hit = true;
            *t = at;
            *distance = dist;
        }
    }
    return hit;
}

} // namespace

bool gk_line_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance)
{
    const GkLineData* line = static_cast<const GkLineData*>(curve->data);
    GkPoint foot;
    const double t = gk_line_project_point(line, q, &foot);
    const double span = std::max(std::fabs(line->p1.x - line->p0.x), std::fabs(line->p1.y - line->p0.y));
    // Turns d into a length in parameter, so a foot a little past an end can still count. On a
    // line from (0,0) to (10,0) with d = 1 the slack is 0.1 and a foot at 1.05 is let through.
    // Without extent the slack is infinite and the distance alone decides.
    const double slack = span > 0 ? d / span : INFINITY;
    if (t < curve->start.t - slack || t > curve->end.t + slack)
        return false;
    if (param)
        *param = GkCurveParam{t, 1};
    const double dist = gk_point_distance(&foot, q);
    if (!(dist <= d))
        return false;
    if (distance)
        *distance = dist;
    return true;
}

bool gk_bulge_arc_hit(const GkArcData* record, const GkPoint* q, double d, double* t, double* distance)
{
    const double eps = gk::eps();
    GkPoint foot;
    double u;
    // The foot must lie on the arc itself, within eps of its ends; t is left unset on a miss.
    if (!gk_arc_record_param_of_point(record, q, &u, &foot) || u < -eps || u > 1 + eps)
        return false;
    // The test uses |dx| + |dy| while the reported distance is the straight one. An offset of (3,
    // 4) needs d of at least 7 and reports 5.
    if (!(gk_point_distance_l1(&foot, q) <= d))
        return false;
    *t = u;
    if (distance)
        *distance = gk_point_distance(&foot, q);
    return true;
}

bool gk_arc_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance)
{
    const GkArcData* record = static_cast<const GkArcData*>(curve->data);
    const double eps = gk::eps();
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    if (record->zero_radius) {
        GkPoint centre;
        gk_arc_record_centre(record, &centre);
        if (!(gk_point_distance_l1(&centre, q) <= d))
            return false;
        // A zero radius leaves nothing to tell parameters apart, so 0.5 is reported whatever the
        // curve's range.
        write(param, 0.5, 0, distance, gk_point_distance(&centre, q));
        return true;
    }
    double t;
    double dist;
    // The record is tried before its complement and the first hit is taken, without comparing the
    // two.
    if (gk_bulge_arc_hit(record, q, d, &t, &dist) && t >= t0 - eps && t <= t1 + eps) {
        // Truncation, unlike floor, gives index 0 for a parameter that rounding has put just below
        // 0.
        write(param, t, static_cast<int32_t>(std::trunc(t)), distance, dist);
        return true;
    }
    GkArcData other;
    // The complement covers parameters 1 to 2, so it matters only when the range passes 1, and 1
    // is added to its own parameter.
    if (t1 > 1 + eps && gk_arc_record_complement(record, &other) &&
        gk_bulge_arc_hit(&other, q, d, &t, &dist) && t + 1 >= t0 - eps && t + 1 <= t1 + eps) {
        write(param, t + 1, static_cast<int32_t>(std::trunc(t + 1)), distance, dist);
        return true;
    }
    return false;
}

// Every block is searched; without a distance out the first counting hit
// wins, with one the nearest (the earlier on a tie).
bool gk_polyline_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance)
{
    const double eps = gk::eps();
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    const bool closed = gk_curve_is_closed(curve);
    bool found = false;
    double best = 0.0;
    double best_t = 0.0;
    // The callback's result tells the walk over the chunks whether to go on; false stops it.
    gk::for_each_chunk(static_cast<const GkPolylineData*>(curve->data), [&](const gk::ChunkView& c) {
        // A chunk of one vertex has no segment and is tested as a point.
        if (c.count == 1) {
            const GkPoint v{c.vertices[0].x, c.vertices[0].y};
            const double dist = gk_point_distance(&v, q);
            if (gk_point_distance_l1(&v, q) <= d && (!found || dist < best)) {
                found = true;
                best = dist;
                best_t = c.first_segment;
            }
            // Goes on while a distance is wanted, since a later chunk may be nearer, or while
            // nothing has been found.
            return distance != nullptr || !found;
        }
        // Starts one segment before the one holding t0, so a foot at that segment's far end still
        // counts within eps. With first_segment 0 and t0 = 3.4 the search starts at segment 2.
        const int32_t first = std::max(0, static_cast<int32_t>(std::floor(t0 - c.first_segment)) - 1);
        for (int32_t i = first; i < c.count - 1; ++i) {
            const double global = c.first_segment + i;
            // Parameters grow with i, so the rest of this chunk lies past the range as well.
            if (global > t1 + eps)
                break;
            const GkArcData segment = gk::segment_of(c.vertices, i);
            double u;
            GkPoint f;
            double t;
            double dist;
            if (gk_arc_record_param_of_point(&segment, q, &u, &f)) {
                if (!(gk_point_distance_l1(&f, q) <= d))
                    continue;
                t = global + u;
                if (t < t0 - eps || t > t1 + eps)
                    continue;
                // Without a foot on the segment its ends are tried as corners instead; both ways
                // set t and dist for the comparison below.
                dist = gk_point_distance(&f, q);
            } else if (!polyline_inner_vertex_hit(c.vertices, i, global, t0, t1, closed, q, d, &t, &dist)) {
                continue;
            }
            if (!found || dist < best) {
                found = true;
                best = dist;
                best_t = t;
            }
            if (!distance)
                return false;
        }
        return true;
    });
    if (!found)
        return false;
    write(param, best_t, static_cast<int32_t>(std::trunc(best_t)), distance, best);
    return true;
}

bool gk_bezier_hit(const double* piece, int32_t n, double offset, double a, double b, const GkPoint* q,
                   double d, int32_t depth, double* t, double* distance)
{
    // The piece holds n triples of x, y, w and covers the curve's parameters a to b. It is
    // searched for a foot by Newton's method and split in two where that does not settle the
    // matter.
    const double eps = gk::eps();
    const double delta = gk::delta();
    int32_t code = 0;
    GkPoint cone[2];
    gk_bezier_tangent_cone(piece, n, &code, cone);
    double split = 0.5;
    // A tangent code of 2 or more either way makes the piece split before the search, down to the
    // depth limit.
    bool must_split = (code >= 2 || code <= -2) && depth < kMaxInflectionDepth;
    if (!must_split) {
        GkPoint start;
        GkPoint end;
        GkPoint start_dir;
        GkPoint end_dir;
        if (!gk_bezier_start_point_dir(piece, n, offset, &start, &start_dir) ||
            !gk_bezier_end_point_dir(piece, n, offset, &end, &end_dir)) {
            // Every edge vanishes: the piece is a point.
            GkPoint p;
            if (!gk_bezier_start_point(piece, n, offset, &p) || !(gk_point_distance_l1(&p, q) <= d))
                return false;
            *t = a;
            if (distance)
                *distance = gk_point_distance(&p, q);
            return true;
        }
        // Q must lie between the normals at the two ends, widened by d.
        // A vanishing end direction leaves its test open, never reads garbage.
        GkPoint us{0, 0};
        GkPoint ue{0, 0};
        gk_vector_unit(&start_dir, &us);
        gk_vector_unit(&end_dir, &ue);
        // The start lets q lie up to d behind it and the end up to d beyond it, measured along the
        // unit tangents. With the start at (0,0), direction (1,0) and d = 1, a q at (-2,0) is
        // ruled out without any iteration.
        if ((q->x - start.x) * us.x + (q->y - start.y) * us.y < -d ||
            (q->x - end.x) * ue.x + (q->y - end.y) * ue.y > d)
            return false;
        // Newton on f(u) = (P - Q)·P' from the chord projection, weighted by the end weights.
        const GkPoint chord{end.x - start.x, end.y - start.y};
        const double len2 = gk_vector_dot(&chord, &chord);
        // Coincident ends have no chord to project on, so the search starts from the middle.
        double s = len2 > 0 ? ((q->x - start.x) * chord.x + (q->y - start.y) * chord.y) / len2 : 0.5;
        s = std::clamp(s, 0.0, 1.0);
        const double w0 = piece[2];
        const double wn = piece[(n - 1) * 3 + 2];
        // Equal end weights leave s as it is; s = 0.5 with w0 = 1 and wn = 3 gives 1.5 / 2 = 0.75.
        double u = s * wn / (s * wn + (1 - s) * w0);
        bool gave_up = false;
        bool converged = false;
        for (int32_t step = 0; step < 10; ++step) {
            GkPoint c[3];
            if (!gk_bezier_eval(piece, n, offset, u, 2, c)) {
                gave_up = true;
                break;
            }
            const GkPoint r{c[0].x - q->x, c[0].y - q->y};
            const double f = gk_vector_dot(&r, &c[1]);
            // The derivative of f: |P'|² + (P - Q)·P''. It can vanish where q is at the centre of
            // curvature.
            double slope = gk_vector_dot(&c[1], &c[1]) + gk_vector_dot(&r, &c[2]);
            // A slope near zero would throw u far off, so the second derivative's part is dropped.
            // If |P'|² is too small as well, the search gives up.
            if (std::fabs(slope) <= delta) {
                slope = gk_vector_dot(&c[1], &c[1]);
                if (slope <= delta) {
                    gave_up = true;
                    break;
                }
            }
            const double change = f / slope;
            u -= change;
            if (u > 1) {
                // The first step may overshoot by any amount and is brought back to the end. Later
                // steps that pass an end by more than 0.2 mean the search is not settling here.
                if (step > 0 && u > 1.2) {
                    gave_up = true;
                    break;
                }
                u = 1;
            } else if (u < 0) {
                if (step > 0 && u < -0.2) {
                    gave_up = true;
                    break;
                }
                u = 0;
            }
            // Compares the step before clamping, so a search pressed against an end runs its ten
            // steps and then has that end tested below.
            if (std::fabs(change) <= eps) {
                converged = true;
                break;
            }
        }
        // u is clamped inside the loop, so a search that merely ran out of steps still has its
        // last point tested.
        if (!gave_up && (converged || (u >= -eps && u <= 1 + eps))) {
            GkPoint p[1];
            if (gk_bezier_eval(piece, n, offset, u, 0, p) && gk_point_distance_l1(&p[0], q) <= d) {
                *t = a + u * (b - a);
                if (distance)
                    *distance = gk_point_distance(&p[0], q);
                return true;
            }
        }
        // Past depth 3 a piece that needs no forced split is given up after one search; up to
        // there a miss leads to another split.
        if (depth > 3)
            return false;
        // Splits at the foot just tried, kept between 0.1 and 0.9 so that neither part shrinks to
        // almost nothing.
        split = gave_up ? 0.5 : std::clamp(u, 0.1, 0.9);
    }
    std::vector<double> halves(static_cast<size_t>(2 * n - 1) * 3);
    gk_bezier_split(piece, n, 3, split, halves.data());
    // The same fraction divides the parameters: for a = 2, b = 3 and split 0.25 the halves meet at
    // 2.25.
    const double m = a + split * (b - a);
    // The second half is searched only if the first misses, so the result is the first hit found
    // and not the nearer of the two.
    return gk_bezier_hit(halves.data(), n, offset, a, m, q, d, depth + 1, t, distance) ||
           gk_bezier_hit(&halves[(n - 1) * 3], n, offset, m, b, q, d, depth + 1, t, distance);
}

bool gk_spline_hit(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param, double* distance)
{
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    bool found = false;
    double best = 0.0;
    GkCurveParam best_param{0, 0};
    gk::for_each_span_piece(
        data, curve->start.t, curve->end.t, [&](const double* piece, double a, double b, int32_t span) {
            double t;
            double dist;
            // Each span's hit is compared with the best so far; a tie keeps the earlier span, and
            // the span becomes the reported index.
            if (gk_bezier_hit(piece, data->order, data->offset, a, b, q, d, 0, &t, &dist) &&
                (!found || dist < best)) {
                found = true;
                best = dist;
                best_param = GkCurveParam{t, span};
            }
            // Without a distance wanted, the first span that is hit ends the search.
            return distance != nullptr || !found;
        });
    if (!found)
        return false;
    if (param)
        *param = best_param;
    if (distance)
        *distance = best;
    return true;
}

bool gk_curve_hit_test(const GkCurve* curve, const GkPoint* q, double d, GkCurveParam* param,
                       double* distance)
{
    // Types not named here are taken as splines, so the curve's data must be of that form.
    switch (curve->type) {
    case GK_TYPE_LINE:
        return gk_line_hit(curve, q, d, param, distance);
    case GK_TYPE_ARC:
        return gk_arc_hit(curve, q, d, param, distance);
    case GK_TYPE_POLYLINE:
        return gk_polyline_hit(curve, q, d, param, distance);
    // A corner is a single point: it is tested by straight distance and reports the curve's start
    // as its parameter.
    case GK_TYPE_CORNER: {
        const GkPoint& p = static_cast<const GkCornerData*>(curve->data)->point;
        const double dist = gk_point_distance(&p, q);
        if (!(dist <= d))
            return false;
        write(param, curve->start.t, curve->start.index, distance, dist);
        return true;
    }
    default:
        return gk_spline_hit(curve, q, d, param, distance);
    }
}
