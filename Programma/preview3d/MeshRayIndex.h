#pragma once

#include "preview3d/StlMesh.h"

#include <array>
#include <vector>

// The inside test of CStlMesh::IsPointInside for many points against one
// mesh that does not change meanwhile: for each of the three ray directions
// the triangles are binned by their projection across the ray, so a ray
// only meets the triangles of its bin. Same answers as the plain test.
class CMeshRayIndex
{
public:
    explicit CMeshRayIndex(CStlMesh* mesh);
    bool IsPointInside(const CPoint3D& p) const;

private:
    struct Grid {
        CPoint3D u, v; // unit axes across the ray
        double minU = 0, minV = 0, cellU = 1, cellV = 1;
        int cols = 1, rows = 1;
        std::vector<std::vector<const CTriangle3D*>> cells;
    };
    void BuildGrid(Grid& grid, const CPoint3D& d);
    int CellOf(const Grid& grid, double u, double v) const;

    CStlMesh* m_mesh;
    CBox3D m_box;
    std::array<Grid, 3> m_grids;
};
