/*
 * Keeps a vector sorted and unique, so that a bisection serves both lookup and insertion.
 */
#include "core/SortedPtrArray.h"

#include <algorithm>

int CSortedPtrArray::Find(Value value, bool& found) const
{
    auto it = std::lower_bound(m_values.begin(), m_values.end(), value);
    // The bound may be the end, which must be ruled out before it is dereferenced.
    found = it != m_values.end() && *it == value;
    return static_cast<int>(it - m_values.begin());
}

int CSortedPtrArray::InsertUnique(Value value)
{
    bool found = false;
    int index = Find(value, found);
    if (found)
        return -1;
    m_values.insert(m_values.begin() + index, value);
    return index;
}

void CSortedPtrArray::Assign(std::span<const Value> values)
{
    // Sorting a copy keeps this correct when the span views m_values itself.
    std::vector<Value> sorted(values.begin(), values.end());
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    m_values = std::move(sorted);
}
