#pragma once

#include "core/Box3D.h"
#include "core/PtrArray.h"
#include "core/Triangle3D.h"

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

private:
    CBox3D m_bounds;
};
