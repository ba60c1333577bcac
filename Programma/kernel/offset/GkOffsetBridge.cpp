// Bridging two offsets that overlap where they should meet. Where an arc
// bends towards the offset side more tightly than the distance, its offset
// would turn back on itself: the offsets before and after it cross past it,
// and what lies beyond that crossing on either (the swallowtail) is nearer the
// arc than the distance. At a concave joint of two lines the offsets overlap
// by d·tan(turn/2) the same way. Cutting both back to the crossing keeps the
// chain whole.

#include "kernel/offset/GkOffsetBridge.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkVector.h"
#include "kernel/intersect/GkIntersect.h"
#include "kernel/intersect/GkIntersectInternal.h"
#include "kernel/offset/GkOffsetCut.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

#include <cmath>
#include <limits>

namespace gk {

namespace {

// Where the carriers a0 + t·da and b0 + u·db cross: false only for exactly
// parallel ones (nearly parallel lines still cross once, as a joint turning
// by less than δ over their length does).
bool carrier_crossing(const GkPoint& a0, const GkPoint& da, const GkPoint& b0, const GkPoint& db, double* t,
                      double* u)
{
    const double det = cross(da, db);
    if (det == 0)
        return false;
    const GkPoint w{b0.x - a0.x, b0.y - a0.y};
    *t = cross(w, db) / det;
    *u = cross(w, da) / det;
    return true;
}

// The crossing of two lines on their carriers, when it lies within both.
bool line_crossing(const GkCurve* a, const GkCurve* b, GkIntersection* out)
{
    const GkLineData* la = static_cast<const GkLineData*>(a->data);
    const GkLineData* lb = static_cast<const GkLineData*>(b->data);
    const GkPoint da{la->p1.x - la->p0.x, la->p1.y - la->p0.y};
    const GkPoint db{lb->p1.x - lb->p0.x, lb->p1.y - lb->p0.y};
    double t = 0;
    double u = 0;
    if (!carrier_crossing(la->p0, da, lb->p0, db, &t, &u) ||
        !(t >= a->start.t && t <= a->end.t && u >= b->start.t && u <= b->end.t))
        return false;
    const GkPoint p{la->p0.x + t * da.x, la->p0.y + t * da.y};
    *out = GkIntersection{p, 0.0, GkCurveParam{t, 1}, GkCurveParam{u, 1}, GK_ISECT_CROSSING, 0};
    return true;
}

// Whether cross(unit(a), unit(b)) > eps() for the units gk_vector_unit
// gives: told from a and b themselves when their product is clear of the
// limit by far more than the units' roundings (nearly every joint bridged),
// else from the units.
bool turns_left(const GkPoint& a, const GkPoint& b)
{
    const double limit = eps();
    const double c = cross(a, b);
    const double aa = dot(a, a);
    const double bb = dot(b, b);
    // Squares kept clear of overflow and of the subnormals.
    if (c > 0 && aa > 1e-100 && aa < 1e100 && bb > 1e-100 && bb < 1e100 &&
        std::fabs(a.x) + std::fabs(a.y) > limit && std::fabs(b.x) + std::fabs(b.y) > limit) {
        const double margin = limit * (1 + 1e-9) + 1e-13;
        if (c * c > margin * margin * (aa * bb))
            return true;
    }
    GkPoint ua;
    GkPoint ub;
    return gk_vector_unit(&a, &ua) && gk_vector_unit(&b, &ub) && cross(ua, ub) > limit;
}

// The crossing of two offset lines at which bridge_offsets cuts them back:
// the one crossing of their carriers, within both, past which the earlier
// runs on to the left of the later, within 2|d| of the gap.
bool lines_bridge_at(const GkEdge* before, const GkEdge* after, const GkPoint& gap, double d,
                     GkIntersection* out)
{
    if (!line_crossing(before->curve, after->curve, out))
        return false;
    const GkLineData* lb = static_cast<const GkLineData*>(before->curve->data);
    const GkLineData* la = static_cast<const GkLineData*>(after->curve->data);
    // The tangents along the edges, as edge_tangent_at takes them before its unit.
    GkPoint tb{lb->p1.x - lb->p0.x, lb->p1.y - lb->p0.y};
    GkPoint ta{la->p1.x - la->p0.x, la->p1.y - la->p0.y};
    if (before->direction < 0)
        tb = GkPoint{-tb.x, -tb.y};
    if (after->direction < 0)
        ta = GkPoint{-ta.x, -ta.y};
    return turns_left(ta, tb) && gk::within_distance(out->point, gap, 2 * std::fabs(d));
}

} // namespace

bool bridge_offsets(GkEdge* before, GkEdge* after, double d, bool boxes)
{
    for (const GkEdge* e : {before, after})
        if (!e->curve || (e->curve->type != GK_TYPE_LINE && e->curve->type != GK_TYPE_ARC))
            return false;
    // Two lines, as nearly every pair is, are read directly.
    const bool lines = gk::is_line_edge(before) && gk::is_line_edge(after);
    GkPoint end;
    GkPoint start;
    if (lines) {
        end = gk::line_edge_point(before, true);
        start = gk::line_edge_point(after, false);
    } else if (!gk::edge_point(before, true, &end) || !gk::edge_point(after, false, &start)) {
        return false;
    }
    const GkPoint gap{(end.x + start.x) / 2, (end.y + start.y) / 2};
    const GkIntersection* best = nullptr;
    double best_distance = std::numeric_limits<double>::infinity();
    auto consider = [&](const GkIntersection* x) {
        if (x->kind != GK_ISECT_CROSSING)
            return;
        // Past the crossing the earlier offset runs on to the left of the
        // later one, into what lies nearer the source than d.
        GkPoint tb;
        GkPoint ta;
        if (!edge_tangent_at(before, x->param1, &tb) || !edge_tangent_at(after, x->param2, &ta) ||
            !(cross(ta, tb) > eps()))
            return;
        const double distance = gk_point_distance(&x->point, &gap);
        if (distance < best_distance) {
            best = x;
            best_distance = distance;
        }
    };
    // Two lines cross once at most: no list for them.
    GkIntersection crossing{};
    GkList* found = nullptr;
    if (lines) {
        if (lines_bridge_at(before, after, gap, d, &crossing)) {
            best = &crossing;
            best_distance = 0; // within reach, as lines_bridge_at found
        }
    } else {
        found = gk_list_new();
        if (!found)
            return false;
        gk_curve_intersect(before->curve, after->curve, found);
        for (GkNode* node = found->head; node; node = node->next)
            consider(static_cast<const GkIntersection*>(node->item));
    }
    bool bridged = false;
    if (best && best_distance <= 2 * std::fabs(d)) {
        GkCurveParam at_before = best->param1;
        GkCurveParam at_after = best->param2;
        const GkCurveParam before_start = edge_start_param(before);
        const GkCurveParam after_end = edge_end_param(after);
        // Neither may be cut away whole.
        if (std::fabs(at_before.t - before_start.t) > eps() && std::fabs(at_after.t - after_end.t) > eps()) {
            if (lines && !boxes) {
                gk::set_edge_params_unboxed(before, nullptr, &at_before);
                gk::set_edge_params_unboxed(after, &at_after, nullptr);
            } else {
                gk_edge_set_params(before, nullptr, &at_before);
                gk_edge_set_params(after, &at_after, nullptr);
            }
            bridged = true;
        }
    }
    if (found)
        gk_list_free_with(found, gk_free);
    return bridged;
}

bool meet_offsets(GkEdge* before, GkEdge* after, double d, bool boxes)
{
    if (!gk::is_line_edge(before) || !gk::is_line_edge(after))
        return false;
    const GkPoint a0 = gk::line_edge_point(before, false);
    const GkPoint a1 = gk::line_edge_point(before, true);
    const GkPoint b0 = gk::line_edge_point(after, false);
    const GkPoint b1 = gk::line_edge_point(after, true);
    const GkPoint da{a1.x - a0.x, a1.y - a0.y};
    const GkPoint db{b1.x - b0.x, b1.y - b0.y};
    double t = 0;
    double u = 0;
    if (!carrier_crossing(a0, da, b0, db, &t, &u))
        return false;
    const GkPoint x{a0.x + t * da.x, a0.y + t * da.y};
    const GkPoint gap{(a1.x + b0.x) / 2, (a1.y + b0.y) / 2};
    const GkPoint off{x.x - gap.x, x.y - gap.y};
    if (!(dot(off, off) <= d * d))
        return false;
    // The lines become a0 to x and x to b1, along their edges.
    auto reset = [boxes](GkEdge* edge, const GkPoint& from, const GkPoint& to) {
        GkLineData* line = static_cast<GkLineData*>(edge->curve->data);
        line->p0 = from;
        line->p1 = to;
        // As gk_line_new sets them.
        edge->curve->start = GkCurveParam{0.0, 1};
        edge->curve->end = GkCurveParam{1.0, 2};
        edge->direction = 1;
        if (boxes)
            gk_curve_update_box(edge->curve);
    };
    reset(before, a0, x);
    reset(after, x, b1);
    return true;
}

} // namespace gk
