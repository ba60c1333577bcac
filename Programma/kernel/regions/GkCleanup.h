#pragma once

// Loop clean-up: tiny collinear or concentric neighbours merged into one
// edge, negligible edges dropped, and the touching ends of consecutive edges
// moved onto one common point so that a loop's vertices coincide exactly.

#include "kernel/regions/GkRegion.h"

// Merges and drops edges, then joins every pair of consecutive edges (and the
// last to the first when they are within tolerance of each other). Returns
// the largest gap met; 0 without work when GK_LOOP_GAPS_CLOSED is already set
// (it is set afterwards).
double gk_loop_close_gaps(GkLoop* loop, double tolerance);
// One pass over a list of edges: a mergeable pair becomes one edge, a
// degenerate edge is freed (the last edge is never dropped).
void gk_edges_merge_pass(GkList* edges, double tolerance);
// True when e and its successor f may become one edge: same flags, one of
// them no longer than the tolerance, both lines or both arcs of one circle,
// touching, and continuing in the same direction.
bool gk_edges_mergeable(const GkEdge* e, const GkEdge* f, double tolerance);
// e takes the merged curve (direction +1); false for a pair other than two
// lines or two arcs, or when the arc cannot be built.
bool gk_edges_merge(GkEdge* e, const GkEdge* f);
// True for a line no longer than the tolerance, or an arc part whose chord
// is no longer than it and whose sagitta is negligible; an arc part with a
// short chord and a sagitta of at most about δ is straightened. Other types: false.
bool gk_edge_is_degenerate(GkEdge* edge, double tolerance);
// The distance from e's end to f's start, which are then made one point.
double gk_edges_join(GkEdge* e, GkEdge* f);
// Makes curve 1's end along its direction and curve 2's start along its
// direction one point (lines and arcs). False for another type pair or a
// zero-radius arc; the curves are then unchanged.
bool gk_curves_join_ends(GkCurve* curve1, int32_t direction1, GkCurve* curve2, int32_t direction2);
