// The first steps of a loop offset: copy the edges, cap the ends of an open
// loop, put a zero-radius corner at every convex joint and split the edges
// into chains at the concave ones.

#include "kernel/curves/GkBox.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkInternal.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkVector.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/offset/GkOffsetPlan.h"
#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegionInternal.h"

namespace {

void free_edge(void* edge)
{
    gk_edge_free(static_cast<GkEdge*>(edge));
}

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

GkLoop* new_chain(GkLoop* root)
{
    GkLoop* chain = gk_loop_new(nullptr, nullptr);
    if (chain)
        chain->source = root;
    return chain;
}

uint32_t corner_flags(const GkEdge* a, const GkEdge* b)
{
    if ((a->flags & GK_EDGE_OFFSET_BIT1) && (b->flags & GK_EDGE_OFFSET_BIT1))
        return GK_EDGE_OFFSET_BIT1;
    if ((a->flags & GK_EDGE_OFFSET_BIT2) || (b->flags & GK_EDGE_OFFSET_BIT2))
        return GK_EDGE_OFFSET_BIT2;
    return 0;
}

// gk_loop_add_edge without the closure, which is set once the chain is complete.
bool add_to_chain(GkLoop* chain, GkEdge* edge)
{
    const bool was_empty = !chain->edges->head;
    if (!gk_list_append(chain->edges, edge))
        return false;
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

bool gk_loop_add_edge(GkLoop* loop, GkEdge* edge, bool at_head)
{
    if (!loop || !edge)
        return false;
    const bool was_empty = !loop->edges->head;
    if (!gk_list_add(loop->edges, edge, at_head))
        return false;
    loop->flags &= ~GK_LOOP_OFFSET_AREA; // its area changes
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
    if (!gk_list_append(edges, tail_cap)) {
        gk_edge_free(tail_cap);
        gk_list_free_with(edges, free_edge);
        return nullptr;
    }
    last->end_joint = GK_JOINT_TANGENT;
    return edges;
}

GkList* gk_loop_offset_chains(GkLoop* loop, GkList* edges)
{
    if (!loop || !edges)
        return nullptr;
    GkLoop* root = loop->source ? loop->source : loop;
    std::vector<gk::ChainItem> in;
    in.reserve(static_cast<size_t>(edges->count));
    for (GkNode* node = edges->head; node; node = node->next)
        in.push_back(gk::ChainItem::of(static_cast<GkEdge*>(node->item)));
    gk::ChainPlan plan;
    gk::plan_joints(in, gk_loop_update_closed(loop) != 0, &plan);
    // The plan's items become the edges again, its corners new corner edges.
    GkList* chains = gk_list_new();
    bool ok = chains != nullptr;
    size_t first = 0;
    for (size_t c = 0; ok && c < plan.ends.size(); ++c) {
        GkLoop* chain = new_chain(root);
        ok = chain && gk_list_append(chains, chain);
        if (!ok) {
            gk_loop_free(chain);
            break;
        }
        for (size_t i = first; ok && i < plan.ends[c]; ++i) {
            const gk::ChainItem& item = plan.items[i];
            GkEdge* edge = item.original;
            if (edge) {
                edge->end_joint = item.end_joint;
            } else {
                const gk::PlannedCorner& corner = plan.corners[item.corner];
                edge = corner_edge(corner.data.point, corner.data.tangent_in, corner.data.tangent_out,
                                   corner.flags);
                if (!edge) {
                    ok = false;
                    break;
                }
            }
            ok = add_to_chain(chain, edge);
            if (!ok && !item.original)
                gk_edge_free(edge);
        }
        first = plan.ends[c];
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
    gk_list_free(edges);
    for (GkNode* c = chains->head; c; c = c->next)
        gk_loop_update_closed(static_cast<GkLoop*>(c->item));
    return chains;
}

namespace gk {

GkEdge* ChainPlan::corner_edge_of(const ChainItem& item, ItemEdge* out) const
{
    const PlannedCorner& corner = corners[item.corner];
    out->data = corner.data;
    // As gk_corner_new makes it: 0..1, a box that is the point, tag 0.
    const GkPoint& p = corner.data.point;
    out->corner =
        GkCurve{GK_TYPE_CORNER, 0, &out->data, GkBox{p, p}, GkCurveParam{0.0, 0}, GkCurveParam{1.0, 0}};
    out->edge = GkEdge{};
    out->edge.curve = &out->corner;
    out->edge.direction = 1;
    out->edge.flags = corner.flags;
    out->edge.end_joint = item.end_joint;
    return &out->edge;
}

namespace {

void add_corner(ChainPlan* plan, const GkEdge* a, const GkEdge* b, const GkPoint& t1, const GkPoint& t2)
{
    GkPoint end;
    GkPoint start;
    edge_point(a, true, &end);
    edge_point(b, false, &start);
    GkPoint mid;
    gk_point_mid(&end, &start, &mid);
    const uint32_t flags = corner_flags(a, b);
    plan->items.push_back(plan->corner(mid, t1, t2, flags));
}

} // namespace

namespace {

// The lengths of the lines at the joints: going along the loop, each line is
// the second at one joint and the first at the next, and is measured once.
class LineLengths
{
public:
    double of(const GkCurve* line)
    {
        for (int k = 0; k < 2; ++k)
            if (curve_[k] == line)
                return length_[k];
        next_ = 1 - next_;
        curve_[next_] = line;
        length_[next_] = gk_curve_length(line);
        return length_[next_];
    }

private:
    const GkCurve* curve_[2] = {nullptr, nullptr};
    double length_[2] = {0, 0};
    int next_ = 0;
};

// The unit tangent of a line edge (its start and end tangents are one), as
// the joint classification finds it; false for other edges or a line too
// short for one. Inline: it is asked for every edge planned.
[[gnu::always_inline]] inline bool line_unit(const GkEdge* edge, GkPoint* unit)
{
    if (!edge->curve || edge->curve->type != GK_TYPE_LINE || !edge->curve->data)
        return false;
    const GkLineData* line = static_cast<const GkLineData*>(edge->curve->data);
    GkPoint t{line->p1.x - line->p0.x, line->p1.y - line->p0.y};
    if (edge->direction < 0)
        t = GkPoint{-t.x, -t.y};
    return gk_vector_unit(&t, unit);
}

// Below gk_curve_length of the line, without its root: the chord is at
// least its larger coordinate difference, and hypot errs far less than the
// margin kept.
double length_floor(const GkCurve* line)
{
    const GkLineData* data = static_cast<const GkLineData*>(line->data);
    const double m = std::max(std::fabs(data->p1.x - data->p0.x), std::fabs(data->p1.y - data->p0.y));
    return m * std::fabs(line->end.t - line->start.t) * (1 - 1e-12);
}

// A joint's turn from the unit tangents: the cross (s) and dot (c) products.
struct Turn {
    double s;
    double c;

    Turn(const GkPoint& t1, const GkPoint& t2) : s(t1.x * t2.y - t1.y * t2.x), c(t1.x * t2.x + t1.y * t2.y) {}
};

// The length floors of the lines at a joint, each measured when first
// needed; b's is a's at the next joint.
struct Floors {
    double a = -1; // negative until measured
    double b = -1;

    static double of(double& floor, const GkCurve* line)
    {
        if (floor < 0)
            floor = length_floor(line);
        return floor;
    }
};

// A joint of two lines turning by less than a right angle whose offsets by
// d run past (or stop short of) their crossing by d·tan(turn/2) less than a
// quarter of either line. Inline: it is asked at most joints of a dense outline.
// lines: a and b are known to be lines.
[[gnu::always_inline]] inline bool short_run(const GkEdge* a, const GkEdge* b, bool lines, const Turn& turn,
                                             double d, Floors& floors, LineLengths& lengths)
{
    if (!(d > 0) || !(lines || (a->curve->type == GK_TYPE_LINE && b->curve->type == GK_TYPE_LINE)))
        return false;
    if (!(turn.c > 0)) // turns of a right angle or more are left to the trimming
        return false;
    const double run = d * std::fabs(turn.s) / (1 + turn.c); // d·tan(turn/2)
    // Nearly every run is far shorter than both lines: no length needs measuring.
    if (run < 0.25 * Floors::of(floors.a, a->curve) && run < 0.25 * Floors::of(floors.b, b->curve))
        return true;
    return run < 0.25 * lengths.of(a->curve) && run < 0.25 * lengths.of(b->curve);
}

// A convex joint of two lines turning so little that their offsets by d,
// run on to where they cross, lie within ε of the corner arc between them
// (d·(1/cos(turn/2) − 1) ≤ ε): the chain offset meets them there
// (GkOffsetBridge.h) and no corner is put in. A dense outline has such a
// joint at nearly every vertex. The runs must be short, so that runs from
// both ends never turn one back.
[[gnu::always_inline]] inline bool sharp_enough(const GkEdge* a, const GkEdge* b, bool lines,
                                                const Turn& turn, double d, Floors& floors,
                                                LineLengths& lengths)
{
    return turn.c > 0 && d * (1 / std::sqrt((1 + turn.c) / 2) - 1) <= gk::eps() &&
           short_run(a, b, lines, turn, d, floors, lengths);
}

// Room for the items and corners of the joints after the first k of n, at
// the rate of corners so far: doubling would hold up to twice the plan while
// the chains are offset. The answer: how many joints after k surely need no
// more, as each adds two items at most (its own and a corner).
size_t make_room(ChainPlan* plan, size_t k, size_t n)
{
    std::vector<ChainItem>& out = plan->items;
    if (out.size() + 2 > out.capacity() && k > 0) {
        const size_t rest = n - k;
        const size_t more = rest * (out.size() - k) / k + rest / 16 + 2;
        out.reserve(out.size() + rest + more);
        plan->corners.reserve(plan->corners.size() + more);
    }
    return out.size() + 2 <= out.capacity() ? (out.capacity() - out.size() - 2) / 2 : 0;
}

// plan_joints over n items that next() yields in order, each once.
template <class Next> void plan_items(Next next, size_t n, bool closed, ChainPlan* plan, double d)
{
    std::vector<ChainItem>& out = plan->items;
    out.clear();
    plan->ends.clear();
    // Room for a corner at one joint in sixteen: a dense outline has few,
    // and the plan is held while the chains are offset.
    out.reserve(n + n / 16 + 2);
    plan->corners.reserve(plan->corners.size() + n / 16 + 2);
    LineLengths lengths;
    Floors floors;
    GkPoint unit_a{};
    bool line_a = false;
    // A loop of one polyline edge: the polyline's own offset goes round the
    // corner where its ends meet, so a corner there would be made twice.
    bool self_closing = false;
    // The edges of the item last placed (a) and of the next (b), in turn.
    ItemEdge made[2];
    const GkEdge* a = nullptr;
    size_t roomy = 0; // joints ahead that surely need no more room
    for (size_t k = 0; k < n; ++k) {
        if (roomy == 0)
            roomy = make_room(plan, k, n);
        else
            --roomy;
        const ChainItem item = next();
        const GkEdge* b = plan->view_of(item, &made[k % 2]).edge;
        GkPoint unit_b{};
        const bool line_b = line_unit(b, &unit_b);
        if (k == 0) {
            self_closing = n == 1 && b->curve && b->curve->type == GK_TYPE_POLYLINE;
            line_a = line_b;
            unit_a = unit_b;
            out.push_back(item);
            a = b;
            continue;
        }
        // a is the edge of the item before b, just placed; b is placed after its joint.
        const size_t ai = out.size() - 1;
        GkPoint t1 = unit_a;
        GkPoint t2 = unit_b;
        int32_t code = 0;
        const bool lines = line_a && line_b;
        if (!lines) {
            // Through copies: t1 and t2, never taken by address, stay in registers.
            GkPoint u1;
            GkPoint u2;
            code = joint_classify(a, b, &u1, &u2);
            t1 = u1;
            t2 = u2;
        }
        const Turn turn(t1, t2);
        if (lines)
            code = line_joint_classify(a, b, turn.s, turn.c);
        out[ai].end_joint = code;
        line_a = line_b;
        unit_a = unit_b;
        floors = Floors{floors.b, -1};
        if (code == GK_JOINT_CONVEX && sharp_enough(a, b, lines, turn, d, floors, lengths)) {
            // The joint stays convex: the chain offset meets the offsets there.
        } else if (code == GK_JOINT_CONVEX) {
            add_corner(plan, a, b, t1, t2);
            out[ai].end_joint = GK_JOINT_TANGENT;
        } else if (code == GK_JOINT_CONCAVE && !short_run(a, b, lines, turn, d, floors, lengths)) {
            // A concave joint ends the chain, unless its offsets overlap by a
            // short run: that overlap lies within what each line's own offset
            // bounds, and nothing else can be valid there.
            plan->ends.push_back(out.size());
        }
        out.push_back(item);
        a = b;
    }
    if (closed && n > 0) {
        const size_t last = out.size() - 1;
        GkPoint t1;
        GkPoint t2;
        const GkEdge* end = plan->view_of(out[last], &made[0]).edge;
        const GkEdge* start = plan->view_of(out[0], &made[1]).edge;
        const int32_t code = joint_classify(end, start, &t1, &t2);
        out[last].end_joint = code;
        if (code == GK_JOINT_CONVEX && self_closing) {
            out[last].end_joint = GK_JOINT_TANGENT;
        } else if (code == GK_JOINT_CONVEX) {
            add_corner(plan, end, start, t1, t2);
            out[last].end_joint = GK_JOINT_TANGENT;
        }
    }
    plan->ends.push_back(out.size());
}

} // namespace

void plan_joints(const std::vector<ChainItem>& in, bool closed, ChainPlan* plan, double d)
{
    size_t k = 0;
    plan_items([&]() { return in[k++]; }, in.size(), closed, plan, d);
}

bool plan_loop_chains(GkLoop* loop, ChainPlan* plan, double d)
{
    if (gk_loop_update_closed(loop)) {
        // The edges as they stand, copied into the plan one by one.
        GkNode* node = loop->edges->head;
        auto next = [&]() {
            GkEdge* edge = static_cast<GkEdge*>(node->item);
            node = node->next;
            return ChainItem::of(edge);
        };
        plan_items(next, static_cast<size_t>(std::max(loop->edges->count, 0)), true, plan, d);
        return true;
    }
    std::vector<ChainItem> in;
    in.reserve(static_cast<size_t>(loop->edges->count) + 2);
    for (GkNode* node = loop->edges->head; node; node = node->next)
        in.push_back(ChainItem::of(static_cast<GkEdge*>(node->item)));
    if (!gk_loop_update_closed(loop) && !in.empty()) {
        // Half-circle caps turn the offset round each end onto the loop's left side.
        GkPoint s;
        GkPoint t;
        GkPoint e;
        GkPoint u;
        if (!gk_edge_start_point_tangent(in.front().original, &s, &t) ||
            !gk_edge_end_point_tangent(in.back().original, &e, &u))
            return false;
        in.back().end_joint = GK_JOINT_TANGENT;
        in.insert(in.begin(), plan->corner(s, GkPoint{-t.x, -t.y}, t, GK_EDGE_CAP));
        in.push_back(plan->corner(e, u, GkPoint{-u.x, -u.y}, GK_EDGE_CAP));
    }
    plan_joints(in, gk_loop_update_closed(loop) != 0, plan, d);
    return true;
}

bool chain_closed(const ChainPlan& plan, size_t first, size_t last)
{
    if (!(first < last))
        return false;
    ItemEdge made[2];
    GkPoint start;
    GkPoint end;
    return gk_edge_start_point(plan.view_of(plan.items[first], &made[0]).edge, &start) &&
           gk_edge_end_point(plan.view_of(plan.items[last - 1], &made[1]).edge, &end) && coincide(start, end);
}

} // namespace gk
