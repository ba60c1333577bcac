#pragma once

#include "core/Box3D.h"
#include "core/Point3D.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTriangle3D;
class CTriangleList;

// Welds the vertices of a triangle soup by their printed position: equal
// texts at N decimals (N from the mesh's size) are one vertex. Each welded
// vertex lists the triangle corners that lie there, as codes
// triangle index * 15 + corner.
class CVertexWeldMap
{
public:
    using CornerList = std::vector<uint32_t>;

    CVertexWeldMap() = default;
    virtual ~CVertexWeldMap() = default;

    void Clear();
    void Build(CTriangleList* list);
    void AddTriangle(const CTriangle3D& t, int index);
    void AddCorner(const CPoint3D& p, int index, int corner);
    // The corners at p's position, or null.
    const CornerList* Find(const CPoint3D& p) const;
    std::string MakeKey(const CPoint3D& p) const;
    // N = trunc(12 - log10(largest size)), never below 0; 12 for a box
    // without size.
    void SetPrecision(const CBox3D& box);
    int GetPrecision() const { return m_decimals; }
    int GetEntryCount() const { return int(m_entries.size()); }

    static uint32_t EncodeCorner(int index, int corner) { return uint32_t(index) * 15u + uint32_t(corner); }
    static void DecodeCorner(uint32_t code, int* index, int* corner)
    {
        *index = int(code / 15u);
        *corner = int(code % 15u);
    }

private:
    std::map<std::string, int, std::less<>> m_keys;
    int m_decimals = 12;
    std::string m_zeroText = "0.000000000000";
    std::string m_negativeZeroText = "-0.000000000000";
    std::vector<std::unique_ptr<CornerList>> m_entries;
};
