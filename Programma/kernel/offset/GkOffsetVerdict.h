#pragma once

// What the loop offset makes of each loop the trimmer stitched: judged by
// the distance of its edges' middles from the source, not by one point.

#include "kernel/regions/GkRegion.h"

namespace gk {

enum class OffsetVerdict {
    Keep,   // every edge lies on the offset (within 2δ)
    Drop,   // no edge lies on the offset: a scrap of the trimming
    Broken, // part on the offset, part inside it (edges or gaps between them), or a long stretch left open
            // where the source is closed
};

class LoopNearest;

// The verdict on a stitched loop of the offset of source by |d|.
OffsetVerdict judge_offset_loop(const LoopNearest& source, double d, bool source_closed, const GkLoop* loop);

} // namespace gk
