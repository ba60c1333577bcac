#pragma once

#include "core/Box3D.h"
#include "core/PtrArray.h"
#include "core/Triangle3D.h"

class CMeshEdgeIndex;

// The body of a mesh: an owning list of triangles with cached bounds. Adding
// or removing triangles leaves the cached bounds as they are; code that
// changes a list after asking for its bounds calls InvalidateCaches.
class CTriangleList : public COwningPtrArray<CTriangle3D>
{
public:
    CTriangleList() = default;

    // Appends a new triangle for the caller to fill.
    CTriangle3D* AddNew();

    // The cached bounds, computed first when still null.
    CBox3D GetBounds();
    // The union of the triangles' bounds; an empty list keeps the old value.
    void ComputeBounds();
    // Clears the bounds and every triangle's caches.
    void InvalidateCaches();
    // Clears the bounds and maps every triangle.
    void Transform(const CTransform3D& t);

    // The number of flat triangles: null normal, no coincident vertices.
    int CountNonDegenerate() const;

    // Appends new triangles holding copies of other's vertices (flags
    // included); vertex normals and caches are not copied.
    void AppendCopies(const CTriangleList& other);
    // Deletes every own triangle, then AppendCopies.
    void Assign(const CTriangleList& other);
    // Empties the list without deleting the triangles; the caller now owns them.
    std::vector<CTriangle3D*> Detach();
    // Snaps every vertex to the grid 10^-decimals; the caches are dropped.
    void SnapToGrid(int decimals);
    // Deletes every degenerate triangle (coincident vertices or null normal).
    void RemoveDegenerate();
    // Rewrites flat triangles with their neighbours by edge flips; true when
    // none is left.
    bool RepairFlatTriangles();
    // The defects of the mesh as an edge index built over it counts them;
    // true when it has none.
    bool CountEdgeDefects(CMeshEdgeIndex* map, int* boundary, int* sameDirection, int* overUsed);

private:
    CBox3D m_bounds;
};
