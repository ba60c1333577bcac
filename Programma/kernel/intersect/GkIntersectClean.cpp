// Turning raw solutions into the reported records: duplicates, parameter
// snapping, near-tangent pairs and the trimming to the curves' ranges.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersectInternal.h"

#include <algorithm>
#include <cmath>

// Gathers solutions one at a time, so that solutions close together on both curves share one
// record, then edits the list in place. The closeness allowed is ε for k up to 1, negative kinds
// included, and ε^(1/k) above that, because a contact of order k lets parameters drift that far
// for an ε gap: with ε = 1e-10, k = 2 gives 1e-5. The range filter turns ε into a parameter margin
// for each curve, settles near-tangent pairs, then keeps, moves or removes each remaining record.
// Records are heap-allocated and owned by the list.
double gk_isect_contact_tolerance(int32_t k)
{
    const double eps = gk::eps();
    if (k <= 1)
        return eps;
    if (k == 2)
        return std::sqrt(eps);
    return std::pow(eps, 1.0 / k);
}

// Returns 1 only when a record is appended. A duplicate gives 0 even if it overwrites the stored
// solution, and so does a failed allocation.
int32_t gk_isect_add(GkList* list, const GkCurveParam* param1, const GkCurveParam* param2,
                     const GkPoint* point, double error, int32_t kind, uint8_t near_tangent)
{
    for (GkNode* node = gk_list_first(list); node; node = node->next) {
        GkIntersection* r = gk::record_of(node);
        // The higher contact order sets the tolerance, so a crossing found beside a tangency is
        // absorbed with the tangency's wider reach.
        const double tol = gk_isect_contact_tolerance(std::max(kind, r->kind));
        if (std::fabs(r->param1.t - param1->t) > tol || std::fabs(r->param2.t - param2->t) > tol)
            continue;
        // A negative kind replaces a contact whatever the errors are; otherwise the smaller error
        // wins.
        const bool supersedes = kind < 0 && r->kind >= 1;
        if (supersedes || error < r->error) {
            r->point = *point;
            r->error = error;
            r->param1 = *param1;
            r->param2 = *param2;
            r->kind = kind;
        }
        return 0;
    }
    GkIntersection* r = gk::alloc_record<GkIntersection>();
    if (!r)
        return 0;
    *r = GkIntersection{*point, error, *param1, *param2, kind, near_tangent};
    // The list takes ownership only if the append succeeds, so the record is freed here on
    // failure.
    if (!gk_list_append(list, r)) {
        gk_free(r);
        return 0;
    }
    return 1;
}

void gk_isect_swap_params(GkList* list, int32_t n)
{
    GkNode* node = gk_list_first(list);
    for (int32_t i = 0; i < n && node; ++i, node = node->next)
        std::swap(gk::record_of(node)->param1, gk::record_of(node)->param2);
}

int32_t gk_isect_drop_at_param(GkList* list, int32_t which, const GkCurveParam* param)
{
    const double eps = gk::eps();
    int32_t removed = 0;
    for (GkNode* node = gk_list_first(list); node;) {
        const GkIntersection* r = gk::record_of(node);
        const GkCurveParam& p = which == 1 ? r->param1 : r->param2;
        // Negative kinds survive even at this parameter, and the index must match exactly while t
        // may differ by ε.
        if (r->kind > 0 && p.index == param->index && std::fabs(p.t - param->t) <= eps) {
            node = gk::remove_record(list, node);
            ++removed;
        } else {
            node = node->next;
        }
    }
    return removed;
}

namespace {

void snap_to(double& t, double target, double s)
{
    if (std::fabs(t - target) <= s)
        t = target;
}

void snap_param(const GkCurve* curve, GkCurveParam& p, double s)
{
    switch (curve->type) {
    case GK_TYPE_LINE:
        snap_to(p.t, 0.0, s);
        snap_to(p.t, 1.0, s);
        break;
    case GK_TYPE_ARC:
        // The range 1..2 covers the rest of the circle, so the targets are the ends and the
        // middles of both parts.
        for (double target : {0.0, 0.5, 1.0, 1.5}) {
            if (std::fabs(p.t - target) <= s) {
                p.t = target;
                break;
            }
        }
        break;
    case GK_TYPE_POLYLINE:
        // Adding s before truncating reaches an integer just above t as well as one just below:
        // with s = 0.01, both 2.995 and 3.005 give 3, while 2.5 gives 2 and stays unsnapped.
        snap_to(p.t, std::trunc(p.t + s), s);
        break;
    case GK_TYPE_CORNER:
        break;
    default: {
        const GkSplineData* data = static_cast<const GkSplineData*>(curve->data);
        if (!data || data->count < data->order)
            break;
        // The clamp keeps both i and i + 1 on knots that bound a span of the curve's range; for
        // order 4 and count 7, i stays in 3..6.
        const int32_t i = std::clamp(p.index, data->order - 1, data->count - 1);
        snap_to(p.t, data->knots[i], s);
        snap_to(p.t, data->knots[i + 1], s);
        break;
    }
    }
}

// The parameter step that moves the curve's start point by ε. A start point
// that does not move (a zero-radius arc) would give an unbounded margin: ε then.
double range_margin(const GkCurve* curve)
{
    const double eps = gk::eps();
    GkCurveParam p0 = curve->start;
    GkCurveParam p1{curve->start.t + eps, curve->start.index};
    GkPoint a;
    GkPoint b;
    if (!gk_curve_eval_point(curve, &p0, &a) || !gk_curve_eval_point(curve, &p1, &b))
        return eps;
    const double moved = gk_point_distance(&a, &b);
    // Written as a negation so that a NaN distance also falls back to ε. It also caps the quotient
    // below at 1.
    if (!(moved >= eps * eps))
        return eps;
    // The speed is moved / ε, so the step is ε divided by it: a start that moves 10ε gives a
    // margin of ε / 10.
    return eps * eps / moved;
}

// Both comparisons are strict, but the margin is positive, so a parameter exactly at an end counts
// as inside. NaN counts as outside.
bool inside(const GkCurve* curve, double t, double margin)
{
    return curve->start.t - margin < t && t < curve->end.t + margin;
}

struct Margins {
    double a;
    double b;
    bool inside_both(const GkCurve* ca, const GkCurve* cb, const GkIntersection* r, double scale) const
    {
        return inside(ca, r->param1.t, scale * a) && inside(cb, r->param2.t, scale * b);
    }
};

bool strictly_between(double t, double lo, double hi)
{
    // The pair may run backwards along one of the curves, so the bounds can arrive in either
    // order.
    if (lo > hi)
        std::swap(lo, hi);
    return lo < t && t < hi;
}

// Replaces a near-tangent pair that straddles an end of both curves by one
// record at that end.
bool merge_pair_at_ends(const GkCurve* a, const GkCurve* b, GkIntersection* first,
                        const GkIntersection* second)
{
    const double eps = gk::eps();
    const GkCurveParam* ends_a[2] = {&a->start, &a->end};
    const GkCurveParam* ends_b[2] = {&b->start, &b->end};
    for (int32_t k = 0; k < 4; ++k) {
        // k runs through the four pairings of ends: start/start, end/start, start/end, end/end,
        // with a's end named first.
        const GkCurveParam* ea = ends_a[k % 2];
        const GkCurveParam* eb = ends_b[k / 2];
        if (!strictly_between(ea->t, first->param1.t, second->param1.t) ||
            !strictly_between(eb->t, first->param2.t, second->param2.t))
            continue;
        GkCurveParam pa = *ea;
        GkCurveParam pb = *eb;
        GkPoint qa;
        GkPoint qb;
        if (!gk_curve_eval_point(a, &pa, &qa) || !gk_curve_eval_point(b, &pb, &qb))
            continue;
        if (gk_point_distance(&qa, &qb) > eps)
            continue;
        // Only the first record is rewritten; the caller must remove the second.
        first->point = qa;
        first->param1.t = ea->t;
        first->param2.t = eb->t;
        first->kind = GK_ISECT_CROSSING;
        first->near_tangent = 0;
        return true;
    }
    return false;
}

// Moves a record found just outside a range onto the end point that explains
// it: the end must lie within ε of the other curve.
bool explain_by_end(const GkCurve* own, const GkCurveParam* end, const GkCurve* other,
                    GkCurveParam& own_param, GkCurveParam& other_param, GkPoint& point)
{
    const double eps = gk::eps();
    GkCurveParam e = *end;
    GkPoint q;
    if (!gk_curve_eval_point(own, &e, &q))
        return false;
    // The projection may land beyond the other curve's range. The foot is then moved to the nearer
    // end and evaluated again, so the distance test below measures to a point the curve really
    // has.
    GkCurveParam foot_param = other->start;
    GkPoint foot;
    gk_curve_project_point(other, &q, &foot_param, &foot);
    if (!std::isfinite(foot_param.t) || !gk::finite(&foot))
        return false;
    const GkCurveParam* clamp = nullptr;
    if (foot_param.t < other->start.t)
        clamp = &other->start;
    else if (foot_param.t > other->end.t)
        clamp = &other->end;
    if (clamp) {
        foot_param = *clamp;
        if (!gk_curve_eval_point(other, &foot_param, &foot))
            return false;
    }
    if (!(gk_point_distance_sq(&q, &foot) < eps * eps))
        return false;
    // The outputs are written only after every test has passed, so a failed attempt leaves the
    // record intact for the next end to be tried.
    point = q;
    own_param.t = end->t;
    other_param.t = foot_param.t;
    return true;
}

} // namespace

void gk_isect_snap_params(GkList* list, int32_t n, const GkCurve* a, const GkCurve* b)
{
    GkNode* node = gk_list_first(list);
    for (int32_t i = 0; i < n && node; ++i, node = node->next) {
        GkIntersection* r = gk::record_of(node);
        // The tolerance follows the record's own kind, so a tangency snaps from farther away than
        // a crossing.
        const double s = gk_isect_contact_tolerance(r->kind);
        snap_param(a, r->param1, s);
        snap_param(b, r->param2, s);
    }
}

namespace {

void merge_tangent_pairs(const GkCurve* a, const GkCurve* b, const Margins& m, GkList* list)
{
    for (GkNode* node = gk_list_first(list); node && node->next;) {
        GkIntersection* first = gk::record_of(node);
        GkIntersection* second = gk::record_of(node->next);
        // Pairs are recognised by position: both flagged records must be neighbours in the list.
        // Otherwise the scan advances by one node, as the second may begin a pair.
        if (!first->near_tangent || !second->near_tangent) {
            node = node->next;
            continue;
        }
        const bool in_first = m.inside_both(a, b, first, 1);
        const bool in_second = m.inside_both(a, b, second, 1);
        // Saved before either node can be removed; it also steps past both records, so neither is
        // paired again.
        GkNode* after = node->next->next;
        // With just one record in range, that one stands alone as an ordinary crossing. If both
        // are in or both are out, they stay as they are unless they straddle a shared end.
        if (in_first != in_second) {
            GkNode* keep = in_first ? node : node->next;
            GkNode* drop = in_first ? node->next : node;
            gk::record_of(keep)->kind = GK_ISECT_CROSSING;
            gk::record_of(keep)->near_tangent = 0;
            gk::remove_record(list, drop);
        } else if (merge_pair_at_ends(a, b, first, second)) {
            gk::remove_record(list, node->next);
        }
        node = after;
    }
}

} // namespace

void gk_isect_merge_tangent_pairs(const GkCurve* a, const GkCurve* b, GkList* list)
{
    merge_tangent_pairs(a, b, Margins{range_margin(a), range_margin(b)}, list);
}

int32_t gk_isect_filter_range(const GkCurve* a, const GkCurve* b, GkList* list)
{
    // The margins cost four evaluations: measured once, and only for records.
    if (!gk_list_first(list))
        return 0;
    const Margins m{range_margin(a), range_margin(b)};
    // Must run before the loop below, which could remove the outside half of a pair and leave the
    // other half still flagged as near-tangent.
    merge_tangent_pairs(a, b, m, list);
    for (GkNode* node = gk_list_first(list); node;) {
        GkIntersection* r = gk::record_of(node);
        if (m.inside_both(a, b, r, 1)) {
            node = node->next;
            continue;
        }
        bool kept = false;
        // Records between one and two margins out get a second chance. For a range ending at 1
        // with margin 0.01, t = 1.015 may be moved to 1, while 1.03 is removed.
        if (m.inside_both(a, b, r, 2)) {
            // The first end that fits wins, a's ends before b's. For b's ends the two parameters
            // trade places, since the first one passed belongs to the curve that owns the end.
            kept = explain_by_end(a, &a->start, b, r->param1, r->param2, r->point) ||
                   explain_by_end(a, &a->end, b, r->param1, r->param2, r->point) ||
                   explain_by_end(b, &b->start, a, r->param2, r->param1, r->point) ||
                   explain_by_end(b, &b->end, a, r->param2, r->param1, r->point);
        }
        node = kept ? node->next : gk::remove_record(list, node);
    }
    return list ? list->count : 0;
}
