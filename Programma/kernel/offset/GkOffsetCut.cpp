// Cut records along a chain, and the nearest-point and validity tests that
// decide which pieces of an offset lie on the true offset.

#include "kernel/offset/GkOffsetCut.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkLoop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

namespace gk {

// Copies the chain's list into arrays so that edges can be reached by place; edges[i] and nodes[i]
// belong together. The view does not follow later changes to the list, so it must be made anew
// after edges are added or removed.
ChainView::ChainView(GkLoop* chain) : loop(chain)
{
    const size_t n = chain->edges->count > 0 ? static_cast<size_t>(chain->edges->count) : 0;
    edges.reserve(n);
    nodes.reserve(n);
    for (GkNode* node = chain->edges->head; node; node = node->next) {
        edges.push_back(static_cast<GkEdge*>(node->item));
        nodes.push_back(node);
    }
}

namespace {

bool by_address(const std::pair<const GkEdge*, int32_t>& a, const std::pair<const GkEdge*, int32_t>& b)
{
    // std::less orders pointers to unrelated objects, which a bare < does not promise. The place
    // in the pair takes no part.
    return std::less<const GkEdge*>()(a.first, b.first);
}

} // namespace

// Place of the edge in the chain, or -1 if it is not there. Short chains are scanned; longer ones
// get an index sorted by address at the first lookup that misses both ends, which later lookups
// search by halving.
int32_t ChainView::position(const GkEdge* edge) const
{
    if (edges.size() <= kScanLimit) {
        for (size_t i = 0; i < edges.size(); ++i)
            if (edges[i] == edge)
                return static_cast<int32_t>(i);
        return -1;
    }
    // Cuts at a chain's ends are the common case.
    if (edges.front() == edge)
        return 0;
    if (edges.back() == edge)
        return static_cast<int32_t>(edges.size() - 1);
    if (index_.empty()) {
        index_.reserve(edges.size());
        for (size_t i = 0; i < edges.size(); ++i)
            index_.emplace_back(edges[i], static_cast<int32_t>(i));
        std::sort(index_.begin(), index_.end(), by_address);
    }
    // The 0 only completes the pair, as by_address looks at the edge alone.
    const auto it =
        std::lower_bound(index_.begin(), index_.end(), std::make_pair(edge, int32_t{0}), by_address);
    return it != index_.end() && it->first == edge ? it->second : -1;
}

bool edge_point_at(const GkEdge* edge, GkCurveParam p, GkPoint* out)
{
    return gk_curve_eval_point(edge->curve, &p, out);
}

// A polyline's inner vertices are corners as much as an edge's ends are.
bool at_polyline_vertex(const GkCurve* curve, GkCurveParam p, const GkPoint& f)
{
    if (curve->type != GK_TYPE_POLYLINE)
        return false;
    // Vertices sit at whole parameters, so the two whole numbers around t are tried: 1.9999 tests
    // vertices 1 and 2. The decision is made by distance, so a rounded parameter does no harm.
    for (const double t : {std::floor(p.t), std::ceil(p.t)}) {
        GkCurveParam v{t, static_cast<int32_t>(t)};
        GkPoint at;
        if (gk_curve_eval_point(curve, &v, &at) && gk_point_distance(&f, &at) <= delta())
            return true;
    }
    return false;
}

bool cut_at_edge_start(const GkOffsetCut* cut)
{
    GkPoint s;
    return gk_edge_start_point(cut->edge, &s) && gk_point_distance(&s, &cut->point) <= delta();
}

bool cut_at_edge_end(const GkOffsetCut* cut)
{
    GkPoint e;
    return gk_edge_end_point(cut->edge, &e) && gk_point_distance(&e, &cut->point) <= delta();
}

// Order of two cuts along the chain's direction of travel: -1, 0 or 1, where 0 means the same
// place.
int32_t cut_order(const ChainView& chain, const GkOffsetCut* a, const GkOffsetCut* b)
{
    if (a->edge == b->edge) {
        // On an edge walked backwards the parameter falls along the way, so it is negated: cuts at
        // 0.3 and 0.7 become -0.3 and -0.7, and the one at 0.7 comes first.
        const double sa = a->edge->direction >= 0 ? a->param.t : -a->param.t;
        const double sb = b->edge->direction >= 0 ? b->param.t : -b->param.t;
        if (std::fabs(sa - sb) <= eps())
            return 0;
        return sa < sb ? -1 : 1;
    }
    const int32_t ia = chain.position(a);
    const int32_t ib = chain.position(b);
    // The end of one edge and the start of the next are the same place. The joint from the last
    // edge back to the first is not treated so; cuts there are ordered by edge place.
    if (ia + 1 == ib && cut_at_edge_end(a) && cut_at_edge_start(b))
        return 0;
    if (ib + 1 == ia && cut_at_edge_end(b) && cut_at_edge_start(a))
        return 0;
    return ia < ib ? -1 : 1;
}

// Keeps loop->sides sorted by cut_order, creating the list on first use. On false the cut was not
// stored and still belongs to the caller.
bool insert_cut(const ChainView& chain, GkOffsetCut* cut)
{
    GkLoop* loop = chain.loop;
    if (!loop->sides) {
        loop->sides = gk_list_new();
        if (!loop->sides)
            return false;
    }
    // Stopping at the first strictly later cut puts a new cut behind those at the same place, so
    // equal cuts stay in order of insertion.
    for (GkNode* node = loop->sides->head; node; node = node->next)
        if (cut_order(chain, cut, static_cast<GkOffsetCut*>(node->item)) < 0)
            return gk_list_insert_before(loop->sides, node, cut) != nullptr;
    return gk_list_append(loop->sides, cut) != nullptr;
}

GkOffsetCut* new_cut(GkEdge* edge, const GkCurveParam& param, const GkPoint& point, int32_t kind)
{
    GkOffsetCut* cut = alloc_record<GkOffsetCut>();
    if (cut)
        *cut = GkOffsetCut{point, nullptr, 0, edge, param, kind, -1, -1};
    return cut;
}

// Only marks the cuts, so code walking the list keeps valid nodes; remove_withdrawn unlinks and
// frees them later.
void withdraw(GkOffsetCut* cut, bool with_partner)
{
    cut->kind |= GK_CUT_WITHDRAWN;
    if (with_partner && cut->partner)
        cut->partner->kind |= GK_CUT_WITHDRAWN;
}

void remove_withdrawn(GkLoop* chain)
{
    if (!chain->sides)
        return;
    GkNode* node = chain->sides->head;
    while (node) {
        // The next node is read first, because the current one may be removed below.
        GkNode* next = node->next;
        GkOffsetCut* cut = static_cast<GkOffsetCut*>(node->item);
        if (cut->kind & GK_CUT_WITHDRAWN) {
            // A partner that survives, or is freed later in this walk, must not keep a pointer to
            // the freed cut. The link is cleared only if it really points back.
            if (cut->partner && cut->partner->partner == cut)
                cut->partner->partner = nullptr;
            gk_list_remove_node(chain->sides, node);
            gk_mem_free(cut);
        }
        node = next;
    }
}

namespace {

// Squared distance from x to the box, 0 inside it: for a box from (0, 0) to (2, 2) and x = (5, 1)
// it is 9. Nothing in the box is nearer, which is what lets the searches skip a box unopened.
double box_gap_sq(const GkBox& box, const GkPoint& x)
{
    const double dx = std::max({box.min.x - x.x, 0.0, x.x - box.max.x});
    const double dy = std::max({box.min.y - x.y, 0.0, x.y - box.max.y});
    return dx * dx + dy * dy;
}

double box_gap(const GkBox& box, const GkPoint& x)
{
    const double dx = std::max({box.min.x - x.x, 0.0, x.x - box.max.x});
    const double dy = std::max({box.min.y - x.y, 0.0, x.y - box.max.y});
    return std::hypot(dx, dy);
}

// The box lies farther than limit from x. Squared, with a margin for
// rounding, so that no box within limit is ever passed over.
bool beyond(double gap_sq, double limit)
{
    // An infinite limit, as before the first evaluation, rules out no box.
    return gap_sq > limit * limit * (1 + 1e-9);
}

// Squared distance from x to the farthest corner of the box: no point of the box is farther.
double box_reach_sq(const GkBox& box, const GkPoint& x)
{
    const double dx = std::max(std::fabs(box.min.x - x.x), std::fabs(box.max.x - x.x));
    const double dy = std::max(std::fabs(box.min.y - x.y), std::fabs(box.max.y - x.y));
    return dx * dx + dy * dy;
}

} // namespace

// Keeps a pointer to the loop, not a copy. Boxes, runs and tree are stored at first use and not
// refreshed, so the loop must outlive this object and stay unchanged between queries.
LoopNearest::LoopNearest(const GkLoop* loop, bool with_tree) : loop_(loop), with_tree_(with_tree) {}

// The edges are gathered, and the tree built, at the first query.
bool LoopNearest::use_tree(bool last) const
{
    // A few queries walk the loop's own list: a tree pays only for more.
    if (!with_tree_ || (!prepared_ && (last || ++queries_ <= kListQueries)))
        return false;
    // Reached once the first kListQueries queries are spent. A query marked last is not counted
    // and does not cause a tree to be built, but uses one that exists.
    prepare();
    return true;
}

void LoopNearest::prepare() const
{
    if (prepared_)
        return;
    // Set before the work so that a loop without usable edges is not gathered again at each query.
    prepared_ = true;
    // A single query walks the loop's own list.
    if (!with_tree_)
        return;
    const int32_t count = loop_ && loop_->edges ? loop_->edges->count : 0;
    edges_.reserve(static_cast<size_t>(count));
    boxes_.reserve(static_cast<size_t>(count));
    for (GkNode* node = count > 0 ? loop_->edges->head : nullptr; node; node = node->next) {
        GkEdge* edge = static_cast<GkEdge*>(node->item);
        // Edges without a curve are left out, so tree numbers count usable edges only. edges_,
        // boxes_ and ends_ share that numbering.
        if (!edge->curve)
            continue;
        edges_.push_back(edge);
        boxes_.push_back(edge->curve->box);
    }
    if (edges_.empty())
        return;
    // Ends are stored in the curve's own sense, start first, whatever the edge's direction; valid
    // swaps them for a reversed edge.
    ends_.resize(edges_.size());
    for (size_t i = 0; i < edges_.size(); ++i) {
        GkCurveParam a = edges_[i]->curve->start;
        GkCurveParam b = edges_[i]->curve->end;
        gk_curve_eval_point(edges_[i]->curve, &a, &ends_[i][0]);
        gk_curve_eval_point(edges_[i]->curve, &b, &ends_[i][1]);
    }
    // The tree sorts these numbers and leaves the edge arrays in place; each node covers a stretch
    // of order_.
    order_.resize(edges_.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<int32_t>(i);
    nodes_.reserve(edges_.size() / 2 + 1);
    build(0, static_cast<int32_t>(edges_.size()));
}

// Builds the node for count entries of order_ from first and returns its number. count must be at
// least 1. Up to 4 edges make a leaf, marked by left = -1.
int32_t LoopNearest::build(int32_t first, int32_t count) const
{
    Node node{boxes_[order_[first]], -1, -1, first, count};
    for (int32_t i = 1; i < count; ++i)
        gk_box_union(&node.box, &boxes_[order_[first + i]]);
    // The node is addressed by number because the recursive calls can make nodes_ grow and move,
    // which would leave a reference dangling.
    const int32_t self = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(node);
    if (count <= 4)
        return self;
    // Splits across the longer side of the box. The sum of both bounds is twice the centre, which
    // orders the same without a division.
    const bool along_x = node.box.max.x - node.box.min.x >= node.box.max.y - node.box.min.y;
    auto centre = [&](int32_t i) {
        const GkBox& b = boxes_[i];
        return along_x ? b.min.x + b.max.x : b.min.y + b.max.y;
    };
    // Halving by count keeps the depth logarithmic even when many centres coincide: 9 edges split
    // into 4 and 5, and the 5 into 2 and 3. nth_element moves entries only within this node's
    // stretch, so the other nodes stay valid.
    const int32_t half = count / 2;
    std::nth_element(order_.begin() + first, order_.begin() + first + half, order_.begin() + first + count,
                     [&](int32_t a, int32_t b) { return centre(a) < centre(b); });
    const int32_t left = build(first, half);
    const int32_t right = build(first + half, count - half);
    nodes_[self].left = left;
    nodes_[self].right = right;
    return self;
}

// Records up to three candidates for the edge, the projected foot and both ends, and lowers best
// to the nearest. The ends are added even when the projection succeeds, and stand alone when it
// fails.
void LoopNearest::evaluate(int32_t e, GkEdge* edge, const GkPoint& x, double* best) const
{
    GkPoint ends[2];
    // ends_ is filled only with the tree. During a list search it is empty, and e is then a place
    // in the list that must not index it.
    if (ends_.empty()) {
        GkCurveParam a = edge->curve->start;
        GkCurveParam b = edge->curve->end;
        gk_curve_eval_point(edge->curve, &a, &ends[0]);
        gk_curve_eval_point(edge->curve, &b, &ends[1]);
    } else {
        ends[0] = ends_[e][0];
        ends[1] = ends_[e][1];
    }
    Evaluated ev{e, edge, 0, {}};
    GkCurveParam p{};
    GkPoint foot{};
    if (gk_curve_project_point(edge->curve, &x, &p, &foot))
        ev.c[ev.count++] = Candidate{p, foot, gk_point_distance(&foot, &x)};
    ev.c[ev.count++] = Candidate{edge->curve->start, ends[0], gk_point_distance(&ends[0], &x)};
    ev.c[ev.count++] = Candidate{edge->curve->end, ends[1], gk_point_distance(&ends[1], &x)};
    for (int32_t k = 0; k < ev.count; ++k)
        *best = std::min(*best, ev.c[k].distance);
    evaluated_.push_back(ev);
}

// Every edge that can come within 2δ of the least distance is evaluated.
void LoopNearest::search_tree(const GkPoint& x, double* best) const
{
    // The tie rule in nearest_edge compares distances that differ by up to δ, so edges slightly
    // farther than the best must be kept too.
    const double margin = 2 * delta();
    stack_.assign(1, 0);
    while (!stack_.empty()) {
        const Node& node = nodes_[stack_.back()];
        stack_.pop_back();
        if (beyond(box_gap_sq(node.box, x), *best + margin))
            continue;
        if (node.left < 0) {
            for (int32_t i = 0; i < node.count; ++i) {
                const int32_t e = order_[node.first + i];
                // Tested edge by edge because best may have dropped since the node was taken from
                // the stack.
                if (!beyond(box_gap_sq(boxes_[e], x), *best + margin))
                    evaluate(e, edges_[e], x, best);
            }
        } else {
            // The nearer child is searched first so that the bound tightens early.
            const bool left_nearer =
                box_gap_sq(nodes_[node.left].box, x) <= box_gap_sq(nodes_[node.right].box, x);
            // The stack hands back the last entry first, so the nearer child is pushed second.
            stack_.push_back(left_nearer ? node.right : node.left);
            stack_.push_back(left_nearer ? node.left : node.right);
        }
    }
}

// Groups every kRunEdges neighbouring edges under one box, a flat substitute for the tree while
// queries are few.
void LoopNearest::make_runs() const
{
    // A run starts with an inverted infinite box. If none of its edges has a curve it stays
    // infinitely far away and sets no bound.
    const double inf = std::numeric_limits<double>::infinity();
    GkNode* node = loop_ && loop_->edges ? loop_->edges->head : nullptr;
    if (node)
        runs_.reserve(static_cast<size_t>((loop_->edges->count + kRunEdges - 1) / kRunEdges));
    while (node) {
        Run run{GkBox{{inf, inf}, {-inf, -inf}}, node};
        for (int32_t k = 0; node && k < kRunEdges; node = node->next, ++k) {
            const GkEdge* edge = static_cast<const GkEdge*>(node->item);
            if (!edge->curve)
                continue;
            const GkBox& b = edge->curve->box;
            // A box with no place (NaN) is never passed over: nor is its run.
            if (b.min.x <= b.max.x && b.min.y <= b.max.y) {
                run.box.min.x = std::min(run.box.min.x, b.min.x);
                run.box.min.y = std::min(run.box.min.y, b.min.y);
                run.box.max.x = std::max(run.box.max.x, b.max.x);
                run.box.max.y = std::max(run.box.max.y, b.max.y);
            } else {
                run.box = GkBox{{-inf, -inf}, {inf, inf}};
            }
        }
        runs_.push_back(run);
    }
}

// Works in three passes: a bound from the run boxes, a tighter one from the edge boxes in the runs
// that can matter, then evaluation of the edges within it. The first two touch boxes only, so few
// curves need projecting.
void LoopNearest::search_runs(const GkPoint& x, double* best) const
{
    if (runs_.empty())
        make_runs();
    // A run's box holds its edges' boxes: the edge with the least farthest
    // corner lies in a run no farther than the least farthest corner of a run.
    double run_bound_sq = std::numeric_limits<double>::infinity();
    for (const Run& run : runs_)
        run_bound_sq = std::min(run_bound_sq, box_reach_sq(run.box, x));
    // A curve lies within its box, so some point of it is no farther than the farthest corner. If
    // one box reaches from distance 3 to 5, a box starting beyond 5 cannot hold the nearest point.
    double bound_sq = std::numeric_limits<double>::infinity();
    for (const Run& run : runs_) {
        if (box_gap_sq(run.box, x) > run_bound_sq)
            continue;
        GkNode* node = run.first;
        for (int32_t k = 0; node && k < kRunEdges; node = node->next, ++k) {
            const GkEdge* edge = static_cast<const GkEdge*>(node->item);
            if (edge->curve)
                bound_sq = std::min(bound_sq, box_reach_sq(edge->curve->box, x));
        }
    }
    // Widened slightly so that rounding in the square root cannot shut out the edge that set the
    // bound.
    const double bound = std::sqrt(bound_sq) * (1 + 1e-9);
    const double margin = 2 * delta();
    // Edges are numbered by their place in the list: without the tree's
    // ends_, the number serves only to order them..
    for (size_t r = 0; r < runs_.size(); ++r) {
        const Run& run = runs_[r];
        if (beyond(box_gap_sq(run.box, x), std::min(bound, *best) + margin))
            continue;
        GkNode* node = run.first;
        for (int32_t k = 0; node && k < kRunEdges; node = node->next, ++k) {
            GkEdge* edge = static_cast<GkEdge*>(node->item);
            // The smaller of the box bound and the best distance so far is used, so the limit
            // tightens as edges are evaluated.
            if (edge->curve && !beyond(box_gap_sq(edge->curve->box, x), std::min(bound, *best) + margin))
                evaluate(static_cast<int32_t>(r) * kRunEdges + k, edge, x, best);
        }
    }
}

// Returns false when no edge has a curve. pos and foot may be null.
bool LoopNearest::nearest(const GkPoint& x, GkLoopPos* pos, GkPoint* foot) const
{
    return nearest_edge(x, pos, foot) >= 0;
}

// Returns the number of the nearest edge, or -1 if there is none. The number indexes ends_ after a
// tree search and is a place in the list otherwise.
int32_t LoopNearest::nearest_edge(const GkPoint& x, GkLoopPos* pos, GkPoint* foot, double* least,
                                  bool last) const
{
    // The least distance first, then the tie rule over every edge that can come within δ of it.
    double best = std::numeric_limits<double>::infinity();
    evaluated_.clear();
    if (!use_tree(last))
        search_runs(x, &best);
    else if (!nodes_.empty())
        search_tree(x, &best);
    const double reach = best + 2 * delta();
    // The searches meet edges in different orders, and the tie rule depends on order. Sorting
    // restores the loop's own order, so equal candidates go to the earlier edge whichever search
    // ran.
    std::sort(evaluated_.begin(), evaluated_.end(),
              [](const Evaluated& a, const Evaluated& b) { return a.edge < b.edge; });
    int32_t found = -1;
    GkLoopPos best_pos{};
    GkPoint best_foot{};
    double best_d = 0;
    double best_along = 0;
    for (const Evaluated& ev : evaluated_) {
        GkEdge* edge = ev.ptr;
        // Edges evaluated early, while best was still large, are dropped here, so the choice rests
        // on the final distance and not on the path of the search.
        if (box_gap(edge->curve->box, x) > reach)
            continue;
        const Candidate* c = ev.c;
        for (int32_t k = 0; k < ev.count; ++k) {
            const double d = c[k].distance;
            bool take = found < 0 || d < best_d - delta();
            double along = 0;
            // Within δ the edge that x faces most squarely wins, measured by how far x lies along
            // the tangent. For edges along +x and then +y meeting at the origin, x = (1, -3) gives
            // 1 and 3, so the first wins.
            if (!take && std::fabs(d - best_d) <= delta()) {
                GkPoint t;
                if (edge_tangent_at(edge, c[k].param, &t)) {
                    const GkPoint v{x.x - c[k].foot.x, x.y - c[k].foot.y};
                    along = std::fabs(gk_vector_dot(&v, &t));
                    take = along < best_along;
                }
            }
            if (!take)
                continue;
            // A candidate taken for its distance has no tangent measure yet; it is worked out here
            // so that later ties have something to compare with.
            if (found < 0 || d < best_d - delta()) {
                GkPoint t;
                const GkPoint v{x.x - c[k].foot.x, x.y - c[k].foot.y};
                along = edge_tangent_at(edge, c[k].param, &t) ? std::fabs(gk_vector_dot(&v, &t)) : 0;
            }
            found = ev.edge;
            best_pos = GkLoopPos{edge, c[k].param};
            best_foot = c[k].foot;
            best_d = d;
            best_along = along;
        }
    }
    if (found < 0)
        return -1;
    // The true minimum, which can be smaller than the distance of the chosen foot, as a tie may
    // pick a candidate up to δ farther.
    if (least)
        *least = best;
    if (pos)
        *pos = best_pos;
    if (foot)
        *foot = best_foot;
    return found;
}

// Tells whether x lies on the offset at distance d from its nearest place on the loop. A loop
// without usable edges rules nothing out, so every point passes.
bool LoopNearest::valid(double d, const GkPoint& x, bool last) const
{
    GkLoopPos pos;
    GkPoint f;
    double least = 0;
    const int32_t i = nearest_edge(x, &pos, &f, &least, last);
    if (i < 0)
        return true;
    GkPoint t;
    if (edge_tangent_at(pos.edge, pos.param, &t)) {
        // The point d to the right of the foot, or to the left if d is negative: foot (1, 0) with
        // tangent (1, 0) and d = 2 expects (1, -2).
        const GkPoint e{f.x + d * t.y, f.y - d * t.x};
        if (coincide(x, e))
            return true;
    }
    GkPoint s;
    GkPoint end;
    if (ends_.empty()) {
        gk_edge_start_point(pos.edge, &s);
        gk_edge_end_point(pos.edge, &end);
    } else {
        // ends_ follows the curve's sense, while start and end here follow the edge's direction.
        const bool forwards = pos.edge->direction >= 0;
        s = ends_[i][forwards ? 0 : 1];
        end = ends_[i][forwards ? 1 : 0];
    }
    // Away from corners a place has just one offset point, and x has already missed it.
    if (gk_point_distance(&f, &s) > delta() && gk_point_distance(&f, &end) > delta() &&
        !at_polyline_vertex(pos.edge->curve, pos.param, f))
        return false;
    // At a vertex the distance decides: the least one, since the tie rule
    // may have preferred another vertex up to δ farther.
    return std::fabs(least - std::fabs(d)) <= eps();
}

// Inside means left of the loop's direction, so the far plane is outside a counterclockwise loop
// but inside a clockwise one. ccw must match the loop's real orientation, and its box must be up
// to date for the shortcut to hold.
int32_t closed_loop_side(const GkLoop* loop, bool ccw, const GkPoint& point)
{
    const double d = delta();
    const GkBox& box = loop->box;
    if (point.x < box.min.x - d || point.x > box.max.x + d || point.y < box.min.y - d ||
        point.y > box.max.y + d)
        return ccw ? GK_POINT_OUTSIDE : GK_POINT_INSIDE;
    return gk_loop_point_side(loop, &point);
}

} // namespace gk

bool gk_loop_nearest_point(const GkLoop* loop, const GkPoint* point, bool include_ends, GkLoopPos* pos,
                           GkPoint* foot)
{
    (void)include_ends; // the ends always take part: a vertex can be the nearest place
    if (!loop || !point)
        return false;
    // Each call starts afresh and walks the list. For many points on one loop, a kept LoopNearest
    // with a tree reuses its work.
    return gk::LoopNearest(loop, false).nearest(*point, pos, foot);
}

int32_t gk_offset_point_valid(const GkLoop* source, double d, const GkOffsetOptions* options,
                              const GkPoint* point)
{
    (void)options;
    // With nothing to test against, the point counts as valid, as it does for a loop without
    // edges.
    if (!source || !point)
        return 1;
    return gk::LoopNearest(source, false).valid(d, *point) ? 1 : 0;
}

int32_t gk_loop_side_of_point(const GkLoop* loop, const GkPoint* point)
{
    if (!loop || !point)
        return GK_POINT_UNDETERMINED;
    // A closed loop has a true interior. An open chain has only a left and a right, judged from
    // the tangent at the nearest place.
    if (loop->closed)
        return gk_loop_point_side(loop, point);
    GkLoopPos pos;
    GkPoint f;
    GkPoint t;
    if (!gk_loop_nearest_point(loop, point, true, &pos, &f) || !gk::edge_tangent_at(pos.edge, pos.param, &t))
        return GK_POINT_UNDETERMINED;
    if (gk::coincide(*point, f))
        return GK_POINT_ON;
    const GkPoint v{point->x - f.x, point->y - f.y};
    // Left of the tangent is inside: for a tangent along +x, a point above gives -1 and is inside,
    // one below gives 1 and is outside. A point straight ahead of an open end gives 0 and counts
    // as inside.
    return v.x * t.y - v.y * t.x > 0 ? GK_POINT_OUTSIDE : GK_POINT_INSIDE;
}
