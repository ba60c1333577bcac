// Polyline offsets: each vertex block is offset segment by segment into runs;
// convex corners get a round join, concave ones are trimmed to the crossing
// of the two offset segments, and a run ends where its offset turns back.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkPolylineChunks.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetInternal.h"

#include <cmath>
#include <vector>

namespace {

enum class Trim { Joined, EndBefore, EndAfter };

GkArcData last_segment(const std::vector<GkVertex>& run)
{
    const size_t n = run.size();
    return GkArcData{{run[n - 2].x, run[n - 2].y}, run[n - 2].bulge, {run[n - 1].x, run[n - 1].y}, 0};
}

GkPoint last_point(const std::vector<GkVertex>& run)
{
    return GkPoint{run.back().x, run.back().y};
}

void append_segment(std::vector<GkVertex>& run, double bulge, const GkPoint& end)
{
    run.back().bulge = bulge;
    run.push_back(GkVertex{end.x, end.y, 0.0});
}

// The crossing of `before` (the run's last segment) and `after` (the next
// offset segment): later on `before`, earlier on `after`. a and b are their
// parameters there.
Trim find_trim(const GkArcData& before, const GkArcData& after, double* a, double* b, GkPoint* x)
{
    double ta[4];
    double tb[4];
    GkPoint points[4];
    int32_t kinds[4];
    const int32_t n = gk_segment_segment_isect(&before, &after, ta, tb, points, kinds);
    int32_t k = 0;
    if (n <= 0)
        return Trim::EndBefore;
    if (n >= 2) {
        if (ta[0] < ta[1] && tb[0] > tb[1])
            k = 1;
        else if (ta[0] > ta[1] && tb[0] < tb[1])
            k = 0;
        else
            return Trim::EndAfter;
    }
    *a = ta[k];
    *b = tb[k];
    *x = points[k];
    if (*a <= gk::eps())
        return Trim::EndBefore;
    if (*b >= 1 - gk::eps())
        return Trim::EndAfter;
    return Trim::Joined;
}

// Cuts the run's last segment to 0..a at x and appends `after` from b on.
void apply_trim(std::vector<GkVertex>& run, const GkArcData& after, double a, double b, const GkPoint& x)
{
    GkVertex& v = run[run.size() - 2];
    v.bulge = gk_arc_sub_bulge(v.bulge, 0, a);
    run.back().x = x.x;
    run.back().y = x.y;
    append_segment(run, gk_arc_sub_bulge(after.bulge, b, 1), after.p1);
}

// Appends the round join about v from the run's end to s, turning the way the
// last segment leaves.
void append_join(std::vector<GkVertex>& run, const GkPoint& v, const GkPoint& s)
{
    const GkArcData last = last_segment(run);
    GkPoint derivs[2];
    gk_arc_record_eval(&last, 1.0, 1, derivs);
    const GkPoint l = last_point(run);
    const GkPoint radial{l.x - v.x, l.y - v.y};
    const bool ccw = gk_vector_cross(&radial, &derivs[1]) > 0;
    append_segment(run, gk::arc_bulge_about(v, l, s, ccw), s);
}

// One run from vertex `first` of a block; returns the vertex where the next run starts.
int32_t offset_run(const GkVertex* v, int32_t count, int32_t first, double d, std::vector<GkVertex>& run)
{
    run.clear();
    const double eps = gk::eps();
    int32_t i = first;
    for (; i < count - 1; ++i) {
        GkArcData off;
        if (!gk::offset_arc_record(gk::segment_of(v, i), d, &off))
            continue;
        if (run.empty()) {
            run.push_back(GkVertex{off.p0.x, off.p0.y, off.bulge});
            run.push_back(GkVertex{off.p1.x, off.p1.y, 0.0});
            continue;
        }
        const GkPoint vertex{v[i].x, v[i].y};
        const GkPoint l = last_point(run);
        const GkPoint lv{l.x - vertex.x, l.y - vertex.y};
        const GkPoint sv{off.p0.x - vertex.x, off.p0.y - vertex.y};
        const double r = gk_vector_cross(&lv, &sv) / (d * d);
        if (std::fabs(r) > eps && (r > 0) == (d > 0)) {
            append_join(run, vertex, off.p0);
            append_segment(run, off.bulge, off.p1);
            continue;
        }
        if (std::fabs(r) <= eps && gk_vector_dot(&lv, &sv) > 0) {
            append_segment(run, off.bulge, off.p1);
            continue;
        }
        double a = 0;
        double b = 0;
        GkPoint x{};
        const Trim trim = find_trim(last_segment(run), off, &a, &b, &x);
        if (trim == Trim::Joined) {
            apply_trim(run, off, a, b, x);
            continue;
        }
        if (std::fabs(r) <= eps) {
            // The path turns back on itself: go round the vertex instead.
            if (!gk::coincide(l, off.p0)) {
                append_join(run, vertex, off.p0);
                append_segment(run, off.bulge, off.p1);
                continue;
            }
            return i + 1;
        }
        return trim == Trim::EndBefore ? i : i + 1;
    }
    // A closed block offset in one run: join its end to its start.
    if (first == 0 && run.size() >= 3 &&
        gk::coincide(GkPoint{v[0].x, v[0].y}, GkPoint{v[count - 1].x, v[count - 1].y})) {
        const GkPoint vertex{v[0].x, v[0].y};
        const GkPoint l = last_point(run);
        const GkPoint s{run[0].x, run[0].y};
        const GkPoint lv{l.x - vertex.x, l.y - vertex.y};
        const GkPoint sv{s.x - vertex.x, s.y - vertex.y};
        const double r = gk_vector_cross(&lv, &sv) / (d * d);
        if (std::fabs(r) > eps && (r > 0) == (d > 0)) {
            append_join(run, vertex, s);
        } else if (std::fabs(r) > eps) {
            const GkArcData head{{run[0].x, run[0].y}, run[0].bulge, {run[1].x, run[1].y}, 0};
            double a = 0;
            double b = 0;
            GkPoint x{};
            if (find_trim(last_segment(run), head, &a, &b, &x) == Trim::Joined) {
                GkVertex& prev = run[run.size() - 2];
                prev.bulge = gk_arc_sub_bulge(prev.bulge, 0, a);
                run.back().x = x.x;
                run.back().y = x.y;
                run[0] = GkVertex{x.x, x.y, gk_arc_sub_bulge(head.bulge, b, 1)};
            }
        }
    }
    return count - 1;
}

// The run as a new polyline curve over 0..n - 1.
GkCurve* make_polyline(const std::vector<GkVertex>& run, int32_t remaining)
{
    const int32_t n = static_cast<int32_t>(run.size());
    int32_t capacity = static_cast<int32_t>(1.5 * remaining);
    if (capacity < n)
        capacity = n;
    GkCurve* curve = gk_polyline_alloc(capacity, n);
    if (!curve)
        return nullptr;
    GkPolylineData* data = static_cast<GkPolylineData*>(curve->data);
    for (int32_t k = 0; k < n; ++k)
        data->vertices[k] = run[k];
    data->vertices[n - 1].bulge = 0.0;
    gk_curve_update_box(curve);
    return curve;
}

} // namespace

int32_t gk_polyline_offset(const GkCurve* curve, double distance, GkList* out)
{
    if (!curve || curve->type != GK_TYPE_POLYLINE || !curve->data || !out)
        return 0;
    if (!(std::fabs(distance) > gk::delta())) {
        GkCurve* copy = gk_curve_copy(curve);
        if (!copy)
            return 0;
        if (!gk_list_append(out, copy)) {
            gk_curve_free(copy);
            return 0;
        }
        return 1;
    }
    const GkPolylineData* data = static_cast<const GkPolylineData*>(curve->data);
    int32_t appended = 0;
    bool failed = false;
    std::vector<GkVertex> run;
    gk::for_each_chunk(data, [&](const gk::ChunkView& chunk) {
        int32_t first = 0;
        while (first < chunk.count - 1) {
            const int32_t next = offset_run(chunk.vertices, chunk.count, first, distance, run);
            if (run.size() >= 2) {
                GkCurve* piece = make_polyline(run, chunk.count - first);
                if (!piece || !gk_list_append(out, piece)) {
                    gk_curve_free(piece);
                    failed = true;
                    return false;
                }
                ++appended;
            }
            // Every run consumes at least one segment.
            first = next > first ? next : first + 1;
        }
        return true;
    });
    (void)failed;
    return appended;
}
