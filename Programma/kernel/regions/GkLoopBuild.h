#pragma once

// Loops and regions from loose curves: ends that meet within a tolerance are
// chained into loops, and closed loops are nested into regions (an outer
// boundary with its holes). The curves taken move into the loops' edges; their
// list nodes are removed and the caller keeps the list itself.

#include "kernel/regions/GkRegion.h"

// One region per outer boundary appended to result (a new list when null);
// open chains are freed with their curves. Curves are consumed. first (may be
// null) starts the first loop. Null when no list can be allocated.
GkList* gk_loops_build(GkList* curves, GkCurve* first, double tolerance, GkList* result);
// One region: the loop reaching farthest in x is its outer boundary, the loops
// inside it its holes; the curves of the loops outside it are appended back to
// curves. Null when no loop forms.
GkRegion* gk_regions_build(GkList* curves, GkCurve* first, double tolerance);
// One loop of the polyline's segments, closed or open; null when none forms.
GkLoop* gk_loop_from_polyline(GkRegion* region, const GkCurve* polyline);

// A closed loop waiting to be nested.
struct GkNestCandidate {
    GkLoop* loop;
    double max_x;  // gk_loop_max_x
    GkLoopPos pos; // where it is reached
    double area;   // signed
    uint8_t ccw;   // 1 when the area is positive
};

// The closed loops of the list (closure recomputed) as GkNestCandidate items
// (free with gk_free), in nesting order: farther right first, then by larger
// signed area, then counter-clockwise first (values within δ count as equal).
// Nesting orients outer loops and holes by the sign of their areas.
GkList* gk_nest_candidates_new(GkList* loops);
