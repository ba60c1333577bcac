// Evaluation and bounding boxes of every curve type.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkSpline.h"

#include <algorithm>
#include <cmath>

namespace {

void zero_derivs(int32_t n, GkPoint* out)
{
    for (int32_t k = 1; k <= n; ++k)
        out[k] = GkPoint{0, 0};
}

void eval_line(const GkLineData* line, double t, int32_t n, GkPoint* out)
{
    // t is not clamped, so values outside 0..1 extend the line. The weighted form gives exactly p0
    // at t = 0 and p1 at t = 1, which p0 + t·(p1 - p0) need not do after rounding.
    out[0] = GkPoint{(1 - t) * line->p0.x + t * line->p1.x, (1 - t) * line->p0.y + t * line->p1.y};
    if (n >= 1) {
        out[1] = GkPoint{line->p1.x - line->p0.x, line->p1.y - line->p0.y};
        for (int32_t k = 2; k <= n; ++k)
            out[k] = GkPoint{0, 0};
    }
}

void eval_arc(const GkArcData* record, double t, int32_t n, GkPoint* out)
{
    // An arc without radius is a single point: the centre for every t, with zero derivatives.
    if (record->zero_radius) {
        gk_arc_record_centre(record, &out[0]);
        zero_derivs(n, out);
        return;
    }
    // An arc's parameter covers the full circle: 0..1 is the record itself and 1..2 the rest. t =
    // 1.25 evaluates the complement at 0.25; values below 0 or above 2 stick to those limits.
    if (t <= 0) {
        gk_arc_record_eval(record, 0.0, n, out);
    } else if (t <= 1) {
        gk_arc_record_eval(record, t, n, out);
    } else {
        GkArcData other;
        if (gk_arc_record_complement(record, &other))
            gk_arc_record_eval(&other, std::min(t, 2.0) - 1, n, out);
        else
            gk_arc_record_eval(record, 1.0, n, out); // a straight record has no rest of circle
    }
}

void eval_polyline(const GkPolylineData* data, double t, int32_t n, GkPoint* out)
{
    if (t < 0)
        t = 0;
    const int32_t total = gk::vertex_total(data);
    // A lone vertex forms no segment, so it answers for every t; an empty polyline yields the
    // origin.
    if (total <= 1) {
        out[0] = total == 1 ? GkPoint{data->vertices[0].x, data->vertices[0].y} : GkPoint{0, 0};
        zero_derivs(n, out);
        return;
    }
    // Taking off ε gives a joint to the segment that ends there: t = 2 picks segment 1 at its
    // local end, so the derivative is the incoming one. The index is then held in range: with 4
    // vertices the last segment is 2, and t = 3.5 evaluates its end.
    const double truncated = std::trunc(t - gk::eps());
    const int32_t i = truncated < 0 ? 0 : truncated > total - 2 ? total - 2 : static_cast<int32_t>(truncated);
    GkArcData segment{};
    if (data->more == nullptr) {
        segment = gk::segment_of(data->vertices, i);
    } else {
        gk::for_each_chunk(data, [&](const gk::ChunkView& c) {
            // A chunk of count vertices holds count - 1 segments, so the first chunk whose
            // segments reach past i contains it, at the local index i - first_segment.
            if (i < c.first_segment + c.count - 1) {
                segment = gk::segment_of(c.vertices, i - c.first_segment);
                return false;
            }
            return true;
        });
    }
    gk_arc_record_eval(&segment, std::clamp(t - i, 0.0, 1.0), n, out);
}

} // namespace

bool gk_curve_eval_derivs(const GkCurve* curve, GkCurveParam* p, int32_t n, GkPoint* out)
{
    switch (curve->type) {
    case GK_TYPE_LINE:
        eval_line(static_cast<const GkLineData*>(curve->data), p->t, n, out);
        return true;
    case GK_TYPE_ARC:
        eval_arc(static_cast<const GkArcData*>(curve->data), p->t, n, out);
        return true;
    case GK_TYPE_POLYLINE:
        eval_polyline(static_cast<const GkPolylineData*>(curve->data), p->t, n, out);
        return true;
    case GK_TYPE_CORNER: {
        const GkCornerData* corner = static_cast<const GkCornerData*>(curve->data);
        out[0] = corner->point;
        // The tangents apply only at t = 0 and t = 1; between them the first derivative stays zero
        // although the call succeeds.
        zero_derivs(n, out);
        if (n >= 1) {
            if (std::fabs(p->t) <= gk::eps())
                out[1] = corner->tangent_in;
            else if (std::fabs(p->t - 1) <= gk::eps())
                out[1] = corner->tangent_out;
        }
        return true;
    }
    default:
        return gk_spline_eval_derivs(static_cast<const GkSplineData*>(curve->data), p, n, out);
    }
}

bool gk_curve_eval_point(const GkCurve* curve, GkCurveParam* p, GkPoint* out)
{
    return gk_curve_eval_derivs(curve, p, 0, out);
}

bool gk_curve_eval_tangent(const GkCurve* curve, GkCurveParam* p, GkPoint* point, GkPoint* tangent)
{
    // Between its ends a corner would report a zero vector as its tangent, so it is refused before
    // evaluation.
    if (curve->type == GK_TYPE_CORNER && std::fabs(p->t) > gk::eps() && std::fabs(p->t - 1) > gk::eps())
        return false;
    // Evaluation writes position and derivative together, so both go to a local first: point may
    // be null, and on failure neither output is touched.
    GkPoint d[2];
    if (!gk_curve_eval_derivs(curve, p, 1, d))
        return false;
    if (point)
        *point = d[0];
    *tangent = d[1];
    return true;
}

bool gk_curve_tangent_at(const GkCurve* curve, GkCurveParam* p, GkPoint* tangent)
{
    return gk_curve_eval_tangent(curve, p, nullptr, tangent);
}

bool gk_curve_start_point(const GkCurve* curve, GkPoint* out)
{
    // A B-spline stores its span hint in the parameter it is given. Passing a copy keeps the curve
    // unchanged, here and in the five functions below.
    GkCurveParam p = curve->start;
    return gk_curve_eval_point(curve, &p, out);
}

bool gk_curve_end_point(const GkCurve* curve, GkPoint* out)
{
    GkCurveParam p = curve->end;
    return gk_curve_eval_point(curve, &p, out);
}

bool gk_curve_start_tangent(const GkCurve* curve, GkPoint* out)
{
    GkCurveParam p = curve->start;
    return gk_curve_tangent_at(curve, &p, out);
}

bool gk_curve_end_tangent(const GkCurve* curve, GkPoint* out)
{
    GkCurveParam p = curve->end;
    return gk_curve_tangent_at(curve, &p, out);
}

bool gk_curve_start_point_tangent(const GkCurve* curve, GkPoint* point, GkPoint* tangent)
{
    GkCurveParam p = curve->start;
    return gk_curve_eval_tangent(curve, &p, point, tangent);
}

bool gk_curve_end_point_tangent(const GkCurve* curve, GkPoint* point, GkPoint* tangent)
{
    GkCurveParam p = curve->end;
    return gk_curve_eval_tangent(curve, &p, point, tangent);
}

namespace {

void arc_box(const GkCurve* curve, GkBox* box)
{
    const GkArcData* record = static_cast<const GkArcData*>(curve->data);
    const double eps = gk::eps();
    // The centre only where the box is made from it.
    GkPoint centre;
    if (record->zero_radius) {
        gk_arc_record_centre(record, &centre);
        gk_box_from_point(box, &centre);
        return;
    }
    // A bulge this close to zero is treated as a straight piece, for which no finite centre can be
    // relied on; the negated test sends NaN the same way.
    const bool straight = !(std::fabs(4 * record->bulge) > eps);
    // Once the arc runs past t = 1, the box of the full circle is used. For 0.9..1.1 it is larger
    // than necessary, but it still contains the arc.
    if (curve->end.t > 1 + eps && !straight) {
        gk_arc_record_centre(record, &centre);
        const double r = gk_arc_record_radius(record);
        box->min = GkPoint{centre.x - r, centre.y - r};
        box->max = GkPoint{centre.x + r, centre.y + r};
        return;
    }
    const double t0 = std::clamp(curve->start.t, 0.0, 1.0);
    // The lower limit t0 keeps the range from running backwards; it is at most 1 itself, as
    // std::clamp requires.
    const double t1 = std::clamp(curve->end.t, t0, 1.0);
    if (straight) {
        GkPoint a;
        GkPoint b;
        gk_arc_record_eval(record, t0, 0, &a);
        gk_arc_record_eval(record, t1, 0, &b);
        gk_box_add_point(gk_box_from_point(box, &a), &b);
        return;
    }
    gk_arc_record_box(record, t0, t1, box);
}

void polyline_box(const GkCurve* curve, GkBox* box)
{
    const GkPolylineData* data = static_cast<const GkPolylineData*>(curve->data);
    const double t0 = curve->start.t;
    const double t1 = curve->end.t;
    // The first piece overwrites the box and later ones extend it, so old contents never leak into
    // the result. If no piece is met, the box stays as it was.
    bool first = true;
    gk::for_each_chunk(data, [&](const gk::ChunkView& c) {
        // A chunk with one vertex has no segments; its point is added whatever the range is.
        if (c.count == 1) {
            const GkPoint p{c.vertices[0].x, c.vertices[0].y};
            if (first)
                gk_box_from_point(box, &p);
            else
                gk_box_add_point(box, &p);
            first = false;
            return true;
        }
        const int32_t segments = c.count - 1;
        const double s0 = t0 - c.first_segment;
        const double s1 = t1 - c.first_segment;
        // Both comparisons are strict, so a chunk that the range merely touches still contributes
        // the point of contact.
        if (s1 < 0 || s0 > segments)
            return true;
        // With first_segment 10, 6 vertices and the range 12.5..14, s0 is 2.5 and s1 is 4: segment
        // 2 gives its part 0.5..1, segment 3 the whole, and segment 4 only its start point.
        const int32_t i0 = std::max(0, static_cast<int32_t>(std::floor(std::max(s0, 0.0))));
        // When s0 equals the number of segments, i0 lies one past the last segment; stepping back
        // lets that segment supply its end point.
        for (int32_t i = std::min(i0, segments - 1); i < segments && i <= s1; ++i) {
            const double a = std::clamp(s0 - i, 0.0, 1.0);
            const double b = std::clamp(s1 - i, a, 1.0);
            const GkArcData segment = gk::segment_of(c.vertices, i);
            GkBox piece;
            gk_arc_record_box(&segment, a, b, &piece);
            if (first)
                *box = piece;
            else
                gk_box_union(box, &piece);
            first = false;
        }
        return true;
    });
}

// The box of any curve but a line.
[[gnu::noinline]] void other_box(GkCurve* curve)
{
    switch (curve->type) {
    case GK_TYPE_ARC:
        arc_box(curve, &curve->box);
        break;
    case GK_TYPE_POLYLINE:
        polyline_box(curve, &curve->box);
        break;
    case GK_TYPE_CORNER:
        break;
    default: {
        const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
        // With positive weights the curve lies inside the hull of its control points, so this box
        // bounds the whole spline whatever start and end are. An offset moves points by at most
        // its absolute value, hence the growth.
        if (gk_spline_ctrl_box(data->ctrl, data->count, &curve->box))
            gk_box_grow(&curve->box, std::fabs(data->offset));
        break;
    }
    }
}

} // namespace

void gk_curve_update_box(GkCurve* curve)
{
    if (!curve || !curve->data)
        return;
    // Lines, the most boxes made, without the frame the other types need.
    if (curve->type != GK_TYPE_LINE) {
        other_box(curve);
        return;
    }
    // The two ends bound a straight piece, and since the second is merged by min and max, start
    // may lie after end.
    const GkLineData* line = static_cast<const GkLineData*>(curve->data);
    GkPoint a[1];
    GkPoint b[1];
    eval_line(line, curve->start.t, 0, a);
    eval_line(line, curve->end.t, 0, b);
    gk_box_add_point(gk_box_from_point(&curve->box, a), b);
}
