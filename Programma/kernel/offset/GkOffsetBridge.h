#pragma once

// Private: joining the offsets on either side of an arc whose own offset
// vanished (GkOffsetBridge.cpp).

#include "kernel/regions/GkRegion.h"

namespace gk {

// The offset edges before and after one or more arcs whose offsets by d
// vanished: when they cross near the gap, the earlier one running on to the
// left of the later, both are cut back to that crossing and true is
// returned; otherwise they are left as they are.
bool bridge_vanished_arc(GkEdge* before, GkEdge* after, double d);

} // namespace gk
