#pragma once

#include "kernel/GeomKernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

// Items of a stage builder found again by where they lie: each is given by a
// centre and a radius around it that holds all of it, and items can be taken
// out. A search costs about the logarithm of the count wherever the items
// lie, so that a builder asking once per item stays near n log n.
class CNearTree
{
public:
    struct Item {
        GkPoint centre;
        double radius = 0.0;
    };

    CNearTree() = default;
    explicit CNearTree(std::vector<Item> items);

    int Count() const { return int(m_items.size()); }
    bool Contains(int index) const { return m_alive[size_t(index)] != 0; }
    void Remove(int index);

    // The item at the smallest distance below limit, the lowest index among
    // equals; distance(index) gives an item's own distance, which must not
    // be less than its centre's distance minus its radius. -1 for none.
    template <class Distance> int Nearest(const GkPoint& q, double limit, Distance distance) const
    {
        NearestSearch<Distance> search{*this, q, limit, distance};
        search.Visit(0, Count());
        return search.best;
    }

    // The lowest index above after among the items whose centre lies nearer
    // than limit to q; -1 for none.
    int FirstWithin(const GkPoint& q, double limit, int after) const;

private:
    struct Node {
        GkBox box;
        double radius = 0.0;
        int lowest = 0;
        int highest = 0;
        int alive = 0;
    };

    void Build(int lo, int hi);
    // The distance from q to the node's centres box, less its items' radius.
    double Reach(const Node& node, const GkPoint& q) const;

    template <class Distance> struct NearestSearch {
        const CNearTree& tree;
        GkPoint q;
        double limit;
        Distance& distance;
        int best = -1;
        double bestDistance = std::numeric_limits<double>::infinity();

        void Visit(int lo, int hi)
        {
            if (lo >= hi)
                return;
            const int m = lo + (hi - lo) / 2;
            const Node& node = tree.m_nodes[size_t(m)];
            const double reach = tree.Reach(node, q);
            if (node.alive == 0 || !(reach < limit) || reach > bestDistance)
                return;
            const int id = tree.m_order[size_t(m)];
            if (tree.m_alive[size_t(id)]) {
                const double d = distance(id);
                if (d < limit && (d < bestDistance || (d == bestDistance && id < best))) {
                    best = id;
                    bestDistance = d;
                }
            }
            // The child on q's side first: its items are likely the nearer.
            const bool lowFirst = tree.BelowSplit(m, q);
            Visit(lowFirst ? lo : m + 1, lowFirst ? m : hi);
            Visit(lowFirst ? m + 1 : lo, lowFirst ? hi : m);
        }
    };

    bool BelowSplit(int m, const GkPoint& q) const;
    int FirstIn(int lo, int hi, const GkPoint& q, double limit, int after, int best) const;

    std::vector<Item> m_items;
    std::vector<uint8_t> m_alive;
    // The items in tree order: the node of the range [lo, hi) sits at its
    // middle m, its children are [lo, m) and [m + 1, hi).
    std::vector<int> m_order;
    std::vector<int> m_place;
    std::vector<Node> m_nodes;
    std::vector<uint8_t> m_axis;
};
