// Loop edges: a curve taken forwards or backwards.

#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

namespace gk {

// The edge's curve goes with it, as in gk_edge_free; clear edge->curve first when the curve must
// live on.
void free_edge_item(void* edge)
{
    gk_edge_free(static_cast<GkEdge*>(edge));
}

void free_curve_item(void* curve)
{
    gk_curve_free(static_cast<GkCurve*>(curve));
}

} // namespace gk

namespace {

// Point and tangent are each optional and are written only on success. The tangent follows the
// edge, not the curve: (1,0) on a curve taken backwards comes out as (-1,0).
bool eval_at(const GkEdge* edge, GkCurveParam param, GkPoint* point, GkPoint* tangent)
{
    if (!edge || !edge->curve)
        return false;
    GkPoint p;
    GkPoint t;
    if (tangent) {
        if (!gk_curve_eval_tangent(edge->curve, &param, &p, &t))
            return false;
        if (edge->direction < 0)
            t = GkPoint{-t.x, -t.y};
        *tangent = t;
    } else if (!gk_curve_eval_point(edge->curve, &param, &p)) {
        return false;
    }
    if (point)
        *point = p;
    return true;
}

} // namespace

// The edge holds the given curve itself, not a copy, and frees it later.
GkEdge* gk_edge_new(GkLoop* loop, GkCurve* curve, int32_t direction)
{
    return gk::edge_in(gk::alloc_record<GkEdge>(), loop, curve, direction);
}

// The curve is copied first, so a failure there leaves no record to undo. source names the first
// original: if B is copied from A and C from B, both point to A. The copy keeps the loop pointer
// but is not added to that loop's list.
GkEdge* gk_edge_copy(const GkEdge* edge)
{
    if (!edge)
        return nullptr;
    GkCurve* curve = nullptr;
    if (edge->curve) {
        curve = gk_curve_copy(edge->curve);
        if (!curve)
            return nullptr;
    }
    GkEdge* copy = gk::alloc_record<GkEdge>();
    if (!copy) {
        gk_curve_free(curve);
        return nullptr;
    }
    *copy = GkEdge{edge->loop,
                   curve,
                   edge->source ? edge->source : const_cast<GkEdge*>(edge),
                   0,
                   edge->direction,
                   edge->flags,
                   edge->end_joint,
                   {edge->end_joint_data[0], edge->end_joint_data[1]}};
    return copy;
}

// Doesn't unlink the edge from its loop's list; that is up to the caller.
void gk_edge_free(GkEdge* edge)
{
    if (!edge)
        return;
    if (edge->curve)
        gk::free_curve(edge->curve);
    edge->curve = nullptr;
    edge->loop = nullptr;
    gk::free_small(edge);
}

// Takes over curve and frees the old one, after its tag has been carried over. Setting the same
// curve again must return early, or the edge would keep a freed pointer.
void gk_edge_set_curve(GkEdge* edge, GkCurve* curve)
{
    if (!edge || curve == edge->curve)
        return;
    if (edge->curve && curve)
        gk_curve_copy_tag(edge->curve, curve);
    gk_curve_free(edge->curve);
    edge->curve = curve;
}

bool gk_edge_start_point(const GkEdge* edge, GkPoint* out)
{
    // The parameter is worked out before eval_at is entered, so its own null test would come too
    // late; the other end functions repeat the check likewise.
    return edge && edge->curve && eval_at(edge, gk::edge_start_param(edge), out, nullptr);
}

bool gk_edge_end_point(const GkEdge* edge, GkPoint* out)
{
    return edge && edge->curve && eval_at(edge, gk::edge_end_param(edge), out, nullptr);
}

bool gk_edge_start_point_tangent(const GkEdge* edge, GkPoint* point, GkPoint* tangent)
{
    return edge && edge->curve && eval_at(edge, gk::edge_start_param(edge), point, tangent);
}

bool gk_edge_end_point_tangent(const GkEdge* edge, GkPoint* point, GkPoint* tangent)
{
    return edge && edge->curve && eval_at(edge, gk::edge_end_param(edge), point, tangent);
}

bool gk_edge_start_tangent(const GkEdge* edge, GkPoint* out)
{
    return edge && edge->curve && eval_at(edge, gk::edge_start_param(edge), nullptr, out);
}

bool gk_edge_end_tangent(const GkEdge* edge, GkPoint* out)
{
    return edge && edge->curve && eval_at(edge, gk::edge_end_param(edge), nullptr, out);
}

// Direction plays no part, as the middle is the same both ways.
bool gk_edge_mid_point(const GkEdge* edge, GkPoint* out)
{
    if (!edge || !edge->curve)
        return false;
    GkCurveParam mid;
    gk_curve_mid_param(edge->curve, &mid);
    return gk_curve_eval_point(edge->curve, &mid, out);
}

// Refreshes the curve's box after the change, but not the loop's.
void gk_edge_set_params(GkEdge* edge, const GkCurveParam* at_start, const GkCurveParam* at_end)
{
    if (!edge || !edge->curve)
        return;
    gk::set_edge_params_unboxed(edge, at_start, at_end);
    gk_curve_update_box(edge->curve);
}
