// Closed test and lengths of every curve type.

#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkSplineSpans.h"
#include "kernel/curves/GkVector.h"

#include <algorithm>
#include <cmath>

// A parameter range no wider than eps counts as closed for every type, even a line. Past that, a
// line is open, an arc is judged by its parameters and other types by whether their end points
// coincide.
bool gk_curve_is_closed(const GkCurve* curve)
{
    const double eps = gk::eps();
    if (std::fabs(curve->end.t - curve->start.t) <= eps)
        return true;
    if (curve->type == GK_TYPE_LINE)
        return false;
    // Arc parameters run over 0..2 for the full circle, so a stored arc alone, 0..1, is open.
    if (curve->type == GK_TYPE_ARC)
        return curve->start.t <= eps && curve->end.t >= 2 - eps;
    GkPoint a;
    GkPoint b;
    if (!gk_curve_start_point(curve, &a) || !gk_curve_end_point(curve, &b))
        return false;
    return gk::coincide(a, b);
}

// The bulge is the tangent of a quarter of the arc's angle, so radius times angle comes to c ·
// atan(b) · (1 + b²) / b. A half circle has b = 1: a chord of 2 gives 2 · π/4 · 2 = π. The sign of
// b cancels out, so direction does not matter.
double gk_bulge_arc_length(const GkArcData* record)
{
    const double c = gk_point_distance(&record->p0, &record->p1);
    const double b = record->bulge;
    // A nearly flat arc is measured as its chord, which also avoids 0 / 0 at b = 0.
    if (!(std::fabs(4 * b) > gk::eps()))
        return c;
    return c * std::atan(b) * (1 + b * b) / b;
}

namespace {

// Cuts t0..t1 out as a record with its own chord and bulge and measures that; an empty or reversed
// range gives 0.
double sub_arc_length(const GkArcData* record, double t0, double t1)
{
    if (!(t1 > t0))
        return 0.0;
    GkArcData piece;
    gk_arc_record_piece(record, t0, t1, &piece);
    return gk_bulge_arc_length(&piece);
}

} // namespace

// Distance is proportional to the parameter and nothing is clamped: a range beyond 0..1 measures
// the extended line, and a reversed one comes out negative.
double gk_line_length(const GkCurve* curve, double t0, double t1)
{
    const GkLineData* line = static_cast<const GkLineData*>(curve->data);
    return gk_point_distance(&line->p0, &line->p1) * (t1 - t0);
}

double gk_arc_length(const GkCurve* curve, double t0, double t1)
{
    const GkArcData* record = static_cast<const GkArcData*>(curve->data);
    if (record->zero_radius)
        return 0.0;
    // The stored arc runs over 0..1, the rest of its circle over 1..2; a
    // range short of either end by any amount is measured as the part it is.
    if (t0 == 0 && t1 == 1)
        return gk_bulge_arc_length(record);
    // The rest of the circle as an arc of its own; when there is none, the range above 1 adds
    // nothing.
    GkArcData other;
    const bool has_rest = gk_arc_record_complement(record, &other) != nullptr;
    if (t0 == 0 && t1 == 2)
        return gk_bulge_arc_length(record) + (has_rest ? gk_bulge_arc_length(&other) : 0.0);
    // A range across 1 is split there: 0.5..1.5 adds the second half of the stored arc and,
    // shifted down by 1, the first half of the rest.
    double length = 0.0;
    if (t0 < 1)
        length += sub_arc_length(record, std::max(t0, 0.0), std::min(t1, 1.0));
    if (t1 > 1 && has_rest)
        length += sub_arc_length(&other, std::max(t0 - 1, 0.0), std::min(t1 - 1, 1.0));
    return length;
}

double gk_polyline_length(const GkCurve* curve, double t0, double t1)
{
    const double eps = gk::eps();
    double total = 0.0;
    gk::for_each_chunk(static_cast<const GkPolylineData*>(curve->data), [&](const gk::ChunkView& c) {
        const int32_t segments = c.count - 1;
        if (segments < 1)
            return true;
        // The range is clamped to this chunk's own segments, so a chunk outside it ends up with s0
        // equal to s1 and is skipped.
        const double s0 = std::clamp(t0 - c.first_segment, 0.0, static_cast<double>(segments));
        const double s1 = std::clamp(t1 - c.first_segment, 0.0, static_cast<double>(segments));
        if (!(s1 > s0))
            return true;
        // At the chunk's far end the index would be one past the last segment. With 4 segments and
        // s1 = 4, i1 becomes 3 and f1 becomes 1, the whole last segment.
        int32_t i0 = std::min(static_cast<int32_t>(s0), segments - 1);
        int32_t i1 = std::min(static_cast<int32_t>(s1), segments - 1);
        const double f0 = s0 - i0;
        const double f1 = s1 - i1;
        if (i0 == i1) {
            const GkArcData segment = gk::segment_of(c.vertices, i0);
            total += sub_arc_length(&segment, f0, f1);
            return true;
        }
        const GkArcData first = gk::segment_of(c.vertices, i0);
        total += f0 > 0 ? sub_arc_length(&first, f0, 1.0) : gk_bulge_arc_length(&first);
        for (int32_t i = i0 + 1; i < i1; ++i) {
            const GkArcData segment = gk::segment_of(c.vertices, i);
            total += gk_bulge_arc_length(&segment);
        }
        // A range ending on a vertex has f1 = 0 and takes nothing from segment i1; a fraction up
        // to eps is dropped likewise.
        if (f1 > eps) {
            const GkArcData last = gk::segment_of(c.vertices, i1);
            total += f1 >= 1 ? gk_bulge_arc_length(&last) : sub_arc_length(&last, 0.0, f1);
        }
        return true;
    });
    return total;
}

double gk_spline_length(const GkCurve* curve, double t0, double t1)
{
    const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
    double total = 0.0;
    gk::for_each_span_piece(data, t0, t1, [&](const double* piece, double a, double b, int32_t) {
        total += gk_bezier_integrate(piece, data->order, data->offset, a, b);
        return true;
    });
    return total;
}

double gk_curve_length(const GkCurve* curve)
{
    return gk_curve_length_between(curve, nullptr, nullptr);
}

double gk_curve_length_between(const GkCurve* curve, const GkCurveParam* from, const GkCurveParam* to)
{
    double t0 = from ? from->t : curve->start.t;
    double t1 = to ? to->t : curve->end.t;
    // The order of the two ends does not matter to callers; the length functions below need t0 <=
    // t1, or a line would measure negative.
    if (t1 < t0)
        std::swap(t0, t1);
    switch (curve->type) {
    case GK_TYPE_LINE:
        return gk_line_length(curve, t0, t1);
    case GK_TYPE_ARC:
        return gk_arc_length(curve, t0, t1);
    case GK_TYPE_POLYLINE:
        return gk_polyline_length(curve, t0, t1);
    case GK_TYPE_CORNER:
        return 0.0;
    default:
        return gk_spline_length(curve, t0, t1);
    }
}

// which picks the curve's start when true and its end when false, and matters only when no
// parameter is given.
void gk_curve_end_param(const GkCurve* curve, const GkCurveParam* given, GkCurveParam* out, bool which)
{
    if (given)
        *out = *given;
    else
        *out = which ? curve->start : curve->end;
}
