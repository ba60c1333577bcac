// A static packed R-tree (Z-order packing, fan-out 8).

#include "kernel/regions/GkRegionIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gk {

namespace {

// The most items in a leaf and the most children in an inner node. The stack size in the header is
// reckoned from this value.
constexpr uint32_t kFanOut = 8;

// A coordinate that is not a number fails every comparison and would spoil the united boxes above
// it. Infinite coordinates are let through.
bool usable(const GkBox& b)
{
    return !std::isnan(b.min.x) && !std::isnan(b.min.y) && !std::isnan(b.max.x) && !std::isnan(b.max.y);
}

double centre_x(const GkBox& b)
{
    return 0.5 * (b.min.x + b.max.x);
}

double centre_y(const GkBox& b)
{
    return 0.5 * (b.min.y + b.max.y);
}

GkBox unite(const GkBox& a, const GkBox& b)
{
    return GkBox{{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
                 {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

// Spreads the low 32 bits of v over the even bits of the result.
uint64_t spread_bits(uint64_t v)
{
    v &= 0xffffffffull;
    // Each step splits every group of bits in two and moves the upper half up, from 16 bits down
    // to single ones. In the end bit i stands at 2i: 3 (binary 11) becomes 5 (binary 101).
    v = (v | (v << 16)) & 0x0000ffff0000ffffull;
    v = (v | (v << 8)) & 0x00ff00ff00ff00ffull;
    v = (v | (v << 4)) & 0x0f0f0f0f0f0f0f0full;
    v = (v | (v << 2)) & 0x3333333333333333ull;
    v = (v | (v << 1)) & 0x5555555555555555ull;
    return v;
}

} // namespace

uint64_t z_order_key(double fx, double fy)
{
    // Values that are not finite become 0 before the clamp, since converting not a number to an
    // integer is undefined.
    const uint64_t ix = static_cast<uint64_t>(std::clamp(std::isfinite(fx) ? fx : 0.0, 0.0, 4294967295.0));
    const uint64_t iy = static_cast<uint64_t>(std::clamp(std::isfinite(fy) ? fy : 0.0, 0.0, 4294967295.0));
    // The bits of x take the even places and those of y the odd ones: x = 3 and y = 1 give 5 | 2 =
    // 7.
    return spread_bits(ix) | (spread_bits(iy) << 1);
}

void BoxIndex::build(const std::vector<GkBox>& boxes)
{
    nodes_.clear();
    items_.clear();
    item_boxes_.clear();
    root_ = 0;
    // Items in Z order of their box centres, then packed bottom-up: one sort,
    // and neighbours in the order are near each other.
    GkBox all{{HUGE_VAL, HUGE_VAL}, {-HUGE_VAL, -HUGE_VAL}};
    for (const GkBox& b : boxes)
        if (usable(b))
            all = unite(all, b);
    // The extent of all boxes is stretched over the 32-bit range. Without any extent on an axis
    // the scale is 0 and that axis adds nothing to the keys.
    const double sx = all.max.x > all.min.x ? 4294967295.0 / (all.max.x - all.min.x) : 0.0;
    const double sy = all.max.y > all.min.y ? 4294967295.0 / (all.max.y - all.min.y) : 0.0;
    std::vector<std::pair<uint64_t, uint32_t>> order;
    order.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (!usable(boxes[i]))
            continue;
        // Over a tiny extent the division can overflow to infinity, in which case the axis is left
        // out.
        const double fx = std::isfinite(sx) ? (centre_x(boxes[i]) - all.min.x) * sx : 0.0;
        const double fy = std::isfinite(sy) ? (centre_y(boxes[i]) - all.min.y) * sy : 0.0;
        order.emplace_back(z_order_key(fx, fy), static_cast<uint32_t>(i));
    }
    // The nodes stay empty here, which the queries take as an index without items.
    if (order.empty())
        return;
    // Equal keys are ordered by item number, so the same boxes give the same tree.
    std::sort(order.begin(), order.end());
    items_.reserve(order.size());
    item_boxes_.reserve(order.size());
    for (const auto& o : order) {
        items_.push_back(o.second);
        item_boxes_.push_back(boxes[o.second]);
    }
    pack();
}

void BoxIndex::build_in_order(const std::vector<GkBox>& boxes)
{
    nodes_.clear();
    items_.clear();
    item_boxes_.clear();
    root_ = 0;
    items_.resize(boxes.size());
    item_boxes_.resize(boxes.size());
    size_t n = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (usable(boxes[i])) {
            // Items keep their place in boxes while the slots close up: if box 1 of three is left
            // out, the slots hold items 0 and 2.
            items_[n] = static_cast<uint32_t>(i);
            item_boxes_[n++] = boxes[i];
        }
    }
    items_.resize(n);
    item_boxes_.resize(n);
    if (!items_.empty())
        pack();
}

// Needs at least one item, which both callers check. Leaves are laid down first and each level
// follows the one below, so a node's children are adjacent and first with count is enough to find
// them. Twenty items give leaves 0 to 2 and the root at 3.
void BoxIndex::pack()
{
    // The levels hold about n/8 + n/64 + ... = n/7 nodes, with room added for the part-filled last
    // node of each level. A hundred items need 13 + 2 + 1 = 16 nodes and reserve 30.
    nodes_.reserve(items_.size() / (kFanOut - 1) + 2 * kFanOut);
    for (size_t s = 0; s < items_.size(); s += kFanOut) {
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>(kFanOut, items_.size() - s));
        GkBox box = item_boxes_[s];
        for (uint32_t k = 1; k < count; ++k)
            box = unite(box, item_boxes_[s + k]);
        nodes_.push_back(Node{box, static_cast<uint32_t>(s), count, true});
    }
    size_t level_first = 0;
    size_t level_count = nodes_.size();
    while (level_count > 1) {
        const size_t next_first = nodes_.size();
        for (size_t s = 0; s < level_count; s += kFanOut) {
            const uint32_t count = static_cast<uint32_t>(std::min<size_t>(kFanOut, level_count - s));
            GkBox box = nodes_[level_first + s].box;
            for (uint32_t k = 1; k < count; ++k)
                box = unite(box, nodes_[level_first + s + k].box);
            nodes_.push_back(Node{box, static_cast<uint32_t>(level_first + s), count, false});
        }
        level_first = next_first;
        level_count = nodes_.size() - next_first;
    }
    // The last level built has one node, the root.
    root_ = static_cast<uint32_t>(level_first);
}

void BoxIndex::query_sorted(const GkBox& q, std::vector<uint32_t>& out) const
{
    out.clear();
    query(q, [&](uint32_t i) { out.push_back(i); });
    std::sort(out.begin(), out.end());
}

bool BoxIndex::ray_meets(const GkBox& box, const GkPoint& origin, const GkPoint& dir, double margin)
{
    // Parameter interval along the ray inside each slab of the grown box. For
    // dir = (1, 0) this is the reach test max.x >= x - margin, |y - box| <= margin.
    double lo = 0.0;
    double hi = std::numeric_limits<double>::infinity();
    const double o[2] = {origin.x, origin.y};
    const double d[2] = {dir.x, dir.y};
    const double bmin[2] = {box.min.x - margin, box.min.y - margin};
    const double bmax[2] = {box.max.x + margin, box.max.y + margin};
    for (int k = 0; k < 2; ++k) {
        // The ray runs parallel to this slab, so the origin alone decides. Dividing would give 0/0
        // for an origin on the border.
        if (d[k] == 0) {
            if (o[k] < bmin[k] || o[k] > bmax[k])
                return false;
            continue;
        }
        double t0 = (bmin[k] - o[k]) / d[k];
        double t1 = (bmax[k] - o[k]) / d[k];
        // A negative direction meets the far side first.
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        // The stretches inside the two slabs do not overlap, so the ray is never in both at once.
        // As lo starts at 0, a box wholly behind the origin fails here too.
        if (lo > hi)
            return false;
    }
    return true;
}

void BoxIndex::query_ray_sorted(const GkPoint& origin, const GkPoint& dir, double margin,
                                std::vector<uint32_t>& out) const
{
    out.clear();
    if (nodes_.empty())
        return;
    uint32_t stack[kStackSize];
    int32_t top = 0;
    stack[top++] = root_;
    while (top > 0) {
        const Node& node = nodes_[stack[--top]];
        if (!ray_meets(node.box, origin, dir, margin))
            continue;
        if (node.leaf) {
            for (uint32_t k = node.first; k < node.first + node.count; ++k)
                if (ray_meets(item_boxes_[k], origin, dir, margin))
                    out.push_back(items_[k]);
        } else {
            // One node is taken off and at most 8 put on, a growth of 7 per level. Items numbered
            // in 32 bits need at most 11 levels, far below the bound.
            for (uint32_t k = node.first; k < node.first + node.count && top < kStackSize; ++k)
                stack[top++] = k;
        }
    }
    // Slots follow the packing order and the stack takes the last child first, so the items come
    // out unsorted.
    std::sort(out.begin(), out.end());
}

} // namespace gk
