#pragma once

#include <memory>
#include <utility>
#include <vector>

// The exchange sort of the geometry lists: gap n/2 halved down to 1, each pass
// repeated while it exchanges anything, equal keys never exchanged. The order
// it leaves equal keys in is part of what callers see, so the lists keep this
// method. keyOf(const T&) -> double; keys are computed once.
template <class T, class KeyOf>
void GapHalvingSort(std::vector<std::unique_ptr<T>>& items, KeyOf keyOf, bool ascending)
{
    const size_t n = items.size();
    std::vector<double> keys(n);
    for (size_t i = 0; i < n; ++i)
        keys[i] = keyOf(*items[i]);
    for (size_t gap = n / 2; gap > 0; gap /= 2) {
        const size_t limit = n - gap;
        bool exchanged = true;
        while (exchanged) {
            exchanged = false;
            for (size_t i = 0; i < limit; ++i) {
                bool swap = ascending ? keys[i] > keys[i + gap] : keys[i] < keys[i + gap];
                if (swap) {
                    std::swap(keys[i], keys[i + gap]);
                    items[i].swap(items[i + gap]);
                    exchanged = true;
                }
            }
        }
    }
}
