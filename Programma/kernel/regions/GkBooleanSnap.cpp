// Booleans: snapping nearly coincident boundaries onto each other.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionIndex.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gk {

namespace {

enum : int32_t { kSnapEnd = 1, kSnapOverlap = 2 };

// Where an edge being snapped meets an edge of the other loop. Overlaps that
// continue one another are chained through next.
struct GkSnapPoint {
    int32_t kind;
    GkCurveParam t1a;
    GkCurveParam t1b;
    GkEdge* edge;
    GkEdge* other;
    GkCurveParam t2a;
    GkCurveParam t2b;
    GkPoint point1;
    GkPoint point2;
    int32_t next; // index of the chained snap point, -1 at the chain's end
};

double dist(const GkPoint& a, const GkPoint& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

bool snappable(const GkCurve* c)
{
    return c && c->data && (c->type == GK_TYPE_LINE || c->type == GK_TYPE_ARC);
}

bool point_at(const GkCurve* c, GkCurveParam p, GkPoint* out)
{
    return gk_curve_eval_point(c, &p, out);
}

// The line or arc through the new start, middle and end replaces the edge's curve.
void rebuild(GkEdge* edge, const GkPoint& start, const GkPoint& middle, const GkPoint& end)
{
    GkCurve* curve = edge->curve->type == GK_TYPE_LINE ? gk_line_new(&start, &end)
                                                       : gk_arc_new_three_points(&start, &middle, &end);
    if (curve)
        gk_edge_set_curve(edge, curve);
}

std::vector<GkSnapPoint> find_snaps(GkEdge* edge, const std::vector<uint32_t>& near, const EdgeSet& others,
                                    double tol, GkList* found)
{
    std::vector<GkSnapPoint> snaps;
    const GkCurve* c = edge->curve;
    GkPoint s;
    GkPoint e;
    if (!gk_curve_start_point(c, &s) || !gk_curve_end_point(c, &e))
        return snaps;
    for (uint32_t j : near) {
        GkEdge* other = others.edges[j];
        {
            const ZeroToleranceScope scope(tol);
            gk_curve_intersect(c, other->curve, found);
        }
        std::vector<const GkIntersection*> xs;
        for (GkNode* n = found->head; n; n = n->next)
            xs.push_back(static_cast<const GkIntersection*>(n->item));
        // Of crossings closer together than the tolerance, the earlier goes.
        std::vector<const GkIntersection*> kept;
        for (size_t i = 0; i < xs.size(); ++i) {
            bool crowded = false;
            for (size_t k = i + 1; k < xs.size() && !crowded; ++k)
                crowded = dist(xs[i]->point, xs[k]->point) < tol;
            if (!crowded)
                kept.push_back(xs[i]);
        }
        auto end_snap = [&](const GkIntersection* x) {
            snaps.push_back(GkSnapPoint{kSnapEnd, x->param1, GkCurveParam{-1, 0}, edge, other, x->param2,
                                        GkCurveParam{-1, 0}, x->point, x->point, -1});
        };
        if (kept.size() == 1) {
            const GkIntersection* x = kept[0];
            if (dist(x->point, s) < tol || dist(x->point, e) < tol)
                end_snap(x);
        } else if (kept.size() == 2 && kept[0]->kind < 0 && kept[1]->kind < 0) {
            const GkIntersection* lo = kept[0];
            const GkIntersection* hi = kept[1];
            if (hi->param1.t < lo->param1.t)
                std::swap(lo, hi);
            const bool at_start = dist(s, lo->point) < tol;
            const bool at_end = dist(e, hi->point) < tol;
            if (at_start && at_end)
                snaps.push_back(GkSnapPoint{kSnapOverlap, lo->param1, hi->param1, edge, other, lo->param2,
                                            hi->param2, lo->point, hi->point, -1});
            else if (at_start)
                end_snap(lo);
            else if (at_end)
                end_snap(hi);
        }
        gk_list_for_each(found, gk_free);
        gk_list_clear(found);
    }
    return snaps;
}

void apply_end_snap(GkEdge* edge, const GkSnapPoint& snap, double tol)
{
    const GkCurve* c = edge->curve;
    GkPoint s;
    GkPoint e;
    GkPoint m;
    GkPoint target;
    if (!gk_curve_start_point(c, &s) || !gk_curve_end_point(c, &e) || !gk_curve_mid_point(c, &m) ||
        !point_at(snap.other->curve, snap.t2a, &target))
        return;
    GkPoint* moving = dist(snap.point1, s) < tol ? &s : (dist(snap.point1, e) < tol ? &e : &m);
    // Intersections under the raised tolerance may call lines at a shallow
    // angle coincident; a snap never moves a point farther than the tolerance.
    if (!(dist(*moving, target) < tol))
        return;
    *moving = target;
    rebuild(edge, s, m, e);
}

void apply_overlap_snap(GkEdge* edge, const std::vector<GkSnapPoint>& snaps, size_t first, double tol)
{
    const GkCurve* c = edge->curve;
    GkPoint s;
    GkPoint e;
    GkPoint m;
    if (!gk_curve_start_point(c, &s) || !gk_curve_end_point(c, &e) || !gk_curve_mid_point(c, &m))
        return;
    size_t last = first;
    while (snaps[last].next >= 0)
        last = static_cast<size_t>(snaps[last].next);
    const double chord = dist(s, e);
    if (!(chord > 0))
        return;
    const double r = std::min(10 * gk::eps() / chord, 0.05);
    const double ratio = dist(snaps[first].point1, snaps[last].point2) / chord;
    if (ratio < 1 - r || ratio > 1 + r)
        return;
    const GkSnapPoint& a = snaps[first];
    const GkSnapPoint& b = snaps[last];
    GkPoint new_s;
    GkPoint new_e;
    GkPoint new_m;
    if (!point_at(a.other->curve, a.t2a, &new_s) || !point_at(b.other->curve, b.t2b, &new_e))
        return;
    new_m = m;
    gk_curve_project_point(a.other->curve, &m, nullptr, &new_m);
    if (!(dist(s, new_s) < tol && dist(e, new_e) < tol && dist(m, new_m) < 2 * tol))
        return;
    rebuild(edge, new_s, new_m, new_e);
}

void snap_edge(GkEdge* edge, const std::vector<uint32_t>& near, const EdgeSet& others, double tol,
               GkList* found)
{
    if (!snappable(edge->curve) || near.empty())
        return;
    std::vector<GkSnapPoint> snaps = find_snaps(edge, near, others, tol, found);
    if (snaps.empty())
        return;
    const double eps = gk::eps();
    std::stable_sort(snaps.begin(), snaps.end(), [eps](const GkSnapPoint& p, const GkSnapPoint& q) {
        if (std::fabs(p.t1a.t - q.t1a.t) > eps)
            return p.t1a.t < q.t1a.t;
        return p.kind == kSnapEnd && q.kind != kSnapEnd;
    });
    // Merge: an end snap just before another point goes; overlaps that meet are chained.
    std::vector<size_t> heads;
    size_t i = 0;
    while (i < snaps.size()) {
        GkSnapPoint& p = snaps[i];
        if (p.kind == kSnapEnd) {
            if (i + 1 < snaps.size() && dist(p.point2, snaps[i + 1].point1) < tol) {
                ++i;
                continue;
            }
            heads.push_back(i);
            ++i;
            continue;
        }
        heads.push_back(i);
        size_t last = i;
        size_t k = i + 1;
        while (k < snaps.size() && dist(snaps[last].point2, snaps[k].point1) < tol) {
            if (snaps[k].kind == kSnapOverlap) {
                snaps[last].next = static_cast<int32_t>(k);
                last = k;
            }
            ++k;
        }
        i = k;
    }
    for (size_t h : heads) {
        if (!snappable(edge->curve))
            break;
        if (snaps[h].kind == kSnapEnd)
            apply_end_snap(edge, snaps[h], tol);
        else
            apply_overlap_snap(edge, snaps, h, tol);
    }
}

// Snaps every edge of the outer loops of `moving` against the outer loops of `fixed`.
void snap_loop_against(const EdgeSet& moving, const EdgeSet& fixed, const NearEdges& pairs, double tol)
{
    const size_t outer_moving = moving.outer_end;
    const size_t outer_fixed = fixed.outer_end;
    if (outer_moving == 0 || outer_fixed == 0)
        return;
    GkList* found = gk_list_new();
    if (!found)
        return;
    std::vector<uint32_t> near;
    for (size_t i = 0; i < outer_moving; ++i) {
        GkEdge* edge = moving.edges[i];
        if (pairs.first[i] == pairs.first[i + 1] || !snappable(edge->curve))
            continue; // no edge of the other side comes near
        pairs.query(i, fixed, edge->curve->box, outer_fixed, near);
        snap_edge(edge, near, fixed, tol, found);
    }
    gk_list_free(found);
}

// Moves the end of an edge at `at_start` (the edge's start along its
// direction, else its end) to p, rebuilding a line or an arc.
void move_edge_end(GkEdge* edge, bool at_start, const GkPoint& p)
{
    if (!snappable(edge->curve))
        return;
    GkPoint s;
    GkPoint e;
    GkPoint m;
    if (!gk_curve_start_point(edge->curve, &s) || !gk_curve_end_point(edge->curve, &e) ||
        !gk_curve_mid_point(edge->curve, &m))
        return;
    const bool curve_start = at_start == (edge->direction >= 0);
    if (curve_start)
        s = p;
    else
        e = p;
    rebuild(edge, s, m, e);
}

// Moves the vertices of `moving` within ε of a vertex or an edge of `fixed`
// onto it: the last vertex matched, or else the last foot matched, in the
// order of fixed's edges (whose start points are its vertices).
void move_vertices(const EdgeSet& moving, const EdgeSet& fixed, const NearEdges& pairs)
{
    const double eps = gk::eps();
    std::vector<uint32_t> near;
    for (size_t l = 0; l + 1 < moving.loop_first.size(); ++l) {
        const size_t first = moving.loop_first[l];
        const size_t last = moving.loop_first[l + 1];
        if (first == last || pairs.first[first] == pairs.first[last])
            continue; // no edge of the loop has an edge of the other side near
        const bool closed = moving.edges[first]->loop && moving.edges[first]->loop->closed;
        // Every vertex is judged where it was before any of them moved (a
        // move changes the start of its own edge and the end of the one
        // before, so a later vertex is still where it was). A vertex whose
        // edge has no other edge near it has nothing to move onto.
        for (size_t k = first; k < last; ++k) {
            GkPoint v;
            if (pairs.first[k] == pairs.first[k + 1] || !gk_edge_start_point(moving.edges[k], &v))
                continue;
            GkBox q;
            gk_box_from_point(&q, &v);
            gk_box_grow(&q, eps);
            pairs.query(k, fixed, q, fixed.edges.size(), near);
            bool moved = false;
            GkPoint to = v;
            for (uint32_t j : near) {
                GkPoint w;
                if (gk_edge_start_point(fixed.edges[j], &w) && dist(v, w) < eps) {
                    to = w;
                    moved = true;
                }
            }
            for (uint32_t j : near) {
                const GkCurve* c = fixed.edges[j]->curve;
                GkCurveParam param;
                GkPoint foot;
                // Feet within the edge's own range only, not on its extension.
                if (gk_curve_project_point(c, &v, &param, &foot) && param.t >= c->start.t &&
                    param.t <= c->end.t && dist(v, foot) < eps) {
                    to = foot;
                    moved = true;
                }
            }
            if (!moved || (to.x == v.x && to.y == v.y))
                continue;
            move_edge_end(moving.edges[k], true, to);
            GkEdge* prev = k > first ? moving.edges[k - 1]
                                     : (closed && last - first > 1 ? moving.edges[last - 1] : nullptr);
            if (prev)
                move_edge_end(prev, false, to);
        }
    }
}

} // namespace

void snap_outer_loops(const EdgeSet& a, const EdgeSet& b, const EdgePairs& near)
{
    const double tol = 10 * gk::eps();
    snap_loop_against(b, a, near.b_to_a, tol);
    snap_loop_against(a, b, near.a_to_b, tol);
}

void snap_vertices(const EdgeSet& a, const EdgeSet& b, const EdgePairs& near)
{
    move_vertices(a, b, near.a_to_b);
    move_vertices(b, a, near.b_to_a);
}

} // namespace gk
