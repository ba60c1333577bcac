#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <unordered_map>

// What a milling program has cut so far, so that its rapid moves go below
// the stock top only down a groove already cut at least as deep. A cut is
// kept as the deepest tool-tip level per cell of a square grid; a cutter of
// radius r marks the cells its centre path crosses in a grid whose cell is
// the largest power of two not above r / 2, so that a tip counts as in the
// groove when a cell within the tolerance of it was cut deep enough: then a
// cut passed within about 0.7 r of it. Marking is linear in the path length
// over the cell, a look-up takes a few cells per grid. Past kMaxCells cells
// in all, the finest grid is merged into the next coarser one: memory stays
// bounded, and only what counts as near grows. Lengths in drawing units.
class CProgramCuts
{
public:
    CProgramCuts() { Clear(0.01); }
    // Forgets every cut. tolerance (> 0): how far a tip may stand from the
    // path that cut; no cell is smaller.
    void Clear(double tolerance);
    // A feed of a cutter of the radius along a straight segment, or along
    // an arc (centre, radius, start angle and sweep in radians), with its
    // tip at z. Values that are not finite mark nothing.
    void CutSegment(double cutterRadius, double x0, double y0, double x1, double y1, double z);
    void CutArc(double cutterRadius, double cx, double cy, double radius, double startAngle, double sweep,
                double z);
    // Whether a tip at (x, y, z) stands where a cut went down to z or deeper;
    // IsCutAlong asks it of every point of a segment at z.
    bool IsCutAt(double x, double y, double z) const;
    bool IsCutAlong(double x0, double y0, double x1, double y1, double z) const;

    size_t CellCount() const { return m_cells; }
    // About 50 MB of cells.
    static constexpr size_t kMaxCells = size_t(1) << 20;

private:
    struct CellKey {
        int64_t i, j;
        bool operator==(const CellKey& other) const { return i == other.i && j == other.j; }
    };
    struct CellHash {
        size_t operator()(const CellKey& k) const
        {
            return size_t(uint64_t(k.i) * 0x9E3779B97F4A7C15ull ^ uint64_t(k.j) * 0xC2B2AE3D27D4EB4Full);
        }
    };
    // Deepest tip level by cell; the cell of a grid at level L is 2^L.
    using Grid = std::unordered_map<CellKey, double, CellHash>;

    int LevelFor(double cutterRadius, double length) const;
    void Mark(Grid& grid, int64_t i, int64_t j, double z);
    void MarkSegment(int level, double x0, double y0, double x1, double y1, double z);
    void CoarsenWhileTooMany();

    std::map<int, Grid> m_grids;
    double m_tolerance = 0.0;
    int m_minLevel = 0;
    size_t m_cells = 0;
};
