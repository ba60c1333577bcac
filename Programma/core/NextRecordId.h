#pragma once

#include <algorithm>
#include <climits>
#include <vector>

// The ids given to records added one after another to a list that uses the
// ids `used`: one more than the largest while that stays within the limit,
// then the smallest positive ids no record uses; 0 once no id up to the
// limit is free. Sorting once makes any number of them n log n.
class CFreeRecordIds
{
public:
    CFreeRecordIds(std::vector<int> used, int limit) : m_limit(limit)
    {
        std::erase_if(used, [](int id) { return id <= 0; });
        std::sort(used.begin(), used.end());
        used.erase(std::unique(used.begin(), used.end()), used.end());
        m_largest = used.empty() ? 0 : used.back();
        m_used = std::move(used);
    }

    int Next()
    {
        if (m_largest < m_limit) {
            m_used.push_back(++m_largest); // still sorted: above every id used
            return m_largest;
        }
        // The gaps, smallest first; every id given from here on is one.
        while (m_at < m_used.size() && m_used[m_at] <= m_gap) {
            if (m_used[m_at] == m_gap)
                ++m_gap;
            ++m_at;
        }
        if (m_gap > m_limit)
            return 0;
        return int(m_gap++);
    }

private:
    std::vector<int> m_used;
    size_t m_at = 0;
    int m_largest = 0;
    int m_limit = INT_MAX;
    long long m_gap = 1;
};

// The id of a record added to a list whose largest id is `largest`: one
// more, or, when that would pass the limit (a stored file may already hold
// the largest int), the smallest positive id no record uses; 0 when every
// id up to the limit is taken.
template <class Records, class IdOf>
int NextRecordId(const Records& records, int largest, IdOf idOf, int limit = INT_MAX)
{
    if (largest < limit)
        return largest + 1;
    std::vector<int> used;
    used.reserve(records.size());
    for (const auto& record : records)
        used.push_back(int(idOf(*record)));
    CFreeRecordIds ids(std::move(used), limit);
    return ids.Next();
}
