// Nearest point of a curve to a point.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkSplineSpans.h"
#include "kernel/curves/GkVector.h"

#include <algorithm>
#include <cmath>

namespace {

// The nearer of the curve's two ends, written when no foot counts.
void nearer_end(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot)
{
    GkPoint a{0, 0};
    GkPoint b{0, 0};
    gk_curve_start_point(curve, &a);
    gk_curve_end_point(curve, &b);
    const bool start = gk_point_distance_sq(&a, q) <= gk_point_distance_sq(&b, q);
    if (param)
        *param = start ? curve->start : curve->end;
    *foot = start ? a : b;
}

bool line_project(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot)
{
    const double eps = gk::eps();
    const double t = gk_line_project_point(static_cast<const GkLineData*>(curve->data), q, foot);
    if (param)
        *param = GkCurveParam{t, 1};
    return t >= curve->start.t - eps && t <= curve->end.t + eps;
}

bool arc_project(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot)
{
    const GkArcData* record = static_cast<const GkArcData*>(curve->data);
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    if (record->zero_radius) {
        gk_arc_record_centre(record, foot);
        if (param)
            *param = GkCurveParam{(t0 + t1) / 2, static_cast<int32_t>((t0 + t1) / 2)};
        return true;
    }
    double t;
    if (!gk_arc_param_of_point(record, t0, t1, q, &t, foot)) {
        nearer_end(curve, q, param, foot);
        return false;
    }
    if (param)
        *param = GkCurveParam{t, static_cast<int32_t>(std::trunc(t))};
    return t >= t0 && t <= t1;
}

} // namespace

namespace {

// The nearest candidate so far; strictly nearer ones replace it, so the
// earlier wins a tie.
struct Nearest {
    bool found = false;
    double d = 0.0;
    double t = 0.0;
    GkPoint foot{0, 0};
    double reach = 0.0; // √d with a margin for rounding

    bool offer(double dist, double at, const GkPoint& p)
    {
        if (found && !(dist < d))
            return false;
        found = true;
        d = dist;
        reach = std::sqrt(dist) * (1 + 1e-9) + 1e-12;
        t = at;
        foot = p;
        return true;
    }
};

// Whether the segment lies wholly farther than reach from q along x or y. A
// bulged segment lies within (c/2)·max(1, |b|) of its chord's middle, c the
// chord; the L1 chord bounds c without a root.
bool beyond_segment(const GkArcData& segment, const GkPoint* q, double reach)
{
    const double dx = segment.p1.x - segment.p0.x;
    const double dy = segment.p1.y - segment.p0.y;
    const double r = (std::fabs(dx) + std::fabs(dy)) / 2 * std::max(1.0, std::fabs(segment.bulge)) + reach;
    return std::fabs(segment.p0.x + dx / 2 - q->x) > r || std::fabs(segment.p0.y + dy / 2 - q->y) > r;
}

// The segment index of parameter t; a vertex starts its segment, the last
// one (as the curve's end) belongs to the segment before it.
int32_t polyline_index(const GkCurve* curve, double t)
{
    const int32_t i = static_cast<int32_t>(std::trunc(t));
    return curve->end.index >= curve->start.index ? std::min(i, curve->end.index) : i;
}

} // namespace

// Every block is searched. A segment's nearest point is its foot or, when the
// foot falls off it, the nearer of its vertices within the range; the range's
// own ends come last, so that a point beyond an open end gets that end and false.
bool gk_polyline_project(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot)
{
    const double eps = gk::eps();
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    Nearest best;
    gk::for_each_chunk(static_cast<const GkPolylineData*>(curve->data), [&](const gk::ChunkView& c) {
        if (c.count == 1) {
            const GkPoint v{c.vertices[0].x, c.vertices[0].y};
            if (c.first_segment >= t0 - eps && c.first_segment <= t1 + eps)
                best.offer(gk_point_distance_sq(&v, q), c.first_segment, v);
            return true;
        }
        const int32_t first = std::max(0, static_cast<int32_t>(std::floor(t0 - c.first_segment)) - 1);
        for (int32_t i = first; i < c.count - 1; ++i) {
            const double global = c.first_segment + i;
            if (global > t1 + eps)
                break;
            const GkArcData segment = gk::segment_of(c.vertices, i);
            if (best.found && beyond_segment(segment, q, best.reach))
                continue;
            double u;
            GkPoint f;
            if (!gk_arc_record_param_of_point(&segment, q, &u, &f)) {
                // Off the segment: its nearest point is one of its ends.
                for (int32_t k = 0; k < 2; ++k) {
                    const double at = global + k;
                    const GkPoint v{c.vertices[i + k].x, c.vertices[i + k].y};
                    if (at > t0 + eps && at < t1 - eps)
                        best.offer(gk_point_distance_sq(&v, q), at, v);
                }
                continue;
            }
            const double t = global + std::clamp(u, 0.0, 1.0);
            if (t < t0 - eps || t > t1 + eps)
                continue;
            best.offer(gk_point_distance_sq(&f, q), t, f);
        }
        return true;
    });
    GkPoint a{0, 0};
    GkPoint b{0, 0};
    gk_curve_start_point(curve, &a);
    gk_curve_end_point(curve, &b);
    const bool closed = gk_curve_is_closed(curve);
    bool inside = true;
    if (best.offer(gk_point_distance_sq(&a, q), t0, a))
        inside = closed;
    if (best.offer(gk_point_distance_sq(&b, q), t1, b))
        inside = closed;
    if (!inside) {
        if (param)
            *param = best.t == t0 ? curve->start : curve->end;
        *foot = best.foot;
        return false;
    }
    if (param) {
        if (best.t == t0)
            *param = curve->start;
        else if (best.t == t1)
            *param = curve->end;
        else
            *param = GkCurveParam{best.t, polyline_index(curve, best.t)};
    }
    *foot = best.foot;
    return true;
}

bool gk_spline_project(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot)
{
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    bool found = false;
    double best = 0.0;
    GkCurveParam best_param{0, 0};
    GkPoint best_foot{0, 0};
    gk::for_each_span_piece(
        data, curve->start.t, curve->end.t, [&](const double* piece, double a, double b, int32_t span) {
            double u;
            double d;
            GkPoint f;
            if (gk_bezier_nearest_point(piece, data->order, data->offset, q, &u, &f, &d) &&
                (!found || d < best)) {
                found = true;
                best = d;
                best_param = GkCurveParam{a + u * (b - a), span};
                best_foot = f;
            }
            return true;
        });
    if (!found) {
        nearer_end(curve, q, param, foot);
        return false;
    }
    if (param)
        *param = best_param;
    *foot = best_foot;
    return true;
}

bool gk_curve_project_point(const GkCurve* curve, const GkPoint* q, GkCurveParam* param, GkPoint* foot)
{
    switch (curve->type) {
    case GK_TYPE_LINE:
        return line_project(curve, q, param, foot);
    case GK_TYPE_ARC:
        return arc_project(curve, q, param, foot);
    case GK_TYPE_POLYLINE:
        return gk_polyline_project(curve, q, param, foot);
    case GK_TYPE_CORNER:
        *foot = static_cast<const GkCornerData*>(curve->data)->point;
        if (param)
            *param = curve->start;
        return true;
    default:
        return gk_spline_project(curve, q, param, foot);
    }
}
