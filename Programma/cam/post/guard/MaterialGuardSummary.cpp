// The material guard's older feeds summed up in fewer, each taking no more
// than the feeds it stands for took, so that memory stays bounded without
// forgetting the ground a long program has cut.
#include "cam/post/guard/MaterialGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Runs are summed up a few thousand feeds at a time, in little room.
constexpr size_t kLongestRun = 4096;

// A line or an arc that stands for the path along a run of vertices, each
// point of it within a deviation (plus the widest inset of the feeds) of
// the path; grown one vertex at a time.
//
// A line: the path goes along it without turning back, so each point of
// the line between the feet of the first and the last vertex has a point
// of the path across from it, on the path's side between its nearest and
// farthest vertex. The line runs midway between those.
//
// An arc about a centre: the path turns round it one way, less than a
// quarter turn per step and less than a whole turn in all (or exactly one,
// back to where it began), so each point of the arc has a point of the path
// on its ray from the centre, between the nearest point of that step's
// segment and the farthest vertex. The arc's radius is midway between the
// nearest and the farthest of the run.
template <class Vertex> class CFollow
{
public:
    // Along the line from a to b.
    bool StartLine(const Vertex& a, const Vertex& b)
    {
        const double dx = b.x - a.x, dy = b.y - a.y, length = std::sqrt(dx * dx + dy * dy);
        if (!(length > 0))
            return false;
        *this = CFollow();
        m_x0 = a.x, m_y0 = a.y, m_ux = dx / length, m_uy = dy / length;
        return true;
    }
    // Round the centre of the circle through a, b and e.
    bool StartArc(const Vertex& a, const Vertex& b, const Vertex& e)
    {
        const double bx = b.x - a.x, by = b.y - a.y, ex = e.x - a.x, ey = e.y - a.y;
        const double det = 2 * (bx * ey - by * ex);
        const double b2 = bx * bx + by * by, e2 = ex * ex + ey * ey;
        if (!(std::fabs(det) > 1e-12 * (b2 + e2)))
            return false;
        *this = CFollow();
        m_arc = true;
        m_cx = a.x + (ey * b2 - by * e2) / det;
        m_cy = a.y + (bx * e2 - ex * b2) / det;
        m_px = m_x0 = a.x - m_cx, m_py = m_y0 = a.y - m_cy;
        m_p2 = m_lowSquared = m_highSquared = m_px * m_px + m_py * m_py;
        m_low = m_high = std::sqrt(m_lowSquared);
        m_turn = det > 0 ? 1.0 : -1.0;
        return true;
    }
    // The path on over vertices[from, to), each by a feed of insets[k - 1]:
    // the first vertex it does not go on to (to where it goes on to all).
    size_t Follow(const Vertex* vertices, const float* insets, size_t from, size_t to, double most)
    {
        // A copy no one else sees stays in registers from step to step.
        CFollow path = *this;
        size_t k = from;
        while (k < to && path.Step(vertices[k], insets[k - 1], most))
            ++k;
        *this = path;
        return k;
    }
    template <class Feed> Feed Stand(double z, uint32_t body) const
    {
        const double mid = (m_low + m_high) / 2;
        const float inset = std::nextafter(float((m_high - m_low) / 2 + m_inset), INFINITY);
        if (!m_arc) {
            const double x = m_x0 - mid * m_uy, y = m_y0 + mid * m_ux;
            return {x, y, x + m_along * m_ux, y + m_along * m_uy, 0.0, z, inset, body, 0};
        }
        // Less than a whole turn: the angle between the ends is the sweep,
        // on the arc's side once it may be past a quarter turn.
        double sweep =
            m_full ? 2 * M_PI * m_turn : std::atan2(m_x0 * m_py - m_y0 * m_px, m_x0 * m_px + m_y0 * m_py);
        if (!m_full && m_turned > M_PI / 2 && sweep * m_turn <= 0)
            sweep += m_turn * 2 * M_PI;
        return {m_cx, m_cy, mid, std::atan2(m_y0, m_x0), sweep, z, inset, body, 1};
    }

private:
    // The path on to the vertex by a feed of that inset; false, and nothing
    // changed, where the stand-in would then stray more than most.
    [[gnu::always_inline]] bool Step(const Vertex& v, double inset, double most)
    {
        if (m_full)
            return false;
        double low = m_low, high = m_high, lowSquared = m_lowSquared, highSquared = m_highSquared;
        double turned = m_turned, crossed = m_crossed, along = m_along;
        bool full = false;
        const double wx = v.x - (m_arc ? m_cx : m_x0), wy = v.y - (m_arc ? m_cy : m_y0);
        double w2 = 0;
        if (m_arc) {
            w2 = wx * wx + wy * wy;
            const double cross = (m_px * wy - m_py * wx) * m_turn, dot = m_px * wx + m_py * wy;
            if (cross < 0 || !(dot > 0))
                return false;
            // The farthest so far; its root only where it grows.
            if (w2 > highSquared) {
                highSquared = w2;
                high = std::max(high, std::sqrt(w2));
            }
            // Each step turns at most its tangent, and at least its sine,
            // which is no less than its cross product over the farthest
            // squared: one division a step.
            turned += cross / dot;
            crossed += cross;
            // Back at the first vertex after more than half a turn, and less
            // than two in all: the path went round once.
            full = wx == m_x0 && wy == m_y0 && crossed / highSquared > M_PI && turned < 4 * M_PI;
            if (!(full || turned < 2 * M_PI - 1e-6))
                return false;
            // The step's segment: its nearest point to the centre, its ends.
            const double sx = wx - m_px, sy = wy - m_py, s2 = sx * sx + sy * sy;
            const double ps = m_px * sx + m_py * sy;
            // No nearer than the nearest so far where even the segment's line
            // keeps clear of that by more than the rounding of either: the
            // squares times s2, with no division.
            if (!((m_p2 * (1 - 1e-12) - lowSquared) * s2 > ps * ps)) {
                const double t = s2 > 0 ? std::clamp(-ps / s2, 0.0, 1.0) : 0.0;
                const double nx = m_px + t * sx, ny = m_py + t * sy;
                // The root only of a nearer point: as the roots, so their squares.
                const double n2 = nx * nx + ny * ny;
                if (n2 < lowSquared) {
                    lowSquared = n2;
                    low = std::min(low, std::sqrt(n2));
                }
            }
        } else {
            along = wx * m_ux + wy * m_uy;
            if (along < m_along)
                return false;
            const double across = m_ux * wy - m_uy * wx;
            low = std::min(low, across);
            high = std::max(high, across);
        }
        const double within = std::max(m_inset, inset);
        if (!((high - low) / 2 + within <= most))
            return false;
        m_low = low, m_high = high, m_lowSquared = lowSquared, m_highSquared = highSquared, m_inset = within;
        m_turned = turned, m_crossed = crossed, m_along = along, m_full = full;
        m_px = wx, m_py = wy, m_p2 = w2;
        return true;
    }
    bool m_arc = false;
    // The line: its first point and direction, how far along the path got.
    // The arc: the centre, the first vertex and the last from it, the turn.
    double m_x0 = 0, m_y0 = 0, m_ux = 0, m_uy = 0, m_along = 0;
    double m_cx = 0, m_cy = 0, m_px = 0, m_py = 0, m_turn = 1, m_turned = 0;
    // The steps' cross products, summed.
    double m_crossed = 0;
    // The last vertex's distance from the centre, squared.
    double m_p2 = 0;
    bool m_full = false;
    // How near and far the path came: across the line, or from the centre.
    double m_low = 0, m_high = 0;
    // An arc's nearest and farthest so far, squared.
    double m_lowSquared = 0, m_highSquared = 0;
    double m_inset = 0;
};

} // namespace

void CMaterialGuard::Summarise()
{
    // The latest feeds stay as they were written: the rapids of the
    // toolpath being written go down the grooves they have just cut.
    const size_t keep = m_budget / 4, target = m_budget / 2;
    size_t older = m_feeds.size() > keep ? m_feeds.size() - keep : 0;
    older = DropDominated(older);
    // First as close as a tool standing in its own groove still clears;
    // wider only while the feeds do not fit.
    double widest = 0;
    for (const CCutterBody& body : m_bodies)
        widest = std::max(widest, body.Radius());
    for (double deviation = 0.8 * m_slack; m_feeds.size() > target; deviation *= 4) {
        older = MergeChains(older, deviation);
        if (deviation > widest / 4)
            break;
    }
    if (m_feeds.size() > target) {
        // Nothing more to sum up: the oldest are forgotten.
        const size_t drop = std::min(older, m_feeds.size() - target);
        m_feeds.erase(m_feeds.begin(), m_feeds.begin() + ptrdiff_t(drop));
        m_wayOf.erase(m_wayOf.begin(), m_wayOf.begin() + ptrdiff_t(drop));
    }
    m_index.Clear(true);
    m_indexed = 0;
    std::fill(m_anchors.begin(), m_anchors.end(), UINT64_MAX);
    m_follow = SIZE_MAX;
}

// A feed over the same way as another, by the same body and no lower, took
// nothing the other did not: a deeper pass of a profile stands for the
// passes above it. Only the older feeds are compared; a pass among the
// latest meets the ones before it at the next summary.
size_t CMaterialGuard::DropDominated(size_t end)
{
    // Most ways are one feed's alone. Bits by the hash's high half, eight
    // for each feed, mark the values met twice: only the feeds on those may
    // share a way, and only they go to the table below, in their order.
    size_t bits = 64;
    while (bits < 8 * end)
        bits *= 2;
    std::vector<uint64_t>& marks = m_marks;
    marks.assign(bits / 32, 0);
    uint64_t* const once = marks.data();
    uint64_t* const twice = once + bits / 64;
    const uint64_t* const ways = m_wayOf.data();
    for (size_t i = 0; i < end; ++i) {
        const uint64_t b = (ways[i] >> 32) & (bits - 1), mask = uint64_t(1) << (b & 63);
        twice[b >> 6] |= once[b >> 6] & mask;
        once[b >> 6] |= mask;
    }
    std::vector<uint32_t>& shared = m_shared;
    shared.clear();
    for (size_t i = 0; i < end; ++i) {
        const uint64_t b = (ways[i] >> 32) & (bits - 1);
        if (!m_shortcuts || twice[b >> 6] >> (b & 63) & 1)
            shared.push_back(uint32_t(i));
    }
    if (shared.empty())
        return end;

    // Open addressing: each slot the lowest feed of its way, with the high
    // half of its hash so that most probes need no feed.
    size_t size = 1;
    while (size < 2 * shared.size())
        size *= 2;
    constexpr uint64_t kEmpty = UINT64_MAX, kTag = 0xffffffff00000000u;
    std::vector<uint64_t>& slots = marks;
    slots.assign(size, kEmpty);
    std::vector<uint8_t>& drop = m_dropped;
    drop.assign(end, 0);
    bool any = false;
    for (const uint32_t i : shared) {
        const Feed& f = m_feeds[i];
        const uint64_t h = ways[i], tag = h & kTag;
        size_t at = h & (size - 1);
        while (slots[at] != kEmpty &&
               ((slots[at] & kTag) != tag || !SameWay(m_feeds[uint32_t(slots[at])], f)))
            at = (at + 1) & (size - 1);
        if (slots[at] == kEmpty) {
            slots[at] = tag | i;
            continue;
        }
        // The higher of the two goes.
        const uint32_t lowest = uint32_t(slots[at]);
        const bool newerLower = f.z <= m_feeds[lowest].z;
        drop[newerLower ? lowest : i] = 1;
        any = true;
        if (newerLower)
            slots[at] = tag | i;
    }
    if (!any)
        return end;
    size_t w = 0;
    for (size_t i = 0; i < end; ++i)
        if (!drop[i])
            Move(i, w++);
    const size_t kept = w;
    for (size_t i = end; i < m_feeds.size(); ++i)
        Move(i, w++);
    m_feeds.resize(w);
    m_wayOf.resize(w);
    return kept;
}

// Runs of segments at one level by one body, each starting where the one
// before ends, become as few lines or arcs as keep within the deviation of
// the run, each narrower by how far it strays (and by the widest of the
// feeds it stands for). A run that shrinks less than fourfold stays as it
// was, for a wider deviation if one is needed.
size_t CMaterialGuard::MergeChains(size_t end, double deviation)
{
    std::vector<Vertex>& chain = m_chain;
    std::vector<float>& insets = m_insets;
    std::vector<Feed>& merged = m_merged;
    size_t w = 0;
    for (size_t i = 0; i < end;) {
        const Feed first = m_feeds[i];
        size_t j = i + 1;
        if (!first.arc)
            while (j < end && j - i < kLongestRun && !m_feeds[j].arc && m_feeds[j].body == first.body &&
                   m_feeds[j].z == first.z && m_feeds[j].ax == m_feeds[j - 1].bx &&
                   m_feeds[j].ay == m_feeds[j - 1].by)
                ++j;
        merged.clear();
        if (j - i >= 4) {
            chain.assign(1, {first.ax, first.ay});
            insets.clear();
            for (size_t k = i; k < j; ++k) {
                chain.push_back({m_feeds[k].bx, m_feeds[k].by});
                insets.push_back(m_feeds[k].inset);
            }
            const double most = std::min(deviation, m_bodies[first.body].Radius() / 4);
            MergeChain(chain, insets, first.body, first.z, most, merged);
        }
        if (!merged.empty() && merged.size() * 4 <= j - i) {
            // Fewer than the run had, written over it.
            for (const Feed& f : merged) {
                m_wayOf[w] = WayHash(f);
                m_feeds[w++] = f;
            }
        } else {
            for (size_t k = i; k < j; ++k)
                Move(k, w++);
        }
        i = j;
    }
    const size_t kept = w;
    for (size_t i = end; i < m_feeds.size(); ++i)
        Move(i, w++);
    m_feeds.resize(w);
    m_wayOf.resize(w);
    return kept;
}

void CMaterialGuard::MergeChain(const std::vector<Vertex>& chain, const std::vector<float>& insets,
                                uint32_t body, double z, double deviation, std::vector<Feed>& out) const
{
    const size_t n = chain.size() - 1;
    // The stand-in for the steps s to t, line or arc, grown from scratch.
    auto fit = [&](size_t s, size_t t, CFollow<Vertex>& follow) {
        for (const bool arc : {false, true}) {
            if (arc ? !follow.StartArc(chain[s], chain[(s + t) / 2], chain[t])
                    : !follow.StartLine(chain[s], chain[t]))
                continue;
            if (follow.Follow(chain.data(), insets.data(), s + 1, t + 1, deviation) > t)
                return true;
        }
        return false;
    };
    // Runs of one path are much alike (the rings of a pocket grow by a step
    // or so): doubling starts from most of the last long run, and from the
    // first step only where that does not fit.
    size_t guess = 2;
    for (size_t s = 0; s < n;) {
        // A run that fits by doubling; then its line or circle as far as
        // the path keeps to it.
        size_t good = s + 1;
        CFollow<Vertex> best, trial;
        size_t step = guess > 2 && s + guess <= n && fit(s, s + guess, trial) ? guess : 2;
        if (step > 2) {
            good = s + step;
            best = trial;
            step *= 2;
        }
        for (; s + step <= n && fit(s, s + step, trial); step *= 2) {
            good = s + step;
            best = trial;
        }
        if (good - s >= 16)
            guess = (good - s) - (good - s) / 8;
        if (good == s + 1) {
            // No run: the step as it was.
            out.push_back({chain[s].x, chain[s].y, chain[good].x, chain[good].y, 0.0, z, insets[s], body, 0});
            s = good;
            continue;
        }
        good = best.Follow(chain.data(), insets.data(), good + 1, n + 1, deviation) - 1;
        const Feed stand = best.template Stand<Feed>(z, body);
        // Too narrow to take anything: left out.
        if (m_bodies[body].Radius() > stand.inset)
            out.push_back(stand);
        s = good;
    }
}
