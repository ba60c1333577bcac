// Offset trimming, first stage: every pair of chain edges whose boxes meet is
// intersected, and each crossing becomes a pair of partner cuts.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/offset/GkOffsetTrimmer.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using gk::ChainView;
using gk::trim::ADJ_JUNCTION;

// Consecutive edges of a chain swept as one box.
constexpr int32_t kSweepRun = 32;

// Lines turning by more than this (about 0.6°) that cross inside both cross,
// however short they are.
constexpr double kCrossingSine = 0.01;

// The ends of the stretch the two lines share, when they lie within δ of each
// other along it; false when they do not.
bool shared_stretch(const GkCurve* a, const GkCurve* b, GkList* out)
{
    const GkLineData* la = static_cast<const GkLineData*>(a->data);
    const GkLineData* lb = static_cast<const GkLineData*>(b->data);
    const GkPoint da{la->p1.x - la->p0.x, la->p1.y - la->p0.y};
    const GkPoint db{lb->p1.x - lb->p0.x, lb->p1.y - lb->p0.y};
    const double lena = gk_vector_length(&da);
    const double lenb = gk_vector_length(&db);
    if (!(lena > 0))
        return false;
    auto on_a = [&](const GkPoint& p) {
        const GkPoint v{p.x - la->p0.x, p.y - la->p0.y};
        return gk_vector_dot(&v, &da) / (lena * lena);
    };
    auto on_b = [&](const GkPoint& p) {
        const GkPoint v{p.x - lb->p0.x, p.y - lb->p0.y};
        return lenb > 0 ? gk_vector_dot(&v, &db) / (lenb * lenb) : 0.0;
    };
    // Apart from b's carrier by more than δ.
    auto off_b = [&](const GkPoint& p) {
        const GkPoint v{p.x - lb->p0.x, p.y - lb->p0.y};
        return std::fabs(gk_vector_cross(&db, &v)) > gk::delta() * lenb;
    };
    GkPoint bs;
    GkPoint be;
    GkCurveParam ps = b->start;
    GkCurveParam pe = b->end;
    gk_curve_eval_point(b, &ps, &bs);
    gk_curve_eval_point(b, &pe, &be);
    double t0 = on_a(bs);
    double t1 = on_a(be);
    if (t0 > t1)
        std::swap(t0, t1);
    const double lo = std::max(t0, a->start.t);
    const double hi = std::min(t1, a->end.t);
    if (!(hi - lo > gk::eps()))
        return true; // they run side by side without sharing a stretch
    const GkPoint ends[2] = {{la->p0.x + lo * da.x, la->p0.y + lo * da.y},
                             {la->p0.x + hi * da.x, la->p0.y + hi * da.y}};
    // A line as short as δ lies near any carrier through its end: the
    // stretch itself must lie within δ of b.
    if (off_b(ends[0]) || off_b(ends[1]))
        return false;
    for (const GkPoint& p : ends) {
        const GkCurveParam p1{on_a(p), 1};
        const GkCurveParam p2{std::clamp(on_b(p), b->start.t, b->end.t), 1};
        gk_isect_add(out, &p1, &p2, &p, 0.0, GK_ISECT_OVERLAP, 0);
    }
    return true;
}

// |cross| > delta·|v| beyond doubt.
bool clearly_beyond(double cross, double delta, const GkPoint& v)
{
    const double reach_sq = delta * delta * (v.x * v.x + v.y * v.y) * (1 + 1e-9);
    return gk::squares_serve(reach_sq) && cross * cross > reach_sq;
}

// Two lines as lines_intersect weighs them.
struct LinePair {
    const GkLineData* la;
    GkPoint da;
    GkPoint w; // from a's first point to b's
    double t;  // where the carriers cross, on a and on b
    double u;
    double lena; // 0 when clearly skew
    bool parallel;
};

LinePair weigh_lines(const GkCurve* a, const GkCurve* b)
{
    const GkLineData* la = static_cast<const GkLineData*>(a->data);
    const GkLineData* lb = static_cast<const GkLineData*>(b->data);
    const GkPoint da{la->p1.x - la->p0.x, la->p1.y - la->p0.y};
    const GkPoint db{lb->p1.x - lb->p0.x, lb->p1.y - lb->p0.y};
    const double cross = gk_vector_cross(&da, &db);
    const double delta = gk::delta();
    const double eps = gk::eps();
    const GkPoint w{lb->p0.x - la->p0.x, lb->p0.y - la->p0.y};
    const double t = gk_vector_cross(&w, &db) / cross;
    const double u = gk_vector_cross(&w, &da) / cross;
    // Lines whose sideways reach across each other stays within δ are
    // parallel, unless they clearly cross inside both (short lines at any angle).
    const bool skew = clearly_beyond(cross, delta, da) && clearly_beyond(cross, delta, db);
    const double lena = skew ? 0 : gk_vector_length(&da);
    const double lenb = skew ? 0 : gk_vector_length(&db);
    const bool parallel = !skew && (std::fabs(cross) <= delta * lena || std::fabs(cross) <= delta * lenb) &&
                          !(std::fabs(cross) > kCrossingSine * lena * lenb && t > a->start.t + eps &&
                            t < a->end.t - eps && u > b->start.t + eps && u < b->end.t - eps);
    return LinePair{la, da, w, t, u, lena, parallel};
}

// Where the carriers cross, when that lies within both lines' ranges.
bool crossing_within(const LinePair& l, const GkCurve* a, const GkCurve* b, GkPoint* p)
{
    const double eps = gk::eps();
    if (!(l.t > a->start.t - eps && l.t < a->end.t + eps && l.u > b->start.t - eps && l.u < b->end.t + eps))
        return false;
    *p = GkPoint{l.la->p0.x + l.t * l.da.x, l.la->p0.y + l.t * l.da.y};
    return true;
}

// Crossing of two lines within their ranges, or the ends of their shared stretch.
void lines_intersect(const GkCurve* a, const GkCurve* b, int32_t adjacency, GkList* out)
{
    const LinePair l = weigh_lines(a, b);
    if (l.parallel && !(adjacency & ADJ_JUNCTION)) {
        if (std::fabs(gk_vector_cross(&l.da, &l.w)) > gk::delta() * l.lena || shared_stretch(a, b, out))
            return;
        // Apart by more than δ along their common stretch: they can only cross.
    } else if (l.parallel) {
        // Lines meeting end to end where two chains meet: the shared end.
        GkPoint ea[2];
        GkPoint eb[2];
        GkCurveParam pa[2] = {a->start, a->end};
        GkCurveParam pb[2] = {b->start, b->end};
        for (int k = 0; k < 2; ++k) {
            gk_curve_eval_point(a, &pa[k], &ea[k]);
            gk_curve_eval_point(b, &pb[k], &eb[k]);
        }
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (gk::coincide(ea[i], eb[j])) {
                    gk_isect_add(out, &pa[i], &pb[j], &ea[i], 0.0, GK_ISECT_CROSSING, 0);
                    return;
                }
        return;
    }
    GkPoint p;
    if (!crossing_within(l, a, b, &p))
        return;
    const GkCurveParam p1{l.t, 1};
    const GkCurveParam p2{l.u, 1};
    gk_isect_add(out, &p1, &p2, &p, 0.0, GK_ISECT_CROSSING, 0);
}

// Grows box to hold other. Each side moves alone: a box that overlaps
// other (gk_box_overlap) overlaps box, whatever other's sides are.
void cover(GkBox& box, const GkBox& other)
{
    box.min.x = std::min(box.min.x, other.min.x);
    box.min.y = std::min(box.min.y, other.min.y);
    box.max.x = std::max(box.max.x, other.max.x);
    box.max.y = std::max(box.max.y, other.max.y);
}

// Consecutive chain edges that go on from one another smoothly, lines or
// arcs of different circles: tangent where they meet, they meet nowhere else.
bool meet_only_at_joint(const GkEdge* first, const GkEdge* second)
{
    for (const GkEdge* e : {first, second}) {
        if (e->curve->type != GK_TYPE_LINE && e->curve->type != GK_TYPE_ARC)
            return false;
        if (e->curve->type == GK_TYPE_ARC && static_cast<const GkArcData*>(e->curve->data)->zero_radius)
            return false;
    }
    GkPoint end;
    GkPoint start;
    GkPoint t1;
    GkPoint t2;
    if (!gk::edge_point_tangent(first, true, &end, &t1) ||
        !gk::edge_point_tangent(second, false, &start, &t2))
        return false;
    // Unit tangents whose cross product is within 1e-9, squared to save the
    // roots; the sums written out, as gk_vector_cross and the rest form them.
    const double cross = t1.x * t2.y - t1.y * t2.x;
    const double eps = gk::eps();
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    if (dx * dx + dy * dy > eps * eps || !(t1.x * t2.x + t1.y * t2.y > 0) ||
        cross * cross > 1e-18 * (t1.x * t1.x + t1.y * t1.y) * (t2.x * t2.x + t2.y * t2.y))
        return false;
    if (first->curve->type == GK_TYPE_ARC && second->curve->type == GK_TYPE_ARC) {
        GkPoint c1;
        GkPoint c2;
        gk_arc_record_centre(static_cast<const GkArcData*>(first->curve->data), &c1);
        gk_arc_record_centre(static_cast<const GkArcData*>(second->curve->data), &c2);
        return !gk::coincide(c1, c2);
    }
    return true;
}

// Consecutive chain edges that are lines going on from one another at one
// shared point, not turning back: two lines meet at one point at most, and
// their shared stretch is that point, so nothing is found there but the joint.
bool lines_meet_only_at_joint(const GkEdge* first, const GkEdge* second)
{
    if (first->curve->type != GK_TYPE_LINE || second->curve->type != GK_TYPE_LINE)
        return false;
    const GkLineData* a = static_cast<const GkLineData*>(first->curve->data);
    const GkLineData* b = static_cast<const GkLineData*>(second->curve->data);
    GkPoint end;
    GkPoint start;
    if (!gk::edge_point(first, true, &end) || !gk::edge_point(second, false, &start) || end.x != start.x ||
        end.y != start.y)
        return false;
    const GkPoint da{(a->p1.x - a->p0.x) * first->direction, (a->p1.y - a->p0.y) * first->direction};
    const GkPoint db{(b->p1.x - b->p0.x) * second->direction, (b->p1.y - b->p0.y) * second->direction};
    return gk_vector_dot(&da, &db) > 0;
}

// The rest of neighbour_lines_yield_nothing, for lines that do not go on
// from one another at the ends they have (end of p, start of q).
bool neighbour_lines_cross_at_vertex(const ChainView& view, const GkEdge* p, const GkEdge* q,
                                     const GkPoint& end, const GkPoint& start)
{
    const GkLineData* la = static_cast<const GkLineData*>(p->curve->data);
    const GkLineData* lb = static_cast<const GkLineData*>(q->curve->data);
    const GkPoint da{la->p1.x - la->p0.x, la->p1.y - la->p0.y};
    const GkPoint db{lb->p1.x - lb->p0.x, lb->p1.y - lb->p0.y};
    // Two edges of a closed chain are neighbours both ways.
    if ((view.loop->closed && view.edges.size() == 2) || p->curve == q->curve)
        return false;
    // Where the carriers cross, by weigh_lines' sums: lines clearly skew are
    // not parallel, the rest it weighs in full.
    const double cross = da.x * db.y - da.y * db.x;
    const double delta = gk::delta();
    double t;
    double u;
    if (clearly_beyond(cross, delta, da) && clearly_beyond(cross, delta, db)) {
        const GkPoint w{lb->p0.x - la->p0.x, lb->p0.y - la->p0.y};
        t = (w.x * db.y - w.y * db.x) / cross;
        u = (w.x * da.y - w.y * da.x) / cross;
    } else {
        const LinePair l = weigh_lines(p->curve, q->curve);
        if (l.parallel)
            return false;
        t = l.t;
        u = l.u;
    }
    // Whether edges_intersect would test their boxes first does not matter:
    // passing over or not, such a pair yields nothing.
    const double eps = gk::eps();
    if (!(t > p->curve->start.t - eps && t < p->curve->end.t + eps && u > q->curve->start.t - eps &&
          u < q->curve->end.t + eps))
        return true;
    // At the vertex they share, as record tests it.
    const GkPoint x{la->p0.x + t * da.x, la->p0.y + t * da.y};
    return gk::within_distance(x, end, 50 * eps) && gk::within_distance(x, start, 50 * eps);
}

// Neighbouring lines p and q of a chain that yield no cut: going on from
// one another at one shared point, or, not parallel, crossing once at most,
// nowhere or at the vertex they share (edges_intersect and record would find
// and pass over the crossing). Inline: most joints pass its first test.
inline bool neighbour_lines_yield_nothing(const ChainView& view, const GkEdge* p, const GkEdge* q)
{
    const GkLineData* la = static_cast<const GkLineData*>(p->curve->data);
    const GkLineData* lb = static_cast<const GkLineData*>(q->curve->data);
    // The ends as gk::edge_point gives them.
    const GkPoint end = gk::line_point_at(la, gk::edge_end_param(p).t);
    const GkPoint start = gk::line_point_at(lb, gk::edge_start_param(q).t);
    const GkPoint da{la->p1.x - la->p0.x, la->p1.y - la->p0.y};
    const GkPoint db{lb->p1.x - lb->p0.x, lb->p1.y - lb->p0.y};
    // lines_meet_only_at_joint.
    if (end.x == start.x && end.y == start.y &&
        (da.x * p->direction) * (db.x * q->direction) + (da.y * p->direction) * (db.y * q->direction) > 0)
        return true;
    return neighbour_lines_cross_at_vertex(view, p, q, end, start);
}

// Sorts the pairs (i <= j) by i, then j: counted out by i, each run by j.
void sort_pairs(std::vector<std::pair<int32_t, int32_t>>& pairs, size_t n)
{
    // A few pairs (most chains of a loop offset are left with almost none)
    // sort faster by themselves than counted out over all n.
    if (pairs.size() < n / 16) {
        std::sort(pairs.begin(), pairs.end());
        return;
    }
    // at[i]: where the run of i starts, moved on to where it ends as it fills.
    std::vector<int32_t> at(n + 1, 0);
    for (const auto& p : pairs)
        ++at[p.first + 1];
    for (size_t i = 0; i < n; ++i)
        at[i + 1] += at[i];
    std::vector<std::pair<int32_t, int32_t>> sorted(pairs.size());
    for (const auto& p : pairs)
        sorted[at[p.first]++] = p;
    int32_t begin = 0;
    for (size_t i = 0; i < n; ++i) {
        std::sort(sorted.begin() + begin, sorted.begin() + at[i]);
        begin = at[i];
    }
    pairs.swap(sorted);
}

} // namespace

namespace gk::trim {

void edges_intersect(const GkCurve* a, const GkCurve* b, int32_t adjacency, GkList* out)
{
    if (a == b) {
        // Only polylines and splines can meet themselves.
        if (a->type != GK_TYPE_POLYLINE && !gk_type_is_spline(a->type))
            return;
        gk_curve_self_intersect(a, out);
        // A place meeting itself (parameters a millionth of the range apart or
        // closer) is no crossing.
        const double same = std::max(gk::eps(), 1e-6 * (a->end.t - a->start.t));
        GkNode* node = out->head;
        while (node) {
            GkNode* next = node->next;
            const GkIntersection* x = static_cast<const GkIntersection*>(node->item);
            if (std::fabs(x->param1.t - x->param2.t) <= same) {
                gk_mem_free(node->item);
                gk_list_remove_node(out, node);
            }
            node = next;
        }
        return;
    }
    if (!gk_box_overlap_tol(&a->box, &b->box))
        return;
    if (a->type == GK_TYPE_LINE && b->type == GK_TYPE_LINE) {
        lines_intersect(a, b, adjacency, out);
        return;
    }
    gk_curve_intersect(a, b, out);
    if (a->type == GK_TYPE_ARC && b->type == GK_TYPE_ARC) {
        // Crossings only: tangencies and overlap ends do not cut.
        GkNode* node = out->head;
        while (node) {
            GkNode* next = node->next;
            const GkIntersection* x = static_cast<const GkIntersection*>(node->item);
            if (!(x->kind == GK_ISECT_TOUCH_END || (x->kind > 0 && x->kind % 2 == 1))) {
                gk_mem_free(node->item);
                gk_list_remove_node(out, node);
            }
            node = next;
        }
    }
}

Trimmer::Trimmer(const GkLoop* source, double d, GkList* chains, bool loop_level,
                 const gk::SourceDistance* distance, const gk::LoopNearest* nearest)
    : source_(source), own_nearest_(source), nearest_(nearest ? *nearest : own_nearest_), distance_(distance),
      d_(d), loop_level_(loop_level)
{
    if (loop_level_ && !distance_) {
        own_distance_ = std::make_unique<gk::SourceDistance>(source);
        distance_ = own_distance_.get();
    }
    // Reserved once: pieces keep pointers to the views.
    views_.reserve(static_cast<size_t>(chains->count));
    for (GkNode* node = chains->head; node; node = node->next)
        views_.emplace_back(static_cast<GkLoop*>(node->item));
}

void Trimmer::intersect_all(bool closed_source)
{
    auto only_at_joint = [](const GkEdge* first, const GkEdge* second) {
        return lines_meet_only_at_joint(first, second) || meet_only_at_joint(first, second);
    };
    // Candidate pairs: an edge with itself and with its neighbour in a chain,
    // then the rest by a sweep over the edge boxes; then in (chain, edge) order.
    size_t count = 0;
    for (const ChainView& view : views_)
        count += view.edges.size();
    std::vector<EdgeRef> refs;
    refs.reserve(count);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    const double margin = gk::delta();
    auto overlap = [margin](const GkBox& a, const GkBox& b) { return gk_box_overlap(&a, &b, margin); };
    // The sweep goes over runs of consecutive edges of a chain, which lie
    // together: fewer boxes to sort and to hold active. Two edges' boxes meet
    // only where their runs' boxes do, so the pairs are those of a sweep over
    // the edges themselves.
    struct Run {
        int32_t first;
        int32_t count;
        GkBox box;
    };
    std::vector<Run> runs;
    runs.reserve(count / kSweepRun + views_.size());
    // One pass over each chain makes the references and the runs, and tests
    // neighbours: those that meet only at their joint, or lines crossing only
    // at their vertex (the tests the pair would get below), need no place
    // among the pairs. No other pair is of neighbours.
    GkBox before{}; // the run's box up to the edge before the last
    for (int32_t c = 0; c < static_cast<int32_t>(views_.size()); ++c) {
        const ChainView& view = views_[c];
        const int32_t size = static_cast<int32_t>(view.edges.size());
        for (int32_t e = 0; e < size; ++e) {
            const GkCurve* curve = view.edges[e]->curve;
            const int32_t i = static_cast<int32_t>(refs.size());
            refs.push_back(EdgeRef{c, e, &curve->box});
            // Only polylines and splines can meet themselves.
            if (curve->type == GK_TYPE_POLYLINE || gk_type_is_spline(curve->type))
                pairs.emplace_back(i, i);
            if (e % kSweepRun == 0) {
                runs.push_back(Run{i, 0, curve->box});
            } else {
                // Within a run, the edges before an edge's neighbour only
                // where their joint box, the run's so far, says it can.
                Run& run = runs.back();
                if (e % kSweepRun >= 2 && overlap(curve->box, before))
                    for (int32_t j = run.first; j < i - 1; ++j)
                        if (overlap(*refs[j].box, curve->box))
                            pairs.emplace_back(j, i);
                before = run.box;
                cover(run.box, curve->box);
            }
            ++runs.back().count;
            if (e == 0)
                continue;
            // The tests first, the boxes after: most neighbours pass the tests.
            const GkEdge* first = view.edges[e - 1];
            const GkEdge* second = view.edges[e];
            const bool lines = first->curve->type == GK_TYPE_LINE && curve->type == GK_TYPE_LINE;
            if (loop_level_ && ((lines && neighbour_lines_yield_nothing(view, first, second)) ||
                                meet_only_at_joint(first, second)))
                continue;
            if (overlap(*refs[i - 1].box, curve->box))
                pairs.emplace_back(i - 1, i);
        }
    }
    {
        // Edges of different runs, neighbours left out.
        auto meet = [&](int32_t i, int32_t j) {
            if ((i - j == 1 || j - i == 1) && refs[i].chain == refs[j].chain)
                return;
            if (overlap(*refs[j].box, *refs[i].box))
                pairs.emplace_back(std::min(i, j), std::max(i, j));
        };
        std::vector<std::pair<double, int32_t>> by_x(runs.size());
        for (size_t r = 0; r < by_x.size(); ++r)
            by_x[r] = {runs[r].box.min.x, static_cast<int32_t>(r)};
        std::sort(by_x.begin(), by_x.end());
        std::vector<int32_t> active;
        // A run holds kSweepRun edges at most.
        std::array<int32_t, kSweepRun> near_other;
        for (const auto& [x, r] : by_x) {
            const Run& run = runs[r];
            size_t keep = 0;
            for (int32_t s : active) {
                const Run& other = runs[s];
                if (other.box.max.x < run.box.min.x - margin)
                    continue;
                active[keep++] = s;
                if (!overlap(other.box, run.box))
                    continue;
                // An edge whose box misses the other run's meets none of its
                // edges: both sides are cut down so before they are paired.
                size_t near_count = 0;
                for (int32_t j = other.first; j < other.first + other.count; ++j)
                    if (overlap(*refs[j].box, run.box))
                        near_other[near_count++] = j;
                if (near_count == 0)
                    continue;
                for (int32_t i = run.first; i < run.first + run.count; ++i)
                    if (overlap(*refs[i].box, other.box))
                        for (size_t k = 0; k < near_count; ++k)
                            meet(i, near_other[k]);
            }
            active.resize(keep);
            active.push_back(r);
        }
    } // the sweep's order goes before the pairs are sorted
    sort_pairs(pairs, refs.size());
    const int32_t last_chain = static_cast<int32_t>(views_.size()) - 1;
    bool wrap = false;
    if (last_chain > 0) {
        GkPoint s;
        GkPoint e;
        wrap = loop_level_ ? closed_source
                           : gk_loop_start_point(views_.front().loop, &s) &&
                                 gk_loop_end_point(views_.back().loop, &e) && gk::coincide(s, e);
    }
    GkList* found = gk_list_new();
    if (!found)
        return;
    for (const auto& [i, j] : pairs) {
        const EdgeRef& p = refs[i];
        const EdgeRef& q = refs[j];
        if (p.chain == q.chain && !loop_level_)
            continue;
        int32_t adjacency = 0;
        if (q.chain == p.chain + 1)
            adjacency |= ADJ_NEXT;
        if (wrap && p.chain == 0 && q.chain == last_chain)
            adjacency |= ADJ_WRAP;
        const ChainView& a = views_[p.chain];
        const ChainView& b = views_[q.chain];
        const bool p_last = p.edge + 1 == static_cast<int32_t>(a.edges.size());
        const bool q_first = q.edge == 0;
        const bool p_first = p.edge == 0;
        const bool q_last = q.edge + 1 == static_cast<int32_t>(b.edges.size());
        if (((adjacency & ADJ_NEXT) && p_last && q_first) || ((adjacency & ADJ_WRAP) && p_first && q_last))
            adjacency |= ADJ_JUNCTION;
        GkEdge* pe = a.edges[p.edge];
        GkEdge* qe = b.edges[q.edge];
        // Neighbours meeting only at their joint were left out of the pairs;
        // a closed chain's last and first edge are neighbours too.
        if (&a == &b && a.loop->closed && p.edge == 0 && q_last && q.edge > 1 && only_at_joint(qe, pe))
            continue;
        edges_intersect(pe->curve, qe->curve, adjacency, found);
        record(a, p.edge, b, q.edge, adjacency, found);
        gk_list_for_each(found, gk_free);
        gk_list_clear(found);
    }
    gk_list_free(found);
}

int32_t Trimmer::pair_kind(int32_t cls, bool partner)
{
    switch (cls) {
    case GK_CUT_BEFORE_OUT:
    case GK_CUT_AFTER_IN:
        return partner ? GK_CUT_BEFORE_IN | GK_CUT_AFTER_OUT : GK_CUT_BEFORE_OUT | GK_CUT_AFTER_IN;
    case GK_CUT_BEFORE_IN:
    case GK_CUT_AFTER_OUT:
        return partner ? GK_CUT_BEFORE_OUT | GK_CUT_AFTER_IN : GK_CUT_BEFORE_IN | GK_CUT_AFTER_OUT;
    case GK_CUT_SAME_START:
    case GK_CUT_SAME_END:
        return cls;
    case GK_CUT_OPP_START:
        return partner ? GK_CUT_OPP_END : GK_CUT_OPP_START;
    case GK_CUT_OPP_END:
        return partner ? GK_CUT_OPP_START : GK_CUT_OPP_END;
    default:
        return GK_CUT_PLAIN;
    }
}

void Trimmer::make_pair(const ChainView& a, int32_t pi, const GkCurveParam& p1, const ChainView& b,
                        int32_t qi, const GkCurveParam& p2, const GkPoint& point, int32_t cls)
{
    GkOffsetCut* c1 = gk::new_cut(a.edges[pi], p1, point, pair_kind(cls, false));
    GkOffsetCut* c2 = gk::new_cut(b.edges[qi], p2, point, pair_kind(cls, true));
    if (!c1 || !c2) {
        gk_mem_free(c1);
        gk_mem_free(c2);
        return;
    }
    c1->at = pi;
    c2->at = qi;
    c1->partner = c2;
    c2->partner = c1;
    if (!gk::insert_cut(a, c1)) {
        gk_mem_free(c1);
        gk_mem_free(c2);
        return;
    }
    if (!gk::insert_cut(b, c2)) {
        c1->partner = nullptr;
        c1->kind |= GK_CUT_WITHDRAWN;
        gk_mem_free(c2);
    }
}

void Trimmer::record(const ChainView& a, int32_t pi, const ChainView& b, int32_t qi, int32_t adjacency,
                     GkList* found)
{
    if (!found->head)
        return;
    GkEdge* p = a.edges[pi];
    GkEdge* q = b.edges[qi];
    const double delta = gk::delta();
    const double eps = gk::eps();
    bool v = false;
    GkPoint p_start, p_end, q_start, q_end;
    gk::edge_point(p, false, &p_start);
    gk::edge_point(p, true, &p_end);
    gk::edge_point(q, false, &q_start);
    gk::edge_point(q, true, &q_end);
    const int32_t np = static_cast<int32_t>(a.edges.size());
    const bool same = &a == &b;
    const bool q_after_p = same && (qi == pi + 1 || (a.loop->closed && pi == np - 1 && qi == 0 && np > 1));
    const bool q_before_p = same && (pi == qi + 1 || (a.loop->closed && qi == np - 1 && pi == 0 && np > 1));
    const bool next_junction = (adjacency & ADJ_NEXT) && pi == np - 1 && qi == 0;
    const bool wrap_junction =
        (adjacency & ADJ_WRAP) && pi == 0 && qi + 1 == static_cast<int32_t>(b.edges.size());
    // At loop level a meeting deep inside the offset (nearer the source than
    // |d| - 2δ) bounds invalid pieces on all four sides: no cut is needed
    // there, and the side a crossing there calls valid is not.
    auto inside = [&](const GkPoint& pt) {
        return loop_level_ && distance_->any_nearer(pt, std::fabs(d_) - 2 * delta);
    };
    for (GkNode* node = found->head; node; node = node->next) {
        const GkIntersection* x = static_cast<const GkIntersection*>(node->item);
        if (x->kind == GK_ISECT_OVERLAP && node->next &&
            static_cast<const GkIntersection*>(node->next->item)->kind == GK_ISECT_OVERLAP) {
            const GkIntersection* y = static_cast<const GkIntersection*>(node->next->item);
            node = node->next;
            v = false;
            GkPoint tp{0, 0};
            GkPoint tq{0, 0};
            gk::edge_tangent_at(p, x->param1, &tp);
            gk::edge_tangent_at(q, x->param2, &tq);
            if (gk_vector_dot(&tp, &tq) > 0) {
                // Both run the same way: the stretch starts at the same end of both.
                const bool x_first = (p->direction > 0) == (x->param1.t < y->param1.t);
                make_pair(a, pi, x->param1, b, qi, x->param2, x->point,
                          x_first ? GK_CUT_SAME_START : GK_CUT_SAME_END);
                make_pair(a, pi, y->param1, b, qi, y->param2, y->point,
                          x_first ? GK_CUT_SAME_END : GK_CUT_SAME_START);
                continue;
            }
            const bool f = y->param2.t > x->param2.t;
            const bool first_is_end = p->direction <= 0 ? f : !f;
            make_pair(a, pi, x->param1, b, qi, x->param2, x->point,
                      first_is_end ? GK_CUT_OPP_END : GK_CUT_OPP_START);
            make_pair(a, pi, y->param1, b, qi, y->param2, y->point,
                      first_is_end ? GK_CUT_OPP_START : GK_CUT_OPP_END);
            continue;
        }
        const GkPoint& pt = x->point;
        auto near = [&](const GkPoint& e, double tol) { return gk::within_distance(pt, e, tol); };
        if ((q_after_p && near(p_end, 50 * eps) && near(q_start, 50 * eps)) ||
            (q_before_p && near(q_end, 50 * eps) && near(p_start, 50 * eps)))
            continue; // the vertex the two edges share
        if (inside(pt)) {
            v = false;
            continue;
        }
        int32_t cls = GK_CUT_PLAIN;
        bool shared = false;
        const bool at_next = next_junction && (near(p_end, delta) || near(q_start, delta));
        const bool at_wrap = wrap_junction && (near(p_start, delta) || near(q_end, delta));
        if (x->kind == GK_ISECT_TOUCH_END) {
            cls = GK_CUT_PLAIN;
        } else if (x->kind <= 0) {
            if (at_next) {
                cls = GK_CUT_AFTER_OUT;
            } else if (at_wrap) {
                cls = GK_CUT_BEFORE_OUT;
            } else {
                GkPoint tp{0, 0};
                GkPoint tq{0, 0};
                gk::edge_tangent_at(p, x->param1, &tp);
                gk::edge_tangent_at(q, x->param2, &tq);
                const bool second = p->direction > 0 ? v : !v;
                if (gk_vector_dot(&tp, &tq) > 0)
                    cls = second ? GK_CUT_SAME_END : GK_CUT_SAME_START;
                else
                    cls = second ? GK_CUT_OPP_END : GK_CUT_OPP_START;
                shared = true;
            }
        } else if (at_next) {
            cls = GK_CUT_BEFORE_IN;
        } else if (at_wrap) {
            cls = GK_CUT_AFTER_IN;
        } else if (x->kind == GK_ISECT_CROSSING && !x->near_tangent) {
            GkPoint tp{0, 0};
            GkPoint tq{0, 0};
            gk::edge_tangent_at(p, x->param1, &tp);
            gk::edge_tangent_at(q, x->param2, &tq);
            const double s = gk_vector_cross(&tp, &tq);
            cls = s > eps ? GK_CUT_AFTER_IN : (s < -eps ? GK_CUT_AFTER_OUT : GK_CUT_PLAIN);
        }
        v = shared;
        make_pair(a, pi, x->param1, b, qi, x->param2, pt, cls);
    }
}

} // namespace gk::trim
