#pragma once

// The stages of an area offset, in the order the loop offset runs them:
// copy and cap the edges, classify the joints and split the loop into chains,
// offset the chains, cut them where they cross, keep the valid pieces and
// stitch them into loops. Chains are working GkLoops.

#include "kernel/curves/GkTypes.h"

#include <cstdio>

struct GkEdge;
struct GkLoop;
struct GkLoopPos;
struct GkOffsetOptions;

// Edge flags of the offset code.
enum : uint32_t {
    GK_EDGE_OFFSET_BIT1 = 0x1,
    GK_EDGE_OFFSET_BIT2 = 0x2,
    GK_EDGE_CAP = 0x400, // a corner capping an end of an open loop
};

// Loop flag of the offset code: the loop offset's own stitching closed the
// loop with |area| > δ, and no edge was added since. The loop offset reads
// and clears it, so that a loop whose gaps need no closing is not measured
// again; it never reaches a result.
enum : int32_t {
    GK_LOOP_OFFSET_AREA = 0x4000,
};

// The sine of a hundredth of a degree: the limit on the cross product of unit
// tangents below which a joint counts as tangent.
constexpr double kGkJointAngle = 0.000174532925199433;

// --- Joints and chains ---

// Copies of the loop's edges, an open loop capped at both ends; null when a
// copy, an append or a cap fails.
GkList* gk_loop_offset_copy_edges(GkLoop* loop);
// Classifies every joint, inserts a corner edge at each convex one and splits
// the edges into chains at the concave ones. The edge list's nodes are freed;
// its edges belong to the chains. Null when memory runs out.
GkList* gk_loop_offset_chains(GkLoop* loop, GkList* edges);
// Joint code of (a, b) (1 convex, 2 tangent, 3 concave), also written into
// a's end joint; t1 and t2 receive the unit tangents when not null.
int32_t gk_edge_joint_classify(GkEdge* a, const GkEdge* b, GkPoint* t1, GkPoint* t2);
const char* gk_convexity_reason_text(int32_t reason);
const char* gk_convexity_name(int32_t code);
// The classification trace goes to this stream; null (the default) writes nothing.
void gk_offset_set_trace(FILE* stream);
namespace gk::detail {
// The stream set above, read inline where nearly every joint is classified.
extern FILE* g_offset_trace;
} // namespace gk::detail
void gk_edge_convexity_dump(const GkEdge* a, const GkEdge* b);
// Offsets every chain by d with the options' corner mode; the chains' old
// edges are freed. Returns a new list of chains.
GkList* gk_chains_offset(GkList* chains, double d, const GkOffsetOptions* options);
// Inserts the edge at the loop's tail (or head), grows the box, recomputes the closure.
bool gk_loop_add_edge(GkLoop* loop, GkEdge* edge, bool at_head);

// --- Trimming and stitching ---

// Position of a point on a loop: the nearest foot, its edge and parameter.
bool gk_loop_nearest_point(const GkLoop* loop, const GkPoint* point, bool include_ends, GkLoopPos* pos,
                           GkPoint* foot);
// 1 when point lies on the true offset of the source loop at distance d.
int32_t gk_offset_point_valid(const GkLoop* source, double d, const GkOffsetOptions* options,
                              const GkPoint* point);
// GK_POINT_INSIDE (0, left), GK_POINT_OUTSIDE (1, right), GK_POINT_ON (2)
// or GK_POINT_UNDETERMINED (3). Unlike gk_loop_point_side (GkClassify.h),
// which answers 0, 1 or 2 for a closed loop, this one also judges open loops
// (by the side of the nearest edge) and may give up with 3.
int32_t gk_loop_side_of_point(const GkLoop* loop, const GkPoint* point);
// Cuts the chains where they cross, classifies the pieces against the source
// loop and leaves the cut records in the chains' sides lists.
void gk_offset_trim_chains(const GkLoop* source, double d, const GkOffsetOptions* options, GkList* chains);
// Stitches the valid pieces of the chains into loops appended to result.
void gk_offset_stitch_chains(GkList* chains, GkList* result);
// Combines loops by the region rule: grown holes cut away what they cover.
GkList* gk_offset_assemble_loops(GkList* loops);
