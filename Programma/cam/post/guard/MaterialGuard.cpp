#include "cam/post/guard/MaterialGuard.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Squares one rapid may split its ground into before it is refused.
constexpr size_t kMaxSquares = size_t(1) << 22;

template <class... Values> bool AllFinite(Values... values)
{
    return (std::isfinite(values) && ...);
}

// The distance from (x, y) to the segment from (x0, y0) to (x1, y1);
// infinite where the squares overflow.
double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Whether the angle lies on the arc from start through sweep (radians).
bool OnSweep(double angle, double start, double sweep)
{
    double turn = sweep >= 0 ? angle - start : start - angle;
    turn = std::fmod(turn, 2 * M_PI);
    if (turn < 0)
        turn += 2 * M_PI;
    return turn <= std::fabs(sweep) + 1e-12;
}

// Whether a point at (dx, dy) from an arc's centre lies on its sweep, told
// by the sides of the lines to its ends without the angle where it lies
// clearly (1e-9 radians) off both ends: 1 on it, 0 off it, -1 not told.
// The angle's own rounding, at starts within a few turns, is far less.
int SweepSide(double start, double sweep, double c0, double s0, double c1, double s1, double dx, double dy)
{
    const double turn = std::fabs(sweep);
    const bool narrow = turn > 1e-6 && turn < M_PI - 1e-6;
    const bool wide = turn > M_PI + 1e-6 && turn < 2 * M_PI - 1e-6;
    if (!(narrow || wide) || !(std::fabs(start) <= 64))
        return -1;
    const double sign = sweep > 0 ? 1.0 : -1.0, margin = 1e-9 * (std::fabs(dx) + std::fabs(dy));
    // Past the start the way the arc turns, and short of its end.
    const double pastStart = sign * (c0 * dy - s0 * dx), beforeEnd = sign * (dx * s1 - dy * c1);
    const bool inStart = pastStart > margin, outStart = pastStart < -margin;
    const bool inEnd = beforeEnd > margin, outEnd = beforeEnd < -margin;
    if (narrow)
        return inStart && inEnd ? 1 : outStart || outEnd ? 0 : -1;
    return inStart || inEnd ? 1 : outStart && outEnd ? 0 : -1;
}

} // namespace

void CMaterialGuard::Clear(double slack)
{
    m_slack = slack > 0 ? slack : 0.01;
    m_top = -1e300;
    m_bodies.assign(1, CCutterBody());
    m_tools.clear();
    m_body = 0;
    decltype(m_feeds)().swap(m_feeds);
    decltype(m_wayOf)().swap(m_wayOf);
    std::vector<uint64_t>().swap(m_anchors);
    m_follow = SIZE_MAX;
    m_index.Clear();
    m_indexed = 0;
    decltype(m_seen)().swap(m_seen);
    decltype(m_ends)().swap(m_ends);
    m_query = 0;
    m_bFault = false;
    m_fault = Fault();
}

void CMaterialGuard::SetTool(const CTool& tool, bool inches)
{
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].IsEqual(tool)) {
            m_body = uint32_t(i + 1);
            return;
        }
    m_tools.push_back(tool);
    m_bodies.push_back(CCutterBody::Of(tool, inches, m_slack));
    m_body = uint32_t(m_bodies.size() - 1);
}

void CMaterialGuard::SetBody(const CCutterBody& body)
{
    m_bodies.push_back(body);
    m_body = uint32_t(m_bodies.size() - 1);
}

bool CMaterialGuard::SameWay(const Feed& f, const Feed& g)
{
    return f.ax == g.ax && f.ay == g.ay && f.bx == g.bx && f.by == g.by && f.sweep == g.sweep &&
           f.inset == g.inset && f.body == g.body && f.arc == g.arc;
}

void CMaterialGuard::Add(const Feed& feed)
{
    if (!(feed.z < m_top) || !AllFinite(feed.ax, feed.ay, feed.bx, feed.by, feed.sweep) ||
        !(m_bodies[feed.body].Radius() > feed.inset))
        return;
    // A feed over the way of an earlier one, by the same body, stands for it
    // where it goes deeper and adds nothing where it does not: the passes of
    // a profile keep the room of one. A pass that repeats an earlier one is
    // found at one of its anchor ways (one in sixteen, by hash) and followed
    // from there feed by feed.
    if (m_follow < m_feeds.size() && SameWay(m_feeds[m_follow], feed)) {
        Lower(m_feeds[m_follow++], feed.z);
        return;
    }
    m_follow = SIZE_MAX;
    const uint64_t hash = WayHash(feed), tag = hash & ~uint64_t(UINT32_MAX);
    uint64_t* free = nullptr;
    if ((hash & 15) == 0) {
        if (m_anchors.empty())
            m_anchors.assign(kAnchors, UINT64_MAX);
        // Among a few slots from the hash's: the way's, or a free one, or the first.
        uint64_t* slot = &m_anchors[(hash >> 4) & (kAnchors - 4)];
        free = slot;
        for (int k = 0; k < 4; ++k) {
            if (slot[k] == UINT64_MAX) {
                free = slot + k;
                break;
            }
            const uint32_t at = uint32_t(slot[k]);
            if ((slot[k] & ~uint64_t(UINT32_MAX)) == tag && SameWay(m_feeds[at], feed)) {
                Lower(m_feeds[at], feed.z);
                m_follow = at + 1;
                return;
            }
        }
    }
    // Room for the whole budget at the first feed, in large pages taken from
    // the system only as they are used: a fresh process pays for each page it
    // touches first, for a 4 KB one about a tenth of what it pays for a 2 MB
    // one, and the feeds never move.
    if (m_feeds.capacity() < m_budget) {
        LargeRoom(m_feeds, m_budget);
        LargeRoom(m_wayOf, m_budget);
    }
    if (m_feeds.size() >= m_budget)
        Summarise();
    if (free)
        *free = tag | m_feeds.size();
    m_feeds.push_back(feed);
    m_wayOf.push_back(hash);
}

void CMaterialGuard::FeedArc(double cx, double cy, double radius, double startAngle, double sweep, double z,
                             double inset)
{
    // Held as a float: rounded up, never narrower than asked.
    const float narrower = std::nextafter(float(inset), INFINITY);
    if (radius >= 0 && inset >= 0)
        Add({cx, cy, radius, startAngle, sweep, z, inset > 0 ? narrower : 0.0f, m_body, 1});
}

void CMaterialGuard::FeedMove(double x0, double y0, double z0, double x1, double y1, double z1)
{
    if (!AllFinite(x0, y0, z0)) {
        // From where the machine stood: it stands at the end now.
        FeedDown(x1, y1, z1);
        return;
    }
    const double level = std::max(z0, z1);
    if (x0 != x1 || y0 != y1)
        FeedLine(x0, y0, x1, y1, level);
    if (z1 < level)
        FeedDown(x1, y1, z1);
}

bool CMaterialGuard::RapidMove(double x0, double y0, double z0, double x1, double y1, double z1)
{
    if (std::isnan(z0))
        return std::isnan(z1) || RapidDown(x1, y1, z1);
    auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    if (same(x0, x1) && same(y0, y1))
        return !(z1 < z0) || RapidDown(x1, y1, z1);
    return RapidLine(x0, y0, x1, y1, std::min(z0, z1));
}

void CMaterialGuard::FeedArcMove(double cx, double cy, double x0, double y0, double z0, double x1, double y1,
                                 double z1, bool clockwise)
{
    if (!AllFinite(cx, cy, x0, y0, z0, x1, y1, z1)) {
        FeedMove(x0, y0, z0, x1, y1, z1);
        return;
    }
    const double r0 = std::hypot(x0 - cx, y0 - cy), r1 = std::hypot(x1 - cx, y1 - cy);
    const double a0 = std::atan2(y0 - cy, x0 - cx);
    double sweep = std::atan2(y1 - cy, x1 - cx) - a0;
    // As the machine turns: a whole circle when the ends are one. Ends a
    // hair apart make a tiny arc, never a whole circle.
    if (clockwise && sweep >= 0)
        sweep -= 2 * M_PI;
    if (!clockwise && sweep <= 0)
        sweep += 2 * M_PI;
    if ((x0 != x1 || y0 != y1) && std::fabs(sweep) > 2 * M_PI - 1e-9)
        sweep = 0;
    const double level = std::max(z0, z1), inset = std::fabs(r0 - r1) / 2;
    FeedArc(cx, cy, (r0 + r1) / 2, a0, sweep, level, inset);
    // Where the arc is judged narrower by more than rounding, the tool still
    // stood whole at its end.
    if (inset > m_slack / 16 || z1 < level)
        FeedDown(x1, y1, z1);
}

// The box a feed's body sweeps.
void CMaterialGuard::IndexFeeds()
{
    // Room for the whole budget at once: a box lies in at most four cells.
    if (m_ends.capacity() < m_budget) {
        m_index.Reserve(4 * m_budget);
        LargeRoom(m_ends, m_budget);
    }
    m_ends.resize(m_feeds.size());
    for (; m_indexed < m_feeds.size(); ++m_indexed) {
        const Feed& f = m_feeds[m_indexed];
        const double r = m_bodies[f.body].Radius() - f.inset + m_slack / 2;
        double left, bottom, right, top;
        if (f.arc) {
            // The arc's ends and the quadrant points it passes.
            const double a1 = f.by + f.sweep;
            m_ends[m_indexed] = {std::cos(f.by), std::sin(f.by), std::cos(a1), std::sin(a1)};
            left = right = f.ax + f.bx * std::cos(f.by);
            bottom = top = f.ay + f.bx * std::sin(f.by);
            auto take = [&](double a) {
                const double x = f.ax + f.bx * std::cos(a), y = f.ay + f.bx * std::sin(a);
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            };
            take(a1);
            for (int q = 0; q < 4; ++q)
                if ((m_shortcuts && std::fabs(f.sweep) >= 2 * M_PI) || OnSweep(q * M_PI / 2, f.by, f.sweep))
                    take(q * M_PI / 2);
        } else {
            left = std::min(f.ax, f.bx), right = std::max(f.ax, f.bx);
            bottom = std::min(f.ay, f.by), top = std::max(f.ay, f.by);
        }
        m_index.Insert(uint32_t(m_indexed), left - r, bottom - r, right + r, top + r);
    }
    m_seen.resize(m_feeds.size(), 0);
}

double CMaterialGuard::DistanceTo(const Feed& f, double x, double y) const
{
    if (!f.arc)
        return SegmentDistance(x, y, f.ax, f.ay, f.bx, f.by);
    // A whole turn holds every angle.
    if (m_shortcuts && std::fabs(f.sweep) >= 2 * M_PI) {
        const double dx = x - f.ax, dy = y - f.ay;
        return std::fabs(std::sqrt(dx * dx + dy * dy) - f.bx);
    }
    return ArcDistance(f, m_ends[size_t(&f - m_feeds.data())], x, y);
}

double CMaterialGuard::ArcDistance(const Feed& f, const ArcEnds& e, double x, double y)
{
    const double dx = x - f.ax, dy = y - f.ay;
    const int side = SweepSide(f.by, f.sweep, e.c0, e.s0, e.c1, e.s1, dx, dy);
    if (side > 0 || (side < 0 && OnSweep(std::atan2(dy, dx), f.by, f.sweep)))
        return std::fabs(std::sqrt(dx * dx + dy * dy) - f.bx);
    const double sx = x - f.ax - f.bx * e.c0, sy = y - f.ay - f.bx * e.s0;
    const double ex = x - f.ax - f.bx * e.c1, ey = y - f.ay - f.bx * e.s1;
    return std::sqrt(std::min(sx * sx + sy * sy, ex * ex + ey * ey));
}

inline void CMaterialGuard::OffsetFromRapid(double x, double y, double& ex, double& ey) const
{
    // Never too far: what lies beyond it is taken as out of the tool's way.
    const double dx = m_rx1 - m_rx0, dy = m_ry1 - m_ry0;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((x - m_rx0) * dx + (y - m_ry0) * dy) / length2, 0.0, 1.0) : 0.0;
    ex = x - (m_rx0 + t * dx), ey = y - (m_ry0 + t * dy);
}

bool CMaterialGuard::Refuse(double x, double y)
{
    // The tool's place on its way nearest to where it meets material.
    const double dx = m_rx1 - m_rx0, dy = m_ry1 - m_ry0;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((x - m_rx0) * dx + (y - m_ry0) * dy) / length2, 0.0, 1.0) : 0.0;
    if (!m_bFault) {
        m_bFault = true;
        m_fault = {m_rx0 + t * dx, m_ry0 + t * dy, m_rz};
    }
    return false;
}

bool CMaterialGuard::OneFeedClears(const Feed& f) const
{
    const CCutterBody& body = m_bodies[m_body];
    const CCutterBody& cutter = m_bodies[f.body];
    if (!body.IsFlat() || !cutter.IsFlat() || !(f.z <= m_rz + m_slack))
        return false;
    // The distance to a segment is convex along the rapid's way: its ends
    // bound it. Not so for an arc, unless the way is a point.
    if (f.arc && (m_rx0 != m_rx1 || m_ry0 != m_ry1))
        return false;
    // The feed widened by half the slack, the body shrunk by the other half.
    const double reach = cutter.Radius() - f.inset - body.Radius() + m_slack;
    return DistanceTo(f, m_rx0, m_ry0) <= reach && DistanceTo(f, m_rx1, m_ry1) <= reach;
}

bool CMaterialGuard::RingsCover(const Square& square, const uint32_t* ids, size_t count, double enough) const
{
    // A whole circle's groove holds the points whose distance from its
    // centre lies in a band; seen from another centre, a band narrower by
    // how far the two centres lie apart. Bands that join cover what no
    // groove alone does: the rings of a pocket cleared round and round.
    struct Band {
        double from, to;
    };
    constexpr size_t kMostBands = 16;
    Band bands[kMostBands];
    size_t n = 0;
    const Feed* centre = nullptr;
    for (size_t i = 0; i < count && n < kMostBands; ++i) {
        const Feed& f = m_feeds[ids[i]];
        const CCutterBody& cutter = m_bodies[f.body];
        if (!f.arc || !(std::fabs(f.sweep) >= 2 * M_PI) || !cutter.IsFlat() || !(f.z <= enough))
            continue;
        if (!centre)
            centre = &f;
        const double apart = std::hypot(f.ax - centre->ax, f.ay - centre->ay);
        const double width = cutter.Radius() + m_slack / 2 - f.inset - apart;
        // Far beyond the roundings of the numbers above, far within the slack.
        const double margin =
            1e-9 * (1 + std::fabs(centre->ax) + std::fabs(centre->ay) + f.bx + cutter.Radius());
        const Band band{f.bx - width + margin, f.bx + width - margin};
        if (band.to > band.from)
            bands[n++] = band;
    }
    if (n < 2)
        return false;
    std::sort(bands, bands + n, [](const Band& a, const Band& b) { return a.from < b.from; });
    // The square's distances from the centre, covered from the nearest out.
    const double u = std::hypot(square.x - centre->ax, square.y - centre->ay);
    const double corner = square.half * M_SQRT2;
    double covered = std::max(0.0, u - corner);
    const double farthest = u + corner;
    // Distances past every number (centres far apart) prove nothing.
    if (!(farthest < HUGE_VAL))
        return false;
    for (size_t i = 0; i < n && bands[i].from <= covered; ++i) {
        covered = std::max(covered, bands[i].to);
        if (covered >= farthest)
            return true;
    }
    return false;
}

bool CMaterialGuard::Clears(const Square& square, size_t first, size_t count)
{
    if (++m_squares > kMaxSquares)
        return Refuse(square.x, square.y);
    const CCutterBody& body = m_bodies[m_body];
    const double half = m_slack / 2;
    const double corner = square.half * M_SQRT2;
    const double shrunk = body.Radius() - half;
    // The distance to the way is the hypot of the offset. The root of its
    // squares lies within a few units in the last place of that: it settles
    // most squares, the hypot is taken only near the edge or where needed.
    double ex = 0, ey = 0;
    OffsetFromRapid(square.x, square.y, ex, ey);
    double toWay = std::sqrt(ex * ex + ey * ey);
    bool exact = false;
    auto exactly = [&] {
        if (!exact)
            toWay = std::hypot(ex, ey), exact = true;
    };
    if (!(toWay >= 1e-140 && toWay <= 1e140))
        exactly();
    if (!exact && toWay * (1 - 1e-13) - corner > shrunk)
        return true;
    if (exact || toWay * (1 + 1e-13) - corner > shrunk) {
        exactly();
        if (toWay - corner > shrunk)
            return true;
    }
    if (!body.IsFlat())
        exactly();
    const double surface = m_rz + body.SurfaceAt(std::max(0.0, toWay - corner) + half);
    if (surface >= m_top - m_slack)
        return true;

    const double enough = surface + m_slack;
    double material = m_top, atCentre = m_top;
    if (material <= enough)
        return true;
    // The candidates are the last on the list; those that reach the square
    // go after them.
    const size_t next = first + count;
    if (m_candidates.size() < next + count)
        m_candidates.resize(next + count);
    uint32_t* const list = m_candidates.data();
    size_t kept = 0;
    for (size_t i = first; i < next; ++i) {
        const uint32_t id = list[i];
        const Feed& f = m_feeds[id];
        const CCutterBody& cutter = m_bodies[f.body];
        // From the feed widened by half the slack, and narrowed by its inset.
        const double d = DistanceTo(f, square.x, square.y) + f.inset - half;
        if (d - corner > cutter.Radius())
            continue;
        list[next + kept++] = id;
        material = std::min(material, f.z + cutter.TakenAbove(d + corner));
        if (m_shortcuts && material <= enough) {
            // Clear whatever the others take. The feed goes first for the
            // squares beside this one, which it most likely clears too.
            std::swap(list[first], list[i]);
            return true;
        }
        atCentre = std::min(atCentre, f.z + cutter.TakenAbove(d));
    }
    if (material <= enough || RingsCover(square, list + next, kept, enough))
        return true;
    // Material at the centre above the shrunk tool there is a fault; a
    // square too small to split further is refused as well.
    exactly();
    const bool inBody = toWay <= shrunk;
    if ((inBody && atCentre > m_rz + body.SurfaceAt(toWay + half) + m_slack) || square.half < m_slack / 8)
        return Refuse(square.x, square.y);
    const double h = square.half / 2;
    return Clears({square.x - h, square.y - h, h}, next, kept) &&
           Clears({square.x + h, square.y - h, h}, next, kept) &&
           Clears({square.x - h, square.y + h, h}, next, kept) &&
           Clears({square.x + h, square.y + h, h}, next, kept);
}

bool CMaterialGuard::RapidLine(double x0, double y0, double x1, double y1, double z)
{
    if (z >= m_top - m_slack)
        return true;
    if (!AllFinite(x0, y0, x1, y1, z)) {
        m_rx0 = x0, m_ry0 = y0, m_rx1 = x1, m_ry1 = y1, m_rz = z;
        return Refuse(x0, y0);
    }
    // In pieces a few tool widths long: each asks the index for the feeds
    // near it alone, however long and slanted the way is.
    const double piece = std::max(8 * m_bodies[m_body].Radius(), 64 * m_slack);
    const long pieces = long(std::clamp(std::ceil(std::hypot(x1 - x0, y1 - y0) / piece), 1.0, 1e6));
    for (long i = 0; i < pieces; ++i) {
        const double t0 = double(i) / double(pieces), t1 = double(i + 1) / double(pieces);
        if (!RapidPiece(x0 + t0 * (x1 - x0), y0 + t0 * (y1 - y0), i + 1 == pieces ? x1 : x0 + t1 * (x1 - x0),
                        i + 1 == pieces ? y1 : y0 + t1 * (y1 - y0), z))
            return false;
    }
    return true;
}

bool CMaterialGuard::RapidPiece(double x0, double y0, double x1, double y1, double z)
{
    m_rx0 = x0, m_ry0 = y0, m_rx1 = x1, m_ry1 = y1, m_rz = z;
    const CCutterBody& body = m_bodies[m_body];
    const double reach = std::max(body.Radius() - m_slack / 2, 0.0);
    const double left = std::min(x0, x1) - reach, right = std::max(x0, x1) + reach;
    const double bottom = std::min(y0, y1) - reach, top = std::max(y0, y1) + reach;

    IndexFeeds();
    if (++m_query == 0) {
        std::fill(m_seen.begin(), m_seen.end(), 0);
        m_query = 1;
    }
    m_candidates.clear();
    // The latest feeds come first: a rapid down the groove its tool has just
    // cut is cleared by one of them.
    bool one = false;
    m_index.Query(left, bottom, right, top, [&](uint32_t id) {
        if (m_seen[id] != m_query) {
            m_seen[id] = m_query;
            one = OneFeedClears(m_feeds[id]);
            m_candidates.push_back(id);
        }
        return !one;
    });
    if (one)
        return true;
    m_squares = 0;
    const double half = std::max(right - left, top - bottom) / 2;
    return Clears({(left + right) / 2, (bottom + top) / 2, half}, 0, m_candidates.size());
}
