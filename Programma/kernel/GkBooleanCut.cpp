// Booleans: dropping short edges and cutting both boundaries where they meet.

#include "kernel/GkBooleanInternal.h"
#include "kernel/GkBox.h"
#include "kernel/GkCleanup.h"
#include "kernel/GkCurve.h"
#include "kernel/GkInternal.h"
#include "kernel/GkIntersect.h"
#include "kernel/GkList.h"
#include "kernel/GkLoop.h"
#include "kernel/GkMeasure.h"
#include "kernel/GkRegionIndex.h"
#include "kernel/GkRegionInternal.h"

#include <algorithm>
#include <vector>

namespace gk {

// Prepares two boundaries for a region boolean and splits them into pieces for the later stages.
// drop_short_edges changes a region's loops in place, freeing tiny edges and pulling their
// neighbours together, while cut_sides leaves the edges as they are and gives each side trimmed
// copies of their curves. The cuts of both sides are gathered completely before add_pieces runs,
// because one edge can be met by several others. The copies belong to their side until a result
// takes them or free_side releases them.
void drop_short_edges(GkRegion* region)
{
    const double shortest = 100 * gk::eps();
    for (GkNode* ln = region && region->loops ? region->loops->head : nullptr; ln; ln = ln->next) {
        GkLoop* loop = loop_of(ln);
        GkList* edges = loop->edges;
        GkNode* node = edges->head;
        while (node) {
            GkEdge* edge = edge_of(node);
            // A loop keeps its last edge, however short. An edge whose length is not a number
            // stays too, since the negated comparison is then true.
            if (edges->count < 2 || !edge->curve || !(gk_curve_length(edge->curve) < shortest)) {
                node = node->next;
                continue;
            }
            // Both neighbours are looked up before the node goes. A closed loop wraps round at its
            // ends; in an open loop an end edge lacks one neighbour and nothing is joined.
            GkNode* prev = node->prev ? node->prev : (loop->closed ? edges->tail : nullptr);
            GkNode* next = node->next ? node->next : (loop->closed ? edges->head : nullptr);
            const bool wrapped = node->next == nullptr;
            gk_list_remove_node(edges, node);
            gk_edge_free(edge);
            // With two edges in a closed loop, both neighbours are the edge that remains, and it
            // must not be joined to itself.
            if (prev && next && prev != next && prev != node && next != node) {
                GkEdge* before = edge_of(prev);
                GkEdge* after = edge_of(next);
                gk_curves_join_ends(before->curve, before->direction, after->curve, after->direction);
            }
            // The edge that followed is not examined.
            node = next && !wrapped ? next->next : nullptr;
        }
    }
}

namespace {

std::vector<GkEdge*> all_edges(const GkRegion* region)
{
    std::vector<GkEdge*> out;
    for (GkNode* ln = region && region->loops ? region->loops->head : nullptr; ln; ln = ln->next)
        for (GkNode* en = loop_of(ln)->edges->head; en; en = en->next)
            if (edge_of(en)->curve && edge_of(en)->curve->data)
                out.push_back(edge_of(en));
    return out;
}

// Cuts one edge's curve at the parameters and appends the pieces. A cut
// within 10ε (along the curve) of the edge's ends or of the cut before it is
// not made: the pieces meet exactly where their neighbours end instead of
// leaving a sliver to drop and a gap to close.
void add_pieces(GkBoolSide& side, GkEdge* edge, std::vector<GkCurveParam>& cuts)
{
    GkCurve* curve = edge->curve;
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const GkCurveParam& a, const GkCurveParam& b) { return a.t < b.t; });
    const double smallest = 10 * gk::eps();
    // With cuts at 4ε, 50ε, 55ε and 95ε along an edge 100ε long, 50ε alone survives: the others
    // lie within 10ε of the start, of the cut before or of the end. The edge yields two pieces.
    std::vector<GkCurveParam> bounds{curve->start};
    for (const GkCurveParam& cut : cuts) {
        if (!(cut.t > bounds.back().t && cut.t < curve->end.t))
            continue;
        if (gk_curve_length_between(curve, &bounds.back(), &cut) > smallest &&
            gk_curve_length_between(curve, &cut, &curve->end) > smallest)
            bounds.push_back(cut);
    }
    bounds.push_back(curve->end);
    for (size_t k = 0; k + 1 < bounds.size(); ++k) {
        GkCurve* piece = gk_curve_copy(curve);
        if (!piece)
            continue;
        piece->start = bounds[k];
        piece->end = bounds[k + 1];
        gk_curve_update_box(piece);
        if (!(gk_curve_length(piece) > smallest)) {
            gk_curve_free(piece); // an edge no longer than 10ε as a whole
            continue;
        }
        side.pieces.push_back(GkBoolPiece{edge, piece, piece, PieceList::All});
    }
}

} // namespace

void cut_sides(GkBoolSide& a, GkBoolSide& b)
{
    const std::vector<GkEdge*> edges_a = all_edges(a.region);
    const std::vector<GkEdge*> edges_b = all_edges(b.region);
    std::vector<GkBox> boxes(edges_b.size());
    const double delta = gk::delta();
    for (size_t i = 0; i < edges_b.size(); ++i) {
        boxes[i] = edges_b[i]->curve->box;
        // Grown by δ so that edges which barely touch still become candidates.
        gk_box_grow(&boxes[i], delta);
    }
    const BoxIndex index(boxes);
    std::vector<std::vector<GkCurveParam>> cuts_a(edges_a.size());
    std::vector<std::vector<GkCurveParam>> cuts_b(edges_b.size());
    // Without a list the loop below does not run, and the edges go on uncut.
    GkList* found = gk_list_new();
    std::vector<uint32_t> near;
    for (size_t i = 0; i < edges_a.size() && found; ++i) {
        const GkCurve* ca = edges_a[i]->curve;
        index.query_sorted(ca->box, near);
        for (uint32_t j : near) {
            const GkCurve* cb = edges_b[j]->curve;
            if (gk_curve_intersect(ca, cb, found) > 0) {
                for (GkNode* n = found->head; n; n = n->next) {
                    const GkIntersection* x = static_cast<const GkIntersection*>(n->item);
                    cuts_a[i].push_back(x->param1);
                    cuts_b[j].push_back(x->param2);
                }
            }
            // The list is reused for the next pair, which would otherwise inherit these cuts.
            gk_list_for_each(found, gk_free);
            gk_list_clear(found);
        }
    }
    gk_list_free(found);
    for (size_t i = 0; i < edges_a.size(); ++i)
        add_pieces(a, edges_a[i], cuts_a[i]);
    for (size_t j = 0; j < edges_b.size(); ++j)
        add_pieces(b, edges_b[j], cuts_b[j]);
}

void free_side(GkBoolSide& side)
{
    // The key holds the same pointer as the curve, so it is not freed separately.
    for (GkBoolPiece& piece : side.pieces)
        gk_curve_free(piece.curve);
    side.pieces.clear();
}

} // namespace gk
