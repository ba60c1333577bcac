#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

// The exchange sort of the geometry lists: gap n/2 halved down to 1, each pass
// (compare i with i + gap, exchange when out of order) repeated while it
// exchanges anything, equal keys never exchanged. The order it leaves equal
// keys in is part of what callers see. keyOf(const T&) -> double.
//
// Passes at one gap move elements only among the positions r, r + gap,
// r + 2 gap ..., and repeating them until nothing moves is a bubble sort of
// each such class: a stable sort. So every gap stably sorts its classes,
// which gives the same order in O(n log^2 n) instead of the passes' O(n^2).
template <class T, class KeyOf>
void GapHalvingSort(std::vector<std::unique_ptr<T>>& items, KeyOf keyOf, bool ascending)
{
    const size_t n = items.size();
    if (n < 2)
        return;
    std::vector<std::pair<double, std::unique_ptr<T>>> entries(n);
    bool hasNaN = false;
    for (size_t i = 0; i < n; ++i) {
        entries[i].first = keyOf(*items[i]);
        entries[i].second = std::move(items[i]);
        hasNaN = hasNaN || std::isnan(entries[i].first);
    }
    auto outOfOrder = [ascending](double a, double b) { return ascending ? a > b : a < b; };

    if (hasNaN) {
        // NaN compares false both ways, which no sort routine accepts: run the
        // passes themselves.
        for (size_t gap = n / 2; gap > 0; gap /= 2) {
            for (bool exchanged = true; exchanged;) {
                exchanged = false;
                for (size_t i = 0; i + gap < n; ++i) {
                    if (outOfOrder(entries[i].first, entries[i + gap].first)) {
                        std::swap(entries[i], entries[i + gap]);
                        exchanged = true;
                    }
                }
            }
        }
    } else {
        std::vector<std::pair<double, std::unique_ptr<T>>> group;
        group.reserve(n);
        auto before = [&outOfOrder](const auto& a, const auto& b) { return outOfOrder(b.first, a.first); };
        for (size_t gap = n / 2; gap > 0; gap /= 2) {
            for (size_t r = 0; r < gap; ++r) {
                group.clear();
                for (size_t i = r; i < n; i += gap)
                    group.push_back(std::move(entries[i]));
                std::stable_sort(group.begin(), group.end(), before);
                size_t k = 0;
                for (size_t i = r; i < n; i += gap)
                    entries[i] = std::move(group[k++]);
            }
        }
    }
    for (size_t i = 0; i < n; ++i)
        items[i] = std::move(entries[i].second);
}
