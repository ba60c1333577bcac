#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

// ASCII letters folded, then the bytes compared: <0, 0, >0.
int CompareFolded(std::string_view a, std::string_view b);
// Whether text begins with prefix, letters folded.
bool StartsWithFolded(std::string_view text, std::string_view prefix);

// Ids in the order of their names, compared without case, then of the ids
// themselves: the first id of a name, or every id whose name begins with a
// prefix, is found without a scan. The caller names each id (nameOf(id))
// and must give it the same name while it is indexed. Ids added later wait
// in a short list that is merged in once it grows, so adding costs no sort
// of the whole.
class CIniNameIndex
{
public:
    static constexpr uint32_t kNone = UINT32_MAX;

    void Clear()
    {
        m_sorted.clear();
        m_added.clear();
    }
    void Add(uint32_t id) { m_added.push_back(id); }
    // Sorts the ids added in: an index filled at once looks up by bisection
    // from its first look-up on.
    template <class NameOf> void Sort(const NameOf& nameOf) { Merge(nameOf); }

    // visit(id) for every id of that name, and for every id whose name
    // begins with prefix; in no particular order. visit must not add ids.
    template <class NameOf, class Visit>
    void ForEachNamed(std::string_view name, const NameOf& nameOf, const Visit& visit) const
    {
        VisitMatching(name, nameOf, visit, [&](uint32_t id) { return CompareFolded(nameOf(id), name) == 0; });
    }
    template <class NameOf, class Visit>
    void ForEachPrefixed(std::string_view prefix, const NameOf& nameOf, const Visit& visit) const
    {
        VisitMatching(prefix, nameOf, visit,
                      [&](uint32_t id) { return StartsWithFolded(nameOf(id), prefix); });
    }

    // visit(id) for every id, in the order of the names.
    template <class NameOf, class Visit> void ForEachInOrder(const NameOf& nameOf, const Visit& visit) const
    {
        Merge(nameOf);
        for (uint32_t id : m_sorted)
            visit(id);
    }

private:
    // Past this many unsorted ids a look-up sorts them in first.
    static constexpr size_t kUnsortedMost = 256;

    // The sorted ids from the first name not below from while matches
    // holds, then the unsorted ones that match.
    template <class NameOf, class Visit, class Matches>
    void VisitMatching(std::string_view from, const NameOf& nameOf, const Visit& visit,
                       const Matches& matches) const
    {
        if (m_added.size() > kUnsortedMost)
            Merge(nameOf);
        auto at =
            std::lower_bound(m_sorted.begin(), m_sorted.end(), from, [&](uint32_t id, std::string_view n) {
                return CompareFolded(nameOf(id), n) < 0;
            });
        for (; at != m_sorted.end() && matches(*at); ++at)
            visit(*at);
        for (uint32_t id : m_added)
            if (matches(id))
                visit(id);
    }

    template <class NameOf> void Merge(const NameOf& nameOf) const
    {
        if (m_added.empty())
            return;
        // Each name found once, not at every comparison of the sort.
        std::vector<std::pair<std::string_view, uint32_t>> named;
        named.reserve(m_added.size());
        for (uint32_t id : m_added)
            named.emplace_back(nameOf(id), id);
        std::sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
            const int order = CompareFolded(a.first, b.first);
            return order != 0 ? order < 0 : a.second < b.second;
        });
        for (size_t i = 0; i < named.size(); ++i)
            m_added[i] = named[i].second;
        const auto less = [&](uint32_t a, uint32_t b) {
            const int order = CompareFolded(nameOf(a), nameOf(b));
            return order != 0 ? order < 0 : a < b;
        };
        const size_t middle = m_sorted.size();
        m_sorted.insert(m_sorted.end(), m_added.begin(), m_added.end());
        std::inplace_merge(m_sorted.begin(), m_sorted.begin() + std::ptrdiff_t(middle), m_sorted.end(), less);
        m_added.clear();
    }

    mutable std::vector<uint32_t> m_sorted;
    mutable std::vector<uint32_t> m_added;
};
