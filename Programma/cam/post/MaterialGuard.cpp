#include "cam/post/MaterialGuard.h"

#include <algorithm>
#include <cmath>

namespace {

// Squares one rapid may split its ground into before it is refused.
constexpr size_t kMaxSquares = size_t(1) << 22;

bool Finite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// The distance from (x, y) to the segment from (x0, y0) to (x1, y1).
double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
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

} // namespace

void CMaterialGuard::Clear(double slack)
{
    m_slack = slack > 0 ? slack : 0.01;
    m_top = -1e300;
    m_bodies.assign(1, CCutterBody());
    m_tools.clear();
    m_body = 0;
    std::vector<Feed>().swap(m_feeds);
    m_index.Clear();
    m_indexed = 0;
    std::vector<uint32_t>().swap(m_seen);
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

void CMaterialGuard::Add(const Feed& feed)
{
    if (!(feed.z < m_top) || !Finite({feed.ax, feed.ay, feed.bx, feed.by, feed.sweep}) ||
        !(m_bodies[feed.body].Radius() > 0))
        return;
    // Room for all the feeds kept: they never move but when the older half goes.
    if (m_feeds.capacity() < kMaxFeeds) {
        m_feeds.reserve(kMaxFeeds);
        m_index.Reserve(2 * kMaxFeeds);
    }
    if (m_feeds.size() >= kMaxFeeds) {
        // The older half is forgotten; the index is built again when asked.
        m_feeds.erase(m_feeds.begin(), m_feeds.begin() + ptrdiff_t(kMaxFeeds / 2));
        m_index.Clear();
        m_indexed = 0;
    }
    m_feeds.push_back(feed);
}

void CMaterialGuard::FeedLine(double x0, double y0, double x1, double y1, double z)
{
    Add({x0, y0, x1, y1, 0.0, z, m_body, 0});
}

void CMaterialGuard::FeedArc(double cx, double cy, double radius, double startAngle, double sweep, double z)
{
    if (radius >= 0)
        Add({cx, cy, radius, startAngle, sweep, z, m_body, 1});
}

// The box a feed's body sweeps.
void CMaterialGuard::IndexFeeds()
{
    for (; m_indexed < m_feeds.size(); ++m_indexed) {
        const Feed& f = m_feeds[m_indexed];
        const double r = m_bodies[f.body].Radius();
        double left, bottom, right, top;
        if (f.arc) {
            // The arc's ends and the quadrant points it passes.
            const double a1 = f.by + f.sweep;
            left = right = f.ax + f.bx * std::cos(f.by);
            bottom = top = f.ay + f.bx * std::sin(f.by);
            auto take = [&](double a) {
                const double x = f.ax + f.bx * std::cos(a), y = f.ay + f.bx * std::sin(a);
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            };
            take(a1);
            for (int q = 0; q < 4; ++q)
                if (OnSweep(q * M_PI / 2, f.by, f.sweep))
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
    const double dx = x - f.ax, dy = y - f.ay;
    if (OnSweep(std::atan2(dy, dx), f.by, f.sweep))
        return std::fabs(std::hypot(dx, dy) - f.bx);
    const double a1 = f.by + f.sweep;
    return std::min(std::hypot(x - f.ax - f.bx * std::cos(f.by), y - f.ay - f.bx * std::sin(f.by)),
                    std::hypot(x - f.ax - f.bx * std::cos(a1), y - f.ay - f.bx * std::sin(a1)));
}

double CMaterialGuard::DistanceToRapid(double x, double y) const
{
    return SegmentDistance(x, y, m_rx0, m_ry0, m_rx1, m_ry1);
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
    const double reach = cutter.Radius() - (body.Radius() - m_slack);
    return DistanceTo(f, m_rx0, m_ry0) <= reach && DistanceTo(f, m_rx1, m_ry1) <= reach;
}

bool CMaterialGuard::Clears(const Square& square, size_t first, size_t count)
{
    if (++m_squares > kMaxSquares)
        return Refuse(square.x, square.y);
    const CCutterBody& body = m_bodies[m_body];
    const double corner = square.half * M_SQRT2;
    const double toWay = DistanceToRapid(square.x, square.y);
    // Only the body shrunk by the slack must stand in taken ground.
    const double shrunk = body.Radius() - m_slack;
    if (toWay - corner > shrunk)
        return true;
    const double surface = m_rz + body.SurfaceAt(std::max(0.0, toWay - corner) + m_slack);
    if (surface >= m_top - m_slack)
        return true;

    const size_t next = m_candidates.size();
    double material = m_top, atCentre = m_top;
    for (size_t i = first; i < first + count; ++i) {
        const uint32_t id = m_candidates[i];
        const Feed& f = m_feeds[id];
        const CCutterBody& cutter = m_bodies[f.body];
        const double d = DistanceTo(f, square.x, square.y);
        if (d - corner > cutter.Radius())
            continue;
        m_candidates.push_back(id);
        material = std::min(material, f.z + cutter.TakenAbove(d + corner));
        atCentre = std::min(atCentre, f.z + cutter.TakenAbove(d));
    }
    const size_t kept = m_candidates.size() - next;
    bool clear = material <= surface + m_slack;
    if (!clear) {
        // Material at the centre above the shrunk tool there is a fault;
        // a square too small to split further is refused as well.
        const bool inBody = toWay <= shrunk;
        if ((inBody && atCentre > m_rz + body.SurfaceAt(toWay + m_slack) + m_slack) ||
            square.half < m_slack / 8) {
            clear = Refuse(square.x, square.y);
        } else {
            const double h = square.half / 2;
            clear = Clears({square.x - h, square.y - h, h}, next, kept) &&
                    Clears({square.x + h, square.y - h, h}, next, kept) &&
                    Clears({square.x - h, square.y + h, h}, next, kept) &&
                    Clears({square.x + h, square.y + h, h}, next, kept);
        }
    }
    m_candidates.resize(next);
    return clear;
}

bool CMaterialGuard::RapidLine(double x0, double y0, double x1, double y1, double z)
{
    if (z >= m_top - m_slack)
        return true;
    m_rx0 = x0, m_ry0 = y0, m_rx1 = x1, m_ry1 = y1, m_rz = z;
    if (!Finite({x0, y0, x1, y1, z}))
        return Refuse(x0, y0);
    const CCutterBody& body = m_bodies[m_body];
    const double reach = std::max(body.Radius() - m_slack, 0.0);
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
