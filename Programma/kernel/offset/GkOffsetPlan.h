#pragma once

// The chains of a loop offset before their offset: the loop's edges as they
// stand and the corners put in at convex joints and at the ends of an open
// loop, split at the concave joints. The stage functions build working loops
// of edge copies from it; the loop offset offsets it directly.

#include "kernel/offset/GkOffsetStages.h"
#include "kernel/regions/GkRegion.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gk {

// One edge of a chain: an edge of the loop, read in place (its curve is
// never changed), or a corner of the plan's own. It is small because the
// plan is held while its chains are offset.
struct ChainItem {
    GkEdge* original = nullptr; // the edge it stands for; null for a corner
    uint32_t corner = 0;        // a corner's index in the plan's corners
    int32_t end_joint = 0;      // the end joint the offset edge gets

    static ChainItem of(GkEdge* edge) { return ChainItem{edge, 0, edge->end_joint}; }
};

// A planned corner: the record of its curve and the flags of its edge.
struct PlannedCorner {
    GkCornerData data;
    uint32_t flags;
};

// A corner item seen as the edge a chain of copies would hold, its curve
// record made here, so an ItemEdge stays where it was made.
struct ItemEdge {
    GkEdge edge{};
    GkCurve corner{};
    GkCornerData data{};

    ItemEdge() = default;
    ItemEdge(const ItemEdge&) = delete;
    ItemEdge& operator=(const ItemEdge&) = delete;
};

// An item as planning and its offset read it: the edge (the loop's own,
// read in place, or a corner's made in an ItemEdge) with the end joint and
// root that the offset edge gets.
struct ItemView {
    const GkEdge* edge;
    int32_t end_joint;
    GkEdge* source;
};

struct ChainPlan {
    std::vector<ChainItem> items;
    std::vector<size_t> ends; // one past the last item of each chain
    std::vector<PlannedCorner> corners;

    // A corner item whose record is added to corners.
    ChainItem corner(const GkPoint& point, const GkPoint& tangent_in, const GkPoint& tangent_out,
                     uint32_t flags)
    {
        corners.push_back(PlannedCorner{GkCornerData{point, tangent_in, tangent_out}, flags});
        return ChainItem{nullptr, static_cast<uint32_t>(corners.size() - 1), GK_JOINT_TANGENT};
    }
    // The item read, a corner's edge made in out. Inline for the loop's own
    // edges, read at every joint planned and every edge offset.
    ItemView view_of(const ChainItem& item, ItemEdge* out) const
    {
        if (!item.original)
            return ItemView{corner_edge_of(item, out), item.end_joint, nullptr};
        GkEdge* edge = item.original;
        return ItemView{edge, item.end_joint, edge->source ? edge->source : edge};
    }

private:
    GkEdge* corner_edge_of(const ChainItem& item, ItemEdge* out) const;
};

// Classifies the joints of the edges in order (closed: also the last edge's
// joint with the first), puts a corner in at each convex one and splits the
// chains at the concave ones; the joint codes go into the planned items.
// The corners of in, if any, are the plan's own.
// With d above zero, a concave joint of two lines long beside the overlap of
// their offsets by d stays inside its chain: the chain offset cuts both
// offsets back to their crossing there (GkOffsetBridge.h). A convex joint of
// two lines turning too little for a corner arc to matter (their offsets run
// on to their crossing stay within ε of it) gets no corner and keeps its
// convex code: the chain offset runs both offsets on to that crossing.
void plan_joints(const std::vector<ChainItem>& in, bool closed, ChainPlan* plan, double d = 0);
// The joint told by the unit tangents' cross (s) and dot (c) products
// alone: false where the path doubles back and the curvatures decide.
inline bool joint_by_tangents(double s, double c, int32_t* code, int32_t* reason)
{
    if (s > kGkJointAngle) {
        *code = GK_JOINT_CONVEX;
        *reason = 2;
    } else if (s < -kGkJointAngle) {
        *code = GK_JOINT_CONCAVE;
        *reason = 10;
    } else if (c >= 0 || s == -kGkJointAngle) {
        *code = GK_JOINT_TANGENT;
        *reason = 11;
    } else {
        return false;
    }
    return true;
}

// gk_edge_joint_classify without writing a's end joint: planning reads the
// loop's edges in place.
int32_t joint_classify(const GkEdge* a, const GkEdge* b, GkPoint* t1, GkPoint* t2);
// joint_classify of two line edges given the cross (s) and dot (c) products
// of their unit tangents (inline: planning asks it at nearly every joint).
inline int32_t line_joint_classify(const GkEdge* a, const GkEdge* b, double s, double c)
{
    if (detail::g_offset_trace) [[unlikely]]
        gk_edge_convexity_dump(a, b);
    int32_t code = GK_JOINT_CONCAVE;
    int32_t reason = 0;
    // Where the path doubles back, neither line bends: concave.
    joint_by_tangents(s, c, &code, &reason);
    return code;
}
// The chains of a loop without copying its edges: those of
// gk_loop_offset_chains(loop, gk_loop_offset_copy_edges(loop)). False when an
// open loop's end cannot be evaluated.
bool plan_loop_chains(GkLoop* loop, ChainPlan* plan, double d = 0);
// Whether the chain's first start and last end meet, as gk_loop_update_closed sees them.
bool chain_closed(const ChainPlan& plan, size_t first, size_t last);

// gk_chains_offset over planned chains: new working loops (source root) in a
// new list, null when memory runs out.
GkList* offset_planned_chains(ChainPlan& plan, GkLoop* root, double d, const GkOffsetOptions* options);

} // namespace gk
