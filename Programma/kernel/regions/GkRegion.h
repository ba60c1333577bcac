#pragma once

// Planar areas: a region is a list of loops (the first the outer boundary,
// the others its holes), a loop a chain of oriented edges, an edge a curve
// taken forwards or backwards. A region owns its loops, a loop its edges and
// side records, an edge its curve. Outer loops built by the kernel run
// counter-clockwise (positive area), holes clockwise.

#include "kernel/curves/GkTypes.h"

struct GkLoop;

struct GkRegion {
    GkList* loops;    // of GkLoop*: outer boundary first, then holes; owned
    GkRegion* source; // root of the copy chain, null for an original
    int32_t tag;      // the caller's value, copied with the region
};

// Loop flags.
enum : int32_t {
    GK_LOOP_GAPS_CLOSED = 0x2000, // gaps closed and edges merged once already
};

struct GkLoop {
    GkRegion* region; // owning region or null
    GkList* edges;    // of GkEdge*, in chain order; owned
    GkList* sides;    // plain records of the offset code (freed with gk_free), or null
    GkLoop* source;   // root of the copy chain, or null
    GkBox box;        // union of the edge curves' boxes
    uint8_t closed;   // 1 when the end meets the start (each coordinate within δ)
    int32_t flags;
};

// End joint codes; 1 and 3 swap when a loop is reversed.
enum : int32_t {
    GK_JOINT_NONE = 0,
    GK_JOINT_CONVEX = 1,
    GK_JOINT_TANGENT = 2, // tangent, or followed by an inserted corner
    GK_JOINT_CONCAVE = 3,
};

struct GkEdge {
    GkLoop* loop;      // owning loop
    GkCurve* curve;    // owned
    GkEdge* source;    // root of the chain of copies and derived edges, or null
    int32_t reserved;  // always 0
    int32_t direction; // +1 along the curve's parameter, -1 against it
    uint32_t flags;    // bits 1, 2 and 0x400 belong to the offset code; results inherit their sources' flags
    int32_t end_joint; // GK_JOINT_ code of the joint at the edge's end
    uint64_t end_joint_data[2];
};

// A position on a loop: an edge and a parameter on its curve.
struct GkLoopPos {
    GkEdge* edge;
    GkCurveParam param;
};

// A new region over the loops (null: none yet); every loop's region is set.
// Null when memory runs out.
GkRegion* gk_region_new(GkList* loops);
// Deep copy; source points at the root of the copy chain. Null when a loop
// cannot be copied.
GkRegion* gk_region_copy(const GkRegion* region);
// Frees the loops, the list and the record; 0 for null, else 1.
int32_t gk_region_free(GkRegion* region);
