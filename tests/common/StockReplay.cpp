#include "common/StockReplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr double kCell = StockReplay::kCell;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

double CentreOf(int64_t i)
{
    return (double(i) + 0.5) * kCell;
}

// The cells whose centres lie in [lo, hi]; false for none.
bool CellsIn(double lo, double hi, int64_t& i0, int64_t& i1)
{
    if (!(lo <= hi))
        return false;
    i0 = int64_t(std::ceil(lo / kCell - 0.5));
    i1 = int64_t(std::floor(hi / kCell - 0.5));
    return i0 <= i1;
}

// The hull of the x ranges added: the pieces of one convex set on a row.
struct Range {
    double lo = kInfinity, hi = -kInfinity;
    void Add(double a, double b)
    {
        if (a <= b) {
            lo = std::min(lo, a);
            hi = std::max(hi, b);
        }
    }
};

// The x of row y within r of (cx, cy).
void AddDiscRow(double cx, double cy, double r, double y, Range& out)
{
    const double w2 = r * r - (y - cy) * (y - cy);
    if (w2 >= 0)
        out.Add(cx - std::sqrt(w2), cx + std::sqrt(w2));
}

// The x with lo <= a x + b <= hi; false for none.
bool LinearRange(double a, double b, double lo, double hi, double& x0, double& x1)
{
    if (std::fabs(a) < 1e-12) {
        x0 = -kInfinity;
        x1 = kInfinity;
        return b >= lo && b <= hi;
    }
    x0 = (lo - b) / a;
    x1 = (hi - b) / a;
    if (x0 > x1)
        std::swap(x0, x1);
    return true;
}

// The lowest tip level while the disc of radius r on a + t (b - a), 0 <= t
// <= 1, covers (px, py): Z at an end of the t where |p - a - t v| <= r.
double LowestOver(const MotionPoint& a, const MotionPoint& b, double px, double py, double r)
{
    const double vx = b.x - a.x, vy = b.y - a.y, dx = px - a.x, dy = py - a.y;
    const double vv = vx * vx + vy * vy;
    if (vv < 1e-18)
        return std::min(a.z, b.z);
    const double along = dx * vx + dy * vy;
    const double disc = along * along - vv * (dx * dx + dy * dy - r * r);
    const double nearest = std::clamp(along / vv, 0.0, 1.0);
    double t0 = nearest, t1 = nearest;
    if (disc > 0) {
        t0 = std::clamp((along - std::sqrt(disc)) / vv, 0.0, 1.0);
        t1 = std::clamp((along + std::sqrt(disc)) / vv, 0.0, 1.0);
    }
    return std::min(a.z + t0 * (b.z - a.z), a.z + t1 * (b.z - a.z));
}

// Calls span(j, i0, i1, level) for the runs of cells of row j whose centres
// lie within r of the segment from a to b; level(i) is the lowest tip level
// over cell i of the row. The segment's disc sweeps a convex set: one run
// per row, the hull of its end discs and the band between them.
template <class Span> void SweepSegment(const MotionPoint& a, const MotionPoint& b, double r, Span&& span)
{
    const double vx = b.x - a.x, vy = b.y - a.y, length = std::hypot(vx, vy);
    int64_t j0 = 0, j1 = -1;
    if (!CellsIn(std::min(a.y, b.y) - r, std::max(a.y, b.y) + r, j0, j1))
        return;
    const double ux = length > 1e-12 ? vx / length : 0, uy = length > 1e-12 ? vy / length : 0;
    for (int64_t j = j0; j <= j1; ++j) {
        const double y = CentreOf(j);
        Range row;
        AddDiscRow(a.x, a.y, r, y, row);
        AddDiscRow(b.x, b.y, r, y, row);
        double p0, p1, q0, q1;
        // Along the segment between its ends, and within r across it.
        if (length > 1e-12 && LinearRange(ux, -a.x * ux + (y - a.y) * uy, 0, length, p0, p1) &&
            LinearRange(-uy, a.x * uy + (y - a.y) * ux, -r, r, q0, q1))
            row.Add(std::max(p0, q0), std::min(p1, q1));
        int64_t i0, i1;
        if (!CellsIn(row.lo, row.hi, i0, i1))
            continue;
        if (a.z == b.z || length <= 1e-12)
            span(j, i0, i1, [z = std::min(a.z, b.z)](int64_t) { return z; });
        else
            span(j, i0, i1, [&](int64_t i) { return LowestOver(a, b, CentreOf(i), y, r); });
    }
}

// The same for an arc from a about the motion's centre to its end, at the
// higher of its two levels: the cells within r of the circle whose angle
// lies in the sweep, and the two end discs.
template <class Span> void SweepArc(const MotionPoint& a, const Motion& m, double r, Span&& span)
{
    const double rho = std::hypot(a.x - m.cx, a.y - m.cy);
    const double a0 = std::atan2(a.y - m.cy, a.x - m.cx);
    double sweep = std::atan2(m.y - m.cy, m.x - m.cx) - a0;
    if (m.rotation > 0 && sweep <= 0)
        sweep += 2 * M_PI;
    if (m.rotation < 0 && sweep >= 0)
        sweep -= 2 * M_PI;
    // rs274's turn count: each beyond the first is a whole circle more.
    const bool full = std::abs(m.rotation) > 1 || std::fabs(sweep) >= 2 * M_PI - 1e-12;
    const double z = std::max(a.z, m.z);
    // Ends at two distances from the centre (numbers rounded as written):
    // the machine runs a spiral between them, its radius even in the angle.
    // Walked in chords that stray less than an eighth of a cell inwards.
    const double rhoEnd = std::hypot(m.x - m.cx, m.y - m.cy);
    if (!full && std::fabs(rhoEnd - rho) > 1e-6) {
        const double far = std::max(rho, rhoEnd), stray = kCell / 8;
        const double step = far > stray ? 2 * std::acos(1 - stray / far) : M_PI / 2;
        const int pieces = int(std::clamp(std::ceil(std::fabs(sweep) / step), 1.0, 1e6));
        MotionPoint from = a;
        for (int i = 1; i <= pieces; ++i) {
            const double t = double(i) / pieces, angle = a0 + t * sweep;
            const double along = rho + t * (rhoEnd - rho);
            const MotionPoint to = i == pieces ? MotionPoint{m.x, m.y, m.z}
                                               : MotionPoint{m.cx + along * std::cos(angle),
                                                             m.cy + along * std::sin(angle), m.z};
            SweepSegment({from.x, from.y, z}, {to.x, to.y, z}, r, span);
            from = to;
        }
        return;
    }
    auto level = [z](int64_t) { return z; };
    // Counter-clockwise from s to e, whatever the writer's direction.
    double sx = a.x - m.cx, sy = a.y - m.cy, ex = m.x - m.cx, ey = m.y - m.cy;
    if (sweep < 0) {
        std::swap(sx, ex);
        std::swap(sy, ey);
    }
    const bool wide = std::fabs(sweep) > M_PI;
    auto inSweep = [&](double px, double py) {
        if (full)
            return true;
        const bool afterStart = sx * py - sy * px >= 0, beforeEnd = px * ey - py * ex >= 0;
        return wide ? afterStart || beforeEnd : afterStart && beforeEnd;
    };
    // The arc's box: its ends and the quadrant points it passes.
    double left = std::min(a.x, m.x), right = std::max(a.x, m.x);
    double bottom = std::min(a.y, m.y), top = std::max(a.y, m.y);
    for (int k = 0; k < 4; ++k) {
        const double px = rho * std::cos(k * M_PI / 2), py = rho * std::sin(k * M_PI / 2);
        if (inSweep(px, py)) {
            left = std::min(left, m.cx + px);
            right = std::max(right, m.cx + px);
            bottom = std::min(bottom, m.cy + py);
            top = std::max(top, m.cy + py);
        }
    }
    int64_t j0 = 0, j1 = -1;
    if (!CellsIn(bottom - r, top + r, j0, j1))
        return;
    const double inner = std::max(0.0, rho - r), outer = rho + r;
    for (int64_t j = j0; j <= j1; ++j) {
        const double y = CentreOf(j), dy = y - m.cy;
        for (const MotionPoint& end : {a, MotionPoint{m.x, m.y, z}}) {
            Range disc;
            AddDiscRow(end.x, end.y, r, y, disc);
            int64_t i0, i1;
            if (CellsIn(disc.lo, disc.hi, i0, i1))
                span(j, i0, i1, level);
        }
        if (dy * dy > outer * outer)
            continue;
        const double wo = std::sqrt(outer * outer - dy * dy);
        const double wi = dy * dy < inner * inner ? std::sqrt(inner * inner - dy * dy) : 0.0;
        const double pieces[2][2] = {{m.cx - wo, m.cx - wi}, {m.cx + wi, m.cx + wo}};
        for (const auto& piece : pieces) {
            int64_t i0, i1;
            if (!CellsIn(std::max(piece[0], left - r), std::min(piece[1], right + r), i0, i1))
                continue;
            // The runs of cells in the sweep; cell indexes are negative left of 0.
            bool inRun = false;
            int64_t run = 0;
            for (int64_t i = i0; i <= i1 + 1; ++i) {
                const bool in = i <= i1 && inSweep(CentreOf(i) - m.cx, dy);
                if (in && !inRun) {
                    run = i;
                    inRun = true;
                }
                if (!in && inRun) {
                    span(j, run, i - 1, level);
                    inRun = false;
                }
            }
        }
    }
}

template <class Span> void Sweep(const MotionPoint& from, const Motion& m, double r, Span&& span)
{
    if (m.kind == Motion::arc)
        SweepArc(from, m, r, span);
    else
        SweepSegment(from, {m.x, m.y, m.z}, r, span);
}

} // namespace

StockReplay::StockReplay(double top) : m_top(top) {}

// Tiles outlive their replay for the next one: fresh memory costs a page
// fault every 4 KB, which a table of programs would pay again and again.
std::vector<StockReplay::Tile>& StockReplay::SpareTiles()
{
    static thread_local std::vector<Tile> spare;
    return spare;
}

StockReplay::~StockReplay()
{
    std::vector<Tile>& spare = SpareTiles();
    for (auto& [key, tile] : m_tiles)
        if (tile && spare.size() < kSpareTiles)
            spare.push_back(std::move(tile));
}

uint64_t StockReplay::TileKey(int64_t ti, int64_t tj)
{
    return uint64_t(uint32_t(int32_t(ti))) << 32 | uint32_t(int32_t(tj));
}

float* StockReplay::TileAt(int64_t ti, int64_t tj, bool make)
{
    Tile& tile = m_tiles[TileKey(ti, tj)];
    if (!tile && make) {
        std::vector<Tile>& spare = SpareTiles();
        if (spare.empty()) {
            tile.reset(new float[kTileSide * kTileSide]);
        } else {
            tile = std::move(spare.back());
            spare.pop_back();
        }
        std::fill_n(tile.get(), kTileSide * kTileSide, float(m_top));
    }
    return tile.get();
}

const float* StockReplay::TileAt(int64_t ti, int64_t tj) const
{
    const auto found = m_tiles.find(TileKey(ti, tj));
    return found == m_tiles.end() ? nullptr : found->second.get();
}

void StockReplay::Feed(const MotionPoint& from, const Motion& m, double radius)
{
    if (!(std::min(from.z, m.z) < m_top))
        return;
    Sweep(from, m, std::max(0.0, radius), [this](int64_t j, int64_t i0, int64_t i1, auto&& level) {
        // Tile by tile, so that a level run is a plain loop over floats.
        for (int64_t i = i0; i <= i1;) {
            const int64_t last = std::min(i1, i | (kTileSide - 1));
            float* h = TileAt(i >> kTileBits, j >> kTileBits, true) + ((j & (kTileSide - 1)) << kTileBits) +
                       (i & (kTileSide - 1));
            for (int64_t n = 0; n <= last - i; ++n) {
                const float z = float(level(i + n));
                h[n] = h[n] < z ? h[n] : z;
            }
            i = last + 1;
        }
    });
}

std::optional<StockViolation> StockReplay::Traverse(const MotionPoint& from, const Motion& m,
                                                    double radius) const
{
    std::optional<StockViolation> worst;
    if (std::min(from.z, m.z) >= m_top - kDepthMargin)
        return worst;
    const double r = std::max(0.0, radius - kDiscMargin);
    Sweep(from, m, r, [&](int64_t j, int64_t i0, int64_t i1, auto&& level) {
        for (int64_t i = i0; i <= i1;) {
            const int64_t last = std::min(i1, i | (kTileSide - 1));
            const float* tile = TileAt(i >> kTileBits, j >> kTileBits);
            const float* h =
                tile ? tile + ((j & (kTileSide - 1)) << kTileBits) + (i & (kTileSide - 1)) : nullptr;
            for (int64_t n = 0; n <= last - i; ++n) {
                const double material = h ? h[n] : m_top, tip = level(i + n);
                if (material - tip > kDepthMargin && (!worst || material - tip > worst->Depth()))
                    worst = StockViolation{0, CentreOf(i + n), CentreOf(j), tip, material};
            }
            i = last + 1;
        }
    });
    return worst;
}

StockReplayResult ReplayProgram(const MachiningCanon& canon, const std::vector<double>& toolDiameters,
                                double top, const MotionPoint* start)
{
    StockReplayResult result;
    result.lowestCut = top;
    if (canon.toolChanges.size() != toolDiameters.size()) {
        result.error = "the program changes tools " + std::to_string(canon.toolChanges.size()) +
                       " times, for " + std::to_string(toolDiameters.size()) + " tools";
        return result;
    }
    StockReplay stock(top);
    MotionPoint at = start ? *start : MotionPoint{0, 0, 0};
    double radius = -1;
    size_t change = 0;
    for (size_t k = 0; k < canon.motions.size(); ++k) {
        for (; change < canon.toolChanges.size() && canon.toolChanges[change] <= k; ++change)
            radius = toolDiameters[change] / 2;
        const Motion& m = canon.motions[k];
        const MotionPoint from = at;
        at = {m.x, m.y, m.z};
        if (radius < 0) {
            result.error = "motion " + std::to_string(k) + " before the first tool change";
            return result;
        }
        if (k == 0 && !start && m.kind == Motion::rapid)
            continue;
        if (k == 0 && !start) {
            result.error = "the program begins with a cut";
            return result;
        }
        if (m.kind != Motion::rapid) {
            stock.Feed(from, m, radius);
            result.lowestCut = std::min({result.lowestCut, from.z, m.z});
            continue;
        }
        if (std::min(from.z, m.z) < top - StockReplay::kDepthMargin)
            ++result.traversesBelowTop;
        if (std::optional<StockViolation> hit = stock.Traverse(from, m, radius)) {
            hit->motion = k;
            result.violations.push_back(*hit);
        }
    }
    return result;
}

StockReplayResult ReplayProgram(const MachiningCanon& canon, const std::map<int, double>& toolTable,
                                double top)
{
    std::vector<double> diameters;
    for (int number : canon.toolNumbers) {
        const auto tool = toolTable.find(number);
        if (tool == toolTable.end()) {
            StockReplayResult result;
            result.error = "no tool " + std::to_string(number) + " in the table";
            return result;
        }
        diameters.push_back(tool->second);
    }
    return ReplayProgram(canon, diameters, top);
}

std::string ShowReplay(const StockReplayResult& result, const MachiningCanon& canon)
{
    if (!result.error.empty())
        return result.error;
    std::string text = std::to_string(result.violations.size()) + " traverses into the material";
    for (size_t n = 0; n < result.violations.size() && n < 5; ++n) {
        const StockViolation& v = result.violations[n];
        char line[240];
        std::snprintf(line, sizeof line,
                      "\n  %s: at (%.3f, %.3f) the tip at Z %.3f, the material up to %.3f (%.3f deep)",
                      ShowMotion(canon.motions[v.motion]).c_str(), v.x, v.y, v.tip, v.material, v.Depth());
        text += line;
    }
    return text;
}
