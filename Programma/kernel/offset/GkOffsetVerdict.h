#pragma once

// What the loop offset makes of each loop the trimmer stitched: judged by
// the distance of its edges' middles from the source, not by one point.

#include "kernel/regions/GkRegion.h"

#include <cstdint>
#include <vector>

namespace gk {

enum class OffsetVerdict {
    Keep,   // every edge lies on the offset (within 2δ)
    Drop,   // no edge lies on the offset: a scrap of the trimming
    Broken, // part on the offset, part inside it (edges or gaps between them), or a long stretch left open
            // where the source is closed
};

class SourceDistance;

// The edges that stand for the pieces a loop was stitched from, asked of
// every stitched edge: open addressing over the pointers, in one block.
class ProbeSet
{
public:
    explicit ProbeSet(const std::vector<const GkEdge*>& edges);

    bool contains(const GkEdge* edge) const
    {
        if (!edge)
            return false;
        for (size_t k = slot_of(edge);; k = (k + 1) & mask_) {
            if (slots_[k] == edge)
                return true;
            if (!slots_[k])
                return false;
        }
    }

private:
    // Fibonacci hashing: the top bits of the product spread aligned addresses.
    size_t slot_of(const GkEdge* edge) const
    {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(edge) * uint64_t{0x9E3779B97F4A7C15}) >>
                                   shift_);
    }

    std::vector<const GkEdge*> slots_; // null: empty; a power of two, at most half full
    size_t mask_ = 0;
    int32_t shift_ = 64;
};

// The verdict on a stitched loop of the offset of source by |d|. With probes,
// a closed loop is judged by those of its edges alone (one stands for each
// piece the loop was stitched from); every gap is judged. meet (may be
// null) receives whether the ends at every joint lie within ε.
OffsetVerdict judge_offset_loop(const SourceDistance& source, double d, bool source_closed,
                                const GkLoop* loop, const ProbeSet* probes = nullptr, bool* meet = nullptr);

} // namespace gk
