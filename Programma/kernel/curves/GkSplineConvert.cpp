// B-spline conversions: knot insertion, trimmed copies, lines and polylines as
// splines, uniform knot vectors and periodic closing.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBezier.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkSpline.h"
#include "kernel/curves/GkSplineBasis.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Points up to index s - p are kept, p new points are blended from neighbours, and the rest move
// up by one, so the curve keeps its shape. One knot and one control point are added per call,
// which keeps knots.size() equal to ctrl.size() + order.
void gk::insert_knot(SplineWork& work, double u)
{
    const int32_t p = work.order - 1;
    const int32_t count = static_cast<int32_t>(work.ctrl.size());
    // s stops at the last index, at most count - 1, whose knot is not above u. The cap keeps a u
    // at the end of the domain in the last span instead of among the end knots.
    int32_t s = p;
    while (s < count - 1 && work.knots[s + 1] <= u)
        ++s;
    std::vector<GkHPoint> out(static_cast<size_t>(count) + 1);
    for (int32_t i = 0; i <= s - p; ++i)
        out[i] = work.ctrl[i];
    // With knots 0 0 0 1 1 1, order 3 and u = 0.5, s is 2 and both alphas are 0.5: three points
    // become the first, two midpoints and the last. X, Y and W blend alike, so rational curves
    // need no division.
    for (int32_t i = std::max(s - p + 1, 1); i <= s; ++i) {
        const double lo = work.knots[i];
        const double hi = work.knots[i + p];
        const double alpha = hi > lo ? (u - lo) / (hi - lo) : 1.0;
        const GkHPoint& a = work.ctrl[i - 1];
        const GkHPoint& b = work.ctrl[i];
        out[i] = GkHPoint{(1 - alpha) * a.x + alpha * b.x, (1 - alpha) * a.y + alpha * b.y,
                          (1 - alpha) * a.w + alpha * b.w};
    }
    for (int32_t i = s + 1; i <= count; ++i)
        out[i] = work.ctrl[i - 1];
    work.knots.insert(work.knots.begin() + s + 1, u);
    work.ctrl.swap(out);
}

// Once an end has p equal knots the curve passes through a control point there, so the points and
// knots outside can be cut off without changing the part kept. The work is taken by value and used
// up by the insertions.
GkSplineData* gk::clamp_to_range(SplineWork work, double a, double b)
{
    const double eps = gk::eps();
    const int32_t p = work.order - 1;
    // Knots within ε of an end are that end: snap the end to the stored value.
    for (double k : work.knots) {
        // The stored value is needed exactly, because the counting and the search for r and l
        // compare knots with ==.
        if (std::fabs(k - a) <= eps) {
            a = k;
            break;
        }
    }
    for (double k : work.knots) {
        if (std::fabs(k - b) <= eps) {
            b = k;
            break;
        }
    }
    if (!(b > a + eps))
        return nullptr;
    auto multiplicity = [&](double u) { return std::count(work.knots.begin(), work.knots.end(), u); };
    // An end that already has p or more copies gets no insertion.
    for (auto m = multiplicity(a); m < p; ++m)
        insert_knot(work, a);
    for (auto m = multiplicity(b); m < p; ++m)
        insert_knot(work, b);
    const int32_t total = static_cast<int32_t>(work.knots.size());
    int32_t r = -1;
    int32_t l = -1;
    // r becomes the last knot equal to a and l the first equal to b; the control points that shape
    // a..b are then r - p to l - 1.
    for (int32_t i = 0; i < total; ++i) {
        if (work.knots[i] == a)
            r = i;
        if (l < 0 && work.knots[i] == b)
            l = i;
    }
    if (r < p || l < 0 || l + p >= total || l - 1 < r - p)
        return nullptr;
    // Order 3 with knots 0 0 0 1 2 2 2 cut to 0..1 gets a second knot 1, so r = 2, l = 3 and count
    // = 3.
    const int32_t count = l - r + p;
    GkSplineData* data = gk_spline_data_new(count, work.order);
    if (!data)
        return nullptr;
    for (int32_t i = 0; i < count; ++i)
        data->ctrl[i] = work.ctrl[r - p + i];
    for (int32_t i = 0; i < count + work.order; ++i)
        data->knots[i] = work.knots[r - p + i];
    // The slice holds just p sure copies of each end, so its outermost knots may lie outside a..b
    // and are overwritten. In the example above the last knot goes from 2 to 1.
    data->knots[0] = a;
    data->knots[count + work.order - 1] = b;
    return data;
}

GkSplineData* gk_spline_copy_trimmed(const GkSplineData* data, const GkCurveParam* from,
                                     const GkCurveParam* to)
{
    // The domain runs from knots[order - 1] to knots[count]. A null end stands for that end of the
    // domain, and parameters outside are pulled in.
    const double lo = data->knots[data->order - 1];
    const double hi = data->knots[data->count];
    const double a = std::clamp(from ? from->t : lo, lo, hi);
    const double b = std::clamp(to ? to->t : hi, lo, hi);
    if (!(b > a + gk::eps()))
        return nullptr;
    gk::SplineWork work;
    work.order = data->order;
    work.knots.assign(data->knots, data->knots + data->count + data->order);
    work.ctrl.assign(data->ctrl, data->ctrl + data->count);
    GkSplineData* out = gk::clamp_to_range(std::move(work), a, b);
    // clamp_to_range knows only knots and control points, so the offset is carried over here.
    if (out)
        out->offset = data->offset;
    return out;
}

GkSplineData* gk_spline_from_line(const GkLineData* line)
{
    GkSplineData* data = gk_spline_data_new(2, 2);
    if (!data)
        return nullptr;
    data->ctrl[0] = GkHPoint{line->p0.x, line->p0.y, 1.0};
    data->ctrl[1] = GkHPoint{line->p1.x, line->p1.y, 1.0};
    const double knots[4] = {0, 0, 1, 1};
    std::memcpy(data->knots, knots, sizeof(knots));
    return data;
}

GkSplineData* gk_spline_from_polyline(const GkPolylineData* polyline)
{
    const double eps = gk::eps();
    const int32_t total = gk::vertex_total(polyline);
    if (total < 2)
        return nullptr;
    // The splits are counted first because the record is allocated at its final size. The second
    // walk must split by the same test, or its writes would not match that size.
    int32_t split = 0;
    gk::for_each_chunk(polyline, [&](const gk::ChunkView& c) {
        for (int32_t i = 0; i + 1 < c.count; ++i)
            if (std::fabs(c.vertices[i].bulge) >= 1 - eps)
                ++split;
        return true;
    });
    // One start point, two more per segment and two more per split: three vertices with one split
    // give 2 * 4 - 1 = 7.
    const int32_t count = 2 * (total + split) - 1;
    GkSplineData* data = gk_spline_data_new(count, 3);
    if (!data)
        return nullptr;
    int32_t next = 0; // next control point to write
    int32_t knot = 3; // next interior knot to write
    data->knots[0] = data->knots[1] = data->knots[2] = 0.0;
    gk::for_each_chunk(polyline, [&](const gk::ChunkView& c) {
        for (int32_t i = 0; i + 1 < c.count; ++i) {
            const int32_t segment = c.first_segment + i;
            const GkArcData record = gk::segment_of(c.vertices, i);
            GkHPoint h[3];
            gk_arc_record_hpoints(&record, h);
            // Later segments begin at the point the previous one ended with, so a start point is
            // written just once.
            if (next == 0)
                data->ctrl[next++] = h[0];
            if (std::fabs(record.bulge) >= 1 - eps) {
                GkHPoint halves[5];
                gk_bezier_split_half(&h[0].x, 3, 3, &halves[0].x);
                // halves[0] repeats the segment's start, which is already stored, so copying
                // begins at 1.
                for (int32_t k = 1; k < 5; ++k)
                    data->ctrl[next++] = halves[k];
                // A double knot in an order 3 spline makes the curve pass through the joint, here
                // the one between the two halves.
                data->knots[knot++] = segment + 0.5;
                data->knots[knot++] = segment + 0.5;
            } else {
                data->ctrl[next++] = h[1];
                data->ctrl[next++] = h[2];
            }
            data->knots[knot++] = segment + 1.0;
            data->knots[knot++] = segment + 1.0;
        }
        return true;
    });
    // The last segment's double knot becomes the triple end knot.
    data->knots[knot] = static_cast<double>(total - 1);
    return data;
}

GkCurve* gk_spline_new_knotted(int32_t count, int32_t order, int32_t knot_kind)
{
    if (count < order || order < 2)
        return nullptr;
    GkCurve* curve = gk_curve_new_empty();
    GkSplineData* data = gk_spline_data_new(count, order);
    if (!curve || !data) {
        gk_curve_free(curve);
        gk_spline_data_free(data);
        return nullptr;
    }
    for (int32_t i = 0; i < count + order; ++i) {
        // Both kinds have the domain 0..count - order + 1. For count 5 and order 4 the uniform
        // knots are -3 to 5, and the clamped ones 0 0 0 0 1 2 2 2 2.
        if (knot_kind == GK_KNOTS_UNIFORM)
            data->knots[i] = i + 1 - order;
        else if (knot_kind == GK_KNOTS_UNIFORM_CLAMPED)
            data->knots[i] = std::clamp(i - order + 1, 0, count - order + 1);
    }
    for (int32_t i = 0; i < count; ++i)
        data->ctrl[i] = GkHPoint{0, 0, 1};
    curve->type = GK_TYPE_SPLINE;
    curve->data = data;
    gk_spline_set_range(data, &curve->start, &curve->end);
    return curve;
}

bool gk_spline_close_periodic(GkSplineData* data)
{
    const int32_t p = data->order - 1;
    const int32_t count = data->count;
    // With at least 2p points, the first p and the last p that they overwrite do not overlap.
    if (count < 2 * p || p < 1)
        return false;
    gk::SplineWork work;
    work.order = data->order;
    work.ctrl.assign(data->ctrl, data->ctrl + count);
    work.knots.assign(data->knots, data->knots + count + data->order);
    for (int32_t i = 0; i < p; ++i)
        work.ctrl[count - p + i] = work.ctrl[i];
    // The p knots before the domain, and the p after it below, are laid out in unit steps from its
    // ends.
    for (int32_t i = 0; i < p; ++i)
        work.knots[i] = work.knots[p] - (p - i);
    for (int32_t j = 1; j <= p; ++j)
        work.knots[count + j] = work.knots[count] + j;
    const double a = work.knots[p];
    const double b = work.knots[count];
    GkSplineData* closed = gk::clamp_to_range(std::move(work), a, b);
    if (!closed)
        return false;
    // Swapping the arrays keeps the caller's record at its address, and freeing closed releases
    // the old arrays. Until here only copies were changed, so a failure leaves data as it was.
    std::swap(data->ctrl, closed->ctrl);
    std::swap(data->knots, closed->knots);
    std::swap(data->count, closed->count);
    gk_spline_data_free(closed);
    return true;
}
