// Booleans: dropping short edges and cutting both boundaries where they meet.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkCleanup.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionIndex.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace gk {

EdgeSet edge_set(GkRegion* region, size_t outer_loops)
{
    EdgeSet set;
    size_t total = 0;
    for (GkNode* ln = region && region->loops ? region->loops->head : nullptr; ln; ln = ln->next)
        total += static_cast<size_t>(loop_of(ln)->edges->count);
    set.edges.reserve(total);
    const double shortest = 100 * gk::eps();
    auto take = [&set](GkEdge* edge) {
        if (edge->curve && edge->curve->data)
            set.edges.push_back(edge);
    };
    for (GkNode* ln = region && region->loops ? region->loops->head : nullptr; ln; ln = ln->next) {
        set.loop_first.push_back(set.edges.size());
        GkLoop* loop = loop_of(ln);
        GkList* edges = loop->edges;
        GkNode* node = edges->head;
        while (node) {
            GkEdge* edge = edge_of(node);
            if (edges->count < 2 || !edge->curve || surely_longer(edge->curve, shortest) ||
                !(gk_curve_length(edge->curve) < shortest)) {
                take(edge);
                node = node->next;
                continue;
            }
            // Shorter than 100ε: it goes, and its neighbours are joined.
            GkNode* prev = node->prev ? node->prev : (loop->closed ? edges->tail : nullptr);
            GkNode* next = node->next ? node->next : (loop->closed ? edges->head : nullptr);
            const bool wrapped = node->next == nullptr;
            gk_list_remove_node(edges, node);
            gk_edge_free(edge);
            if (prev && next && prev != next && prev != node && next != node) {
                GkEdge* before = edge_of(prev);
                GkEdge* after = edge_of(next);
                gk_curves_join_ends(before->curve, before->direction, after->curve, after->direction);
            }
            // The edge that followed is taken without being examined.
            if (next && !wrapped) {
                take(edge_of(next));
                node = next->next;
            } else {
                node = nullptr;
            }
        }
    }
    set.loop_first.push_back(set.edges.size());
    set.outer_end = set.loop_first[std::min(outer_loops, set.loop_first.size() - 1)];
    // Snapping moves edges by at most about 10ε: a margin of δ and 100ε keeps the boxes valid.
    const double margin = std::max(gk::delta(), 100 * gk::eps()) + 100 * gk::eps();
    set.boxes.resize(set.edges.size());
    for (size_t i = 0; i < set.edges.size(); ++i) {
        const GkBox& b = set.edges[i]->curve->box;
        set.boxes[i] = GkBox{{b.min.x - margin, b.min.y - margin}, {b.max.x + margin, b.max.y + margin}};
    }
    set.index.build_in_order(set.boxes);
    return set;
}

namespace {

// Pairs (edge, other edge) as lists per edge, in increasing order of both.
NearEdges lists_of(std::vector<std::pair<uint32_t, uint32_t>>& pairs, size_t n)
{
    std::sort(pairs.begin(), pairs.end());
    NearEdges out;
    out.first.assign(n + 1, 0);
    out.items.reserve(pairs.size());
    for (const auto& [i, j] : pairs) {
        ++out.first[i + 1];
        out.items.push_back(j);
    }
    for (size_t i = 0; i < n; ++i)
        out.first[i + 1] += out.first[i];
    return out;
}

} // namespace

EdgePairs pair_edges(const EdgeSet& a, const EdgeSet& b)
{
    // The queries ask with boxes that lie within the margin of an edge's
    // grown box (its current box, or a vertex grown by ε): growing one side
    // by the margin once more finds every pair a query can meet.
    const double margin = std::max(gk::delta(), 100 * gk::eps()) + 100 * gk::eps();
    std::vector<std::pair<uint32_t, uint32_t>> ab;
    a.index.join(b.index, margin, [&](uint32_t i, uint32_t j) { ab.emplace_back(i, j); });
    std::vector<std::pair<uint32_t, uint32_t>> ba(ab.size());
    for (size_t k = 0; k < ab.size(); ++k)
        ba[k] = std::make_pair(ab[k].second, ab[k].first);
    EdgePairs out;
    out.a_to_b = lists_of(ab, a.edges.size());
    out.b_to_a = lists_of(ba, b.edges.size());
    return out;
}

void NearEdges::query(size_t i, const EdgeSet& other, const GkBox& q, size_t limit,
                      std::vector<uint32_t>& out) const
{
    out.clear();
    for (uint32_t k = first[i]; k < first[i + 1]; ++k) {
        const uint32_t j = items[k];
        if (j >= limit)
            break;
        if (BoxIndex::overlaps(other.boxes[j], q))
            out.push_back(j);
    }
}

GkCurve piece_curve(const GkBoolPiece& piece)
{
    const GkCurve* curve = piece.source->curve;
    GkCurve view = *curve;
    view.start = GkCurveParam{piece.t0, piece.index0};
    view.end = GkCurveParam{piece.t1, piece.index1};
    // A piece that is its whole edge has the edge's box.
    if (view.start.t != curve->start.t || view.end.t != curve->end.t)
        gk_curve_update_box(&view);
    return view;
}

namespace {

// Cuts one edge's curve and appends the pieces. A cut within 10ε (along the
// curve) of the edge's ends or of the cut before it is not made: the pieces
// meet exactly where their neighbours end instead of leaving a sliver to
// drop and a gap to close. Returns how many pieces were appended.
size_t add_pieces(GkBoolSide& side, GkEdge* edge, Cut* first, Cut* last, uint32_t at_curve_start,
                  uint32_t at_curve_end, Junctions& junctions, std::vector<Cut>& bounds)
{
    GkCurve* curve = edge->curve;
    const double smallest = 10 * gk::eps();
    if (first == last) {
        // Uncut: the whole edge, untouched at both ends.
        if (!surely_longer(curve, smallest) && !(gk_curve_length(curve) > smallest)) {
            junctions.unite(at_curve_start, at_curve_end);
            return 0;
        }
        side.pieces.push_back(GkBoolPiece{edge, curve->start.t, curve->end.t, curve->start.index,
                                          curve->end.index, at_curve_start, at_curve_end, PieceList::All,
                                          Junction::Keep, Junction::Keep, true});
        return 1;
    }
    std::stable_sort(first, last, [](const Cut& a, const Cut& b) { return a.param.t < b.param.t; });
    bounds.assign(1, Cut{curve->start, true, at_curve_start});
    bool start_clean = true;
    bool end_clean = true;
    for (const Cut& cut : std::span<const Cut>(first, last)) {
        if (!(cut.param.t > curve->start.t)) {
            start_clean = false;
            junctions.unite(cut.junction, at_curve_start);
        } else if (!(cut.param.t < curve->end.t) ||
                   !(gk_curve_length_between(curve, &cut.param, &curve->end) > smallest)) {
            end_clean = false;
            junctions.unite(cut.junction, at_curve_end);
        } else if (!(cut.param.t > bounds.back().param.t) ||
                   !(gk_curve_length_between(curve, &bounds.back().param, &cut.param) > smallest)) {
            if (bounds.size() == 1)
                start_clean = false;
            else
                bounds.back().clean = false;
            junctions.unite(cut.junction, bounds.back().junction);
        } else {
            bounds.push_back(cut);
        }
    }
    bounds.push_back(Cut{curve->end, true, at_curve_end});
    size_t added = 0;
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        GkCurve piece = *curve;
        piece.start = bounds[k].param;
        piece.end = bounds[k + 1].param;
        if (!surely_longer(&piece, smallest) && !(gk_curve_length(&piece) > smallest)) {
            // An edge no longer than 10ε as a whole: its ends meet.
            junctions.unite(bounds[k].junction, bounds[k + 1].junction);
            continue;
        }
        const Junction at_start = k == 0 ? (start_clean ? Junction::Keep : Junction::Unknown)
                                         : (bounds[k].clean ? Junction::Flip : Junction::Unknown);
        const Junction at_end = k + 2 == bounds.size()
                                    ? (end_clean ? Junction::Keep : Junction::Unknown)
                                    : (bounds[k + 1].clean ? Junction::Flip : Junction::Unknown);
        const bool forwards = edge->direction >= 0;
        side.pieces.push_back(GkBoolPiece{edge, piece.start.t, piece.end.t, piece.start.index,
                                          piece.end.index, bounds[k].junction, bounds[k + 1].junction,
                                          PieceList::All, forwards ? at_start : at_end,
                                          forwards ? at_end : at_start, bounds.size() == 2});
        ++added;
    }
    return added;
}

// True when p is farther than 100ε from both ends of c.
bool away_from_ends(const GkCurve* c, const GkPoint& p)
{
    GkPoint s;
    GkPoint e;
    const double far = 100 * gk::eps();
    return gk_curve_start_point(c, &s) && gk_curve_end_point(c, &e) &&
           (p.x - s.x) * (p.x - s.x) + (p.y - s.y) * (p.y - s.y) > far * far &&
           (p.x - e.x) * (p.x - e.x) + (p.y - e.y) * (p.y - e.y) > far * far;
}

// Cuts every edge of the set and records each loop's run of pieces. The
// vertices of each loop are junctions: the one where an edge starts (along
// the loop) and, for an open loop, the loop's end.
void cut_edges(GkBoolSide& side, const EdgeSet& set, std::vector<EdgeCut>& cuts, Junctions& junctions)
{
    // Each edge's cuts together, in the order they were found.
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const EdgeCut& a, const EdgeCut& b) { return a.edge < b.edge; });
    std::vector<Cut> flat(cuts.size());
    for (size_t k = 0; k < cuts.size(); ++k)
        flat[k] = cuts[k].cut;
    size_t next_cut = 0;
    std::vector<Cut> bounds;
    for (size_t l = 0; l + 1 < set.loop_first.size(); ++l) {
        const size_t from = set.loop_first[l];
        const size_t to = set.loop_first[l + 1];
        std::vector<int32_t> run;
        run.reserve(to - from);
        const bool closed = from < to && set.edges[from]->loop && set.edges[from]->loop->closed;
        const uint32_t first_vertex = junctions.add(to - from);
        const uint32_t last_vertex = closed ? first_vertex : junctions.add();
        for (size_t i = from; i < to; ++i) {
            const uint32_t at_start = first_vertex + static_cast<uint32_t>(i - from);
            const uint32_t at_end = i + 1 < to ? at_start + 1 : last_vertex;
            GkEdge* edge = set.edges[i];
            const bool forwards = edge->direction >= 0;
            const size_t first = side.pieces.size();
            size_t end_cut = next_cut;
            while (end_cut < cuts.size() && cuts[end_cut].edge == i)
                ++end_cut;
            const size_t added =
                add_pieces(side, edge, flat.data() + next_cut, flat.data() + end_cut,
                           forwards ? at_start : at_end, forwards ? at_end : at_start, junctions, bounds);
            next_cut = end_cut;
            if (added == 0)
                run.push_back(-1);
            for (size_t k = 0; k < added; ++k)
                run.push_back(static_cast<int32_t>(forwards ? first + k : first + added - 1 - k));
        }
        side.runs.push_back(std::move(run));
    }
}

} // namespace

SideCuts find_cuts(const EdgeSet& ea, const EdgeSet& eb, const EdgePairs& pairs, Junctions& junctions)
{
    SideCuts cuts;
    std::vector<EdgeCut>& cuts_a = cuts.a;
    std::vector<EdgeCut>& cuts_b = cuts.b;
    GkList* found = gk_list_new();
    std::vector<uint32_t> near;
    for (size_t i = 0; i < ea.edges.size() && found; ++i) {
        if (pairs.a_to_b.first[i] == pairs.a_to_b.first[i + 1])
            continue; // no edge of b comes near
        const GkCurve* ca = ea.edges[i]->curve;
        pairs.a_to_b.query(i, eb, ca->box, eb.edges.size(), near);
        for (uint32_t j : near) {
            const GkCurve* cb = eb.edges[j]->curve;
            if (gk_curve_intersect(ca, cb, found) > 0) {
                for (GkNode* n = found->head; n; n = n->next) {
                    const GkIntersection* x = static_cast<const GkIntersection*>(n->item);
                    const bool crossing = x->kind == GK_ISECT_CROSSING && !x->near_tangent;
                    const uint32_t at = junctions.add();
                    cuts_a.push_back(EdgeCut{static_cast<uint32_t>(i),
                                             Cut{x->param1, crossing && away_from_ends(cb, x->point), at}});
                    cuts_b.push_back(
                        EdgeCut{j, Cut{x->param2, crossing && away_from_ends(ca, x->point), at}});
                }
            }
            gk_list_for_each(found, gk_free);
            gk_list_clear(found);
        }
    }
    gk_list_free(found);
    return cuts;
}

void cut_sides(GkBoolSide& a, GkBoolSide& b, const EdgeSet& ea, const EdgeSet& eb, SideCuts& cuts,
               Junctions& junctions)
{
    // Each cut adds at most one piece.
    a.pieces.reserve(ea.edges.size() + cuts.a.size());
    b.pieces.reserve(eb.edges.size() + cuts.b.size());
    cut_edges(a, ea, cuts.a, junctions);
    release(cuts.a);
    cut_edges(b, eb, cuts.b, junctions);
    release(cuts.b);
}

} // namespace gk
