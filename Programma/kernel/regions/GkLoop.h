#pragma once

// Loops and their edges: construction, copies, accessors, closure, reversal,
// signed area and orientation, the largest x and the length along a loop.
// Accessors given a null edge, an edge without a curve or a loop without
// edges return 0 (false) and leave their outputs unwritten.

#include "kernel/regions/GkRegion.h"

// A new loop over the edges (null: none yet); every edge's loop is set, the
// box is the union of the edge curves' boxes and closed is the per-coordinate
// test of the start against the end. Null when memory runs out.
GkLoop* gk_loop_new(GkRegion* region, GkList* edges);
// Copies of the edges from first through last (null: the first, the last).
// A first edge not in the loop gives a loop without edges; a last edge not in
// the loop copies to the end. Flags are copied, sides are not. Null when an
// edge cannot be copied.
GkLoop* gk_loop_copy_range(const GkLoop* loop, const GkEdge* first, const GkEdge* last);
// Frees edges, side records, lists and the record; 0 for null, else 1.
int32_t gk_loop_free(GkLoop* loop);

// A new edge (source null, every other field 0); null when memory runs out.
GkEdge* gk_edge_new(GkLoop* loop, GkCurve* curve, int32_t direction);
// A copy with a copy of the curve; source points at the root of the chain.
GkEdge* gk_edge_copy(const GkEdge* edge);
void gk_edge_free(GkEdge* edge);
// The edge takes curve, which inherits the old curve's tag; the old curve is freed.
void gk_edge_set_curve(GkEdge* edge, GkCurve* curve);
bool gk_edge_start_point(const GkEdge* edge, GkPoint* out);
bool gk_edge_end_point(const GkEdge* edge, GkPoint* out);
// Tangents point along the edge (negated for direction -1); tangent may be null.
bool gk_edge_start_point_tangent(const GkEdge* edge, GkPoint* point, GkPoint* tangent);
bool gk_edge_end_point_tangent(const GkEdge* edge, GkPoint* point, GkPoint* tangent);
bool gk_edge_start_tangent(const GkEdge* edge, GkPoint* out);
bool gk_edge_end_tangent(const GkEdge* edge, GkPoint* out);
// The curve's point at its middle parameter.
bool gk_edge_mid_point(const GkEdge* edge, GkPoint* out);
// Writes the curve parameter where the edge starts (ends), direction-aware,
// and updates the curve's box; either may be null.
void gk_edge_set_params(GkEdge* edge, const GkCurveParam* at_start, const GkCurveParam* at_end);

GkEdge* gk_loop_first_edge(const GkLoop* loop);
GkEdge* gk_loop_last_edge(const GkLoop* loop);
bool gk_loop_start_point(const GkLoop* loop, GkPoint* out);
bool gk_loop_end_point(const GkLoop* loop, GkPoint* out);
// Neighbours in chain order; past either end they wrap round only when the
// loop is closed (the closure is recomputed first), else null.
GkEdge* gk_loop_prev_edge(GkEdge* edge);
GkEdge* gk_loop_next_edge(GkEdge* edge);
// Recomputes and returns the closure flag; a loop without edges or whose
// points do not evaluate keeps its flag and reports 0.
uint8_t gk_loop_update_closed(GkLoop* loop);
// A point on the loop away from its vertices: the middle of the first edge
// whose middle evaluates, else the loop's start. pos may be null.
bool gk_loop_inner_point(const GkLoop* loop, GkPoint* out, GkLoopPos* pos);

// Signed area, positive counter-clockwise: the sum over the edges of
// ½∫((x - Px) dy - (y - Py) dx), P the centre of the loop's box.
double gk_loop_area(const GkLoop* loop);
// Orientation codes.
enum : int32_t {
    GK_LOOP_CCW = 0,
    GK_LOOP_CW = 1,
    GK_LOOP_NO_AREA = 2, // open, or |area| <= δ
};
int32_t gk_loop_orientation(const GkLoop* loop);
// Reverses a closed loop unless it already has the wanted orientation; with
// want_ccw a loop without area is reversed too. Open loops are left alone.
void gk_loop_orient(GkLoop* loop, uint8_t want_ccw);
// Reverses the edge order, every direction and the end joints (1 and 3
// swapped), and the sides.
void gk_loop_reverse(GkLoop* loop);
// Largest x over the loop and the first place along it where it is reached.
double gk_loop_max_x(const GkLoop* loop, GkLoopPos* pos);
// Length along the loop from `from` (null: its start) to `to` (null: its
// end), without wrapping round: a `to` before `from` measures to the end.
double gk_loop_length_between(const GkLoop* loop, const GkLoopPos* from, const GkLoopPos* to);
