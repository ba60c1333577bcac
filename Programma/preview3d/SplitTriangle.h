#pragma once

#include "core/Point3DList.h"
#include "core/TriangleList.h"

#include <cstdint>
#include <vector>

class CContourSet;

// A triangle being cut by another mesh: the segments it is cut along, its
// own edges split at the cut ends, and the directed loop edges from which
// the pieces' outlines are chained. It also carries the classification
// state of the mesh boolean.
class CSplitTriangle : public CTriangle3D
{
public:
    int exclusion = 0;
    int touched = 0;
    int coplanar = 0;
    int classCode = 0; // 0 unclassified, 1 inside the other mesh, 2 outside
    int groupId = -1;
    CPoint3D referenceNormal;

    void AddBoundaryEdge(const CPoint3D& a, const CPoint3D& b);
    void GetBoundaryEdge(int i, CPoint3D* a, CPoint3D* b) const;
    void GetBoundaryEdgePtrs(int i, CPoint3D** a, CPoint3D** b);
    int GetBoundaryEdgeCount() const { return int(m_boundaryStarts.size()); }

    // Refuses a repeated entry, a segment between two vertices and a segment
    // along an edge; a single point on an edge is admitted with *onEdge = 1.
    bool CanAddCutSegment(const CPoint3D& a, const CPoint3D& b, int* onEdge) const;
    // Also stores (b, a) with bothDirections unless the entry is a point on an edge.
    void AddCutSegment(const CPoint3D& a, const CPoint3D& b, bool bothDirections);
    bool CanAddCutPoint(const CPoint3D& p) const;
    void AddCutPoint(const CPoint3D& p);
    void GetCutSegment(int i, CPoint3D* a, CPoint3D* b) const;
    int GetCutSegmentCount() const { return int(m_cutStarts.size()); }
    void RemoveCutSegment(int i);
    // Drops cut points that coincide with an end of another entry.
    void RemoveRedundantCutPoints();
    void RemoveZeroLengthCuts();

    void AddLoopEdge(const CPoint3D& a, const CPoint3D& b, uint32_t flag);
    void GetLoopEdge(int i, CPoint3D* a, CPoint3D* b, uint32_t* flag) const;
    int GetLoopEdgeCount() const { return int(m_loopStarts.size()); }
    void RemoveLoopEdge(int i);
    // Boundary edges with flag 1, then cut entries with flag 0.
    void BuildLoopEdges();
    // Chains the loop edges into closed loops appended to the set, taking the
    // sharpest left turn about the normal at a branch; with fromBoundaryOnly
    // it stops at the first edge that came from a cut. Returns the number of
    // loops appended.
    int ChainLoops(CContourSet* set, bool fromBoundaryOnly);

private:
    CPoint3DList m_boundaryStarts, m_boundaryEnds;
    CPoint3DList m_cutStarts, m_cutEnds;
    CPoint3DList m_loopStarts, m_loopEnds;
    std::vector<uint32_t> m_loopFlags;
};

// The candidates of one mesh in the mesh boolean. Its elements are all
// CSplitTriangle, so the triangle-list operations (bounds, edge index) apply.
class CSplitTriangleList : public CTriangleList
{
public:
    CSplitTriangle* AddNew();
    CSplitTriangle* At(int i) const { return static_cast<CSplitTriangle*>(PtrArrayGetAt(*this, i)); }
};
