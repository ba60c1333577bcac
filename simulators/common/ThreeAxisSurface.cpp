#include "common/SimJob.h"
#include "common/ThreeAxisScene.h"
#include "core/HugePages.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>
#include <vector>

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 sub(Vec3 a, Vec3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 normalized(Vec3 v)
{
    double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (!(len > 0))
        return {0, 0, 0};
    return {v.x / len, v.y / len, v.z / len};
}

class SurfaceBuilder
{
public:
    SurfaceBuilder(const CHeightGrid& grid, const ThreeAxisMapping& map)
        : m_grid(grid), m_map(map), m_cols(grid.GetCols()), m_rows(grid.GetRows())
    {
        // Scene x of every column and y of every row, worked out once.
        m_sceneX.resize(size_t(m_cols));
        for (int c = 0; c < m_cols; ++c)
            m_sceneX[size_t(c)] = m_map.s * m_grid.ToWorldX(c) + m_map.ox;
        m_sceneY.resize(size_t(m_rows));
        for (int r = 0; r < m_rows; ++r)
            m_sceneY[size_t(r)] = m_map.s * m_grid.ToWorldY(r) + m_map.oy;
    }

    // Height at a grid point; 0 outside the grid.
    double H(int c, int r) const
    {
        if (c < 0 || r < 0 || c >= m_cols || r >= m_rows)
            return 0.0;
        return m_grid.CellAt(c, r);
    }

    // Face normal of the four triangles around a grid point, made horizontal:
    // steep walls shade smoothly.
    Vec3 SmoothedNormal(int c, int r) const
    {
        auto world = [this](int cc, int rr) {
            return Vec3{m_grid.ToWorldX(cc), m_grid.ToWorldY(rr), H(cc, rr)};
        };
        Vec3 p = world(c, r), left = world(c - 1, r), up = world(c, r + 1), right = world(c + 1, r),
             down = world(c, r - 1);
        auto face = [&p](Vec3 a, Vec3 b) { return normalized(cross(sub(a, p), sub(b, p))); };
        Vec3 n1 = face(up, left), n2 = face(right, up), n3 = face(down, right), n4 = face(left, down);
        Vec3 sum =
            normalized({n1.x + n2.x + n3.x + n4.x, n1.y + n2.y + n3.y + n4.y, n1.z + n2.z + n3.z + n4.z});
        return normalized({sum.x, sum.y, 0});
    }

    // Appends the triangles to the vertices, which have room for them all.
    void Build(int a, int b, MachinedSurface& out) const
    {
        std::vector<SimMeshVertex>& dst = out.vertices;
        int emitted = 0;
        for (int r = -b; r < m_rows; r += b) {
            int r2 = r + b;
            for (int c = -a; c < m_cols; c += a) {
                int c2 = c + a;
                bool outLow = c < 0, outHigh = c2 >= m_cols, belowLow = r < 0, beyondHigh = r2 >= m_rows;
                if ((outLow || outHigh) && (belowLow || beyondHigh))
                    continue;
                double h00 = H(c, r), h01 = H(c, r2), h11 = H(c2, r2), h10 = H(c2, r);
                int cl = std::max(c, 0), rl = std::max(r, 0);
                int ch = c2 >= m_cols ? m_cols - 1 : c2, rh = r2 >= m_rows ? m_rows - 1 : r2;
                struct Corner {
                    int c, r;
                    double h;
                };
                Corner k00{cl, rl, h00}, k01{cl, rh, h01}, k11{ch, rh, h11}, k10{ch, rl, h10};
                bool inner = c >= 1 && c2 < m_cols - 2 && r >= 1 && r2 < m_rows - 2;
                if (std::fabs(h10 - h01) > std::fabs(h11 - h00)) {
                    Emit(k00, k01, k11, inner, dst, emitted);
                    Emit(k00, k11, k10, inner, dst, emitted);
                } else {
                    Emit(k00, k01, k10, inner, dst, emitted);
                    Emit(k01, k11, k10, inner, dst, emitted);
                }
            }
        }
        out.triangles = emitted;
    }

private:
    template <class Corner>
    void Emit(const Corner& p1, const Corner& p2, const Corner& p3, bool inner,
              std::vector<SimMeshVertex>& dst, int& emitted) const
    {
        // A triangle wholly on the zero level is cut through: the background shows.
        if (p1.h < 1e-7 && p2.h < 1e-7 && p3.h < 1e-7)
            return;
        Vec3 v[3];
        const Corner* corners[3] = {&p1, &p2, &p3};
        for (int i = 0; i < 3; ++i)
            v[i] = {m_sceneX[size_t(corners[i]->c)], m_sceneY[size_t(corners[i]->r)],
                    m_map.zs * corners[i]->h};
        Vec3 n = normalized(cross(sub(v[1], v[0]), sub(v[2], v[0])));
        bool smooth = inner && std::fabs(n.z) < 0.2;
        const uint32_t face = smooth ? 0 : PackNormal(float(n.x), float(n.y), float(n.z));
        for (int i = 0; i < 3; ++i) {
            uint32_t normal = face;
            if (smooth) {
                Vec3 vn = SmoothedNormal(corners[i]->c, corners[i]->r);
                normal = PackNormal(float(vn.x), float(vn.y), float(vn.z));
            }
            dst.push_back({float(v[i].x), float(v[i].y), float(v[i].z), normal});
        }
        ++emitted;
    }

    const CHeightGrid& m_grid;
    const ThreeAxisMapping& m_map;
    int m_cols;
    int m_rows;
    std::vector<double> m_sceneX;
    std::vector<double> m_sceneY;
};

} // namespace

bool WithinSurfaceBudget(size_t bytes)
{
    return bytes <= kSurfaceBufferBudget;
}

namespace {

struct Step {
    int cols, rows;
};

// The decimation steps in the order they are tried: (1,1), (2,1), (2,2),
// (3,2) ... the column step grows first, then the row step catches up.
Step NextStep(Step s)
{
    if (s.cols > s.rows)
        ++s.rows;
    else
        ++s.cols;
    return s;
}

uint64_t SurfaceTriangles(const CHeightGrid& grid, Step s)
{
    return 2 * (uint64_t(grid.GetRows() / s.rows) + 2) * (uint64_t(grid.GetCols() / s.cols) + 2);
}

uint64_t SurfaceBytes(const CHeightGrid& grid, Step s)
{
    return SurfaceTriangles(grid, s) * 3 * sizeof(SimMeshVertex);
}

// The first step whose buffer fits the largest one the renderer is asked
// for: a grid too large for (5,4) still gets a surface, only coarser.
Step FirstStep(const CHeightGrid& grid, size_t largest)
{
    Step s{1, 1};
    // Once both steps pass the grid's sides the buffer is the smallest there is.
    while (SurfaceBytes(grid, s) > largest && (s.cols <= grid.GetCols() || s.rows <= grid.GetRows()))
        s = NextStep(s);
    return s;
}

} // namespace

MachinedSurface BuildMachinedSurface(const CSimJob& job, const ThreeAxisMapping& map,
                                     const BufferBudget& budget, size_t largest)
{
    MachinedSurface out;
    const CHeightGrid& grid = job.m_grid;
    if (!map.valid() || !grid.HasCells())
        return out;
    // Eight steps are tried: (1,1) ... (5,4) for a grid that fits at full
    // resolution, the same number from the first step that fits otherwise.
    Step step = FirstStep(grid, largest);
    for (int attempt = 0; attempt < 8; ++attempt, step = NextStep(step)) {
        const int a = step.cols, b = step.rows;
        uint64_t triangles = SurfaceTriangles(grid, step);
        uint64_t bytes = SurfaceBytes(grid, step);
        if (triangles > uint64_t(INT32_MAX) || bytes > SIZE_MAX || !budget(size_t(bytes)))
            continue;
        // Only the room: triangles at the zero level are dropped, and the
        // memory of those never written is never touched.
        try {
            out.vertices.clear();
            out.vertices.reserve(size_t(triangles) * 3);
        } catch (const std::bad_alloc&) {
            continue;
        }
        AdviseHugePages(out.vertices.data(), out.vertices.capacity() * sizeof(SimMeshVertex));
        out.stepCols = a;
        out.stepRows = b;
        if (a > 1 || b > 1) {
            std::string format = LoadString(61449);
            char text[512];
            std::snprintf(text, sizeof text, format.c_str(), std::sqrt(double(a) * b));
            AfxMessageBox(text, MB_ICONINFORMATION);
        }
        SurfaceBuilder(grid, map).Build(a, b, out);
        out.built = true;
        return out;
    }
    return out;
}
