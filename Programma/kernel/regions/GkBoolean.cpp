// Region booleans: union and difference of two regions.

#include "kernel/regions/GkBoolean.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/regions/GkBooleanInternal.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkLoopBuild.h"
#include "kernel/regions/GkRegionInternal.h"

#include <algorithm>
#include <vector>

namespace {

enum class Operation { Union, Difference };

// The pieces a result is made of, in this order.
struct Selection {
    gk::PieceList from_a;
    gk::PieceList from_b;
    gk::PieceList shared; // taken from a only
};

Selection selection_of(Operation op)
{
    if (op == Operation::Union)
        return Selection{gk::PieceList::Outside, gk::PieceList::Outside, gk::PieceList::Same};
    return Selection{gk::PieceList::Outside, gk::PieceList::Inside, gk::PieceList::Opposite};
}

// The pieces in the list, in cut order.
void take_pieces(const gk::GkBoolSide& side, gk::PieceList which, std::vector<gk::GkBoolPiece>& taken)
{
    for (const gk::GkBoolPiece& piece : side.pieces)
        if (piece.list == which)
            taken.push_back(piece);
}

size_t count_pieces(const gk::GkBoolSide& side, gk::PieceList which)
{
    return static_cast<size_t>(std::count_if(side.pieces.begin(), side.pieces.end(),
                                             [which](const gk::GkBoolPiece& p) { return p.list == which; }));
}

// The sum of the region's loops' signed areas.
double region_area(const GkRegion* region)
{
    double area = 0;
    for (GkNode* ln = region && region->loops ? region->loops->head : nullptr; ln; ln = ln->next)
        area += gk_loop_area(gk::loop_of(ln));
    return area;
}

// Whether the pieces of a side in one list are longer than d together.
bool pieces_longer(const gk::GkBoolSide& side, gk::PieceList which, double d)
{
    double length = 0;
    for (const gk::GkBoolPiece& piece : side.pieces) {
        if (piece.list == which) {
            const GkCurve curve = gk::piece_curve(piece);
            length += gk_curve_length(&curve);
            if (length > d)
                return true;
        }
    }
    return false;
}

int32_t edge_count(const GkRegion* region)
{
    int32_t count = 0;
    for (GkNode* ln = region->loops ? region->loops->head : nullptr; ln; ln = ln->next)
        count += gk::loop_of(ln)->edges->count;
    return count;
}

GkList* pairwise(GkRegion* a, size_t outer_a, GkRegion* b, size_t outer_b, GkList* result, Operation op)
{
    GkList* out = result ? result : gk_list_new();
    if (!out)
        return nullptr;
    if (!a || !b)
        return out;
    const double delta = gk::delta();
    gk::GkBoolSide side_a{a, {}, {}};
    gk::GkBoolSide side_b{b, {}, {}};
    gk::Junctions junctions;
    junctions.reserve(2 * (edge_count(a) + edge_count(b)));
    {
        gk::EdgeSet edges_a = gk::edge_set(a, outer_a);
        gk::EdgeSet edges_b = gk::edge_set(b, outer_b);
        gk::EdgePairs near = gk::pair_edges(edges_a, edges_b);
        // The indexes serve the pairing only: their memory goes before the cut needs its own.
        edges_a.index = {};
        edges_b.index = {};
        gk::snap_outer_loops(edges_a, edges_b, near);
        gk::snap_vertices(edges_a, edges_b, near);
        gk::SideCuts cuts = gk::find_cuts(edges_a, edges_b, near, junctions);
        // The boxes and pairs are done with: their memory goes before the pieces take theirs.
        gk::release(edges_a.boxes);
        gk::release(edges_b.boxes);
        near = {};
        gk::cut_sides(side_a, side_b, edges_a, edges_b, cuts, junctions);
    }
    gk::classify_sides(side_a, side_b);

    const Selection sel = selection_of(op);
    // A union of two regions with area has area; so has a difference where
    // a clearly reaches outside b. No region then is a failure, not a result
    // (the areas are only needed then; snapping moved the regions by far less
    // than δ).
    const bool may_need_area =
        op == Operation::Union || pieces_longer(side_a, gk::PieceList::Outside, 100 * delta);
    // The pieces taken, apart from the rest, which go.
    std::vector<gk::GkBoolPiece> taken;
    taken.reserve(count_pieces(side_a, sel.from_a) + count_pieces(side_b, sel.from_b) +
                  count_pieces(side_a, sel.shared));
    take_pieces(side_a, sel.from_a, taken);
    take_pieces(side_b, sel.from_b, taken);
    take_pieces(side_a, sel.shared, taken);
    gk::release(side_a.pieces);
    gk::release(side_b.pieces);
    gk::release(side_a.runs);
    gk::release(side_b.runs);
    const bool any_flags = std::any_of(taken.begin(), taken.end(),
                                       [](const gk::GkBoolPiece& p) { return p.source->flags != 0; });
    // The flags of the pieces' edges, kept apart: linking frees the pieces.
    std::vector<uint32_t> piece_flags;
    for (size_t k = 0; k < taken.size() && any_flags; ++k)
        piece_flags.push_back(taken[k].source->flags);
    const double tolerance = 10 * gk::eps();
    std::vector<GkLoop*> loops;
    std::vector<GkCurve*> curves;
    const gk::Linked linked =
        gk::link_pieces(taken, junctions, tolerance, loops, any_flags ? &piece_flags : nullptr);
    if (linked == gk::Linked::Failed) {
        if (!result)
            gk_list_free(out);
        return nullptr;
    }
    // Loose curves are chained into loops, whose clean-up may free curves and
    // make new ones at their addresses: while that runs, a curve's tag holds
    // its piece's index + 1 (a curve made from others carries one of their
    // tags), and gets its own value back after.
    std::vector<int32_t> tags;
    if (linked == gk::Linked::No) {
        for (const gk::GkBoolPiece& piece : taken) {
            const GkCurve curve = gk::piece_curve(piece);
            GkCurve* copy = gk_curve_copy(&curve);
            if (copy && any_flags) {
                tags.resize(curves.size() + 1, 0);
                tags.back() = copy->tag;
                copy->tag = static_cast<int32_t>(curves.size() + 1);
            }
            curves.push_back(copy);
        }
    }
    gk::release(taken);
    GkNode* before = out->tail;
    if (linked == gk::Linked::Yes) {
        gk::simple_regions_of(loops, tolerance, out);
    } else {
        std::erase(curves, nullptr);
        gk::build_simple_regions(curves, tolerance, out);
    }
    if (out->tail == before && may_need_area && region_area(a) > delta && region_area(b) > delta) {
        if (!result)
            gk_list_free(out);
        return nullptr;
    }
    // The chained edges carry the flags of the edges their pieces came from.
    for (GkNode* rn = before ? before->next : out->head; rn && !tags.empty(); rn = rn->next) {
        const GkRegion* region = static_cast<const GkRegion*>(rn->item);
        for (GkNode* ln = region->loops->head; ln; ln = ln->next) {
            for (GkNode* en = gk::loop_of(ln)->edges->head; en; en = en->next) {
                GkEdge* edge = gk::edge_of(en);
                const size_t k = static_cast<size_t>(edge->curve ? edge->curve->tag : 0) - 1;
                if (k < tags.size()) {
                    edge->flags = piece_flags[k];
                    edge->curve->tag = tags[k];
                }
            }
        }
    }
    return out;
}

} // namespace

namespace gk {

GkList* region_boolean(GkRegion* a, size_t outer_a, GkRegion* b, size_t outer_b, GkList* result,
                       bool is_union)
{
    return pairwise(a, outer_a, b, outer_b, result, is_union ? Operation::Union : Operation::Difference);
}

} // namespace gk

GkList* gk_region_union(GkRegion* a, GkRegion* b, GkList* result)
{
    return pairwise(a, 1, b, 1, result, Operation::Union);
}

GkList* gk_region_difference(GkRegion* a, GkRegion* b, GkList* result)
{
    return pairwise(a, 1, b, 1, result, Operation::Difference);
}
