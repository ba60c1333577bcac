#pragma once

#include "cam/post/allocator/LargePageAllocator.h"
#include "cam/post/guard/BoxIndex.h"
#include "cam/post/guard/CutterBody.h"
#include "cam/records/Tool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// What a milling program has taken out of the stock so far, so that none of
// its rapid moves drives the tool into material. The program is followed as
// the machine will run it: feeds and rapids are straight or circular in the
// plane at one level, vertical, or sloping (judged at their worse level). A
// feed takes everything its tool's body sweeps (the material above the
// tool's surface, at every place along it); a rapid passes only when the
// body of the current tool stays within the slack of taken ground, along
// its whole way. Past the stock top there is no material. Lengths in
// drawing units, levels in machine Z.
//
// Where material was taken is not stored as cells but as the feeds
// themselves: a rapid is judged by splitting the ground under its tool into
// squares until each is proven clear (under one feed, or under whole
// circles together) or one is found in material, with bounds that only err
// towards a refusal. The slack is spent half on
// shrinking the rapid's body and half on widening every feed, so that
// ground several feeds cover only at exactly their radius is proven clear
// by squares no wider than that half, and no part of the tool reaches more
// than the slack from taken ground.
//
// Memory stays bounded without forgetting ground already cut: a deeper
// pass over the way of an earlier feed lowers that feed instead of adding
// one, and at the budget the older three quarters of the feeds are summed
// up in fewer that take no more than they did (a chain of short feeds
// becomes one line or arc, narrower by how far the chain strays from it,
// first no more than 0.8 of the slack). Only where that cannot bring them
// to half the budget are the oldest forgotten, which can only refuse more.
class CMaterialGuard
{
public:
    CMaterialGuard() { Clear(0.01); }
    // Forgets every feed and fault. slack (> 0): how far the tool may reach
    // into material, sideways and down, and still count as clear.
    void Clear(double slack);
    // The top of the stock; until set, nothing is material.
    void SetStockTop(double top) { m_top = top; }
    double StockTop() const { return m_top; }
    // How far the tool may reach into material and still count as clear.
    double Slack() const { return m_slack; }
    // The tool of the moves that follow.
    void SetTool(const CTool& tool, bool inches);
    void SetBody(const CCutterBody& body);

    // Feeds with the tool's tip at z: along a segment, an arc (centre,
    // radius, start angle and sweep in radians; inset: judged that much
    // narrower than its tool) or down to a point. Values that are not
    // finite take nothing.
    void FeedLine(double x0, double y0, double x1, double y1, double z)
    {
        Add({x0, y0, x1, y1, 0.0, z, 0.0f, m_body, 0});
    }
    void FeedArc(double cx, double cy, double radius, double startAngle, double sweep, double z,
                 double inset = 0.0);
    void FeedDown(double x, double y, double z) { FeedLine(x, y, x, y, z); }
    // Rapids along a segment at z, or down to z at a point. False, with the
    // first fault kept, where the tool would meet material.
    bool RapidLine(double x0, double y0, double x1, double y1, double z);
    bool RapidDown(double x, double y, double z) { return RapidLine(x, y, x, y, z); }

    // Moves of the machine from one point to another; a coordinate not
    // known (NaN) is wherever the machine stood. A feed takes what the
    // tool surely swept: a sloping one no more than at its higher end, and
    // its end point. A rapid is judged at its lower end along its whole
    // way; one that only rises meets nothing new; one from an unknown
    // level is judged where it ends.
    void FeedMove(double x0, double y0, double z0, double x1, double y1, double z1);
    bool RapidMove(double x0, double y0, double z0, double x1, double y1, double z1);
    // An arc about (cx, cy) from the first point to the second, all the way
    // round when they are one. Where the two lie at different distances
    // from the centre (rounded numbers), the tool runs between the two
    // circles: it is taken to sweep the mean circle, narrower by half the
    // difference, and to stand at its end point.
    void FeedArcMove(double cx, double cy, double x0, double y0, double z0, double x1, double y1, double z1,
                     bool clockwise);

    struct Fault {
        double x = 0.0, y = 0.0, z = 0.0;
    };
    bool HasFault() const { return m_bFault; }
    // Where the first refused rapid meets material.
    const Fault& GetFault() const { return m_fault; }

    size_t FeedCount() const { return m_feeds.size(); }
    // The feeds kept before the older ones are summed up. Each feed of the
    // budget costs about 110 bytes (the feed, its index entries, the
    // summary's room), up to about 270 where the feeds lie far apart, each
    // in index cells of its own.
    void SetFeedBudget(size_t feeds) { m_budget = feeds < 64 ? 64 : feeds; }
    static constexpr size_t kDefaultFeedBudget = size_t(1) << 16;
    // Without its shortcuts (they are taken unless told) the guard finds the
    // same answers the long way: only for tests that check the shortcuts.
    void TakeShortcuts(bool take) { m_shortcuts = take; }

private:
    struct Feed {
        // A segment from a to b, or an arc: a its centre, b.x its radius,
        // b.y its start angle.
        double ax, ay, bx, by;
        double sweep;
        double z;
        float inset;
        uint32_t body : 31;
        uint32_t arc : 1;
    };
    struct Square {
        double x, y, half;
    };
    struct Vertex {
        double x, y;
    };

    void Add(const Feed& feed);
    static bool SameWay(const Feed& f, const Feed& g);
    static void Lower(Feed& f, double z) { f.z = z < f.z ? z : f.z; }
    // Once for every feed kept: inline, and its numbers taken in pairs
    // side by side rather than one after another.
    static uint64_t WayHash(const Feed& f)
    {
        auto bits = [](double v) {
            uint64_t b = 0;
            std::memcpy(&b, &v, sizeof b);
            return b;
        };
        // Both halves of the product, folded.
        auto fold = [](uint64_t a, uint64_t b) {
            __extension__ using Wide = unsigned __int128;
            const Wide p = Wide(a) * b;
            return uint64_t(p) ^ uint64_t(p >> 64);
        };
        const uint64_t h =
            fold(bits(f.ax) ^ 0xa0761d6478bd642fu, bits(f.ay) ^ 0xe7037ed1a0b428dbu) ^
            fold(bits(f.bx) ^ 0x8ebc6af09c88c6e3u, bits(f.by) ^ 0x589965cc75374cc3u) ^
            fold(bits(f.sweep) ^ 0x1d8e4e27c47d124fu, (uint64_t(f.body) << 32 | 1) ^ 0x9e3779b97f4a7c15u);
        return fold(h ^ 0xa0761d6478bd642fu, 0xe7037ed1a0b428dbu);
    }
    void IndexFeeds();
    inline double DistanceTo(const Feed& feed, double x, double y) const;
    // The cosine and sine of an arc's start and end angles, taken as it is indexed.
    struct ArcEnds {
        double c0, s0, c1, s1;
    };
    // To an arc, by the angle the point lies at.
    static double ArcDistance(const Feed& feed, const ArcEnds& ends, double x, double y);
    // Whether the body of the rapid stands clear under the square, over the
    // candidates m_candidates[first, first + count), the last on that list;
    // those that reach the square are put after them for its parts.
    bool Clears(const Square& square, size_t first, size_t count);
    // Whether whole circles cut by flat tools, none deeper than enough,
    // together take all the ground of the square, among the feeds ids[0, count).
    bool RingsCover(const Square& square, const uint32_t* ids, size_t count, double enough) const;
    // Whether one feed alone takes all the ground of a flat rapid's body.
    bool OneFeedClears(const Feed& feed) const;
    // From the nearest point of the rapid's way to (x, y).
    void OffsetFromRapid(double x, double y, double& ex, double& ey) const;
    bool Refuse(double x, double y);
    bool RapidPiece(double x0, double y0, double x1, double y1, double z);
    // Sums up the older feeds (MaterialGuardSummary.cpp).
    void Summarise();
    // The feed at from, with its way, to the place at to (no later).
    void Move(size_t from, size_t to)
    {
        m_feeds[to] = m_feeds[from];
        m_wayOf[to] = m_wayOf[from];
    }
    size_t DropDominated(size_t end);
    size_t MergeChains(size_t end, double deviation);
    void MergeChain(const std::vector<Vertex>& chain, const std::vector<float>& insets, uint32_t body,
                    double z, double deviation, std::vector<Feed>& out) const;

    // The bodies of the tools set so far, each once; m_tools[i] made m_bodies[i + 1]
    // (m_bodies[0] is the body set directly).
    std::vector<CCutterBody> m_bodies;
    std::vector<CTool> m_tools;
    uint32_t m_body = 0;
    LargeArray<Feed> m_feeds;
    // The WayHash of each feed, beside the feeds: the summary reads only
    // these to find the ways that several feeds may share.
    LargeArray<uint64_t> m_wayOf;
    size_t m_budget = kDefaultFeedBudget;
    // The anchor ways by hash: the hash's high half and the feed's place;
    // the next feed a repeating pass should match. Forgotten at every summary.
    static constexpr size_t kAnchors = size_t(1) << 13;
    std::vector<uint64_t> m_anchors;
    size_t m_follow = SIZE_MAX;
    CBoxIndex m_index;
    size_t m_indexed = 0;
    // The query that last met each feed, a byte that wraps: a quarter
    // of the room, and no large page of its own to clear.
    std::vector<uint8_t> m_seen;
    // Beside the feeds indexed: an arc's ends.
    LargeArray<ArcEnds> m_ends;
    uint8_t m_query = 0;
    std::vector<uint32_t> m_candidates;
    // The summary's room, kept for the next.
    std::vector<uint64_t> m_marks;
    std::vector<uint32_t> m_shared;
    std::vector<uint8_t> m_dropped;
    std::vector<Vertex> m_chain;
    std::vector<float> m_insets;
    std::vector<Feed> m_merged;

    double m_slack = 0.01;
    double m_top = -1e300;
    bool m_shortcuts = true;
    // The rapid being judged: a segment at a level, and the work spent.
    double m_rx0 = 0, m_ry0 = 0, m_rx1 = 0, m_ry1 = 0, m_rz = 0;
    size_t m_squares = 0;
    bool m_bFault = false;
    Fault m_fault;
};
