#pragma once

// What the loop offset makes of each loop the trimmer stitched: judged by
// the distance of its edges' middles from the source, not by one point.

#include "kernel/regions/GkRegion.h"

#include <unordered_set>

namespace gk {

enum class OffsetVerdict {
    Keep,   // every edge lies on the offset (within 2δ)
    Drop,   // no edge lies on the offset: a scrap of the trimming
    Broken, // part on the offset, part inside it (edges or gaps between them), or a long stretch left open
            // where the source is closed
};

class SourceDistance;

// The verdict on a stitched loop of the offset of source by |d|. With probes,
// a closed loop is judged by those of its edges alone (one stands for each
// piece the loop was stitched from); every gap is judged. meet (may be
// null) receives whether the ends at every joint lie within ε.
OffsetVerdict judge_offset_loop(const SourceDistance& source, double d, bool source_closed,
                                const GkLoop* loop, const std::unordered_set<const GkEdge*>* probes = nullptr,
                                bool* meet = nullptr);

} // namespace gk
