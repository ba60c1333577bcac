#pragma once

#include <algorithm>
#include <limits>
#include <vector>

// The id of a record added to a list whose largest id is `largest`: one
// more, or, when a stored file already holds the largest int, the smallest
// positive id no record uses (one more would overflow).
template <class Records, class IdOf> int NextRecordId(const Records& records, int largest, IdOf idOf)
{
    if (largest < std::numeric_limits<int>::max())
        return largest + 1;
    std::vector<int> used;
    for (const auto& record : records)
        if (idOf(*record) > 0)
            used.push_back(int(idOf(*record)));
    std::sort(used.begin(), used.end());
    int next = 1;
    for (int id : used) {
        if (id > next)
            break;
        next = id + 1;
    }
    return next;
}
