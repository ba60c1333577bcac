#pragma once

// Private: a static packed R-tree over boxes, for the region operations that
// would otherwise compare every edge with every other.

#include "kernel/GkTypes.h"

#include <cstdint>
#include <vector>

namespace gk {

class BoxIndex
{
public:
    BoxIndex() = default;
    explicit BoxIndex(const std::vector<GkBox>& boxes) { build(boxes); }

    // Item i has boxes[i]. Boxes with a coordinate that is not a number are left out.
    void build(const std::vector<GkBox>& boxes);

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

    // The items whose box, grown by margin, meets the half-line from origin
    // along the unit vector dir, in increasing order.
    void query_ray_sorted(const GkPoint& origin, const GkPoint& dir, double margin,
                          std::vector<uint32_t>& out) const;

    // True when the box grown by margin meets that half-line (slab test).
    static bool ray_meets(const GkBox& box, const GkPoint& origin, const GkPoint& dir, double margin);

private:
    static constexpr int32_t kStackSize = 512; // 7 per level of a tree of fan-out 8
    struct Node
    {
        GkBox box;
        uint32_t first; // first child node, or first item slot for a leaf
        uint32_t count;
        bool leaf;
    };

    static bool overlaps(const GkBox& a, const GkBox& b)
    {
        return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y;
    }

    std::vector<Node> nodes_;
    std::vector<uint32_t> items_;
    std::vector<GkBox> item_boxes_;
    uint32_t root_ = 0;
};

} // namespace gk
