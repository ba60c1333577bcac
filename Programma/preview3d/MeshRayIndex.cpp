/*
 * Tests points against a mesh by casting three rays and looking only at triangles that can lie on
 * each ray. The constructor projects the triangles onto a plane across each ray direction and
 * sorts them into a square grid of bins. A query projects its point the same way, picks one bin
 * per direction and takes the majority of the three crossing tests. The bins hold plain pointers
 * to the mesh's triangles, so the mesh must outlive the index.
 */
#include "preview3d/MeshRayIndex.h"

#include "core/Vector3D.h"

#include <algorithm>
#include <cmath>

namespace {

double dot(const CPoint3D& a, const CPoint3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

CMeshRayIndex::CMeshRayIndex(CStlMesh* mesh) : m_mesh(mesh)
{
    m_box = mesh->GetBounds();
    for (int k = 0; k < 3; ++k)
        BuildGrid(m_grids[size_t(k)], InsideTestDirections()[k]);
}

void CMeshRayIndex::BuildGrid(Grid& grid, const CPoint3D& d)
{
    // Axes across the ray: any vector not parallel to d, made orthogonal.
    CPoint3D helper = std::fabs(d.x) < 0.9 ? CPoint3D(1, 0, 0) : CPoint3D(0, 1, 0);
    // d crossed with the helper gives u, and d crossed with u gives v, so both lie across the ray
    // and all points of one ray share the same (u, v).
    Cross3D(&grid.u, &d, &helper);
    Normalize3D(&grid.u);
    Cross3D(&grid.v, &d, &grid.u);
    Normalize3D(&grid.v);

    const auto& triangles = m_mesh->triangles;
    const size_t n = triangles.size();
    std::vector<std::array<double, 4>> extents(n); // min u, max u, min v, max v
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (size_t i = 0; i < n; ++i) {
        auto& e = extents[i];
        e = {1e300, -1e300, 1e300, -1e300};
        for (const CPoint3D& p : triangles[i]->vertices) {
            double pu = dot(p, grid.u), pv = dot(p, grid.v);
            e[0] = std::min(e[0], pu);
            e[1] = std::max(e[1], pu);
            e[2] = std::min(e[2], pv);
            e[3] = std::max(e[3], pv);
        }
        lo[0] = std::min(lo[0], e[0]);
        hi[0] = std::max(hi[0], e[1]);
        lo[1] = std::min(lo[1], e[2]);
        hi[1] = std::max(hi[1], e[3]);
    }
    // The cells stay empty here although cols and rows are 1; IsPointInside returns for an empty
    // mesh before it would index them.
    if (n == 0)
        return;
    // The point tests allow a little slack; every bin reaches a bit further.
    const double slack = 1e-6 * std::max({hi[0] - lo[0], hi[1] - lo[1], 1.0});
    // About sqrt(n) / 2 bins a side: 10000 triangles give 50 x 50 bins, while 3 give 0.87, which
    // is cut to 0 and raised to 1.
    const int side = std::clamp(int(std::sqrt(double(n)) / 2), 1, 512);
    grid.minU = lo[0] - slack;
    grid.minV = lo[1] - slack;
    grid.cols = grid.rows = side;
    grid.cellU = std::max((hi[0] - lo[0] + 2 * slack) / side, 1e-300);
    grid.cellV = std::max((hi[1] - lo[1] + 2 * slack) / side, 1e-300);
    grid.cells.assign(size_t(side) * size_t(side), {});
    for (size_t i = 0; i < n; ++i) {
        const auto& e = extents[i];
        int c0 = std::clamp(int((e[0] - slack - grid.minU) / grid.cellU), 0, side - 1);
        int c1 = std::clamp(int((e[1] + slack - grid.minU) / grid.cellU), 0, side - 1);
        int r0 = std::clamp(int((e[2] - slack - grid.minV) / grid.cellV), 0, side - 1);
        int r1 = std::clamp(int((e[3] + slack - grid.minV) / grid.cellV), 0, side - 1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                grid.cells[size_t(r) * size_t(side) + size_t(c)].push_back(triangles[i].get());
    }
}

int CMeshRayIndex::CellOf(const Grid& grid, double u, double v) const
{
    const double cu = (u - grid.minU) / grid.cellU, cv = (v - grid.minV) / grid.cellV;
    // The negated form rejects NaN as well, before the casts to int.
    if (!(cu >= 0 && cu < grid.cols && cv >= 0 && cv < grid.rows))
        return -1;
    return int(cv) * grid.cols + int(cu);
}

bool CMeshRayIndex::IsPointInside(const CPoint3D& p) const
{
    if (m_mesh->triangles.empty() || m_box.IsNull() || !m_box.ContainsPoint(p.x, p.y, p.z))
        return false;
    static const std::vector<const CTriangle3D*> kNone;
    int inside = 0;
    for (int k = 0; k < 3; ++k) {
        const Grid& grid = m_grids[size_t(k)];
        const int cell = CellOf(grid, dot(p, grid.u), dot(p, grid.v));
        if (RayCrossesOddly(p, InsideTestDirections()[k], cell < 0 ? kNone : grid.cells[size_t(cell)]))
            ++inside;
    }
    // Two votes of three decide, so one ray miscounted at an edge or corner is outvoted when the
    // other two agree.
    return inside >= 2;
}
