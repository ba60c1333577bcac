/*
 * Files each box under the cells it touches in one grid chosen by its size, as chains of entries
 * that Query walks newest first.
 */
#include "cam/post/guard/BoxIndex.h"

#include <algorithm>
#include <cmath>

void CBoxIndex::Clear(bool keepRoom)
{
    for (Heads& heads : m_levels)
        if (keepRoom)
            heads.clear();
        else
            Heads().swap(heads);
    // The heads hold positions in m_entries, so both are emptied together.
    if (keepRoom)
        m_entries.clear();
    else
        decltype(m_entries)().swap(m_entries);
}

void CBoxIndex::Add(Heads& heads, uint64_t key, uint32_t id)
{
    // A head already there becomes the new entry's next; a new cell starts from UINT32_MAX, which
    // ends the chain.
    const auto [at, added] = heads.try_emplace(key, UINT32_MAX);
    m_entries.push_back({id, at->second});
    at->second = uint32_t(m_entries.size() - 1);
}

void CBoxIndex::Insert(uint32_t id, double left, double bottom, double right, double top)
{
    const double size = std::max(right - left, top - bottom);
    int level = kFirstLevel;
    if (size > 0) {
        int e = 0;
        std::frexp(size, &e); // size < 2^e
        // Size 3 gives e = 2, cells 4 wide, so at most two per axis; size 4 already gives 8.
        level = std::clamp(e, kFirstLevel, kFirstLevel + kLevels - 1);
    }
    Heads& heads = m_levels[size_t(level - kFirstLevel)];
    const int64_t i0 = CellOf(left, level), i1 = CellOf(right, level);
    const int64_t j0 = CellOf(bottom, level), j1 = CellOf(top, level);
    for (int64_t i = i0; i <= i1; ++i)
        for (int64_t j = j0; j <= j1; ++j)
            Add(heads, Key(i, j), id);
}
