/*
 * Copies, empties, snaps and cleans whole triangle lists, and hands edge-based checks and repair
 * to a CMeshEdgeIndex built from the list just before use. Copies are fresh objects, so two lists
 * never share a triangle through them.
 */
#include "core/MeshEdgeIndex.h"
#include "core/ObjArray.h"
#include "core/TriangleList.h"

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<CTriangle3D> vertexCopy(const CTriangle3D& t)
{
    auto copy = std::make_unique<CTriangle3D>();
    copy->vertices[0] = t.vertices[0];
    copy->vertices[1] = t.vertices[1];
    copy->vertices[2] = t.vertices[2];
    return copy;
}

} // namespace

void CTriangleList::AppendCopies(const CTriangleList& other)
{
    // Appending to the list being iterated could reallocate it and break the loop, so the copies
    // are gathered in a separate list and then moved over.
    if (&other == this) {
        CTriangleList snapshot;
        snapshot.AppendCopies(other);
        for (auto& t : snapshot)
            push_back(std::move(t));
        return;
    }
    // Large meshes grow once instead of by repeated doubling.
    if (other.size() > 500)
        reserve(size() + other.size());
    for (const auto& t : other)
        push_back(vertexCopy(*t));
}

void CTriangleList::Assign(const CTriangleList& other)
{
    // Without this exit, self-assignment would delete the source before copying it.
    if (&other == this)
        return;
    ObjArrayDeleteAll(*this);
    AppendCopies(other);
}

std::vector<CTriangle3D*> CTriangleList::Detach()
{
    std::vector<CTriangle3D*> released;
    released.reserve(size());
    // Each pointer must be released before clear, which would otherwise destroy the triangle.
    for (auto& t : *this)
        released.push_back(t.release());
    clear();
    return released;
}

void CTriangleList::SnapToGrid(int decimals)
{
    // Two decimals give a step of 0.01.
    const double step = std::pow(10.0, -decimals);
    m_bounds.SetNull();
    for (const auto& t : *this)
        t->SnapToGrid(step);
}

void CTriangleList::RemoveDegenerate()
{
    for (int i = 0; i < int(size());) {
        // After a deletion the next triangle sits at the same index, so i advances only when one
        // is kept.
        if (PtrArrayGetAt(*this, i)->IsDegenerate())
            PtrArrayDeleteAt(*this, i);
        else
            ++i;
    }
}

bool CTriangleList::RepairFlatTriangles()
{
    const int flat = CountNonDegenerate();
    if (flat == 0)
        return true;
    CMeshEdgeIndex map;
    map.Build(this, false);
    return map.RepairFlatTriangles(this, flat);
}

bool CTriangleList::CountEdgeDefects(CMeshEdgeIndex* map, int* boundary, int* sameDirection, int* overUsed)
{
    map->Build(this, false);
    return map->CheckClosed(boundary, sameDirection, overUsed);
}
