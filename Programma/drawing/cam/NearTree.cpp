/*
 * Builds a balanced tree over circles in the plane and searches it for items near a point. The
 * tree has no pointers: Build orders the item indices so that the node of a range sits at its
 * middle, and Remove and FirstIn find nodes again by the same halving. A node sums up its range as
 * a box of centres, a largest radius, a span of indices and a count of living items, which lets a
 * search skip the range whole. Remove only lowers counts; nothing is rebuilt.
 */
#include "drawing/cam/NearTree.h"

// The sizes are read from m_items after the move, which works because m_items is declared ahead of
// the other members.
CNearTree::CNearTree(std::vector<Item> items)
    : m_items(std::move(items)), m_alive(m_items.size(), 1), m_order(m_items.size()), m_place(m_items.size()),
      m_nodes(m_items.size()), m_axis(m_items.size(), 0)
{
    for (size_t i = 0; i < m_order.size(); ++i) {
        m_order[i] = int(i);
        // A place that is not a number sorts last and is never near; a radius
        // that is not finite holds everything.
        Item& item = m_items[i];
        for (double* v : {&item.centre.x, &item.centre.y})
            if (std::isnan(*v))
                *v = std::numeric_limits<double>::infinity();
        // An infinite radius becomes the largest finite one, since infinity less infinity in Reach
        // would not be a number; a radius that is NaN becomes 0.
        if (!(item.radius <= std::numeric_limits<double>::max()))
            item.radius = std::isnan(item.radius) ? 0.0 : std::numeric_limits<double>::max();
    }
    Build(0, Count());
    // The inverse of m_order, which can be filled only once Build has stopped moving entries.
    for (size_t m = 0; m < m_order.size(); ++m)
        m_place[size_t(m_order[m])] = int(m);
}

void CNearTree::Build(int lo, int hi)
{
    if (lo >= hi)
        return;
    const auto first = m_order.begin() + lo, last = m_order.begin() + hi;
    Node node;
    node.box = {{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
                {-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}};
    node.lowest = std::numeric_limits<int>::max();
    node.highest = -1;
    for (auto it = first; it != last; ++it) {
        const Item& item = m_items[size_t(*it)];
        node.box.min.x = std::min(node.box.min.x, item.centre.x);
        node.box.min.y = std::min(node.box.min.y, item.centre.y);
        node.box.max.x = std::max(node.box.max.x, item.centre.x);
        node.box.max.y = std::max(node.box.max.y, item.centre.y);
        node.radius = std::max(node.radius, item.radius);
        node.lowest = std::min(node.lowest, *it);
        node.highest = std::max(node.highest, *it);
    }
    node.alive = hi - lo;
    // Split across the longer side of the box, at the median.
    const uint8_t axis = node.box.max.y - node.box.min.y > node.box.max.x - node.box.min.x ? 1 : 0;
    // Range [0, 7) has its node at 3 and children [0, 3) and [4, 7). Later calls reorder only
    // inside the children, so the item at m stays with its node.
    const int m = lo + (hi - lo) / 2;
    std::nth_element(first, m_order.begin() + m, last, [this, axis](int a, int b) {
        const GkPoint& p = m_items[size_t(a)].centre;
        const GkPoint& q = m_items[size_t(b)].centre;
        return axis ? p.y < q.y : p.x < q.x;
    });
    m_nodes[size_t(m)] = node;
    m_axis[size_t(m)] = axis;
    Build(lo, m);
    Build(m + 1, hi);
}

double CNearTree::Reach(const Node& node, const GkPoint& q) const
{
    const double dx = std::max({node.box.min.x - q.x, 0.0, q.x - node.box.max.x});
    const double dy = std::max({node.box.min.y - q.y, 0.0, q.y - node.box.max.y});
    // A lower bound for the items below: with a box from 0 to 10 both ways, q at (13, 14) and
    // radius 2, dx is 3 and dy 4, so 5 - 2 = 3. Skipping a node by it loses no nearer item.
    return std::max(std::hypot(dx, dy) - node.radius, 0.0);
}

bool CNearTree::BelowSplit(int m, const GkPoint& q) const
{
    const GkPoint& split = m_items[size_t(m_order[size_t(m)])].centre;
    return m_axis[size_t(m)] ? q.y < split.y : q.x < split.x;
}

void CNearTree::Remove(int index)
{
    // A second removal has to stop here, or the counts along the path would drop twice.
    if (index < 0 || index >= Count() || !m_alive[size_t(index)])
        return;
    m_alive[size_t(index)] = 0;
    // Down from the root to the item's place, one fewer alive on the way.
    const int place = m_place[size_t(index)];
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int m = lo + (hi - lo) / 2;
        --m_nodes[size_t(m)].alive;
        if (place == m)
            break;
        if (place < m)
            hi = m;
        else
            lo = m + 1;
    }
}

int CNearTree::FirstWithin(const GkPoint& q, double limit, int after) const
{
    return FirstIn(0, Count(), q, limit, after, -1);
}

int CNearTree::FirstIn(int lo, int hi, const GkPoint& q, double limit, int after, int best) const
{
    if (lo >= hi)
        return best;
    const int m = lo + (hi - lo) / 2;
    const Node& node = m_nodes[size_t(m)];
    // With after = 4 and best = 9, only a node whose span can hold an index from 5 to 8 is
    // entered. Reach also takes off the radius, which is looser than centres need but skips
    // nothing wrongly.
    if (node.alive == 0 || node.highest <= after || (best >= 0 && node.lowest >= best) ||
        !(Reach(node, q) < limit))
        return best;
    const int id = m_order[size_t(m)];
    const Item& item = m_items[size_t(id)];
    if (m_alive[size_t(id)] && id > after && (best < 0 || id < best) &&
        std::hypot(item.centre.x - q.x, item.centre.y - q.y) < limit)
        best = id;
    best = FirstIn(lo, m, q, limit, after, best);
    return FirstIn(m + 1, hi, q, limit, after, best);
}
