#pragma once

// The chains of a loop offset before their offset: the loop's edges as they
// stand and the corners put in at convex joints and at the ends of an open
// loop, split at the concave joints. The stage functions build working loops
// of edge copies from it; the loop offset offsets it directly.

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

// An item seen as the edge a chain of copies would hold: direction, flags,
// end joint and root as the offset edge gets them. A corner's curve record
// is made here, so an ItemEdge stays where it was made.
struct ItemEdge {
    GkEdge edge{};
    GkCurve corner{};
    GkCornerData data{};

    ItemEdge() = default;
    ItemEdge(const ItemEdge&) = delete;
    ItemEdge& operator=(const ItemEdge&) = delete;
};

struct ChainPlan {
    std::vector<ChainItem> items;
    std::vector<size_t> ends; // one past the last item of each chain
    std::vector<PlannedCorner> corners;

    // A corner item whose record is added to corners.
    ChainItem corner(const GkPoint& point, const GkPoint& tangent_in, const GkPoint& tangent_out,
                     uint32_t flags);
    // The item as an edge, made in out; returns &out->edge.
    GkEdge* edge_of(const ChainItem& item, ItemEdge* out) const;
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
// gk_edge_joint_classify of two line edges given their unit tangents.
int32_t line_joint_classify(GkEdge* a, const GkEdge* b, const GkPoint& t1, const GkPoint& t2);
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
