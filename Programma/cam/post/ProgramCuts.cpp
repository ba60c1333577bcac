/*
 * Remembers where a program has cut and how deep, and answers whether a point or segment was
 * already cut to a level. Cuts lie in sparse grids of square cells, one grid per cell size of
 * 2^level, each cell with the lowest z marked in it. CutSegment marks the cells along the tool's
 * path, CutArc splits an arc into such segments, and IsCutAt and IsCutAlong search the grids. Past
 * the cell limit, the finest grid is merged into the next coarser one.
 */
#include "cam/post/ProgramCuts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// A cut at most this much higher still counts as deep enough.
constexpr double kDepthEps = 1e-6;
// Beyond this a coordinate has no cell (no machine reaches it).
constexpr double kMaxCoordinate = 1e12;
// Cells from 2^-30 to 2^45 units.
constexpr int kLowestLevel = -30;
constexpr int kHighestLevel = 45;
// The chords of an arc: at most this many.
constexpr int kMaxChords = 1 << 16;

// NaN fails the comparison too, so it is refused along with huge values.
bool Usable(double v)
{
    return std::fabs(v) < kMaxCoordinate;
}

// Rounds down, not towards zero: -0.5 and 0.5 with cell 1 land in cells -1 and 0, where a plain
// cast would put both in 0.
int64_t CellOf(double v, double cell)
{
    return int64_t(std::floor(v / cell));
}

} // namespace

void CProgramCuts::Clear(double tolerance)
{
    m_grids.clear();
    m_cells = 0;
    m_tolerance = tolerance > 0 && std::isfinite(tolerance) ? tolerance : 0.01;
    // Rounding up makes the finest cell at least as wide as the tolerance: 0.01 gives level -6,
    // cells of 1/64.
    m_minLevel = std::clamp(int(std::ceil(std::log2(m_tolerance))), kLowestLevel, kHighestLevel);
}

// Picks a cell at most half the radius wide, so its diagonal stays below the radius: radius 3
// gives level 0, cells of 1. The minimum level or a long segment can make it larger. length is
// |dx| + |dy|, because the walk crosses one border at a time.
int CProgramCuts::LevelFor(double cutterRadius, double length) const
{
    int level = cutterRadius > 0 && std::isfinite(cutterRadius) ? int(std::floor(std::log2(cutterRadius / 2)))
                                                                : m_minLevel;
    // One segment marks at most a quarter of the cells kept.
    while (level < kHighestLevel && length / std::ldexp(1.0, level) > double(kMaxCells / 4))
        ++level;
    return std::clamp(level, m_minLevel, kHighestLevel);
}

void CProgramCuts::Mark(Grid& grid, int64_t i, int64_t j, double z)
{
    auto [cell, added] = grid.try_emplace(CellKey{i, j}, z);
    if (added)
        ++m_cells;
    else
        cell->second = std::min(cell->second, z);
}

void CProgramCuts::MarkSegment(int level, double x0, double y0, double x1, double y1, double z)
{
    Grid& grid = m_grids[level];
    const double cell = std::ldexp(1.0, level);
    int64_t i = CellOf(x0, cell), j = CellOf(y0, cell);
    const int64_t iEnd = CellOf(x1, cell), jEnd = CellOf(y1, cell);
    Mark(grid, i, j, z);
    // The cells the segment crosses, in order (a grid walk): at each step
    // the one whose border the segment meets first, never past the end cell.
    const double dx = x1 - x0, dy = y1 - y0;
    const int64_t si = dx > 0 ? 1 : -1, sj = dy > 0 ? 1 : -1;
    const double inf = HUGE_VAL;
    // The fraction of the segment at which it meets the next x border. From x 0.25 to 2.25 with
    // cell 1 that is 0.375, and stepX adds 0.5 for the border after it.
    double tx = dx != 0 ? (double(i + (dx > 0)) * cell - x0) / dx : inf;
    double ty = dy != 0 ? (double(j + (dy > 0)) * cell - y0) / dy : inf;
    const double stepX = dx != 0 ? cell / std::fabs(dx) : inf, stepY = dy != 0 ? cell / std::fabs(dy) : inf;
    while (i != iEnd || j != jEnd) {
        // An axis that has reached its end cell no longer steps, so rounding in tx and ty can't
        // carry the walk past it and the loop ends.
        if (j == jEnd || (i != iEnd && tx < ty)) {
            i += si;
            tx += stepX;
        } else {
            j += sj;
            ty += stepY;
        }
        Mark(grid, i, j, z);
    }
}

void CProgramCuts::CutSegment(double cutterRadius, double x0, double y0, double x1, double y1, double z)
{
    if (!Usable(x0) || !Usable(y0) || !Usable(x1) || !Usable(y1) || !std::isfinite(z))
        return;
    MarkSegment(LevelFor(cutterRadius, std::fabs(x1 - x0) + std::fabs(y1 - y0)), x0, y0, x1, y1, z);
    CoarsenWhileTooMany();
}

void CProgramCuts::CutArc(double cutterRadius, double cx, double cy, double radius, double startAngle,
                          double sweep, double z)
{
    if (!Usable(cx) || !Usable(cy) || !Usable(radius) || !std::isfinite(startAngle) || !std::isfinite(sweep))
        return;
    radius = std::fabs(radius);
    // Chords within half the tolerance of the arc.
    const double half = m_tolerance / 2;
    // A chord over angle a strays from the arc by radius * (1 - cos(a / 2)), solved here for a.
    // Radius 10 and tolerance 0.01 give about 0.0632 radians, so 100 chords for a full circle. A
    // radius within half the tolerance would take acos below its useful range, so it gets one
    // chord per turn.
    const double chordAngle = radius > half ? 2 * std::acos(1 - half / radius) : 2 * M_PI;
    const int n = std::clamp(int(std::ceil(std::fabs(sweep) / chordAngle)), 1, kMaxChords);
    double x = cx + radius * std::cos(startAngle), y = cy + radius * std::sin(startAngle);
    for (int k = 1; k <= n; ++k) {
        // Computed from k each time, so rounding errors don't add up along the arc.
        const double a = startAngle + sweep * k / n;
        const double nx = cx + radius * std::cos(a), ny = cy + radius * std::sin(a);
        CutSegment(cutterRadius, x, y, nx, ny, z);
        x = nx;
        y = ny;
    }
}

bool CProgramCuts::IsCutAt(double x, double y, double z) const
{
    if (!Usable(x) || !Usable(y) || !std::isfinite(z))
        return false;
    const double t = m_tolerance;
    for (const auto& [level, grid] : m_grids) {
        const double cell = std::ldexp(1.0, level);
        // Searches the square of side 2t around the point, so a cut just across a cell border is
        // found. At tolerance 0.01 that is at most 3 cells per axis.
        for (int64_t i = CellOf(x - t, cell), iEnd = CellOf(x + t, cell); i <= iEnd; ++i)
            for (int64_t j = CellOf(y - t, cell), jEnd = CellOf(y + t, cell); j <= jEnd; ++j) {
                auto found = grid.find(CellKey{i, j});
                if (found != grid.end() && found->second <= z + kDepthEps)
                    return true;
            }
    }
    return false;
}

bool CProgramCuts::IsCutAlong(double x0, double y0, double x1, double y1, double z) const
{
    const double length = std::hypot(x1 - x0, y1 - y0);
    // A tip is looked up every tolerance: the boxes of neighbours overlap.
    const double steps = std::ceil(length / m_tolerance);
    // Written with a negation so that NaN is refused too, before the cast to int. A way needing
    // too many lookups counts as not cut.
    if (!(steps <= double(kMaxCells * 4)))
        return false;
    // At least 1, so a single point doesn't divide by zero. Both ends are tested: length 0.035 at
    // tolerance 0.01 gives 4 steps and 5 points.
    const int n = std::max(1, int(steps));
    for (int k = 0; k <= n; ++k) {
        const double f = double(k) / n;
        if (!IsCutAt(x0 + f * (x1 - x0), y0 + f * (y1 - y0), z))
            return false;
    }
    return true;
}

void CProgramCuts::CoarsenWhileTooMany()
{
    while (m_cells > kMaxCells && !m_grids.empty() && m_grids.begin()->first < kHighestLevel) {
        const auto finest = m_grids.begin();
        const int level = finest->first;
        Grid fine = std::move(finest->second);
        m_grids.erase(finest);
        Grid& coarse = m_grids[level + 1];
        // An arithmetic shift halves an index rounding down.
        for (const auto& [key, z] : fine) {
            // Cells 4 and 5 both go to 2, and -3 goes to -2. The merged cell keeps the lowest z of
            // its parts and counts as cut over its whole larger square.
            auto [cell, added] = coarse.try_emplace(CellKey{key.i >> 1, key.j >> 1}, z);
            if (!added)
                cell->second = std::min(cell->second, z);
        }
        // Keeps later segments from filling the level just removed.
        m_minLevel = std::max(m_minLevel, level + 1);
        // Counted afresh, since cells that merged have dropped out of the total.
        m_cells = 0;
        for (const auto& [l, grid] : m_grids)
            m_cells += grid.size();
    }
}
