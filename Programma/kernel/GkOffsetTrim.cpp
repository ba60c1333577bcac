// Cutting the offset chains where they cross themselves and each other, and
// deciding for every piece between two cuts whether it lies on the true offset.

#include "kernel/GkBox.h"
#include "kernel/GkClassify.h"
#include "kernel/GkCurve.h"
#include "kernel/GkInternal.h"
#include "kernel/GkIntersect.h"
#include "kernel/GkList.h"
#include "kernel/GkLoop.h"
#include "kernel/GkOffsetCut.h"
#include "kernel/GkOffsetStages.h"
#include "kernel/GkRegionIndex.h"
#include "kernel/GkVector.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

using gk::ChainView;

// Adjacency flags of a pair of chains.
enum : int32_t {
    ADJ_NEXT = 1,     // the second chain follows the first
    ADJ_WRAP = 2,     // first and last chain of a closed loop
    ADJ_JUNCTION = 4, // the two edges meet where the chains meet: no parallel test
};

GkOffsetCut* cut_at(GkNode* node)
{
    return static_cast<GkOffsetCut*>(node->item);
}

// Crossing of two lines within their ranges, or the ends of their shared stretch.
void lines_intersect(const GkCurve* a, const GkCurve* b, int32_t adjacency, GkList* out)
{
    const GkLineData* la = static_cast<const GkLineData*>(a->data);
    const GkLineData* lb = static_cast<const GkLineData*>(b->data);
    const GkPoint da{la->p1.x - la->p0.x, la->p1.y - la->p0.y};
    const GkPoint db{lb->p1.x - lb->p0.x, lb->p1.y - lb->p0.y};
    const double cross = gk_vector_cross(&da, &db);
    const double delta = gk::delta();
    const double eps = gk::eps();
    const double lena = gk_vector_length(&da);
    const double lenb = gk_vector_length(&db);
    const GkPoint w{lb->p0.x - la->p0.x, lb->p0.y - la->p0.y};
    // The cross product divided by one length is how far the other line drifts sideways over its
    // own length. The lines count as parallel when either drift is within delta, so a very short
    // line is easily parallel. Past this test the cross product is not zero and can be divided by.
    const bool parallel = std::fabs(cross) <= delta * lena || std::fabs(cross) <= delta * lenb;
    if (parallel && !(adjacency & ADJ_JUNCTION)) {
        // A line without length has no direction to measure along, and a start of b more than
        // delta off a's line means the two run side by side without sharing anything.
        if (!(lena > 0) || std::fabs(gk_vector_cross(&da, &w)) > delta * lena)
            return;
        // Collinear: the two ends of the shared stretch.
        auto on_a = [&](const GkPoint& p) {
            const GkPoint v{p.x - la->p0.x, p.y - la->p0.y};
            return gk_vector_dot(&v, &da) / (lena * lena);
        };
        auto on_b = [&](const GkPoint& p) {
            const GkPoint v{p.x - lb->p0.x, p.y - lb->p0.y};
            // A line b without length would divide by zero, so its parameter is taken as 0.
            return lenb > 0 ? gk_vector_dot(&v, &db) / (lenb * lenb) : 0.0;
        };
        GkPoint bs;
        GkPoint be;
        GkCurveParam ps = b->start;
        GkCurveParam pe = b->end;
        gk_curve_eval_point(b, &ps, &bs);
        gk_curve_eval_point(b, &pe, &be);
        double t0 = on_a(bs);
        double t1 = on_a(be);
        // When b runs against a, its start lies further along a than its end. Swapping puts the
        // stretch in a's order.
        if (t0 > t1)
            std::swap(t0, t1);
        // Clips b's stretch to a's range: with a from 0 to 1 and b covering 0.4 to 1.6 of it, 0.4
        // to 1 remains. Lines that merely touch end to end leave no length and are dropped by the
        // next test.
        const double lo = std::max(t0, a->start.t);
        const double hi = std::min(t1, a->end.t);
        if (!(hi - lo > eps))
            return;
        // The two records go out next to each other and in a's order, because record() recognises
        // a shared stretch by two overlap records in a row and reads its sense from how b's
        // parameter changes between them.
        for (const double t : {lo, hi}) {
            const GkPoint p{la->p0.x + t * da.x, la->p0.y + t * da.y};
            const GkCurveParam p1{t, 1};
            const GkCurveParam p2{on_b(p), 1};
            gk_isect_add(out, &p1, &p2, &p, 0.0, GK_ISECT_OVERLAP, 0);
        }
        return;
    }
    if (parallel) {
        // Lines meeting end to end where two chains meet: the shared end.
        GkPoint ea[2];
        GkPoint eb[2];
        GkCurveParam pa[2] = {a->start, a->end};
        GkCurveParam pb[2] = {b->start, b->end};
        for (int k = 0; k < 2; ++k) {
            gk_curve_eval_point(a, &pa[k], &ea[k]);
            gk_curve_eval_point(b, &pb[k], &eb[k]);
        }
        // The first pair of coinciding ends settles it, so a junction of parallel lines yields at
        // most one record.
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 2; ++j)
                if (gk::coincide(ea[i], eb[j])) {
                    gk_isect_add(out, &pa[i], &pb[j], &ea[i], 0.0, GK_ISECT_CROSSING, 0);
                    return;
                }
        return;
    }
    // Solves a.p0 + t da = b.p0 + u db. With da = (4, 0), db = (0, 2) and w = (1, -1) the cross
    // product is 8, so t = 2/8 = 0.25 and u = 4/8 = 0.5, which is the point one unit along a.
    const double t = gk_vector_cross(&w, &db) / cross;
    const double u = gk_vector_cross(&w, &da) / cross;
    // The ranges are widened by eps so that a crossing exactly at an end of either line is not
    // lost to rounding.
    if (!(t > a->start.t - eps && t < a->end.t + eps && u > b->start.t - eps && u < b->end.t + eps))
        return;
    const GkPoint p{la->p0.x + t * da.x, la->p0.y + t * da.y};
    const GkCurveParam p1{t, 1};
    const GkCurveParam p2{u, 1};
    gk_isect_add(out, &p1, &p2, &p, 0.0, GK_ISECT_CROSSING, 0);
}

// Collects the places where two edge curves meet. The list must come in empty, because the filters
// below walk all of it and would also judge records left from an earlier pair.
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
            // The successor is read first because the node may be removed before the loop moves
            // on.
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
            // Kinds 1 and 3 stay. Even kinds and those of zero or less go, unless the kind is
            // GK_ISECT_TOUCH_END.
            if (!(x->kind == GK_ISECT_TOUCH_END || (x->kind > 0 && x->kind % 2 == 1))) {
                gk_mem_free(node->item);
                gk_list_remove_node(out, node);
            }
            node = next;
        }
    }
}

// Names an edge by its place in views_ and in that view's edges. The box is copied so the sweep
// can sort and compare without following pointers.
struct EdgeRef
{
    int32_t chain;
    int32_t edge;
    GkBox box;
};

// Cuts chains and marks which pieces between cuts count. Cuts live in each loop's sides list,
// ordered along the loop, and a pair made at one meeting point is linked through partner. At loop
// level the order is intersect_all, remove_duplicates, then classify_pieces, after which the
// pieces can be stitched; test_only_needed_ends must come before classify_pieces. At region level
// assemble does the whole job.
class Trimmer
{
public:
    // At region level the source is null and d is 0: assemble compares loops with each other and
    // does not use the distance test.
    Trimmer(const GkLoop* source, double d, GkList* chains, bool loop_level)
        : source_(source), nearest_(source), d_(d), loop_level_(loop_level)
    {
        // Reserved once: pieces keep pointers to the views.
        views_.reserve(static_cast<size_t>(chains->count));
        for (GkNode* node = chains->head; node; node = node->next)
            views_.emplace_back(static_cast<GkLoop*>(node->item));
    }

    void intersect_all(bool closed_source)
    {
        // Candidate pairs by a sweep over the edge boxes, then in (chain, edge) order.
        std::vector<EdgeRef> refs;
        for (int32_t c = 0; c < static_cast<int32_t>(views_.size()); ++c)
            for (int32_t e = 0; e < static_cast<int32_t>(views_[c].edges.size()); ++e)
                refs.push_back(EdgeRef{c, e, views_[c].edges[e]->curve->box});
        std::vector<int32_t> by_x(refs.size());
        for (size_t i = 0; i < by_x.size(); ++i)
            by_x[i] = static_cast<int32_t>(i);
        // Sorting by the left side of the boxes lets the sweep compare an edge with just those
        // begun earlier and not yet left behind.
        std::sort(by_x.begin(), by_x.end(),
                  [&](int32_t a, int32_t b) { return refs[a].box.min.x < refs[b].box.min.x; });
        const double margin = gk::delta();
        std::vector<std::pair<int32_t, int32_t>> pairs;
        std::vector<int32_t> active;
        for (int32_t i : by_x) {
            const GkBox& box = refs[i].box;
            size_t keep = 0;
            for (int32_t j : active) {
                // A box that ends left of the current one cannot meet later boxes either, since
                // they start at the same x or further right. With a box ending at x = 3 and the
                // current one starting at x = 5 it leaves the active list for good.
                if (refs[j].box.max.x < box.min.x - margin)
                    continue;
                active[keep++] = j;
                if (gk_box_overlap(&refs[j].box, &box, margin))
                    pairs.emplace_back(std::min(i, j), std::max(i, j));
            }
            active.resize(keep);
            active.push_back(i);
            // Pairing an edge with itself lets polylines and splines be searched for crossings of
            // their own.
            pairs.emplace_back(i, i);
        }
        // The refs were filled chain by chain and edge by edge, and the smaller index stands first
        // in a pair. Sorting therefore gives a fixed order in which the first chain of a pair does
        // not come after the second.
        std::sort(pairs.begin(), pairs.end());
        const int32_t last_chain = static_cast<int32_t>(views_.size()) - 1;
        bool wrap = false;
        if (last_chain > 0) {
            GkPoint s;
            GkPoint e;
            // At loop level the closed source tells that the last chain leads back to the first.
            // At region level the two end points must actually coincide.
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
            // At region level a loop is cut by other loops, not by itself.
            if (p.chain == q.chain && !loop_level_)
                continue;
            int32_t adjacency = 0;
            // With just two chains on a closed source both bits are set, as the second chain then
            // both follows the first and leads back to it.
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
            // Belonging to neighbouring chains is not enough: the edges must be the two at the
            // joint itself. For chains of 3 and 2 edges, that is edge 2 of the first and edge 0 of
            // the second.
            if (((adjacency & ADJ_NEXT) && p_last && q_first) ||
                ((adjacency & ADJ_WRAP) && p_first && q_last))
                adjacency |= ADJ_JUNCTION;
            GkEdge* pe = a.edges[p.edge];
            GkEdge* qe = b.edges[q.edge];
            edges_intersect(pe->curve, qe->curve, adjacency, found);
            record(a, p.edge, b, q.edge, adjacency, found);
            // The list is reused for the next pair, so both its records and its nodes have to go.
            gk_list_for_each(found, gk_free);
            gk_list_clear(found);
        }
        gk_list_free(found);
    }

    void remove_duplicates()
    {
        // Each pass marks; withdrawn cuts leave every chain together.
        for (int pass = 0; pass < 1000; ++pass) {
            bool changed = false;
            for (auto& view : views_)
                changed = dedupe_pass(view) || changed;
            // A cut can be marked in a chain after that chain's own pass has returned. Comparing
            // the counts before and after removal catches it, and another round runs, because
            // removing a cut makes new neighbours. A sides list that does not exist counts as
            // empty.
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

    // Leaves untested the chain ends whose side no piece needs.
    void test_only_needed_ends() { lazy_ends_ = true; }

    // Pieces hold pointers into this vector, so it must neither grow nor be destroyed while they
    // are in use.
    std::vector<ChainView>& views() { return views_; }

    // The crossings are classified before the chain ends are added, since locate_before and
    // locate_after take a missing neighbour to mean the end of the chain, and the single-cut test
    // counts the list. Cuts withdrawn on the way are just marked, which keeps the walk over the
    // nodes valid; they are removed last.
    void classify_pieces()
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

private:
    // Expands one class into the kind bits of either cut of a pair. Where one curve passes from
    // out to in, its partner passes from in to out: GK_CUT_AFTER_IN gives the first cut BEFORE_OUT
    // and AFTER_IN, the partner BEFORE_IN and AFTER_OUT. A stretch run in the same sense keeps its
    // kind on both, while one run in opposite senses starts on one curve where it ends on the
    // other.
    static int32_t pair_kind(int32_t cls, bool partner)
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

    void make_pair(const ChainView& a, GkEdge* pe, const GkCurveParam& p1, const ChainView& b, GkEdge* qe,
                   const GkCurveParam& p2, const GkPoint& point, int32_t cls)
    {
        GkOffsetCut* c1 = gk::new_cut(pe, p1, point, pair_kind(cls, false));
        GkOffsetCut* c2 = gk::new_cut(qe, p2, point, pair_kind(cls, true));
        // gk_mem_free ignores null, so both can be passed to it whichever allocation failed.
        if (!c1 || !c2) {
            gk_mem_free(c1);
            gk_mem_free(c2);
            return;
        }
        c1->partner = c2;
        c2->partner = c1;
        if (!gk::insert_cut(a, c1)) {
            gk_mem_free(c1);
            gk_mem_free(c2);
            return;
        }
        if (!gk::insert_cut(b, c2)) {
            // The first cut already sits in a's list and cannot simply be freed. It loses its
            // partner and is marked, so a later remove_withdrawn takes it out.
            c1->partner = nullptr;
            c1->kind |= GK_CUT_WITHDRAWN;
            gk_mem_free(c2);
        }
    }

    // Turns the meeting points of one pair of edges into linked cuts, and settles the sides
    // wherever the geometry at the point already tells them. What stays plain is decided later by
    // testing points on the pieces.
    void record(const ChainView& a, int32_t pi, const ChainView& b, int32_t qi, int32_t adjacency,
                GkList* found)
    {
        if (!found->head)
            return;
        GkEdge* p = a.edges[pi];
        GkEdge* q = b.edges[qi];
        const double delta = gk::delta();
        const double eps = gk::eps();
        // True after a touching point was taken as one end of a shared stretch, so that the next
        // such point is taken as the other end.
        bool v = false;
        GkPoint p_start, p_end, q_start, q_end;
        gk_edge_start_point(p, &p_start);
        gk_edge_end_point(p, &p_end);
        gk_edge_start_point(q, &q_start);
        gk_edge_end_point(q, &q_end);
        const int32_t np = static_cast<int32_t>(a.edges.size());
        const bool same = &a == &b;
        // In a closed chain the last edge is followed by the first. The test for more than one
        // edge keeps a single closed edge from counting as its own neighbour; with two edges both
        // this and q_before_p can hold.
        const bool q_after_p =
            same && (qi == pi + 1 || (a.loop->closed && pi == np - 1 && qi == 0 && np > 1));
        const bool q_before_p =
            same && (pi == qi + 1 || (a.loop->closed && qi == np - 1 && pi == 0 && np > 1));
        const bool next_junction = (adjacency & ADJ_NEXT) && pi == np - 1 && qi == 0;
        const bool wrap_junction =
            (adjacency & ADJ_WRAP) && pi == 0 && qi + 1 == static_cast<int32_t>(b.edges.size());
        for (GkNode* node = found->head; node; node = node->next) {
            const GkIntersection* x = static_cast<const GkIntersection*>(node->item);
            if (x->kind == GK_ISECT_OVERLAP && node->next &&
                static_cast<const GkIntersection*>(node->next->item)->kind == GK_ISECT_OVERLAP) {
                const GkIntersection* y = static_cast<const GkIntersection*>(node->next->item);
                // For a forward p and a parameter on q that rises from 0.2 to 0.8, the first point
                // gets GK_CUT_OPP_START and the second GK_CUT_OPP_END. If q's parameter falls, or
                // p is reversed, the two swap; if both apply, they stay.
                const bool f = y->param2.t > x->param2.t;
                const bool first_is_end = p->direction <= 0 ? f : !f;
                make_pair(a, p, x->param1, b, q, x->param2, x->point, first_is_end ? GK_CUT_OPP_END : GK_CUT_OPP_START);
                make_pair(a, p, y->param1, b, q, y->param2, y->point, first_is_end ? GK_CUT_OPP_START : GK_CUT_OPP_END);
                // The second record of the stretch has been used, so the walk steps over it.
                node = node->next;
                v = false;
                continue;
            }
            const GkPoint& pt = x->point;
            auto near = [&](const GkPoint& e, double tol) { return gk_point_distance(&pt, &e) <= tol; };
            // Both edges must have the matching end at the point. Without this test the plain
            // vertex between two neighbouring edges would be cut as if they crossed there.
            if ((q_after_p && near(p_end, 50 * eps) && near(q_start, 50 * eps)) ||
                (q_before_p && near(q_end, 50 * eps) && near(p_start, 50 * eps)))
                continue; // the vertex the two edges share
            int32_t cls = GK_CUT_PLAIN;
            bool shared = false;
            const bool at_next = next_junction && (near(p_end, delta) || near(q_start, delta));
            const bool at_wrap = wrap_junction && (near(p_start, delta) || near(q_end, delta));
            if (x->kind == GK_ISECT_TOUCH_END) {
                cls = GK_CUT_PLAIN;
            } else if (x->kind <= 0) {
                // Where the chain of p runs into the chain of q, p is kept up to the point and q
                // from it onwards; at the wrap it is the other way round. The crossing branch
                // further down names the other bit of the same pair, and pair_kind expands both
                // names alike.
                if (at_next) {
                    cls = GK_CUT_AFTER_OUT;
                } else if (at_wrap) {
                    cls = GK_CUT_BEFORE_OUT;
                } else {
                    GkPoint tp{0, 0};
                    GkPoint tq{0, 0};
                    gk::edge_tangent_at(p, x->param1, &tp);
                    gk::edge_tangent_at(q, x->param2, &tq);
                    // Points are met in the order of the curve's parameter. A forward edge meets
                    // the start of the stretch first, while a reversed edge meets its end first.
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
            } else if (x->kind == 1 && !x->near_tangent) {
                GkPoint tp{0, 0};
                GkPoint tq{0, 0};
                gk::edge_tangent_at(p, x->param1, &tp);
                gk::edge_tangent_at(q, x->param2, &tq);
                const double s = gk_vector_cross(&tp, &tq);
                // The sign of the cross product tells to which side q crosses p. Tangents (1, 0)
                // for p and (0, 1) for q give 1, so p is marked valid after the point and q before
                // it. Nearly parallel tangents give no reliable sign and leave the cut plain.
                cls = s > eps ? GK_CUT_AFTER_IN : (s < -eps ? GK_CUT_AFTER_OUT : GK_CUT_PLAIN);
            }
            v = shared;
            make_pair(a, p, x->param1, b, q, x->param2, pt, cls);
        }
    }

    // Tells whether the second edge carries on in nearly the same direction. The positive dot
    // product rules out an edge that doubles back, for which the cross product is small as well. A
    // tangent that cannot be found counts as not smooth.
    bool edges_meet_smoothly(const GkEdge* first, const GkEdge* second) const
    {
        GkPoint t1;
        GkPoint t2;
        if (!gk::edge_tangent_at(first, gk::edge_end_param(first), &t1) ||
            !gk::edge_tangent_at(second, gk::edge_start_param(second), &t2))
            return false;
        return gk_vector_dot(&t1, &t2) > 0 && std::fabs(gk_vector_cross(&t1, &t2)) < 0.005729577951308231;
    }

    // Marks cuts that stand for the same place, in two sweeps over neighbouring cuts. The first
    // handles one crossing found on both edges at a vertex, the second any two cuts within delta
    // on the same edge or on an edge and its successor.
    bool dedupe_pass(const ChainView& view)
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
            const int32_t i1 = view.position(c1->edge);
            const int32_t i2 = view.position(c2->edge);
            const double gap = gk_point_distance(&c1->point, &c2->point);
            // Two cuts this close on adjoining edges are one crossing seen twice if they lie at
            // the shared vertex, or if the edges run on smoothly, where the vertex does not
            // matter.
            if ((i2 == i1 + 1 || i1 == i2 + 1) && gap < 10 * eps) {
                const GkEdge* first = i1 < i2 ? c1->edge : c2->edge;
                const GkEdge* second = i1 < i2 ? c2->edge : c1->edge;
                GkPoint vertex;
                gk_edge_end_point(first, &vertex);
                if (gk_point_distance(&c1->point, &vertex) < 10 * eps || edges_meet_smoothly(first, second))
                    gk::withdraw(c1, true);
            }
        }
        for (GkNode* node = chain->sides->head; node && node->next; node = node->next) {
            GkOffsetCut* c1 = cut_at(node);
            GkOffsetCut* c2 = cut_at(node->next);
            if ((c1->kind & GK_CUT_WITHDRAWN) || (c2->kind & GK_CUT_WITHDRAWN))
                continue;
            const int32_t i1 = view.position(c1->edge);
            const int32_t i2 = view.position(c2->edge);
            if (!(i1 == i2 || i2 == i1 + 1) || gk_point_distance(&c1->point, &c2->point) > delta)
                continue;
            const bool plain1 = c1->kind & GK_CUT_PLAIN;
            const bool plain2 = c2->kind & GK_CUT_PLAIN;
            // A cut with known sides tells more than a plain one, so the plain one goes. Two cuts
            // that both have known sides are both kept.
            if (plain1 != plain2) {
                gk::withdraw(plain1 ? c1 : c2, false);
            } else if (plain1) {
                const int32_t last = static_cast<int32_t>(view.edges.size()) - 1;
                bool first_rule = false;
                if (c1->partner) {
                    const GkLoop* other = c1->partner->edge->loop;
                    const bool partner_first = other && gk_loop_first_edge(other) == c1->partner->edge;
                    const bool partner_last = other && gk_loop_last_edge(other) == c1->partner->edge;
                    // Of two plain cuts the second normally goes. The first goes instead when it
                    // lies on an end edge of this chain and its partner on the opposite end edge
                    // of its own loop, as with a first edge here and a last edge there.
                    first_rule = (i1 == 0 && partner_last) || (i1 == last && partner_first);
                }
                gk::withdraw(first_rule ? c1 : c2, true);
            }
        }
        // Counts marks from anywhere, including those make_pair left behind, and not just those
        // set in this pass.
        bool any = false;
        for (GkNode* node = chain->sides->head; node; node = node->next)
            any = any || (cut_at(node)->kind & GK_CUT_WITHDRAWN);
        return any;
    }

    // A point on an edge given by parameter. The coordinates are worked out when the place is
    // tested.
    struct Place
    {
        const GkEdge* edge;
        GkCurveParam param;
    };

    // 1 valid, 0 invalid, -1 undetermined.
    int32_t validity(bool located, const Place& place) const
    {
        GkPoint x;
        if (!located || !gk::edge_point_at(place.edge, place.param, &x))
            return -1;
        return nearest_.valid(d_, x) ? 1 : 0;
    }

    static GkCurveParam mean(const GkCurveParam& a, const GkCurveParam& b)
    {
        return GkCurveParam{(a.t + b.t) / 2, a.index};
    }

    // The cut before node that is not at the same position; null when none.
    GkNode* previous_distinct(const ChainView& view, GkNode* node) const
    {
        // Cuts at one position have no piece between them, so there is nothing to sample until a
        // cut at another position is found.
        for (GkNode* prev = node->prev; prev; prev = prev->prev)
            if (gk::cut_order(view, cut_at(prev), cut_at(node)) != 0)
                return prev;
        return nullptr;
    }

    GkNode* next_distinct(const ChainView& view, GkNode* node) const
    {
        for (GkNode* next = node->next; next; next = next->next)
            if (gk::cut_order(view, cut_at(next), cut_at(node)) != 0)
                return next;
        return nullptr;
    }

    // Mid parameter of an edge.
    static GkCurveParam middle(const GkEdge* edge) { return mean(edge->curve->start, edge->curve->end); }

    // A cut on a cap, or at the end next to one, has a valid piece before it.
    static bool cap_rule(const ChainView& view, const GkOffsetCut* c)
    {
        const int32_t i = view.position(c->edge);
        if (c->edge->flags & GK_EDGE_CAP)
            return true;
        if (gk::cut_at_edge_start(c) && i > 0 && (view.edges[i - 1]->flags & GK_EDGE_CAP))
            return true;
        return gk::cut_at_edge_end(c) && i + 1 < static_cast<int32_t>(view.edges.size()) &&
               (view.edges[i + 1]->flags & GK_EDGE_CAP);
    }

    // A place inside the piece before the cut; false when there is none.
    bool locate_before(const ChainView& view, GkNode* node, Place* out) const
    {
        const GkOffsetCut* c = cut_at(node);
        const int32_t i = view.position(c->edge);
        const bool at_start = gk::cut_at_edge_start(c);
        // Returns true so that each case below can fill in the place and leave in one statement.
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
            // Both cuts lie on this edge, and the point halfway is tested: cuts at 0.2 and 0.6
            // give 0.4.
            if (prev_edge == c->edge && !prev_at_end)
                return test_point(c->edge, mean(prev->param, c->param));
            // A cut at the end of its edge bounds the piece that begins on the next edge, so the
            // piece is counted from there.
            if (prev_at_end)
                ++pi;
            if (pi == i && !at_start)
                return test_point(c->edge, mean(gk::edge_start_param(c->edge), c->param));
            // The cut sits at the very start of its edge, so the piece before it lies on the
            // preceding edge.
            if (at_start && i > 0) {
                const GkEdge* before = view.edges[i - 1];
                if (prev_edge == before && !prev_at_end)
                    return test_point(before, mean(prev->param, gk::edge_end_param(before)));
                return test_point(before, gk::edge_start_param(before));
            }
            // The piece began on an earlier edge and runs across this edge's start, so that vertex
            // lies inside it.
            return test_point(c->edge, gk::edge_start_param(c->edge));
        }
        // No cut comes earlier, so the part of this edge in front of the cut belongs to the piece.
        if (!at_start)
            return test_point(c->edge, mean(gk::edge_start_param(c->edge), c->param));
        if (i > 0)
            return test_point(view.edges[i - 1], middle(view.edges[i - 1]));
        // At the very start of an open chain there is no piece before the cut. In a closed chain
        // it continues backwards over the seam onto the last edge.
        if (!view.loop->closed)
            return false;
        const GkEdge* last = view.edges.back();
        const GkOffsetCut* tail = cut_at(view.loop->sides->tail);
        // A tail cut at the end of the last edge lies on the same seam as this cut. The piece then
        // starts at the nearest earlier cut on that edge: with cuts at 0.7 and 1 on an edge from 0
        // to 1, the place tested is 0.85.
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

    // Mirrors locate_before: a next cut at the start of its edge counts as the end of the
    // preceding edge, and a cut at the end of the last edge of a closed chain looks at the middle
    // of the first edge. False means the chain is open and ends here.
    bool locate_after(const ChainView& view, GkNode* node, Place* out) const
    {
        auto test_point = [out](const GkEdge* e, GkCurveParam p) {
            *out = Place{e, p};
            return true;
        };
        const GkOffsetCut* c = cut_at(node);
        const int32_t i = view.position(c->edge);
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

    // Settles on which side of a cut the chain is valid. Bits already set by record() are taken
    // over, and just the missing sides are measured.
    void classify_cut(const ChainView& view, GkNode* node)
    {
        GkOffsetCut* c = cut_at(node);
        if (c->kind & GK_CUT_WITHDRAWN)
            return;
        if (c->kind & (GK_CUT_SAME_START | GK_CUT_SAME_END)) {
            // Both chains run along this stretch in the same sense, and one copy of it is enough.
            // The cut reached first keeps its SAME kind; its partner becomes an OPP cut, whose
            // stretch loop_piece does not accept.
            if (c->partner)
                c->partner->kind = (c->kind & GK_CUT_SAME_START) ? GK_CUT_OPP_START : GK_CUT_OPP_END;
            return;
        }
        // One side of such a cut is the shared stretch itself. Just the side facing away from the
        // stretch is tested.
        const bool only_before = c->kind & GK_CUT_OPP_START;
        const bool only_after = c->kind & GK_CUT_OPP_END;
        // With a single cut a closed chain has the same piece on both sides, so the cut separates
        // nothing.
        if (!only_before && !only_after && view.loop->closed && view.loop->sides->count == 1) {
            gk::withdraw(c, true);
            return;
        }
        int32_t before = -1;
        int32_t after = -1;
        if (!only_after) {
            if (c->kind & GK_CUT_BEFORE_IN)
                before = 1;
            else if (c->kind & GK_CUT_BEFORE_OUT)
                before = 0;
            else if (cap_rule(view, c))
                before = 1;
            else {
                Place place{};
                // The place is passed by reference, so validity reads what locate_before has
                // written by the time its body runs.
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
        // Validity does not change here. Once the cut is gone, its neighbours bound one longer
        // piece.
        if (!only_before && !only_after && before >= 0 && after >= 0 && before == after)
            gk::withdraw(c, true);
    }

public:
    // Region level: keep what lies on the left of every other loop.
    void assemble(GkList* result)
    {
        // The argument has no effect at region level, where intersect_all compares the end points
        // of the loops instead.
        intersect_all(false);
        // Duplicates must be gone before the stretches are joined, because stretch_pass looks at
        // direct neighbours and a leftover plain cut could stand between them.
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
        // Every view keeps a slot, so an index coming back from the query is an index into views_.
        // Slots without a closed hole hold NaN, which compares false with any bound.
        std::vector<GkBox> hole_boxes(views_.size(), GkBox{{NAN, NAN}, {NAN, NAN}});
        for (size_t k = 0; k < views_.size(); ++k) {
            orientation_[k] = gk_loop_orientation(views_[k].loop);
            // side_at looks up the stored orientation through this map, so it has to be filled
            // before the cuts are classified.
            loop_index_[views_[k].loop] = k;
            if (orientation_[k] == GK_LOOP_CW) {
                if (views_[k].loop->closed)
                    hole_boxes[k] = views_[k].loop->box;
                else
                    open_holes_.push_back(k);
            }
        }
        holes_.build(hole_boxes);
        for (auto& view : views_)
            if (view.loop->sides)
                for (GkNode* node = view.loop->sides->head; node; node = node->next)
                    classify_sides(view, node);
        // The loop ends are marked after the crossings are classified, so that the sampling above
        // sees crossings alone.
        for (auto& view : views_) {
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
                // A loop that no other loop crosses has just its two end cuts, AFTER_OUT at the
                // start and BEFORE_OUT at the end, and so passes here as one whole piece. The OUT
                // bits of other cuts come from side 0 in classify_sides.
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

private:
    // Thins out cuts within delta of each other on the same edge or on an edge and its successor.
    // A plain cut gives way to one of known kind, and of two plain ones the first stays. The
    // result tells whether this pass marked anything, which makes assemble run another.
    bool coincident_pass(const ChainView& view)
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
            const int32_t i1 = view.position(c1->edge);
            const int32_t i2 = view.position(c2->edge);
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

    // A shared stretch that ends where the next begins is no stretch end at all.
    bool stretch_pass(const ChainView& view)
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
            // When two loops share two edges in a row, the stretch on the first edge ends at the
            // vertex where the one on the second begins. Dropping both cuts leaves one stretch
            // over both edges.
            if (((c1->kind & GK_CUT_SAME_END) && (c2->kind & GK_CUT_SAME_START)) ||
                ((c1->kind & GK_CUT_OPP_END) && (c2->kind & GK_CUT_OPP_START))) {
                gk::withdraw(c1, true);
                gk::withdraw(c2, true);
                any = true;
            }
        }
        return any;
    }

    int32_t side_at(const GkLoop* other, bool located, const Place& place) const
    {
        GkPoint x;
        // The value 3 stands for no answer, and makes classify_sides look at the next piece along.
        if (!located || !gk::edge_point_at(place.edge, place.param, &x))
            return 3;
        if (other->closed) {
            auto it = loop_index_.find(other);
            if (it != loop_index_.end())
                return gk::closed_loop_side(other, orientation_[it->second] == GK_LOOP_CCW, x);
        }
        return gk_loop_side_of_point(other, &x);
    }

    // Finds on which side of the partner's loop this loop runs before and after the cut. Cuts
    // without a partner have no other loop to compare with and are left as they are.
    void classify_sides(const ChainView& view, GkNode* node)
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
        // While the answer is neither 0 nor 1, as on a stretch along the other loop, the search
        // moves to the piece before that, passing from the head of the list to the tail. The count
        // bounds it to one round. The search after the cut works the same way forwards.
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
        // The loop stays on the same side of the other one, so the two do not really cross here. A
        // pair of 3s does not withdraw the cut, since neither side is known.
        if (before == after && before <= 2)
            gk::withdraw(c, false);
    }

    // Makes sure that a loop has a cut at its start and at its end, because assemble builds pieces
    // solely from neighbouring cuts and would lose the parts outside the first and last crossing.
    void mark_loop_ends(const ChainView& view)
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
            // The probe is compared by position and is not put into the list.
            GkOffsetCut probe{x, nullptr, 0, e, p, bit, -1};
            GkNode* existing = at_start ? loop->sides->head : loop->sides->tail;
            if (existing && gk::cut_order(view, cut_at(existing), &probe) == 0) {
                GkOffsetCut* c = cut_at(existing);
                // A cut already at the end is reused as the end cut. Its link is undone from both
                // sides, so that its old partner does not point at a cut that no longer points
                // back.
                if (c->partner && c->partner->partner == c)
                    c->partner->partner = nullptr;
                c->partner = nullptr;
                // Clearing the withdrawn bit saves the cut from the remove_withdrawn call that
                // follows in assemble.
                c->kind = (c->kind & ~GK_CUT_WITHDRAWN) | bit;
                continue;
            }
            GkOffsetCut* cut = gk::new_cut(e, p, x, bit);
            if (cut && !(at_start ? gk_list_add(loop->sides, cut, true) : gk_list_append(loop->sides, cut)))
                gk_mem_free(cut);
        }
    }

    // The piece lies inside a clockwise loop of the list: a hole covers it.
    bool covered_by_hole(const gk::Piece& piece) const
    {
        // One point stands for the whole piece, as crossings have already cut it. On a single edge
        // it is the middle, so 0.5 to 1 is tested at 0.75; a longer piece is tested halfway from
        // its start to the end of its first edge.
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
        holes_.query(GkBox{{x.x - d, x.y - d}, {x.x + d, x.y + d}}, [&](uint32_t k) {
            // A loop is not tested against itself, as its own pieces lie on its boundary. Once one
            // hole covers the point the remaining ones are skipped.
            if (!covered && &views_[k] != piece.chain)
                covered = gk_loop_point_side(views_[k].loop, &x) == 1;
        });
        // Open clockwise loops have no slot in the box index and are tested one after another.
        for (const size_t k : open_holes_)
            if (!covered && &views_[k] != piece.chain)
                covered = gk_loop_side_of_point(views_[k].loop, &x) == 1;
        return covered;
    }

    // Start and end cuts at the chain's first and last edges that are not caps.
    void add_chain_ends(const ChainView& view)
    {
        GkLoop* chain = view.loop;
        const GkEdge* first = nullptr;
        const GkEdge* last = nullptr;
        for (GkEdge* e : view.edges)
            if (!(e->flags & GK_EDGE_CAP)) {
                if (!first)
                    first = e;
                last = e;
            }
        // A chain made up of caps alone gets no end cuts.
        if (!first)
            return;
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
            GkOffsetCut probe{x, nullptr, 0, e, p, 0, -1};
            GkNode* existing = at_start ? chain->sides->head : chain->sides->tail;
            while (existing && (cut_at(existing)->kind & GK_CUT_WITHDRAWN))
                existing = at_start ? existing->next : existing->prev;
            if (existing) {
                GkOffsetCut* c = cut_at(existing);
                // A cut already stands exactly at the end, and its sides have been settled by
                // classify_cut.
                if (gk::cut_order(view, c, &probe) == 0)
                    return nullptr;
                const int32_t ci = view.position(c->edge);
                const int32_t ei = view.position(e);
                // The end of the cap is the same place as the start of the first real edge. The
                // cut moves over to that edge with its kind unchanged, so the pieces after it
                // begin on the edge and not on the cap. The tail end is treated alike below.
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
            // Kind 0 has no side set, so until one of the branches below sets it the cut cannot
            // bound a piece.
            GkOffsetCut* cut = gk::new_cut(e, p, x, 0);
            if (!cut)
                return nullptr;
            GkNode* placed =
                at_start ? gk_list_add(chain->sides, cut, true) : gk_list_append(chain->sides, cut);
            if (!placed)
                gk_mem_free(cut);
            return placed;
        };
        // Only a new end cut needs the (costly) validity test.
        auto test = [&](GkNode* node, bool at_start) {
            GkOffsetCut* cut = cut_at(node);
            // The end point itself is tested here, not a point inside the piece.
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
            // Withdrawn cuts are still in the list at this stage and must not be taken for the
            // boundary of a piece.
            GkNode* n = forwards ? node->next : node->prev;
            while (n && (cut_at(n)->kind & GK_CUT_WITHDRAWN))
                n = forwards ? n->next : n->prev;
            return n;
        };
        if (start) {
            GkNode* next = neighbour(start, true);
            // Without crossings in between, the chain is one piece from start to end, and no
            // classified cut can tell whether the test is needed.
            if (next && next == end)
                test(start, true);
            else if (next && (cut_at(next)->kind & (GK_CUT_BEFORE_IN | GK_CUT_SAME_START | GK_CUT_OPP_START)))
                test(start, true);
            else
                cut_at(start)->kind = GK_CUT_AFTER_OUT;
        }
        if (end) {
            GkNode* prev = neighbour(end, false);
            // The start has to be settled before this point. If an uncut chain fails at its start,
            // its end is marked out without a test, which costs one test in place of two.
            if (prev && prev == start && !(cut_at(start)->kind & GK_CUT_AFTER_IN))
                cut_at(end)->kind = GK_CUT_BEFORE_OUT;
            else if (prev && (cut_at(prev)->kind & (GK_CUT_AFTER_IN | GK_CUT_SAME_END | GK_CUT_OPP_END)))
                test(end, false);
            else
                cut_at(end)->kind = GK_CUT_BEFORE_OUT;
        }
    }

    const GkLoop* source_;
    gk::LoopNearest nearest_;
    double d_;
    // True when the chains come from offsetting one loop, false when whole loops of a region are
    // combined. It decides whether a chain may cut itself and how the wrap is found.
    bool loop_level_;
    bool lazy_ends_ = false;
    // Region level: each loop's orientation, and a loop's place among them.
    std::vector<int32_t> orientation_;
    std::unordered_map<const GkLoop*, size_t> loop_index_;
    gk::BoxIndex holes_;             // the boxes of the closed clockwise loops
    std::vector<size_t> open_holes_; // clockwise loops not marked closed
    // The position in this vector is the chain number used by EdgeRef, orientation_, loop_index_,
    // holes_ and open_holes_.
    std::vector<ChainView> views_;
};

void stitch_views(std::vector<ChainView>& views, GkList* result);

// Consecutive cuts that bound a valid piece at loop level.
bool loop_piece(int32_t k1, int32_t k2)
{
    // A piece needs both its bounding cuts to agree. A stretch from SAME_START to SAME_END is a
    // piece, while one from OPP_START to OPP_END is not: curves running against each other there
    // cancel out, and the second copy of a stretch run in the same sense is dropped.
    return ((k1 & GK_CUT_AFTER_IN) && (k2 & GK_CUT_BEFORE_IN)) ||
           ((k1 & GK_CUT_AFTER_IN) && (k2 & GK_CUT_SAME_START)) ||
           ((k1 & GK_CUT_SAME_END) && (k2 & GK_CUT_BEFORE_IN)) ||
           ((k1 & GK_CUT_AFTER_IN) && (k2 & GK_CUT_OPP_START)) ||
           ((k1 & GK_CUT_OPP_END) && (k2 & GK_CUT_BEFORE_IN)) ||
           ((k1 & GK_CUT_SAME_START) && (k2 & GK_CUT_SAME_END));
}

} // namespace

// Leaves the classified cuts in the sides lists of the chains, where gk_offset_stitch_chains reads
// and then frees them. Both ends of a chain are tested, since the lazy mode is not switched on.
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

// Trims and stitches in one go. The views made for trimming are used again, and end cuts that
// cannot bound a piece are spared the distance test. The loops found are appended to result.
void gk::offset_trim_and_stitch(const GkLoop* source, double d, GkList* chains, GkList* result)
{
    if (!source || !chains || !result)
        return;
    Trimmer trimmer(source, d, chains, true);
    trimmer.intersect_all(source->closed != 0);
    trimmer.remove_duplicates();
    trimmer.test_only_needed_ends();
    trimmer.classify_pieces();
    stitch_views(trimmer.views(), result);
}

// Combines loops into a new list that the caller owns. The input loops stay in their list; the
// cuts hung on them meanwhile are freed before returning. Null means there was no input or no
// memory for the list.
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
void stitch_views(std::vector<ChainView>& views, GkList* result)
{
    std::vector<gk::Piece> pieces;
    for (const ChainView& view : views) {
        GkLoop* chain = view.loop;
        if (!chain->sides)
            continue;
        for (GkNode* c = chain->sides->head; c && c->next; c = c->next) {
            const GkOffsetCut* c1 = cut_at(c);
            const GkOffsetCut* c2 = cut_at(c->next);
            // Cuts at one position enclose nothing, and the others must agree that the piece
            // between them is valid.
            if (gk::cut_order(view, c1, c2) == 0 || !loop_piece(c1->kind, c2->kind))
                continue;
            pieces.push_back(
                gk::Piece{&view, c1->edge, c1->param, c2->edge, c2->param, c1->point, c2->point});
        }
    }
    // Remembers where the result ended, so that the joining below starts with the loops added by
    // this call and leaves earlier ones alone.
    GkNode* tail = result->tail;
    gk::stitch_pieces(pieces, result);
    for (const ChainView& view : views)
        gk_list_free_with(view.loop->sides, gk_free), view.loop->sides = nullptr;
    // Join consecutive open loops that meet end to start with one tangent.
    GkNode* node = tail ? tail->next : result->head;
    while (node && node->next) {
        GkLoop* a = static_cast<GkLoop*>(node->item);
        GkLoop* b = static_cast<GkLoop*>(node->next->item);
        GkPoint ea, sb, ta, tb;
        // The same limit serves for the gap between the ends and for the cross product of the unit
        // tangents, which is the sine of the angle between them.
        const double limit = 1000 * gk::delta();
        if (!a->closed && !b->closed && gk_edge_end_point_tangent(gk_loop_last_edge(a), &ea, &ta) &&
            gk_edge_start_point_tangent(gk_loop_first_edge(b), &sb, &tb) && gk_vector_unit(&ta, &ta) &&
            gk_vector_unit(&tb, &tb) && gk_point_distance(&ea, &sb) <= limit &&
            std::fabs(gk_vector_cross(&ta, &tb)) <= limit) {
            // An edge leaves b before a takes it, so it does not stand in two lists, and b is
            // empty when it is freed. Adding edges also updates a's closed flag, which stops
            // further joining once a is closed.
            while (b->edges->head) {
                GkEdge* e = static_cast<GkEdge*>(b->edges->head->item);
                gk_list_remove_first(b->edges);
                gk_loop_add_edge(a, e, false);
            }
            gk_loop_free(b);
            gk_list_remove_node(result, node->next);
            // Stays on a, which may now meet the loop after b as well: with A, B and C in a row, A
            // first takes B and then C.
            continue;
        }
        node = node->next;
    }
}

} // namespace

// Expects chains whose cuts have been classified by gk_offset_trim_chains. A chain without cuts
// adds nothing to the result, and the cuts of the others are used up here, so a second call on the
// same chains finds none.
void gk_offset_stitch_chains(GkList* chains, GkList* result)
{
    if (!chains || !result)
        return;
    std::vector<ChainView> views;
    views.reserve(static_cast<size_t>(chains->count));
    for (GkNode* node = chains->head; node; node = node->next)
        views.emplace_back(static_cast<GkLoop*>(node->item));
    stitch_views(views, result);
}
