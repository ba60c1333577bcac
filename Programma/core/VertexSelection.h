#pragma once

#include "core/PointListPoint.h"
#include "core/PtrArray.h"

#include <cstdint>

// One picked vertex: which vertex of which drawing element, and where it is.
struct CVertexSelectionNode {
    int32_t elementId = 0;
    int32_t vertexIndex = 0;
    CPointListPoint position;
};

// The picked vertices (grips) of a view, in ascending order of (elementId,
// vertexIndex), each pair once.
class CVertexSelection : public COwningPtrArray<CVertexSelectionNode>
{
public:
    CVertexSelection() = default;

    // Bisection search: the pair's index with *found true, or the index at
    // which inserting it keeps the order with *found false.
    int Find(int elementId, int vertexIndex, bool* found) const;
    // -1 when the pair is present; otherwise its new index.
    int Insert(int elementId, int vertexIndex, CPointListPoint point);
    void InsertAt(int position, int elementId, int vertexIndex, CPointListPoint point);
    void RemoveAt(int index) { erase(begin() + index); }
    void RemoveAll() { clear(); }
    // Deletes every node of the element, keeping the order of the rest.
    void RemoveEntity(int elementId);
    // Each vertex in order that lies closer than the tolerance to the point
    // replaces it, so the last one near wins; false when none was near.
    bool SnapPoint(CPointListPoint* point, double tolerance) const;
};
