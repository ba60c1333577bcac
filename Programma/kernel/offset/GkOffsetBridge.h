#pragma once

// Private: joining two offset edges of a chain that overlap where they should
// meet (GkOffsetBridge.cpp).

#include "kernel/regions/GkRegion.h"

namespace gk {

// The offset edges before and after a concave joint of two lines, or one or
// more arcs whose offsets by d vanished: when they cross near the gap, the
// earlier one running on to the left of the later, both are cut back to that
// crossing and true is returned; otherwise they are left as they are.
bool bridge_offsets(GkEdge* before, GkEdge* after, double d);

} // namespace gk
