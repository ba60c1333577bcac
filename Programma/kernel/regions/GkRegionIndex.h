#pragma once

// Private: a static packed R-tree over boxes, for the region operations that
// would otherwise compare every edge with every other.

#include "kernel/curves/GkTypes.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace gk {

// The Z-order key of a place whose coordinates are scaled to 0 .. 2^32 - 1
// (clamped; not a number counts as 0): places near each other get near keys.
uint64_t z_order_key(double fx, double fy);

class BoxIndex
{
public:
    BoxIndex() = default;
    explicit BoxIndex(const std::vector<GkBox>& boxes) { build(boxes); }

    // Item i has boxes[i]. Boxes with a coordinate that is not a number are left out.
    void build(const std::vector<GkBox>& boxes);
    // The same with the items packed in the order given, without sorting:
    // for the edges of loops, whose neighbours in the order lie near each other.
    void build_in_order(const std::vector<GkBox>& boxes);

    // Calls visit(i) for every item whose box overlaps q (touching counts), in no set order.
    template <class Visit> void query(const GkBox& q, Visit&& visit) const
    {
        if (nodes_.empty())
            return;
        uint32_t stack[kStackSize];
        int32_t top = 0;
        stack[top++] = root_;
        while (top > 0) {
            const Node& node = nodes_[stack[--top]];
            if (!overlaps(node.box, q))
                continue;
            if (node.leaf) {
                for (uint32_t k = node.first; k < node.first + node.count; ++k)
                    if (overlaps(item_boxes_[k], q))
                        visit(items_[k]);
            } else {
                for (uint32_t k = node.first; k < node.first + node.count && top < kStackSize; ++k)
                    stack[top++] = k;
            }
        }
    }

    // The items overlapping q in increasing order.
    void query_sorted(const GkBox& q, std::vector<uint32_t>& out) const;

    // Calls visit(i, j) once for every item i of this index and item j of
    // other whose boxes overlap once i's box is grown by grow, in no set
    // order. Both trees are walked together, so parts of them that lie
    // apart are passed over whole.
    template <class Visit> void join(const BoxIndex& other, double grow, Visit&& visit) const
    {
        if (nodes_.empty() || other.nodes_.empty())
            return;
        std::vector<std::pair<uint32_t, uint32_t>> stack{{root_, other.root_}};
        while (!stack.empty()) {
            const auto [n, m] = stack.back();
            stack.pop_back();
            const Node& a = nodes_[n];
            const Node& b = other.nodes_[m];
            const GkBox ga = grown(a.box, grow);
            if (!overlaps(ga, b.box))
                continue;
            if (a.leaf && b.leaf) {
                for (uint32_t k = a.first; k < a.first + a.count; ++k) {
                    const GkBox gk = grown(item_boxes_[k], grow);
                    if (!overlaps(gk, b.box))
                        continue;
                    for (uint32_t l = b.first; l < b.first + b.count; ++l)
                        if (overlaps(gk, other.item_boxes_[l]))
                            visit(items_[k], other.items_[l]);
                }
            } else if (b.leaf || (!a.leaf && area(a.box) >= area(b.box))) {
                for (uint32_t k = a.first; k < a.first + a.count; ++k)
                    if (overlaps(grown(nodes_[k].box, grow), b.box))
                        stack.emplace_back(k, m);
            } else {
                for (uint32_t l = b.first; l < b.first + b.count; ++l)
                    if (overlaps(ga, other.nodes_[l].box))
                        stack.emplace_back(n, l);
            }
        }
    }

    // The items whose box, grown by margin, meets the half-line from origin
    // along the unit vector dir, in increasing order.
    void query_ray_sorted(const GkPoint& origin, const GkPoint& dir, double margin,
                          std::vector<uint32_t>& out) const;

    // True when the box grown by margin meets that half-line (slab test).
    static bool ray_meets(const GkBox& box, const GkPoint& origin, const GkPoint& dir, double margin);

private:
    static constexpr int32_t kStackSize = 512; // 7 per level of a tree of fan-out 8
    struct Node {
        GkBox box;
        uint32_t first; // first child node, or first item slot for a leaf
        uint32_t count;
        bool leaf;
    };

    static GkBox grown(const GkBox& b, double d)
    {
        return GkBox{{b.min.x - d, b.min.y - d}, {b.max.x + d, b.max.y + d}};
    }

    static double area(const GkBox& b) { return (b.max.x - b.min.x) * (b.max.y - b.min.y); }

public:
    static bool overlaps(const GkBox& a, const GkBox& b)
    {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
    }

private:
    void pack(); // the nodes over items_ and item_boxes_, bottom-up

    std::vector<Node> nodes_;
    std::vector<uint32_t> items_;
    std::vector<GkBox> item_boxes_;
    uint32_t root_ = 0;
};

} // namespace gk
