#pragma once

// Which side of a closed boundary a point lies on: a ray from the point is
// crossed with the boundary's curves, and turned by 2.1° whenever a crossing
// is ambiguous (a vertex, a tangency, a stretch along the ray).

#include "kernel/regions/GkRegion.h"

// Classification codes.
enum : int32_t {
    GK_POINT_INSIDE = 0,  // gk_loop_point_side: the loop's left side
    GK_POINT_OUTSIDE = 1, // gk_loop_point_side: the loop's right side
    GK_POINT_ON = 2,
    GK_POINT_UNDETERMINED = 3, // gk_loop_side_of_point only
};

// 0 inside (an odd number of crossings), 1 outside, 2 on a curve. An empty
// list gives 1. After a full turn of ambiguous rays the point counts as on
// the boundary. The curves are not changed.
int32_t gk_curves_point_inside(const GkList* curves, const GkPoint* point);
// gk_curves_point_inside on the loop's edge curves, with 0 and 1 exchanged
// unless the loop runs counter-clockwise: 0 is the loop's left side.
// Returns GK_POINT_INSIDE (0, left), GK_POINT_OUTSIDE (1, right) or
// GK_POINT_ON (2). Not to be confused with gk_loop_side_of_point (offset
// stages), which also reports 3 when it cannot tell and takes open loops.
int32_t gk_loop_point_side(const GkLoop* loop, const GkPoint* point);
