// Offset trimming: cuts found twice at one place, and cut pairs that cancel,
// are withdrawn.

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

// Thins out the cuts so that one place on a chain is not cut twice for the same reason. The passes
// walk neighbouring cuts and only mark them; their callers remove the marked ones once every chain
// has been walked, then repeat, because a removal creates new neighbours. Chains go through
// dedupe_pass, driven from here until nothing is marked and the counts hold still, or 1000 rounds
// have gone by. Loops at region level use coincident_pass and then stretch_pass, which assemble
// drives in the same way.
void Trimmer::remove_duplicates()
{
    // Each pass marks; withdrawn cuts leave every chain together.
    for (int pass = 0; pass < 1000; ++pass) {
        bool changed = false;
        for (auto& view : views_)
            changed = dedupe_pass(view) || changed;
        int32_t before = 0;
        int32_t after = 0;
        for (auto& view : views_)
            before += view.loop->sides ? view.loop->sides->count : 0;
        for (auto& view : views_)
            gk::remove_withdrawn(view.loop);
        for (auto& view : views_)
            after += view.loop->sides ? view.loop->sides->count : 0;
        if (!changed && before == after)
            break;
    }
}

// The dot product rules out edges that double back, whose cross product is near zero as well. If
// either tangent can't be found, the edges do not count as smooth.
bool Trimmer::edges_meet_smoothly(const GkEdge* first, const GkEdge* second) const
{
    GkPoint t1;
    GkPoint t2;
    if (!gk::edge_tangent_at(first, gk::edge_end_param(first), &t1) ||
        !gk::edge_tangent_at(second, gk::edge_start_param(second), &t2))
        return false;
    return gk_vector_dot(&t1, &t2) > 0 && std::fabs(gk_vector_cross(&t1, &t2)) < 0.005729577951308231;
}

// Makes two walks: the first handles pairs on neighbouring edges within 10 eps, the second pairs
// on the same or the following edge within delta. Positions do not go round, so the last and first
// edges of a closed chain are not neighbours here.
bool Trimmer::dedupe_pass(const ChainView& view)
{
    GkLoop* chain = view.loop;
    if (!chain->sides || !chain->sides->head)
        return false;
    const double eps = gk::eps();
    const double delta = gk::delta();
    for (GkNode* node = chain->sides->head; node && node->next; node = node->next) {
        GkOffsetCut* c1 = cut_at(node);
        GkOffsetCut* c2 = cut_at(node->next);
        if ((c1->kind | c2->kind) & GK_CUT_WITHDRAWN)
            continue;
        const int32_t i1 = view.position(c1);
        const int32_t i2 = view.position(c2);
        const double gap = gk_point_distance(&c1->point, &c2->point);
        if ((i2 == i1 + 1 || i1 == i2 + 1) && gap < 10 * eps) {
            // The cuts may come in either order, so the edges are sorted by position to find the
            // vertex they share. With i1 = 4 and i2 = 5 it is the end of the edge of c1.
            const GkEdge* first = i1 < i2 ? c1->edge : c2->edge;
            const GkEdge* second = i1 < i2 ? c2->edge : c1->edge;
            GkPoint vertex;
            gk_edge_end_point(first, &vertex);
            // One crossing at a vertex is found on both edges, and c1 gives way. At a sharp
            // corner, two close cuts away from the vertex are left alone by this walk.
            if (gk_point_distance(&c1->point, &vertex) < 10 * eps || edges_meet_smoothly(first, second))
                gk::withdraw(c1, true);
        }
    }
    for (GkNode* node = chain->sides->head; node && node->next; node = node->next) {
        GkOffsetCut* c1 = cut_at(node);
        GkOffsetCut* c2 = cut_at(node->next);
        if ((c1->kind & GK_CUT_WITHDRAWN) || (c2->kind & GK_CUT_WITHDRAWN))
            continue;
        const int32_t i1 = view.position(c1);
        const int32_t i2 = view.position(c2);
        if (!(i1 == i2 || i2 == i1 + 1) || gk_point_distance(&c1->point, &c2->point) > delta)
            continue;
        const bool plain1 = c1->kind & GK_CUT_PLAIN;
        const bool plain2 = c2->kind & GK_CUT_PLAIN;
        // Of a plain cut and another kind the plain one goes, because the other also tells where a
        // shared stretch starts or ends. When neither is plain, both stay.
        if (plain1 != plain2) {
            gk::withdraw(plain1 ? c1 : c2, false);
        } else if (plain1) {
            // Of two plain cuts the later one normally goes. The earlier goes instead when it lies
            // on this chain's first edge and its partner on the other's last, or the reverse. On a
            // chain of five edges that means i1 is 0 with a partner on the last edge, or 4 with
            // one on the first.
            const int32_t last = static_cast<int32_t>(view.edges.size()) - 1;
            bool first_rule = false;
            if (c1->partner) {
                const GkLoop* other = c1->partner->edge->loop;
                const bool partner_first = other && gk_loop_first_edge(other) == c1->partner->edge;
                const bool partner_last = other && gk_loop_last_edge(other) == c1->partner->edge;
                first_rule = (i1 == 0 && partner_last) || (i1 == last && partner_first);
            }
            gk::withdraw(first_rule ? c1 : c2, true);
        }
    }
    // The marks are read back from the list, so a cut of this chain that was marked before this
    // walk counts as a change too.
    bool any = false;
    for (GkNode* node = chain->sides->head; node; node = node->next)
        any = any || (cut_at(node)->kind & GK_CUT_WITHDRAWN);
    return any;
}

// A simpler form of the second walk in dedupe_pass: of two plain cuts the later one goes, wherever
// their partners lie. Only withdrawals made in this walk are reported.
bool Trimmer::coincident_pass(const ChainView& view)
{
    GkLoop* chain = view.loop;
    if (!chain->sides)
        return false;
    bool any = false;
    for (GkNode* node = chain->sides->head; node && node->next; node = node->next) {
        GkOffsetCut* c1 = cut_at(node);
        GkOffsetCut* c2 = cut_at(node->next);
        if ((c1->kind & GK_CUT_WITHDRAWN) || (c2->kind & GK_CUT_WITHDRAWN))
            continue;
        const int32_t i1 = view.position(c1);
        const int32_t i2 = view.position(c2);
        if (!(i1 == i2 || i2 == i1 + 1) || gk_point_distance(&c1->point, &c2->point) > gk::delta())
            continue;
        const bool plain1 = c1->kind & GK_CUT_PLAIN;
        const bool plain2 = c2->kind & GK_CUT_PLAIN;
        if (plain1 != plain2) {
            gk::withdraw(plain1 ? c1 : c2, false);
            any = true;
        } else if (plain1) {
            gk::withdraw(c2, true);
            any = true;
        }
    }
    return any;
}

// Where one shared stretch ends and another of the same kind starts in the same place, both cuts
// go and the stretches become one: A to B and B to C leave A to C. The end must come directly
// before the start in the list, which is why assemble removes coinciding plain cuts first.
bool Trimmer::stretch_pass(const ChainView& view)
{
    GkLoop* chain = view.loop;
    if (!chain->sides)
        return false;
    bool any = false;
    for (GkNode* node = chain->sides->head; node && node->next; node = node->next) {
        GkOffsetCut* c1 = cut_at(node);
        GkOffsetCut* c2 = cut_at(node->next);
        if ((c1->kind | c2->kind) & GK_CUT_WITHDRAWN || gk::cut_order(view, c1, c2) != 0)
            continue;
        if (((c1->kind & GK_CUT_SAME_END) && (c2->kind & GK_CUT_SAME_START)) ||
            ((c1->kind & GK_CUT_OPP_END) && (c2->kind & GK_CUT_OPP_START))) {
            gk::withdraw(c1, true);
            gk::withdraw(c2, true);
            any = true;
        }
    }
    return any;
}

} // namespace gk::trim
