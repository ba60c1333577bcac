#pragma once

#include "cam/post/allocator/LargePageAllocator.h"
#include <algorithm>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// Ids of boxes, found by the boxes that overlap a query box. Each box goes
// to the grid whose square cell is the smallest power of two at least as
// large as the box, so that it lies in at most four cells whatever its
// size; a query looks at the cells of every grid in use.
class CBoxIndex
{
public:
    // keepRoom: the memory stays for the boxes inserted next.
    void Clear(bool keepRoom = false);
    void Insert(uint32_t id, double left, double bottom, double right, double top);
    // Room for this many entries without moving them.
    void Reserve(size_t entries) { LargeRoom(m_entries, entries); }
    // Calls visit(id) for every box whose cells the query box meets (a
    // superset of the boxes it overlaps; an id may come more than once), the
    // latest inserted first within a cell, until visit returns false.
    template <class Visit>
    void Query(double left, double bottom, double right, double top, Visit visit) const;
    size_t EntryCount() const { return m_entries.size(); }

private:
    struct Entry {
        uint32_t id, next;
    };
    // Cell key: the cell's row and column, 32 bits each.
    using Heads = std::unordered_map<uint64_t, uint32_t>;
    static constexpr int kFirstLevel = -24, kLevels = 64;

    // 2^-level for each level: by a power of two a product is exact, as a
    // scaling of the exponent would be.
    static constexpr std::array<double, kLevels> kInverseWidths = [] {
        std::array<double, kLevels> inverse{};
        double width = 1;
        for (int level = 0; level > kFirstLevel; --level)
            width /= 2;
        for (double& w : inverse)
            w = 1 / width, width *= 2;
        return inverse;
    }();
    // The cell of v in the grid of cells 2^level wide: within 32 bits, far
    // coordinates share the outermost cells.
    static int64_t CellOf(double v, int level)
    {
        const double cell = std::floor(v * kInverseWidths[size_t(level - kFirstLevel)]);
        return int64_t(std::clamp(cell, double(INT32_MIN), double(INT32_MAX)));
    }
    static uint64_t Key(int64_t i, int64_t j)
    {
        return uint64_t(uint32_t(int32_t(i))) << 32 | uint32_t(int32_t(j));
    }
    void Add(Heads& heads, uint64_t key, uint32_t id);

    std::vector<Heads> m_levels = std::vector<Heads>(kLevels);
    LargeArray<Entry> m_entries;
};

template <class Visit>
void CBoxIndex::Query(double left, double bottom, double right, double top, Visit visit) const
{
    for (int k = 0; k < kLevels; ++k) {
        const Heads& heads = m_levels[size_t(k)];
        if (heads.empty())
            continue;
        const int level = kFirstLevel + k;
        const int64_t i0 = CellOf(left, level), i1 = CellOf(right, level);
        const int64_t j0 = CellOf(bottom, level), j1 = CellOf(top, level);
        auto walk = [&](uint32_t head) {
            for (uint32_t e = head; e != UINT32_MAX; e = m_entries[e].next)
                if (!visit(m_entries[e].id))
                    return false;
            return true;
        };
        // A query wider than the grid holds cells walks the cells it holds.
        if (double(i1 - i0 + 1) * double(j1 - j0 + 1) > double(heads.size())) {
            for (const auto& [key, head] : heads) {
                const int64_t i = int32_t(uint32_t(key >> 32)), j = int32_t(uint32_t(key));
                if (i >= i0 && i <= i1 && j >= j0 && j <= j1 && !walk(head))
                    return;
            }
            continue;
        }
        for (int64_t i = i0; i <= i1; ++i)
            for (int64_t j = j0; j <= j1; ++j) {
                const auto found = heads.find(Key(i, j));
                if (found != heads.end() && !walk(found->second))
                    return;
            }
    }
}
