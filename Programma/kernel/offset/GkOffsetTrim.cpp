// Offset trimming: the entry points, and stitching the valid pieces of the
// chains into loops. The trimmer's stages are in GkOffsetTrim*.cpp.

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

namespace {

using gk::ChainView;
using gk::trim::cut_at;
using gk::trim::Trimmer;

void stitch_views(std::vector<ChainView>& views, GkList* result, std::vector<const GkEdge*>* probes);

// Some cut in the place of node's cut carries the bit.
bool out_in_place(const ChainView& view, GkNode* node, int32_t bit)
{
    const GkOffsetCut* c = cut_at(node);
    for (GkNode* n = node; n && (n == node || gk::cut_order(view, cut_at(n), c) == 0); n = n->prev)
        if (cut_at(n)->kind & bit)
            return true;
    for (GkNode* n = node->next; n && gk::cut_order(view, cut_at(n), c) == 0; n = n->next)
        if (cut_at(n)->kind & bit)
            return true;
    return false;
}

// Consecutive cuts that bound a valid piece at loop level.
bool loop_piece(int32_t k1, int32_t k2)
{
    return ((k1 & GK_CUT_AFTER_IN) && (k2 & GK_CUT_BEFORE_IN)) ||
           ((k1 & GK_CUT_AFTER_IN) && (k2 & GK_CUT_SAME_START)) ||
           ((k1 & GK_CUT_SAME_END) && (k2 & GK_CUT_BEFORE_IN)) ||
           ((k1 & GK_CUT_AFTER_IN) && (k2 & GK_CUT_OPP_START)) ||
           ((k1 & GK_CUT_OPP_END) && (k2 & GK_CUT_BEFORE_IN)) ||
           ((k1 & GK_CUT_SAME_START) && (k2 & GK_CUT_SAME_END));
}

} // namespace

void gk_offset_trim_chains(const GkLoop* source, double d, const GkOffsetOptions* options, GkList* chains)
{
    (void)options;
    if (!source || !chains)
        return;
    Trimmer trimmer(source, d, chains, true);
    trimmer.intersect_all(source->closed != 0);
    trimmer.remove_duplicates();
    trimmer.classify_pieces();
}

void gk::offset_trim_and_stitch(const GkLoop* source, const SourceDistance& distance,
                                const LoopNearest& nearest, double d, GkList* chains, GkList* result,
                                std::vector<const GkEdge*>* probes)
{
    if (!source || !chains || !result)
        return;
    Trimmer trimmer(source, d, chains, true, &distance, &nearest);
    trimmer.intersect_all(source->closed != 0);
    trimmer.remove_duplicates();
    trimmer.test_only_needed_ends();
    trimmer.classify_pieces();
    stitch_views(trimmer.views(), result, probes);
}

GkList* gk_offset_assemble_loops(GkList* loops)
{
    if (!loops)
        return nullptr;
    GkList* result = gk_list_new();
    if (!result)
        return nullptr;
    Trimmer trimmer(nullptr, 0.0, loops, false);
    trimmer.assemble(result);
    for (GkNode* node = loops->head; node; node = node->next) {
        GkLoop* loop = static_cast<GkLoop*>(node->item);
        gk_list_free_with(loop->sides, gk_free);
        loop->sides = nullptr;
    }
    return result;
}

namespace {

// Stitches the valid pieces of the chains seen through views into loops.
void stitch_views(std::vector<ChainView>& views, GkList* result, std::vector<const GkEdge*>* probes)
{
    std::vector<gk::Piece> pieces;
    gk::PieceStarts starts;
    for (const ChainView& view : views) {
        GkLoop* chain = view.loop;
        if (!chain->sides)
            continue;
        for (GkNode* c = chain->sides->head; c && c->next; c = c->next) {
            const GkOffsetCut* c1 = cut_at(c);
            const GkOffsetCut* c2 = cut_at(c->next);
            if (gk::cut_order(view, c1, c2) == 0 || !loop_piece(c1->kind, c2->kind))
                continue;
            // A crossing in the same place that finds the piece inside another
            // chain's offset outweighs any that finds it valid: that finding
            // holds wherever the crossing lies, the other only on the offset.
            if (out_in_place(view, c, GK_CUT_AFTER_OUT) || out_in_place(view, c->next, GK_CUT_BEFORE_OUT))
                continue;
            // Every cut in the place the piece starts leads into it.
            for (GkNode* at = c; at && (at == c || gk::cut_order(view, cut_at(at), c1) == 0); at = at->prev)
                starts.emplace(cut_at(at), pieces.size());
            pieces.push_back(
                gk::Piece{&view, c1->edge, c1->param, c2->edge, c2->param, c1->point, c2->point, c1, c2});
        }
    }
    GkNode* tail = result->tail;
    gk::stitch_pieces(pieces, result, &starts, probes);
    for (const ChainView& view : views)
        gk_list_free_with(view.loop->sides, gk_free), view.loop->sides = nullptr;
    // Join consecutive open loops that meet end to start with one tangent.
    GkNode* node = tail ? tail->next : result->head;
    while (node && node->next) {
        GkLoop* a = static_cast<GkLoop*>(node->item);
        GkLoop* b = static_cast<GkLoop*>(node->next->item);
        GkPoint ea, sb, ta, tb;
        const double limit = 1000 * gk::delta();
        if (!a->closed && !b->closed && gk_edge_end_point_tangent(gk_loop_last_edge(a), &ea, &ta) &&
            gk_edge_start_point_tangent(gk_loop_first_edge(b), &sb, &tb) && gk_vector_unit(&ta, &ta) &&
            gk_vector_unit(&tb, &tb) && gk_point_distance(&ea, &sb) <= limit &&
            std::fabs(gk_vector_cross(&ta, &tb)) <= limit) {
            while (b->edges->head) {
                GkEdge* e = static_cast<GkEdge*>(b->edges->head->item);
                gk_list_remove_first(b->edges);
                gk_loop_add_edge(a, e, false);
            }
            gk_loop_free(b);
            gk_list_remove_node(result, node->next);
            continue;
        }
        node = node->next;
    }
}

} // namespace

void gk_offset_stitch_chains(GkList* chains, GkList* result)
{
    if (!chains || !result)
        return;
    std::vector<ChainView> views;
    views.reserve(static_cast<size_t>(chains->count));
    for (GkNode* node = chains->head; node; node = node->next)
        views.emplace_back(static_cast<GkLoop*>(node->item));
    stitch_views(views, result, nullptr);
}
