// A static packed R-tree (sort-tile-recursive packing, fan-out 8).

#include "kernel/GkRegionIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gk {

namespace {

// Upper limit on entries per node, for leaves and inner nodes alike; only the last node of a level
// can hold fewer.
constexpr uint32_t kFanOut = 8;

// NaN compares false with everything, so a NaN centre would break the strict weak ordering that
// std::sort requires in tile(). build() therefore leaves such boxes out of the index.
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

// Orders order[] (indexes into boxes) into vertical slices by x, each slice by y.
void tile(std::vector<uint32_t>& order, const std::vector<GkBox>& boxes)
{
    const size_t n = order.size();
    std::sort(order.begin(), order.end(),
              [&](uint32_t a, uint32_t b) { return centre_x(boxes[a]) < centre_x(boxes[b]); });
    // Rounds up, so a partly filled last group still counts. With n = 100 there are 13 groups,
    // ceil(sqrt(13)) = 4 slices, and 4 * 8 = 32 entries per slice, giving slices of 32, 32, 32 and
    // 4.
    const size_t groups = (n + kFanOut - 1) / kFanOut;
    const size_t slices = static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(groups))));
    // A multiple of kFanOut, so a run of eight consecutive entries, as build() cuts them, never
    // straddles two slices.
    const size_t per_slice = std::max<size_t>(1, slices) * kFanOut;
    for (size_t s = 0; s < n; s += per_slice) {
        const auto first = order.begin() + static_cast<std::ptrdiff_t>(s);
        const auto last = order.begin() + static_cast<std::ptrdiff_t>(std::min(n, s + per_slice));
        std::sort(first, last,
                  [&](uint32_t a, uint32_t b) { return centre_y(boxes[a]) < centre_y(boxes[b]); });
    }
}

GkBox unite(const GkBox& a, const GkBox& b)
{
    return GkBox{{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y)},
                 {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y)}};
}

} // namespace

// Builds bottom-up into one flat array, leaves first and the root last. For 100 usable boxes it
// appends 13 leaves, then 2 parents, then 1 root, so root_ ends as 15. If no box is usable, nodes_
// stays empty and root_ = 0 refers to nothing.
void BoxIndex::build(const std::vector<GkBox>& boxes)
{
    nodes_.clear();
    items_.clear();
    item_boxes_.clear();
    root_ = 0;
    std::vector<uint32_t> order;
    order.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i)
        if (usable(boxes[i]))
            order.push_back(static_cast<uint32_t>(i));
    if (order.empty())
        return;
    tile(order, boxes);
    // items_ maps a slot back to the caller's position in boxes, which skipped boxes make differ
    // from the slot. item_boxes_ runs parallel to it.
    items_ = order;
    item_boxes_.reserve(order.size());
    for (uint32_t i : order)
        item_boxes_.push_back(boxes[i]);
    // Leaves over consecutive item slots.
    for (size_t s = 0; s < items_.size(); s += kFanOut) {
        const uint32_t count = static_cast<uint32_t>(std::min<size_t>(kFanOut, items_.size() - s));
        GkBox box = item_boxes_[s];
        for (uint32_t k = 1; k < count; ++k)
            box = unite(box, item_boxes_[s + k]);
        // In a leaf, first is a slot in items_ and item_boxes_; in an inner node it is an index
        // into nodes_. The leaf flag tells which.
        nodes_.push_back(Node{box, static_cast<uint32_t>(s), count, true});
    }
    size_t level_first = 0;
    size_t level_count = nodes_.size();
    // A single leaf skips this loop and is itself the root.
    while (level_count > 1) {
        // Re-tile this level so that each parent's children are neighbours.
        std::vector<GkBox> level_boxes(level_count);
        for (size_t k = 0; k < level_count; ++k)
            level_boxes[k] = nodes_[level_first + k].box;
        std::vector<uint32_t> level_order(level_count);
        for (size_t k = 0; k < level_count; ++k)
            level_order[k] = static_cast<uint32_t>(k);
        tile(level_order, level_boxes);
        std::vector<Node> reordered(level_count);
        for (size_t k = 0; k < level_count; ++k)
            reordered[k] = nodes_[level_first + level_order[k]];
        // Moving nodes is possible only now, before their parents exist, because parents refer to
        // children by position. A moved node keeps its own first and count, which point to a lower
        // level that no longer changes.
        std::copy(reordered.begin(), reordered.end(),
                  nodes_.begin() + static_cast<std::ptrdiff_t>(level_first));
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
    root_ = static_cast<uint32_t>(level_first);
}

void BoxIndex::query_sorted(const GkBox& q, std::vector<uint32_t>& out) const
{
    out.clear();
    query(q, [&](uint32_t i) { out.push_back(i); });
    // Ascending order makes the result independent of how the tree was packed.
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
        // A ray parallel to this slab never crosses its sides, so the origin must already lie
        // between them. Dividing here could also give 0/0, a NaN.
        if (d[k] == 0) {
            if (o[k] < bmin[k] || o[k] > bmax[k])
                return false;
            continue;
        }
        double t0 = (bmin[k] - o[k]) / d[k];
        double t1 = (bmax[k] - o[k]) / d[k];
        // A negative direction component reaches the max side first.
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        // Equality passes, so touching a corner counts as a hit. Origin (0, 0), dir (1, 1), margin
        // 0 and box (2, 0)-(4, 2) give x interval 2..4 and y interval 0..2, which leaves lo = hi =
        // 2.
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
        // Nodes are tested with the same margin as items. A node's box encloses everything below
        // it, so a miss here rules out the whole subtree.
        if (!ray_meets(node.box, origin, dir, margin))
            continue;
        if (node.leaf) {
            for (uint32_t k = node.first; k < node.first + node.count; ++k)
                if (ray_meets(item_boxes_[k], origin, dir, margin))
                    out.push_back(items_[k]);
        } else {
            for (uint32_t k = node.first; k < node.first + node.count && top < kStackSize; ++k)
                stack[top++] = k;
        }
    }
    std::sort(out.begin(), out.end());
}

} // namespace gk
