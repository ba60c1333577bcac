#pragma once

#include "core/Box3D.h"
#include "core/Point3D.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class CPoint3DList;
class CTriangle3D;
class CTriangleList;

// Which triangles of a mesh share each edge. An edge is keyed by the text of
// its end points printed with a number of decimals derived from the mesh's
// size, so vertices computed separately for neighbouring triangles still
// meet. Endpoint keys print the larger point first; midpoint keys print the
// sum of the two points.
class CMeshEdgeIndex
{
public:
    CMeshEdgeIndex() = default;
    virtual ~CMeshEdgeIndex() = default;

    void Build(CTriangleList* list, bool midpointKeys);
    // The same, adding only the triangles that isIncluded accepts (their
    // indices stay those of the full list).
    void BuildFlagged(CTriangleList* list, bool midpointKeys,
                      const std::function<bool(const CTriangle3D&)>& isIncluded);
    void Clear();
    // Decimals from the box's largest size: 12 - log10(size), within 0..15.
    void SetPrecision(const CBox3D& box);
    // Clears the index and reserves room for the edges of that many triangles.
    void AllocateSlots(int triangles);
    // Empties every slot and numbers the keys 0, 1, 2 ... in key order.
    void ResetSlots();
    void AddTriangle(CTriangle3D* t, int index);
    // Registers t as a user of edge p-q; returns the count of further
    // triangles when the edge already had two, else index.
    int AddEdge(const CPoint3D& p, const CPoint3D& q, CTriangle3D* t, int index, int edgeNo);
    // The slot of edge p-q, or -1.
    int FindEdge(const CPoint3D& p, const CPoint3D& q) const;
    // The other triangle on edge p-q and its list index. Null for an unknown
    // edge (index untouched), for an edge with more than two triangles
    // (index -1) and when t is the edge's only triangle.
    CTriangle3D* GetNeighbour(const CPoint3D& p, const CPoint3D& q, const CTriangle3D* t,
                              int* otherIndex) const;
    // The same, giving the other triangle's edge number.
    CTriangle3D* GetNeighbourEdge(const CPoint3D& p, const CPoint3D& q, const CTriangle3D* t,
                                  int* otherEdgeNo) const;
    // Counts edges with one triangle, edges both of whose triangles run the
    // same way, and edges with more than two triangles; true when all are 0.
    bool CheckClosed(int* openEdges, int* sameDirection, int* overfull) const;
    // Appends, in key order, the start and end of every edge with one
    // triangle (as that triangle runs along it) whose ends differ.
    void CollectOpenEdges(CPoint3DList* starts, CPoint3DList* ends) const;
    // Calls f(first, its edge number, second) for every edge with two
    // triangles, in key order.
    void ForEachEdge(const std::function<void(CTriangle3D*, int, CTriangle3D*)>& f) const;
    // Removes flat triangles by flipping the edge opposite their middle
    // vertex with the neighbour across it, one flip per pass, at most
    // maxPasses passes (negative: the number of flat triangles). True when no
    // flat triangle is left.
    bool RepairFlatTriangles(CTriangleList* list, int maxPasses);

    // The key text of edge p-q.
    std::string MakeKey(const CPoint3D& p, const CPoint3D& q) const;
    int GetDigits() const { return m_digits; }

private:
    // The triangles on one edge.
    struct Slot {
        CTriangle3D* first = nullptr;
        CTriangle3D* second = nullptr;
        int firstIndex = 0;
        int secondIndex = 0;
        int firstEdge = 0; // edge i runs from vertex i to vertex (i + 1) mod 3
        int secondEdge = 0;
        int further = 0; // triangles beyond the second
    };

    // The triangle across the edge from t and one of its numbers; null (number
    // -1) on an edge shared by more than two triangles.
    CTriangle3D* OtherSide(const CPoint3D& p, const CPoint3D& q, const CTriangle3D* t, int Slot::*firstNumber,
                           int Slot::*secondNumber, int* number) const;
    void BuildWith(CTriangleList* list, bool midpointKeys,
                   const std::function<bool(const CTriangle3D&)>* include);
    // Writes the key of p-q into m_keyBuffer.
    void FormatKey(const CPoint3D& p, const CPoint3D& q) const;
    void AppendPoint(std::string& text, double x, double y, double z) const;
    void AppendNumber(std::string& text, double v) const;
    void RemoveKey(const CPoint3D& p, const CPoint3D& q);
    Slot* SlotOf(const CPoint3D& p, const CPoint3D& q);
    const Slot* SlotOf(const CPoint3D& p, const CPoint3D& q) const;

    std::map<std::string, int, std::less<>> m_keys;
    int m_midpointKeys = 0;
    int m_digits = 9;
    std::string m_zeroText;
    std::string m_negativeZeroText;
    std::vector<Slot> m_slots;
    mutable std::string m_keyBuffer;
    mutable std::string m_otherBuffer;
};
