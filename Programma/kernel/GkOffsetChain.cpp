// The first steps of a loop offset: copy the edges, cap the ends of an open
// loop, put a zero-radius corner at every convex joint and split the edges
// into chains at the concave ones.

#include "kernel/GkBox.h"
#include "kernel/GkCurve.h"
#include "kernel/GkInternal.h"
#include "kernel/GkList.h"
#include "kernel/GkLoop.h"
#include "kernel/GkOffset.h"
#include "kernel/GkOffsetStages.h"
#include "kernel/GkVector.h"

namespace {

// Gives gk_edge_free the void pointer signature that gk_list_free_with calls for each item, so a
// list that still owns its edges can be released together with them.
void free_edge(void* edge)
{
    gk_edge_free(static_cast<GkEdge*>(edge));
}

// Builds an edge round a new corner curve. The curve belongs to this function until gk_edge_new
// succeeds, so a failure there has to free it. The corner already turns onto tangent_out, which is
// why its own end joint is set to tangent.
GkEdge* corner_edge(const GkPoint& point, const GkPoint& tangent_in, const GkPoint& tangent_out,
                    uint32_t flags)
{
    GkCurve* corner = gk_corner_new(&point, &tangent_in, &tangent_out);
    if (!corner)
        return nullptr;
    GkEdge* edge = gk_edge_new(nullptr, corner, 1);
    if (!edge) {
        gk_curve_free(corner);
        return nullptr;
    }
    edge->flags = flags;
    edge->end_joint = GK_JOINT_TANGENT;
    return edge;
}

// Points the chain at the root loop given by the caller, so its source does not depend on which
// intermediate loop is being offset.
GkLoop* new_chain(GkLoop* root)
{
    GkLoop* chain = gk_loop_new(nullptr, nullptr);
    if (chain)
        chain->source = root;
    return chain;
}

// Bit 1 needs both neighbours, while bit 2 needs just one. Bit 1 is tested first, so two edges
// that both carry bit 1 yield bit 1 even if one of them also carries bit 2.
uint32_t corner_flags(const GkEdge* a, const GkEdge* b)
{
    if ((a->flags & GK_EDGE_OFFSET_BIT1) && (b->flags & GK_EDGE_OFFSET_BIT1))
        return GK_EDGE_OFFSET_BIT1;
    if ((a->flags & GK_EDGE_OFFSET_BIT2) || (b->flags & GK_EDGE_OFFSET_BIT2))
        return GK_EDGE_OFFSET_BIT2;
    return 0;
}

// Centres the corner between the two edge ends, which shares out a small gap: ends at x = 2 and x
// = 2.002 put it at x = 2.001.
GkEdge* convex_corner(const GkEdge* a, const GkEdge* b, const GkPoint& t1, const GkPoint& t2)
{
    GkPoint end;
    GkPoint start;
    gk_edge_end_point(a, &end);
    gk_edge_start_point(b, &start);
    GkPoint mid;
    gk_point_mid(&end, &start, &mid);
    return corner_edge(mid, t1, t2, corner_flags(a, b));
}

// gk_loop_add_edge without the closure, which is set once the chain is complete.
bool add_to_chain(GkLoop* chain, GkEdge* edge)
{
    // Emptiness must be read before the append, because the first box replaces the chain's box and
    // later ones are merged into it. When false is returned the edge still belongs to the caller.
    const bool was_empty = !chain->edges->head;
    if (!gk_list_append(chain->edges, edge))
        return false;
    // The loop pointer doubles as the mark of ownership: the failure path of gk_loop_offset_chains
    // frees just the edges where it is still null.
    edge->loop = chain;
    if (edge->curve) {
        if (was_empty)
            chain->box = edge->curve->box;
        else
            gk_box_union(&chain->box, &edge->curve->box);
    }
    return true;
}

} // namespace

// Appends or prepends the edge, then updates the box and the closed flag. On false the loop has
// not taken the edge, and the caller must still free it.
bool gk_loop_add_edge(GkLoop* loop, GkEdge* edge, bool at_head)
{
    if (!loop || !edge)
        return false;
    const bool was_empty = !loop->edges->head;
    if (!gk_list_add(loop->edges, edge, at_head))
        return false;
    edge->loop = loop;
    if (edge->curve) {
        if (was_empty)
            loop->box = edge->curve->box;
        else
            gk_box_union(&loop->box, &edge->curve->box);
    }
    gk_loop_update_closed(loop);
    return true;
}

GkList* gk_loop_offset_copy_edges(GkLoop* loop)
{
    if (!loop)
        return nullptr;
    GkList* edges = gk_list_new();
    if (!edges)
        return nullptr;
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        GkEdge* copy = gk_edge_copy(static_cast<GkEdge*>(node->item));
        // A null loop means that no chain has taken the copy yet.
        if (copy)
            copy->loop = nullptr;
        if (!copy || !gk_list_append(edges, copy)) {
            gk_edge_free(copy);
            gk_list_free_with(edges, free_edge);
            return nullptr;
        }
    }
    if (gk_loop_update_closed(loop) || !edges->head)
        return edges;
    // Half-circle caps turn the offset round each end onto the loop's left side.
    GkEdge* first = static_cast<GkEdge*>(edges->head->item);
    GkEdge* last = static_cast<GkEdge*>(edges->tail->item);
    GkPoint s;
    GkPoint t;
    GkPoint e;
    GkPoint u;
    GkEdge* head_cap = nullptr;
    GkEdge* tail_cap = nullptr;
    // The head cap turns from the reversed start tangent to the start tangent, the tail cap from
    // the end tangent to its reverse. For an edge running along (1, 0) that is (-1, 0) to (1, 0)
    // at the head and (1, 0) to (-1, 0) at the tail.
    if (gk_edge_start_point_tangent(first, &s, &t) && gk_edge_end_point_tangent(last, &e, &u)) {
        const GkPoint back_t{-t.x, -t.y};
        const GkPoint back_u{-u.x, -u.y};
        head_cap = corner_edge(s, back_t, t, GK_EDGE_CAP);
        tail_cap = corner_edge(e, u, back_u, GK_EDGE_CAP);
    }
    if (!head_cap || !tail_cap || !gk_list_add(edges, head_cap, true)) {
        gk_edge_free(head_cap);
        gk_edge_free(tail_cap);
        gk_list_free_with(edges, free_edge);
        return nullptr;
    }
    // The head cap is in the list by now, so just the tail cap needs freeing separately if this
    // fails.
    if (!gk_list_append(edges, tail_cap)) {
        gk_edge_free(tail_cap);
        gk_list_free_with(edges, free_edge);
        return nullptr;
    }
    last->end_joint = GK_JOINT_TANGENT;
    return edges;
}

// Moves the edges into chains and, on success, releases the list that held them. With edges A, B,
// C, D, a convex joint at A-B and a concave one at B-C, the chains are A, corner, B and then C, D,
// if C-D is neither.
GkList* gk_loop_offset_chains(GkLoop* loop, GkList* edges)
{
    if (!loop || !edges)
        return nullptr;
    GkLoop* root = loop->source ? loop->source : loop;
    GkList* chains = gk_list_new();
    GkLoop* chain = chains ? new_chain(root) : nullptr;
    if (!chain || !gk_list_append(chains, chain)) {
        gk_loop_free(chain);
        gk_list_free(chains);
        return nullptr;
    }
    bool ok = true;
    GkNode* node = edges->head;
    if (node)
        ok = add_to_chain(chain, static_cast<GkEdge*>(node->item));
    for (GkNode* next = node ? node->next : nullptr; ok && next; node = next, next = next->next) {
        GkEdge* a = static_cast<GkEdge*>(node->item);
        GkEdge* b = static_cast<GkEdge*>(next->item);
        GkPoint t1;
        GkPoint t2;
        const int32_t code = gk_edge_joint_classify(a, b, &t1, &t2);
        if (code == GK_JOINT_CONVEX) {
            GkEdge* corner = convex_corner(a, b, t1, t2);
            ok = corner && add_to_chain(chain, corner);
            if (!ok) {
                gk_edge_free(corner);
                break;
            }
            a->end_joint = GK_JOINT_TANGENT;
        } else if (code == GK_JOINT_CONCAVE) {
            // A concave joint gets no corner. The next edge opens a new chain, and the crossing of
            // the two chains is left to the trimming.
            chain = new_chain(root);
            ok = chain && gk_list_append(chains, chain);
            if (!ok) {
                gk_loop_free(chain);
                break;
            }
        }
        ok = add_to_chain(chain, b);
    }
    // Edges not yet handed to a chain (no loop yet) are freed with the list.
    if (!ok) {
        for (GkNode* n = edges->head; n; n = n->next)
            if (!static_cast<GkEdge*>(n->item)->loop)
                gk_edge_free(static_cast<GkEdge*>(n->item));
        gk_list_free(edges);
        gk_list_free_with(chains, gk_loop_free);
        return nullptr;
    }
    // The joint from the last edge back to the first is not visited by the loop above. A convex
    // one puts its corner at the end of the last chain; a concave one needs nothing, since the
    // chains already part there.
    if (gk_loop_update_closed(loop) && edges->head) {
        GkEdge* last = static_cast<GkEdge*>(edges->tail->item);
        GkEdge* first = static_cast<GkEdge*>(edges->head->item);
        GkPoint t1;
        GkPoint t2;
        if (gk_edge_joint_classify(last, first, &t1, &t2) == GK_JOINT_CONVEX) {
            GkEdge* corner = convex_corner(last, first, t1, t2);
            if (!corner || !add_to_chain(chain, corner)) {
                gk_edge_free(corner);
                gk_list_free(edges);
                gk_list_free_with(chains, gk_loop_free);
                return nullptr;
            }
            last->end_joint = GK_JOINT_TANGENT;
        }
    }
    gk_list_free(edges);
    // add_to_chain leaves the closed flag alone, so it is set here, after the last corner is in
    // place.
    for (GkNode* c = chains->head; c; c = c->next)
        gk_loop_update_closed(static_cast<GkLoop*>(c->item));
    return chains;
}
