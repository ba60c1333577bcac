/*
 * Turns a three-axis job into vertices, line strips and materials for drawing.
 * MakeThreeAxisMapping comes first: the builders scale the job through its result and return
 * nothing when it is not valid. The tool path gets one vertex for each position, so the runs from
 * ToolPathRuns index it directly. Both wireframes come from one routine that walks sampled rows
 * and then sampled columns of the height grid, one line strip for each section.
 */
#include "common/ThreeAxisScene.h"

#include "common/SimJob.h"

#include <algorithm>
#include <cmath>
#include <vector>

const SimMaterial kMaterialAxes3 = {{0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1, 1, 1}};
const SimMaterial kMaterialRapid3 = {{0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}, {0, 1, 0, 1}};
const SimMaterial kMaterialCut3 = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};

SimMaterial StockBoxMaterial(uint32_t blockColor)
{
    SimMaterial m = {{1, 1, 1, 0.25f}, {1, 1, 1, 0.25f}, {0, 0, 0, 1}, {}};
    // Brings the colour bytes from 0..255 to 0..1; the other terms do not depend on the block
    // colour.
    ColorTimes(blockColor, 1.0f / 255, 1, m.emissive);
    return m;
}

SimMaterial WireMaterial3(uint32_t blockColor)
{
    SimMaterial m = {{1, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 0}, {}};
    ColorTimes(blockColor, 1.0f / 255, 1, m.emissive);
    return m;
}

SimMaterial MoldedMaterial(uint32_t blockColor)
{
    SimMaterial m = {{}, {1, 1, 1, 0.25f}, {1, 1, 1, 1}, {}};
    // Dividing by 512 keeps the colour just under half strength: a byte of 255 gives 0.498. The
    // diffuse and emissive terms both carry it, so their sum stays below 1.
    ColorTimes(blockColor, 1.0f / 512, 0.25f, m.diffuse);
    ColorTimes(blockColor, 1.0f / 512, 1, m.emissive);
    return m;
}

ThreeAxisMapping MakeThreeAxisMapping(const CSimJob& job)
{
    ThreeAxisMapping map;
    double larger = std::max(double(job.m_fStockWidth), double(job.m_fStockDepth));
    // A stock of no size (or a damaged one) would divide by zero: nothing is drawn.
    if (!job.m_bLoaded || !(std::isfinite(larger) && larger > 0) || !std::isfinite(job.m_fOffsetX) ||
        !std::isfinite(job.m_fOffsetY) || !std::isfinite(job.m_fStockThickness) ||
        !std::isfinite(job.m_fOffsetZ))
        return map;
    // The larger side of the stock becomes 4 scene units: 400 by 200 gives s = 0.01, and an x
    // offset of -200 becomes -2.
    map.s = 4.0 / larger;
    // Heights grow towards negative z, so whatever lies higher in the scene has the smaller z.
    map.zs = -map.s;
    map.ox = map.s * job.m_fOffsetX;
    map.oy = map.s * job.m_fOffsetY;
    return map;
}

std::vector<SimVertex> BuildAxes3(const CSimJob& job, const ThreeAxisMapping& map)
{
    std::vector<SimVertex> v;
    if (!map.valid())
        return v;
    float ox = float(map.ox), oy = float(map.oy), oz = map.Z(job.m_fOffsetZ);
    // The arms are 0.5 scene units long whatever the stock's size; the third points to negative z,
    // the way heights grow.
    SimVertex o{ox, oy, oz}, a{ox + 0.5f, oy, oz}, b{ox, oy + 0.5f, oz}, c{ox, oy, oz - 0.5f};
    auto line = [&v](SimVertex p, float dx1, float dy1, float dz1, float dx2, float dy2, float dz2) {
        v.push_back({p.x + dx1, p.y + dy1, p.z + dz1});
        v.push_back({p.x + dx2, p.y + dy2, p.z + dz2});
    };
    v.push_back(o), v.push_back(a);
    v.push_back(o), v.push_back(b);
    v.push_back(o), v.push_back(c);
    // Two short strokes back from each tip form the arrowheads.
    line(a, 0, 0, 0, -0.05f, -0.05f, 0);
    line(a, 0, 0, 0, -0.05f, 0.05f, 0);
    line(b, 0, 0, 0, 0.05f, -0.05f, 0);
    line(b, 0, 0, 0, -0.05f, -0.05f, 0);
    line(c, 0, 0, 0, -0.05f, 0, 0.05f);
    line(c, 0, 0, 0, 0.05f, 0, 0.05f);
    // The remaining strokes draw the letters X, Y and Z just beyond the tips, the Z upright in the
    // x-z plane.
    line(a, 0.05f, -0.05f, 0, 0.1f, 0.05f, 0);
    line(a, 0.1f, -0.05f, 0, 0.05f, 0.05f, 0);
    line(b, 0, 0.1f, 0, -0.025f, 0.15f, 0);
    line(b, -0.025f, 0.05f, 0, 0.025f, 0.15f, 0);
    line(c, -0.025f, 0, -0.05f, 0.025f, 0, -0.05f);
    line(c, -0.025f, 0, -0.05f, 0.025f, 0, -0.15f);
    line(c, 0.025f, 0, -0.15f, -0.025f, 0, -0.15f);
    return v;
}

std::vector<SimVertex> BuildToolPath(const CSimJob& job, const ThreeAxisMapping& map)
{
    std::vector<SimVertex> v;
    if (!map.valid())
        return v;
    v.reserve(job.m_positions.size());
    for (const auto& p : job.m_positions)
        v.push_back({map.X(p->x), map.Y(p->y), map.Z(p->z)});
    return v;
}

std::vector<SimPathRun> ToolPathRuns(const CSimJob& job, int step)
{
    int n = job.GetStepEnd(step);
    if (n < 0)
        return {};
    // A segment takes its kind from its end point. The index i + 1 stays inside the list because n
    // is at most the last position.
    return SplitPathRuns(n, [&job](int i) { return job.m_positions[size_t(i) + 1]->flag == 1; });
}

std::vector<SimColorVertex> BuildStockBox(const CSimJob& job, const ThreeAxisMapping& map,
                                          uint32_t blockColor)
{
    std::vector<SimColorVertex> v;
    if (!map.valid())
        return v;
    // Half the sides, as the box is centred on the scene's origin: a stock of 400 by 200 gives a =
    // 2 and b = 1.
    float a = float(map.s * job.m_fStockWidth / 2);
    float b = float(map.s * job.m_fStockDepth / 2);
    float t = map.Z(job.m_fStockThickness);
    uint32_t light = ColorWithAlpha(blockColor, 64);
    uint32_t dense = ColorWithAlpha(blockColor, 160);
    // Alternating alphas grade the box's transparency from corner to corner.
    auto face = [&](const float(&c)[4][3], float nx, float ny, float nz) {
        for (int i = 0; i < 4; ++i)
            v.push_back({c[i][0], c[i][1], c[i][2], nx, ny, nz, i % 2 ? dense : light});
    };
    // The corners of a face go in zigzag, so that 0, 1, 2 and 1, 2, 3 are the two triangles that
    // fill it. Listing them around the edge would leave a gap and an overlap.
    face({{-a, -b, 0}, {-a, b, 0}, {a, -b, 0}, {a, b, 0}}, 0, 0, -1);
    face({{-a, -b, t}, {-a, b, t}, {a, -b, t}, {a, b, t}}, 0, 0, -1);
    face({{-a, b, 0}, {-a, b, t}, {a, b, 0}, {a, b, t}}, 0, -1, 0);
    face({{-a, -b, 0}, {-a, -b, t}, {a, -b, 0}, {a, -b, t}}, 0, -1, 0);
    face({{a, -b, 0}, {a, -b, t}, {a, b, 0}, {a, b, t}}, 1, 0, 0);
    face({{-a, -b, 0}, {-a, -b, t}, {-a, b, 0}, {-a, b, t}}, -1, 0, 0);
    return v;
}

int WireframeSampling(int cols, int rows)
{
    // A grid of 400 columns and 300 rows gives 3, so every third line is drawn; below 400 in sum
    // the result is 1. The sum is taken in 64 bits so that it cannot overflow.
    return std::max(1, int((int64_t(cols) + rows) / 200));
}

namespace {

// Grid points in scene units.
struct GridScene {
    const CHeightGrid& grid;
    const ThreeAxisMapping& map;

    // The offset is already in scene units, so it is added after the scaling.
    float X(int col) const { return float(map.s * grid.ToWorldX(col) + map.ox); }
    float Y(int row) const { return float(map.s * grid.ToWorldY(row) + map.oy); }
};

// One cross-section of count grid points along a row (byRow) or a column;
// line is the row or column, height(i) the cell at point i.
template <class Height, class Emit>
void section(const GridScene& g, bool byRow, int line, int count, bool machined, Height height,
             Emit emitVertex)
{
    auto point = [&](int i, float z) {
        if (byRow)
            emitVertex(SimVertex{g.X(i), g.Y(line), z});
        else
            emitVertex(SimVertex{g.X(line), g.Y(i), z});
    };
    // The strip climbs from the base at z = 0, follows the section and comes down to the base
    // again at the last point.
    point(0, 0.0f);
    // Subtracting 0.01 raises the stock's line slightly above its surface, because up is negative
    // z.
    point(0, float(g.map.zs * height(0) - (machined ? 0.0 : 0.01)));
    if (machined) {
        double prev = height(0);
        for (int i = 1; i < count; ++i) {
            const double h = height(i);
            // Only a change of height needs vertices, as the strip spans level stretches by
            // itself. Heights 5, 5, 5, 2, 2 emit points 2 and 3 here, which makes six vertices
            // with the two at each end.
            if (std::fabs(h - prev) > 1e-7) {
                point(i - 1, float(g.map.zs * prev));
                point(i, float(g.map.zs * h));
            }
            // Kept up to date even when nothing was emitted, so each cell is compared with its
            // direct neighbour.
            prev = h;
        }
    }
    point(count - 1, float(g.map.zs * height(count - 1) - 0.01));
    point(count - 1, 0.0f);
}

// Sampled columns gathered at a time: down a column of a large grid every
// cell lies in another page, across a row they lie close.
constexpr int kColumnBand = 32;

SimLineStrips buildWireframe(const CSimJob& job, const ThreeAxisMapping& map, bool machined)
{
    SimLineStrips out;
    const CHeightGrid& grid = job.m_grid;
    if (!map.valid() || !grid.HasCells())
        return out;
    GridScene g{grid, map};
    const int cols = grid.GetCols(), rows = grid.GetRows();
    const int k = WireframeSampling(cols, rows);
    auto emitVertex = [&out](const SimVertex& v) { out.vertices.push_back(v); };
    for (int r = 0; r < rows; r += k) {
        section(
            g, true, r, cols, machined, [&](int i) -> double { return grid.CellAt(i, r); }, emitVertex);
        // The end is the vertex count so far; the next strip starts there, so it has to be stored
        // right after its section.
        out.stripEnds.push_back(uint32_t(out.vertices.size()));
    }
    std::vector<float> band;
    for (int first = 0; first < cols; first += k * kColumnBand) {
        // The last band may be narrower. With 100 columns and k = 3 the second band starts at
        // column 96 and holds (99 - 96) / 3 + 1 = 2 columns, after 32 in the first.
        const int n = std::min(kColumnBand, (cols - 1 - first) / k + 1);
        // The stock's sections read only their ends.
        if (machined) {
            // Cells are read row by row but stored column by column, at j * rows + r, so that each
            // column lies in one piece for its section. The casts to size_t keep the product from
            // overflowing an int.
            band.resize(size_t(n) * size_t(rows));
            for (int r = 0; r < rows; ++r)
                for (int j = 0; j < n; ++j)
                    band[size_t(j) * size_t(rows) + size_t(r)] = grid.CellAt(first + j * k, r);
        }
        for (int j = 0; j < n; ++j) {
            const int c = first + j * k;
            // Points at the gathered column, or is null for the stock, whose section then takes
            // its two end heights straight from the grid.
            const float* cells = machined ? band.data() + size_t(j) * size_t(rows) : nullptr;
            section(
                g, false, c, rows, machined,
                [&](int i) -> double { return cells ? cells[i] : grid.CellAt(c, i); }, emitVertex);
            out.stripEnds.push_back(uint32_t(out.vertices.size()));
        }
    }
    return out;
}

} // namespace

SimLineStrips BuildStockWireframe(const CSimJob& job, const ThreeAxisMapping& map)
{
    return buildWireframe(job, map, false);
}

SimLineStrips BuildMachinedWireframe(const CSimJob& job, const ThreeAxisMapping& map)
{
    return buildWireframe(job, map, true);
}
