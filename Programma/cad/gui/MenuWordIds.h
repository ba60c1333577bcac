#pragma once

#include <vector>

// The command ids of a view's menu-word table, in table order; a view's
// other menu commands follow them.
template <class Words> std::vector<unsigned> MenuWordIds(const Words& words)
{
    std::vector<unsigned> ids;
    for (const auto& w : words)
        ids.push_back(w.id);
    return ids;
}
