#pragma once

#include <vector>

// Each item of a stored list keeps the number it was read under
// (m_nReadNumber; -1 for an item made since, copies made into new items
// included), so that a save moves the section or the keys it was read from
// to its place, with the keys the program does not write
// (CSettingsFile::MoveSectionsWithItems).

// The numbers the items were read under, in list order.
template <class List> std::vector<int> ReadNumbers(const List& list)
{
    std::vector<int> numbers;
    numbers.reserve(list.size());
    for (const auto& item : list)
        numbers.push_back(item->m_nReadNumber);
    return numbers;
}

// After the list was written in order: each item stands at its place.
template <class List> void NumberAsSaved(List& list)
{
    int number = 0;
    for (const auto& item : list)
        item->m_nReadNumber = number++;
}
