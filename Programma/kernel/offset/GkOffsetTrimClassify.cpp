// Offset trimming: each cut learns whether the pieces before and after it
// lie on the true offset, from its crossing or by a test point.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/offset/GkOffsetTrimmer.h"
#include "kernel/regions/GkClassify.h"
#include "kernel/regions/GkLoop.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gk::trim {

// Decides for each cut whether the chain is valid just before and just after it, and records the
// answer as bits in the cut's kind, from which stitching later picks its pieces. Where the
// crossing itself did not settle a side, locate_before or locate_after chooses a place on the
// chain and validity asks there whether the point keeps the distance d_. Chain ends come after the
// cuts, because they may depend on the bits of their neighbours, and withdrawn cuts leave last.
// The region level shares the two locate methods and has its own simpler marking of loop ends,
// which tests nothing.
void Trimmer::classify_pieces()
{
    for (auto& view : views_) {
        GkLoop* chain = view.loop;
        if (chain->sides) {
            for (GkNode* node = chain->sides->head; node; node = node->next)
                classify_cut(view, node);
        }
        add_chain_ends(view);
        gk::remove_withdrawn(chain);
    }
}

// Gives 1 for valid, 0 for invalid and -1 when there is no point to test. Callers fill place in
// the same call that passes it, which works because it is taken by reference: a copy could be made
// before locate_before or locate_after had run.
int32_t Trimmer::validity(bool located, const Place& place) const
{
    GkPoint x;
    if (!located || !gk::edge_point_at(place.edge, place.param, &x))
        return -1;
    return nearest_.valid(d_, x) ? 1 : 0;
}

// Halves the way between the two t values, so 0.2 and 0.6 give 0.4. The index comes from a, and
// that of b is not read.
GkCurveParam Trimmer::mean(const GkCurveParam& a, const GkCurveParam& b)
{
    return GkCurveParam{(a.t + b.t) / 2, a.index};
}

// Several cuts can share one place, and a point between two of those would lie on no piece, so
// they are skipped. The search stops at the head of the list with null, also on a closed loop;
// callers handle the way round themselves.
GkNode* Trimmer::previous_distinct(const ChainView& view, GkNode* node) const
{
    for (GkNode* prev = node->prev; prev; prev = prev->prev)
        if (gk::cut_order(view, cut_at(prev), cut_at(node)) != 0)
            return prev;
    return nullptr;
}

// Works as previous_distinct does, towards the tail.
GkNode* Trimmer::next_distinct(const ChainView& view, GkNode* node) const
{
    for (GkNode* next = node->next; next; next = next->next)
        if (gk::cut_order(view, cut_at(next), cut_at(node)) != 0)
            return next;
    return nullptr;
}

// True for a cut on a cap or at a vertex that a cap shares with the cut's edge. Neighbours are
// looked up by position without going round, so the first edge has none before it and the last
// none after it.
bool Trimmer::cap_rule(const ChainView& view, const GkOffsetCut* c)
{
    const int32_t i = view.position(c);
    if (c->edge->flags & GK_EDGE_CAP)
        return true;
    if (gk::cut_at_edge_start(c) && i > 0 && (view.edges[i - 1]->flags & GK_EDGE_CAP))
        return true;
    return gk::cut_at_edge_end(c) && i + 1 < static_cast<int32_t>(view.edges.size()) &&
           (view.edges[i + 1]->flags & GK_EDGE_CAP);
}

// Chooses where to test the piece that ends at this cut, working back from the cut to the previous
// one in another place. It fails only for a cut at the start of an open chain, which has nothing
// before it.
bool Trimmer::locate_before(const ChainView& view, GkNode* node, Place* out) const
{
    const GkOffsetCut* c = cut_at(node);
    const int32_t i = view.position(c);
    const bool at_start = gk::cut_at_edge_start(c);
    auto test_point = [out](const GkEdge* e, GkCurveParam p) {
        *out = Place{e, p};
        return true;
    };
    GkNode* prev_node = previous_distinct(view, node);
    if (prev_node) {
        const GkOffsetCut* prev = cut_at(prev_node);
        const GkEdge* prev_edge = prev->edge;
        int32_t pi = view.position(prev_edge);
        const bool prev_at_end = gk::cut_at_edge_end(prev);
        // Both cuts lie on one edge: with the previous at 0.2 and this one at 0.6, the point is at
        // 0.4.
        if (prev_edge == c->edge && !prev_at_end)
            return test_point(c->edge, mean(prev->param, c->param));
        // A cut at the end of an edge is in the same place as the start of the next. One at the
        // end of edge 2 therefore counts as lying on edge 3, and a cut inside edge 3 is then
        // tested halfway back to that edge's start.
        if (prev_at_end)
            ++pi;
        if (pi == i && !at_start)
            return test_point(c->edge, mean(gk::edge_start_param(c->edge), c->param));
        // The cut sits on the vertex, so the piece before it runs along the preceding edge.
        if (at_start && i > 0) {
            const GkEdge* before = view.edges[i - 1];
            if (prev_edge == before && !prev_at_end)
                return test_point(before, mean(prev->param, gk::edge_end_param(before)));
            return test_point(before, gk::edge_start_param(before));
        }
        // The previous cut lies further back than this edge's start, so that start is itself a
        // point of the piece.
        return test_point(c->edge, gk::edge_start_param(c->edge));
    }
    if (!at_start)
        return test_point(c->edge, mean(gk::edge_start_param(c->edge), c->param));
    if (i > 0)
        return test_point(view.edges[i - 1], middle(view.edges[i - 1]));
    if (!view.loop->closed)
        return false;
    const GkEdge* last = view.edges.back();
    const GkOffsetCut* tail = cut_at(view.loop->sides->tail);
    // On a closed chain the end of the last edge is the place where the chain starts, so a tail
    // cut there does not bound the piece from behind. The search goes back to the last cut inside
    // that edge, or else to the edge's start: with a cut at 0.5 and the edge ending at 1, the
    // point is at 0.75.
    if (tail != c && tail->edge == last && gk::cut_at_edge_end(tail)) {
        GkCurveParam from = gk::edge_start_param(last);
        for (GkNode* n = view.loop->sides->tail->prev; n; n = n->prev)
            if (cut_at(n)->edge == last && !gk::cut_at_edge_end(cut_at(n))) {
                from = cut_at(n)->param;
                break;
            }
        return test_point(last, mean(from, gk::edge_end_param(last)));
    }
    return test_point(last, middle(last));
}

// The counterpart of locate_before for the piece that starts at this cut. It fails only for a cut
// at the end of an open chain.
bool Trimmer::locate_after(const ChainView& view, GkNode* node, Place* out) const
{
    auto test_point = [out](const GkEdge* e, GkCurveParam p) {
        *out = Place{e, p};
        return true;
    };
    const GkOffsetCut* c = cut_at(node);
    const int32_t i = view.position(c);
    const int32_t n = static_cast<int32_t>(view.edges.size());
    const bool at_end = gk::cut_at_edge_end(c);
    GkNode* next_node = next_distinct(view, node);
    if (next_node) {
        const GkOffsetCut* next = cut_at(next_node);
        const GkEdge* next_edge = next->edge;
        int32_t ni = view.position(next_edge);
        const bool next_at_start = gk::cut_at_edge_start(next);
        if (next_edge == c->edge && !next_at_start)
            return test_point(c->edge, mean(c->param, next->param));
        // A cut at the start of edge 4 counts as lying at the end of edge 3, so a cut inside edge
        // 3 is tested halfway to that edge's end.
        if (next_at_start)
            --ni;
        if (ni == i && !at_end)
            return test_point(c->edge, mean(c->param, gk::edge_end_param(c->edge)));
        if (at_end && i + 1 < n) {
            const GkEdge* after = view.edges[i + 1];
            if (next_edge == after && !next_at_start)
                return test_point(after, mean(gk::edge_start_param(after), next->param));
            return test_point(after, gk::edge_end_param(after));
        }
        // The next cut lies beyond this edge's end, so the end vertex belongs to the piece.
        return test_point(c->edge, gk::edge_end_param(c->edge));
    }
    if (!at_end)
        return test_point(c->edge, mean(c->param, gk::edge_end_param(c->edge)));
    if (i + 1 < n)
        return test_point(view.edges[i + 1], middle(view.edges[i + 1]));
    if (!view.loop->closed)
        return false;
    return test_point(view.edges.front(), middle(view.edges.front()));
}

// Fills in the side bits of one cut, or withdraws the cut if it divides nothing. Sides that the
// crossing already settled are kept, which saves their validity tests. A side that can't be tested
// gets no bit.
void Trimmer::classify_cut(const ChainView& view, GkNode* node)
{
    GkOffsetCut* c = cut_at(node);
    if (c->kind & GK_CUT_WITHDRAWN)
        return;
    if (c->kind & (GK_CUT_SAME_START | GK_CUT_SAME_END)) {
        // The partner's kind is replaced as a whole, so side bits it had gathered earlier are
        // lost. The shared stretch is then offered for stitching from this chain, and the partner
        // keeps only the mark of where it starts or ends.
        if (c->partner)
            c->partner->kind = (c->kind & GK_CUT_SAME_START) ? GK_CUT_OPP_START : GK_CUT_OPP_END;
        // The stretch both chains share lies on the offset only where neither
        // lies inside a third: it is tested like any other piece.
        if (loop_level_) {
            // The shared stretch lies after its start cut and before its end cut, so that is the
            // side to test. Only an invalid result is recorded: the SAME bits alone already let
            // the stretch through, and the OUT bit is what stops it when stitching.
            const bool start = c->kind & GK_CUT_SAME_START;
            Place place{};
            const bool located = start ? locate_after(view, node, &place) : locate_before(view, node, &place);
            if (validity(located, place) == 0)
                c->kind |= start ? GK_CUT_AFTER_OUT : GK_CUT_BEFORE_OUT;
        }
        return;
    }
    // At an OPP cut one side is the shared stretch, which the partner's chain answers for, so only
    // the other side is asked.
    const bool only_before = c->kind & GK_CUT_OPP_START;
    const bool only_after = c->kind & GK_CUT_OPP_END;
    // A single cut on a closed chain has the same piece on both sides and bounds nothing.
    if (!only_before && !only_after && view.loop->closed && view.loop->sides->count == 1) {
        gk::withdraw(c, true);
        return;
    }
    int32_t before = -1;
    int32_t after = -1;
    // Next to a cap the piece before the cut is taken as valid without a test, unless the crossing
    // has already said otherwise.
    if (!only_after) {
        if (c->kind & GK_CUT_BEFORE_IN)
            before = 1;
        else if (c->kind & GK_CUT_BEFORE_OUT)
            before = 0;
        else if (cap_rule(view, c))
            before = 1;
        else {
            Place place{};
            before = validity(locate_before(view, node, &place), place);
        }
        if (before == 1)
            c->kind |= GK_CUT_BEFORE_IN;
        else if (before == 0)
            c->kind |= GK_CUT_BEFORE_OUT;
    }
    if (!only_before) {
        if (c->kind & GK_CUT_AFTER_IN)
            after = 1;
        else if (c->kind & GK_CUT_AFTER_OUT)
            after = 0;
        else {
            Place place{};
            after = validity(locate_after(view, node, &place), place);
        }
        if (after == 1)
            c->kind |= GK_CUT_AFTER_IN;
        else if (after == 0)
            c->kind |= GK_CUT_AFTER_OUT;
    }
    // With the same answer on both sides the cut separates nothing, and the pieces around it
    // become one. An unknown side is no such proof, so the cut then stays.
    if (!only_before && !only_after && before >= 0 && after >= 0 && before == after)
        gk::withdraw(c, true);
}

// Puts a cut at each end of the chain, leaving out caps at the ends, so that the first and last
// pieces are bounded too. A chain without cuts gets its list here and can then pass as a single
// piece. A chain made of caps alone gets no ends.
void Trimmer::add_chain_ends(const ChainView& view)
{
    GkLoop* chain = view.loop;
    // The first and last edges that are not caps, looked for from either
    // end: the edges between go unread.
    const auto not_cap = [](const GkEdge* e) { return !(e->flags & GK_EDGE_CAP); };
    const auto first_it = std::find_if(view.edges.begin(), view.edges.end(), not_cap);
    if (first_it == view.edges.end())
        return;
    const GkEdge* first = *first_it;
    const GkEdge* last = *std::find_if(view.edges.rbegin(), view.edges.rend(), not_cap);
    if (!chain->sides)
        chain->sides = gk_list_new();
    if (!chain->sides)
        return;
    // Returns the new cut, still to be tested, or null when none was added.
    auto end_cut = [&](const GkEdge* edge, bool at_start) -> GkNode* {
        GkEdge* e = const_cast<GkEdge*>(edge);
        const GkCurveParam p = at_start ? gk::edge_start_param(e) : gk::edge_end_param(e);
        GkPoint x;
        if (!gk::edge_point_at(e, p, &x))
            return nullptr;
        // The probe stays on the stack and only serves to compare places. Withdrawn cuts are
        // passed over, as they are about to leave the list and can't stand for the chain's end.
        GkOffsetCut probe{x, nullptr, 0, e, p, 0, -1, -1};
        GkNode* existing = at_start ? chain->sides->head : chain->sides->tail;
        while (existing && (cut_at(existing)->kind & GK_CUT_WITHDRAWN))
            existing = at_start ? existing->next : existing->prev;
        if (existing) {
            GkOffsetCut* c = cut_at(existing);
            if (gk::cut_order(view, c, &probe) == 0)
                return nullptr;
            const int32_t ci = view.position(c);
            const int32_t ei = view.position(e);
            // A cut at the end of the cap is moved onto the edge that follows and keeps its kind,
            // so no second cut is added. With the cap at position 0 and the first other edge at 1,
            // ci + 1 equals ei and the cut becomes the start of edge 1.
            if (at_start && (c->edge->flags & GK_EDGE_CAP) && ci + 1 == ei && gk::cut_at_edge_end(c)) {
                c->edge = e;
                c->param = p;
                c->point = x;
                return nullptr;
            }
            if (!at_start && (c->edge->flags & GK_EDGE_CAP) && ei + 1 == ci && gk::cut_at_edge_start(c)) {
                c->edge = e;
                c->param = p;
                c->point = x;
                return nullptr;
            }
        }
        GkOffsetCut* cut = gk::new_cut(e, p, x, 0);
        if (!cut)
            return nullptr;
        // The list takes the cut only when a node was made for it; otherwise it must be freed
        // here.
        GkNode* placed = at_start ? gk_list_add(chain->sides, cut, true) : gk_list_append(chain->sides, cut);
        if (!placed)
            gk_mem_free(cut);
        return placed;
    };
    // Only a new end cut needs the (costly) validity test.
    auto test = [&](GkNode* node, bool at_start) {
        // The end point itself is tested, not a point further along the chain.
        GkOffsetCut* cut = cut_at(node);
        const bool ok = nearest_.valid(d_, cut->point);
        cut->kind = at_start ? (ok ? GK_CUT_AFTER_IN : GK_CUT_AFTER_OUT)
                             : (ok ? GK_CUT_BEFORE_IN : GK_CUT_BEFORE_OUT);
    };
    if (!lazy_ends_) {
        if (GkNode* start = end_cut(first, true))
            test(start, true);
        if (GkNode* end = end_cut(last, false))
            test(end, false);
        return;
    }
    // Stitching only reads an end cut's side where it bounds a piece: a
    // start cut before a cut whose piece before it can be valid, an end
    // cut after one whose piece after it can be. The others stay untested.
    GkNode* start = end_cut(first, true);
    GkNode* end = end_cut(last, false);
    auto neighbour = [](GkNode* node, bool forwards) {
        GkNode* n = forwards ? node->next : node->prev;
        while (n && (cut_at(n)->kind & GK_CUT_WITHDRAWN))
            n = forwards ? n->next : n->prev;
        return n;
    };
    if (start) {
        // When next is end, no other cut is left and the start is tested first, so that the end
        // can rely on its result. Otherwise AFTER_OUT may just mean that no piece could start
        // here, not that a test failed.
        GkNode* next = neighbour(start, true);
        if (next && next == end)
            test(start, true);
        else if (next && (cut_at(next)->kind & (GK_CUT_BEFORE_IN | GK_CUT_SAME_START | GK_CUT_OPP_START)))
            test(start, true);
        else
            cut_at(start)->kind = GK_CUT_AFTER_OUT;
    }
    if (end) {
        GkNode* prev = neighbour(end, false);
        // The chain is one piece whose start was found invalid, so the end needs no test. Such a
        // chain costs one test when its start fails and two when it passes.
        if (prev && prev == start && !(cut_at(start)->kind & GK_CUT_AFTER_IN))
            cut_at(end)->kind = GK_CUT_BEFORE_OUT;
        else if (prev && (cut_at(prev)->kind & (GK_CUT_AFTER_IN | GK_CUT_SAME_END | GK_CUT_OPP_END)))
            test(end, false);
        else
            cut_at(end)->kind = GK_CUT_BEFORE_OUT;
    }
}

// Bounds the first and last pieces of a loop at region level. Both ends are marked OUT without a
// test, so whether the piece survives depends on the cut at its other end and on covered_by_hole.
void Trimmer::mark_loop_ends(const ChainView& view)
{
    GkLoop* loop = view.loop;
    if (view.edges.empty())
        return;
    if (!loop->sides)
        loop->sides = gk_list_new();
    if (!loop->sides)
        return;
    for (const bool at_start : {true, false}) {
        GkEdge* e = at_start ? view.edges.front() : view.edges.back();
        const GkCurveParam p = at_start ? gk::edge_start_param(e) : gk::edge_end_param(e);
        const int32_t bit = at_start ? GK_CUT_AFTER_OUT : GK_CUT_BEFORE_OUT;
        GkPoint x;
        if (!gk::edge_point_at(e, p, &x))
            continue;
        GkOffsetCut probe{x, nullptr, 0, e, p, bit, -1, -1};
        GkNode* existing = at_start ? loop->sides->head : loop->sides->tail;
        if (existing && gk::cut_order(view, cut_at(existing), &probe) == 0) {
            GkOffsetCut* c = cut_at(existing);
            // The link is cut from both sides, or the partner would still lead to a cut that now
            // stands for a loop end. The withdrawn mark is cleared along with it, since removal
            // would otherwise take the end away.
            if (c->partner && c->partner->partner == c)
                c->partner->partner = nullptr;
            c->partner = nullptr;
            c->kind = (c->kind & ~GK_CUT_WITHDRAWN) | bit;
            continue;
        }
        GkOffsetCut* cut = gk::new_cut(e, p, x, bit);
        if (cut && !(at_start ? gk_list_add(loop->sides, cut, true) : gk_list_append(loop->sides, cut)))
            gk_mem_free(cut);
    }
}

} // namespace gk::trim
