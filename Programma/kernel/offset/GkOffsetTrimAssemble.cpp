// Offset trimming at region level: loops that cut each other keep what lies
// on the left of every other loop and outside every hole.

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

// Cuts the loops where they cross and joins the pieces that survive into the loops of result. The
// steps build on each other: doubled cuts and joined stretches leave first, then each cut learns
// on which side of its partner's loop the loop runs, then the loop ends are marked, and
// consecutive cuts that agree bound a piece. The orientations, the loop index and the hole boxes
// must be filled before any side or piece is tested, since side_at and covered_by_hole read them.
// A piece that a hole covers is dropped before stitching.
void Trimmer::assemble(GkList* result)
{
    intersect_all(false);
    // Withdrawing a cut makes its two neighbours adjacent, and they may coincide in turn, so the
    // passes repeat until one finds nothing, at most 1000 times. Marked cuts stay in their lists
    // until every loop has been walked.
    for (int pass = 0; pass < 1000; ++pass) {
        bool changed = false;
        for (auto& view : views_)
            changed = coincident_pass(view) || changed;
        for (auto& view : views_)
            gk::remove_withdrawn(view.loop);
        if (!changed)
            break;
    }
    for (int pass = 0; pass < 1000; ++pass) {
        bool changed = false;
        for (auto& view : views_)
            changed = stretch_pass(view) || changed;
        for (auto& view : views_)
            gk::remove_withdrawn(view.loop);
        if (!changed)
            break;
    }
    // The loops keep their edges while they are assembled: each one's
    // orientation is measured once.
    orientation_.resize(views_.size());
    // One box for each view, so that the index a query hands back is also the index into views_. A
    // view that is not a closed clockwise loop keeps its NaN box.
    std::vector<GkBox> hole_boxes(views_.size(), GkBox{{NAN, NAN}, {NAN, NAN}});
    for (size_t k = 0; k < views_.size(); ++k) {
        orientation_[k] = gk_loop_orientation(views_[k].loop);
        loop_index_[views_[k].loop] = k;
        if (orientation_[k] == GK_LOOP_CW) {
            if (views_[k].loop->closed)
                hole_boxes[k] = views_[k].loop->box;
            else
                open_holes_.push_back(k);
        }
    }
    holes_.build(hole_boxes);
    // Sides are classified before the loop ends are marked, because mark_loop_ends may clear the
    // partner that classify_sides needs.
    for (auto& view : views_)
        if (view.loop->sides)
            for (GkNode* node = view.loop->sides->head; node; node = node->next)
                classify_sides(view, node);
    for (auto& view : views_) {
        // This must come before the removal: a withdrawn cut at the very end of a loop is taken
        // back into use there.
        mark_loop_ends(view);
        gk::remove_withdrawn(view.loop);
    }
    std::vector<gk::Piece> pieces;
    for (auto& view : views_) {
        GkLoop* loop = view.loop;
        if (!loop->sides)
            continue;
        for (GkNode* c = loop->sides->head; c && c->next; c = c->next) {
            const GkOffsetCut* c1 = cut_at(c);
            const GkOffsetCut* c2 = cut_at(c->next);
            const int32_t k1 = c1->kind;
            const int32_t k2 = c2->kind;
            if (gk::cut_order(view, c1, c2) == 0)
                continue;
            // Both cuts must agree about the stretch between them. A loop that nothing crosses has
            // just its two end cuts, AFTER_OUT and BEFORE_OUT, and so passes whole as one piece.
            if (!(((k1 & GK_CUT_AFTER_OUT) && (k2 & GK_CUT_BEFORE_OUT)) ||
                  ((k1 & GK_CUT_OPP_START) && (k2 & GK_CUT_OPP_END)) ||
                  ((k1 & GK_CUT_OPP_START) && (k2 & GK_CUT_AFTER_OUT)) ||
                  ((k1 & GK_CUT_BEFORE_OUT) && (k2 & GK_CUT_OPP_END))))
                continue;
            const gk::Piece piece{&view, c1->edge, c1->param, c2->edge, c2->param, c1->point, c2->point};
            if (!covered_by_hole(piece))
                pieces.push_back(piece);
        }
    }
    gk::stitch_pieces(pieces, result);
}

// Answers 3 when there is no point to test, which classify_sides takes as a reason to try the next
// cut. For a closed loop the orientation measured in assemble is reused instead of being worked
// out for each point.
int32_t Trimmer::side_at(const GkLoop* other, bool located, const Place& place) const
{
    GkPoint x;
    if (!located || !gk::edge_point_at(place.edge, place.param, &x))
        return 3;
    if (other->closed) {
        auto it = loop_index_.find(other);
        if (it != loop_index_.end())
            return gk::closed_loop_side(other, orientation_[it->second] == GK_LOOP_CCW, x);
    }
    return gk_loop_side_of_point(other, &x);
}

// Tests one point before the cut and one after it against the loop of the cut's partner. Cuts
// without a partner are left as they are, and the only cut on a loop is withdrawn untested. The
// count includes withdrawn cuts, which leave the list later.
void Trimmer::classify_sides(const ChainView& view, GkNode* node)
{
    GkOffsetCut* c = cut_at(node);
    if ((c->kind & GK_CUT_WITHDRAWN) || !c->partner)
        return;
    if (view.loop->sides->count == 1) {
        gk::withdraw(c, true);
        return;
    }
    const GkLoop* other = c->partner->edge->loop;
    const int32_t count = view.loop->sides->count;
    int32_t before = 3;
    GkNode* n = node;
    // An answer other than 0 or 1 settles nothing, so the search steps back from cut to cut, going
    // round from head to tail. With cuts A, B and C and node at A, it tries A, C, B and then gives
    // up.
    for (int32_t k = 0; k < count && before != 0 && before != 1; ++k) {
        Place place{};
        before = side_at(other, locate_before(view, n, &place), place);
        n = n->prev ? n->prev : view.loop->sides->tail;
    }
    int32_t after = 3;
    n = node;
    for (int32_t k = 0; k < count && after != 0 && after != 1; ++k) {
        Place place{};
        after = side_at(other, locate_after(view, n, &place), place);
        n = n->next ? n->next : view.loop->sides->head;
    }
    if (before == 0)
        c->kind |= GK_CUT_BEFORE_OUT;
    else if (before == 1)
        c->kind |= GK_CUT_BEFORE_IN;
    if (after == 0)
        c->kind |= GK_CUT_AFTER_OUT;
    else if (after == 1)
        c->kind |= GK_CUT_AFTER_IN;
    // The same answer on both sides means the loops touch here without crossing. Two answers of 3
    // mean that nothing was learnt, and the cut stays without side bits.
    if (before == after && before <= 2)
        gk::withdraw(c, false);
}

// One point on the start edge speaks for the whole piece, since no other cut lies between its
// ends. If the piece starts at 0.5 and leaves an edge that ends at 1, the point is at 0.75. When
// the point can't be computed the piece counts as uncovered and is kept.
bool Trimmer::covered_by_hole(const gk::Piece& piece) const
{
    GkCurveParam mid{};
    const GkEdge* edge = piece.start_edge;
    if (piece.start_edge == piece.end_edge)
        mid = mean(piece.start_param, piece.end_param);
    else
        mid = mean(piece.start_param, gk::edge_end_param(edge));
    GkPoint x;
    if (!gk::edge_point_at(edge, mid, &x))
        return false;
    // Only a hole whose box lies within δ of the point can hold it.
    const double d = gk::delta();
    bool covered = false;
    // The piece's chain is recognised by its address in views_, so views_ must not be reallocated
    // while pieces exist. Once a hole is found, the remaining candidates cost only the test of the
    // flag.
    holes_.query(GkBox{{x.x - d, x.y - d}, {x.x + d, x.y + d}}, [&](uint32_t k) {
        if (!covered && &views_[k] != piece.chain)
            covered = gk_loop_point_side(views_[k].loop, &x) == GK_POINT_OUTSIDE;
    });
    for (const size_t k : open_holes_)
        if (!covered && &views_[k] != piece.chain)
            covered = gk_loop_side_of_point(views_[k].loop, &x) == GK_POINT_OUTSIDE;
    return covered;
}

} // namespace gk::trim
