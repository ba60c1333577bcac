#pragma once

// The exact frames of splines that inserts place, remembered by the source
// curve's content and the linear part of the map that placed it. A curve's
// extremes move with the map's translation alone, so a block piece placed
// thousands of times by nested inserts and arrays is measured once for each
// turn and stretch it is given, not at every place. The content, not the
// address, identifies the source: a copy of a piece (an exploded insert's)
// finds its frame too, and a curve freed and made again at the same address
// is not mistaken for the old one.

#include "kernel/GeomKernel.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CPlacedFrames
{
public:
    // The frame remembered for source placed by m, moved by m's translation;
    // false when none is.
    bool Find(const GkCurve* source, const GkMatrix& m, GkBox& frame);
    // Remembers the frame of source placed by the linear part of m alone;
    // that frame moved by m's translation.
    GkBox Keep(const GkCurve* source, const GkMatrix& m, const GkBox& untranslated);

    // What one thread remembers: bounded, and forgotten whole when full.
    static CPlacedFrames& OfThisThread();

    // The values remembered at most, source contents included.
    static constexpr size_t kMostValues = size_t(1) << 20;

private:
    struct Entry {
        std::vector<double> content;
        GkBox frame;
    };
    // The source's content and the map's linear part, flat in m_key.
    bool Flatten(const GkCurve* source, const GkMatrix& m);
    uint64_t KeyHash() const;

    std::unordered_map<uint64_t, Entry> m_entries;
    std::vector<double> m_key;
    size_t m_values = 0;
};
