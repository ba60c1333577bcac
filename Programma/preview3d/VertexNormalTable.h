#pragma once

#include "core/Point3D.h"
#include "core/PtrArray.h"

#include <cstdint>
#include <vector>

// -1, 0 or +1 by x, then y, then z; differences of at most 1e-5 on an axis
// count as equal on that axis.
int CompareVertexPositions(const CPoint3D& a, const CPoint3D& b);

// One welded vertex: its position, a normal its user accumulates and the
// indices its user stores (Part-specific neighbours).
struct CVertexNormalEntry {
    CPoint3D position;
    CPoint3D normal;
    std::vector<uint32_t> neighbours;
};

// Unique vertex positions kept sorted by CompareVertexPositions, found by
// bisection.
class CVertexNormalTable : public COwningPtrArray<CVertexNormalEntry>
{
public:
    void DeleteAll() { clear(); }
    // The index of the equal entry (found true) or where p would go (found false).
    int Find(const CPoint3D& p, bool* found) const;
    // Inserts an entry for the record's position and normal unless an equal
    // one exists.
    void AddUnique(const CVertexNormalEntry& record);
};
