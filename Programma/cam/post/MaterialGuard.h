#pragma once

#include "cam/post/BoxIndex.h"
#include "cam/post/CutterBody.h"
#include "cam/records/Tool.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// What a milling program has taken out of the stock so far, so that none of
// its rapid moves drives the tool into material. The program is followed as
// the writer spells it: feeds and rapids are straight or circular in the
// plane at one level, or vertical. A feed takes everything its tool's body
// sweeps (the material above the tool's surface, at every place along it); a
// rapid passes only when the body of the current tool, shrunk by the slack,
// stays where the material was taken, along its whole way. Past the stock
// top there is no material. Lengths in drawing units, levels in machine Z.
//
// Where material was taken is not stored as cells but as the feeds
// themselves: a rapid is judged by splitting the ground under its tool into
// squares until each is proven clear or one is found in material, with
// bounds that only err towards a refusal. Memory stays bounded: past
// kMaxFeeds the older half of the feeds is forgotten, which can only refuse
// more.
class CMaterialGuard
{
public:
    CMaterialGuard() { Clear(0.01); }
    // Forgets every feed and fault. slack (> 0): how far the tool may reach
    // into material, sideways and down, and still count as clear.
    void Clear(double slack);
    // The top of the stock; until set, nothing is material.
    void SetStockTop(double top) { m_top = top; }
    // The tool of the moves that follow.
    void SetTool(const CTool& tool, bool inches);
    void SetBody(const CCutterBody& body);

    // Feeds with the tool's tip at z: along a segment, an arc (centre,
    // radius, start angle and sweep in radians) or down to a point. Values
    // that are not finite take nothing.
    void FeedLine(double x0, double y0, double x1, double y1, double z);
    void FeedArc(double cx, double cy, double radius, double startAngle, double sweep, double z);
    void FeedDown(double x, double y, double z) { FeedLine(x, y, x, y, z); }
    // Rapids along a segment at z, or down to z at a point. False, with the
    // first fault kept, where the tool would meet material.
    bool RapidLine(double x0, double y0, double x1, double y1, double z);
    bool RapidDown(double x, double y, double z) { return RapidLine(x, y, x, y, z); }

    struct Fault {
        double x = 0.0, y = 0.0, z = 0.0;
    };
    bool HasFault() const { return m_bFault; }
    // Where the first refused rapid meets material.
    const Fault& GetFault() const { return m_fault; }

    size_t FeedCount() const { return m_feeds.size(); }
    static constexpr size_t kMaxFeeds = size_t(1) << 19;

private:
    struct Feed {
        // A segment from a to b, or an arc: a its centre, b.x its radius,
        // b.y its start angle.
        double ax, ay, bx, by;
        double sweep;
        double z;
        uint32_t body;
        uint8_t arc;
    };
    struct Square {
        double x, y, half;
    };

    void Add(const Feed& feed);
    void IndexFeeds();
    double DistanceTo(const Feed& feed, double x, double y) const;
    // The lowest level material may stand at under the square, over the
    // candidates; they are narrowed to those that reach it.
    bool Clears(const Square& square, size_t first, size_t count);
    // Whether one feed alone takes all the ground of a flat rapid's body.
    bool OneFeedClears(const Feed& feed) const;
    double DistanceToRapid(double x, double y) const;
    bool Refuse(double x, double y);

    // The bodies of the tools set so far, each once; m_tools[i] made m_bodies[i + 1]
    // (m_bodies[0] is the body set directly).
    std::vector<CCutterBody> m_bodies;
    std::vector<CTool> m_tools;
    uint32_t m_body = 0;
    std::vector<Feed> m_feeds;
    CBoxIndex m_index;
    size_t m_indexed = 0;
    std::vector<uint32_t> m_seen;
    uint32_t m_query = 0;
    std::vector<uint32_t> m_candidates;

    double m_slack = 0.01;
    double m_top = -1e300;
    // The rapid being judged: a segment at a level, and the work spent.
    double m_rx0 = 0, m_ry0 = 0, m_rx1 = 0, m_ry1 = 0, m_rz = 0;
    size_t m_squares = 0;
    bool m_bFault = false;
    Fault m_fault;
};
