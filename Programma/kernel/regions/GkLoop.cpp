// Loops: construction, copies, accessors, closure, reversal and orientation.

#include "kernel/regions/GkLoop.h"
#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/regions/GkRegionInternal.h"

#include <cmath>

namespace gk {

// Builds, copies, frees and turns chains of edges held in a linked list, where each edge points
// back to its loop. The closure flag and box are stored when a loop is built or copied.
// Orientation and orienting read the stored flag, while stepping past either end of the chain
// computes it afresh. Code that moves edges must therefore refresh the flag before asking for an
// orientation. A loop owns its edges, their curves and its side records, but not its region or
// source.
void free_loop_item(void* loop)
{
    gk_loop_free(static_cast<GkLoop*>(loop));
}

} // namespace gk

namespace {

// Tests each coordinate on its own, not the distance: ends apart by 0.9δ in both x and y coincide,
// though they lie about 1.27δ apart. A NaN coordinate fails the comparison and leaves the loop
// open.
bool ends_coincide(const GkPoint& start, const GkPoint& end)
{
    const double d = gk::delta();
    return std::fabs(start.x - end.x) <= d && std::fabs(start.y - end.y) <= d;
}

// Walking a boundary the other way turns a left bend into a right one, so convex and concave trade
// places; any other code has no handedness here and passes through.
int32_t swapped_joint(int32_t code)
{
    if (code == GK_JOINT_CONVEX)
        return GK_JOINT_CONCAVE;
    if (code == GK_JOINT_CONCAVE)
        return GK_JOINT_CONVEX;
    return code;
}

} // namespace

// The loop takes over the list passed in. When null comes back, that list has not been freed and
// still belongs to the caller.
GkLoop* gk_loop_new(GkRegion* region, GkList* edges)
{
    GkLoop* loop = gk::alloc_record<GkLoop>();
    if (!loop)
        return nullptr;
    loop->region = region;
    loop->edges = edges ? edges : gk_list_new();
    if (!loop->edges) {
        gk_mem_free(loop);
        return nullptr;
    }
    loop->sides = nullptr;
    loop->source = nullptr;
    loop->box = GkBox{{0.0, 0.0}, {0.0, 0.0}};
    loop->closed = 0;
    loop->flags = 0;
    if (loop->edges->head) {
        GkPoint start{0.0, 0.0};
        GkPoint end{0.0, 0.0};
        const bool have_start = gk_edge_start_point(gk::edge_of(loop->edges->head), &start);
        const bool have_end = gk_edge_end_point(gk::edge_of(loop->edges->tail), &end);
        loop->closed = have_start && have_end && ends_coincide(start, end) ? 1 : 0;
        // Seeded with the loop's start point, because a union begun from the zero box would always
        // take in the origin.
        GkBox box{start, start};
        for (GkNode* node = loop->edges->head; node; node = node->next) {
            GkEdge* edge = gk::edge_of(node);
            edge->loop = loop;
            if (edge->curve)
                gk_box_union(&box, &edge->curve->box);
        }
        loop->box = box;
    }
    return loop;
}

GkLoop* gk_loop_copy_range(const GkLoop* loop, const GkEdge* first, const GkEdge* last)
{
    if (!loop)
        return nullptr;
    GkLoop* out = gk_loop_new(nullptr, nullptr);
    if (!out)
        return nullptr;
    // The copies join the new loop as they are made; its box and closure
    // come out as gk_loop_new makes them.
    GkBox box{};
    // A null last never equals an edge, so copying then runs to the end. A last that precedes
    // first is skipped before it is compared, which has the same effect.
    bool copying = first == nullptr;
    for (GkNode* node = loop->edges ? loop->edges->head : nullptr; node; node = node->next) {
        const GkEdge* edge = gk::edge_of(node);
        if (edge == first)
            copying = true;
        if (!copying)
            continue;
        GkEdge* copy = gk_edge_copy(edge);
        if (!copy || !gk_list_append(out->edges, copy)) {
            // This copy is not in the list, so freeing the new loop releases only the earlier
            // copies and this one has to go separately.
            gk_edge_free(copy);
            gk_loop_free(out);
            return nullptr;
        }
        copy->loop = out;
        if (out->edges->count == 1) {
            GkPoint start{0.0, 0.0};
            gk_edge_start_point(copy, &start);
            box = GkBox{start, start};
        }
        if (copy->curve)
            gk_box_union(&box, &copy->curve->box);
        if (edge == last)
            break;
    }
    if (out->edges->head) {
        GkPoint start{0.0, 0.0};
        GkPoint end{0.0, 0.0};
        const bool have_start = gk_edge_start_point(gk::edge_of(out->edges->head), &start);
        const bool have_end = gk_edge_end_point(gk::edge_of(out->edges->tail), &end);
        // Tested again instead of copied from the source loop, since a part of a closed loop is
        // usually open.
        out->closed = have_start && have_end && ends_coincide(start, end) ? 1 : 0;
        out->box = box;
    }
    out->flags = loop->flags;
    // A copy of a copy points at the first loop of the chain, not at the one in between.
    out->source = loop->source ? loop->source : const_cast<GkLoop*>(loop);
    return out;
}

int32_t gk_loop_free(GkLoop* loop)
{
    if (!loop)
        return 0;
    // Each edge with its node, in one pass over the list.
    if (GkList* edges = loop->edges) {
        for (GkNode* node = edges->head; node;) {
            // Read before the node is freed, since the node's memory can't be touched afterwards.
            GkNode* next = node->next;
            // gk_edge_free inline; the edge's fields need no clearing.
            if (GkEdge* edge = gk::edge_of(node)) {
                if (edge->curve)
                    gk::free_curve(edge->curve);
                gk::free_small(edge);
            }
            gk::free_small(node);
            node = next;
        }
        gk_mem_free(edges);
    }
    gk_list_free_with(loop->sides, gk_free);
    gk_mem_free(loop);
    return 1;
}

GkEdge* gk_loop_first_edge(const GkLoop* loop)
{
    return loop && loop->edges && loop->edges->head ? gk::edge_of(loop->edges->head) : nullptr;
}

GkEdge* gk_loop_last_edge(const GkLoop* loop)
{
    return loop && loop->edges && loop->edges->tail ? gk::edge_of(loop->edges->tail) : nullptr;
}

bool gk_loop_start_point(const GkLoop* loop, GkPoint* out)
{
    return gk_edge_start_point(gk_loop_first_edge(loop), out);
}

bool gk_loop_end_point(const GkLoop* loop, GkPoint* out)
{
    return gk_edge_end_point(gk_loop_last_edge(loop), out);
}

GkEdge* gk_loop_prev_edge(GkEdge* edge)
{
    if (!edge || !edge->loop)
        return nullptr;
    const GkNode* node = gk_list_find(edge->loop->edges, edge);
    if (!node)
        return nullptr;
    if (node->prev)
        return gk::edge_of(node->prev);
    // Reached only from the head edge. A closed loop of one edge gives that same edge as its own
    // neighbour.
    return gk_loop_update_closed(edge->loop) ? gk_loop_last_edge(edge->loop) : nullptr;
}

GkEdge* gk_loop_next_edge(GkEdge* edge)
{
    if (!edge || !edge->loop)
        return nullptr;
    const GkNode* node = gk_list_find(edge->loop->edges, edge);
    if (!node)
        return nullptr;
    if (node->next)
        return gk::edge_of(node->next);
    return gk_loop_update_closed(edge->loop) ? gk_loop_first_edge(edge->loop) : nullptr;
}

uint8_t gk_loop_update_closed(GkLoop* loop)
{
    GkPoint start;
    GkPoint end;
    // A null loop stops here too, as it has no first edge, so the writes below always have a loop.
    if (!gk_loop_start_point(loop, &start) || !gk_loop_end_point(loop, &end))
        return 0;
    loop->closed = ends_coincide(start, end) ? 1 : 0;
    return loop->closed;
}

bool gk_loop_inner_point(const GkLoop* loop, GkPoint* out, GkLoopPos* pos)
{
    GkEdge* first = gk_loop_first_edge(loop);
    if (!first)
        return false;
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        GkEdge* edge = gk::edge_of(node);
        if (!edge->curve)
            continue;
        GkCurveParam mid;
        gk_curve_mid_param(edge->curve, &mid);
        GkPoint point;
        if (gk_curve_eval_point(edge->curve, &mid, &point)) {
            *out = point;
            if (pos)
                *pos = GkLoopPos{edge, mid};
            return true;
        }
    }
    if (!gk_edge_start_point(first, out))
        return false;
    if (pos)
        *pos = GkLoopPos{first, gk::edge_start_param(first)};
    return true;
}

int32_t gk_loop_orientation(const GkLoop* loop)
{
    if (!loop || !loop->closed)
        return GK_LOOP_NO_AREA;
    const double area = gk_loop_area(loop);
    // Written as a negated comparison so that a NaN area also counts as no area.
    if (!(std::fabs(area) > gk::delta()))
        return GK_LOOP_NO_AREA;
    return area > 0 ? GK_LOOP_CCW : GK_LOOP_CW;
}

void gk_loop_orient(GkLoop* loop, uint8_t want_ccw)
{
    if (!loop || !loop->closed)
        return;
    const bool ccw = gk_loop_orientation(loop) == GK_LOOP_CCW;
    if (ccw != (want_ccw != 0))
        gk_loop_reverse(loop);
}

void gk_loop_reverse(GkLoop* loop)
{
    if (!loop || !loop->edges || !loop->edges->head)
        return;
    gk_list_reverse(loop->edges);
    const GkEdge* first = gk::edge_of(loop->edges->head);
    // Saved now because the first pass below overwrites this edge's joint, and the last edge needs
    // it.
    const int32_t first_joint = first->end_joint;
    const uint64_t first_data[2] = {first->end_joint_data[0], first->end_joint_data[1]};
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        GkEdge* edge = gk::edge_of(node);
        edge->direction = -edge->direction;
        if (node->next) {
            const GkEdge* next = gk::edge_of(node->next);
            // A joint is stored on the edge that ends at it. Edges A, B, C with joints a, b, c
            // become C, B, A: C now ends where B used to, so it takes b, B takes a, and A takes
            // the saved c. The next edge still holds its old joint because the pass runs forward.
            edge->end_joint = swapped_joint(next->end_joint);
            edge->end_joint_data[0] = next->end_joint_data[0];
            edge->end_joint_data[1] = next->end_joint_data[1];
        } else {
            edge->end_joint = swapped_joint(first_joint);
            edge->end_joint_data[0] = first_data[0];
            edge->end_joint_data[1] = first_data[1];
        }
    }
    if (loop->sides)
        gk_list_reverse(loop->sides);
}
