#pragma once

// Private: joining two offset edges of a chain that overlap, or stop short,
// where they should meet (GkOffsetBridge.cpp).

#include "kernel/regions/GkRegion.h"

namespace gk {

// The offset edges before and after a concave joint of two lines, or one or
// more arcs whose offsets by d vanished: when they cross near the gap, the
// earlier one running on to the left of the later, both are cut back to that
// crossing and true is returned; otherwise they are left as they are.
// Without boxes, two lines' boxes are left to the caller (as in meet_offsets).
bool bridge_offsets(GkEdge* before, GkEdge* after, double d, bool boxes = true);

// The offset lines before and after a convex joint that turns too little for
// a corner arc to matter (see plan_joints): both run on to where their
// carriers cross, the end of one and the start of the other moved there.
// False, leaving them as they are, when they are not lines or do not cross
// within d of the gap. Without boxes the caller updates the lines' boxes
// (gk_curve_update_box) once their ends are final.
bool meet_offsets(GkEdge* before, GkEdge* after, double d, bool boxes = true);

} // namespace gk
