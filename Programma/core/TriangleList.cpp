/*
 * Manages the triangles of a mesh as a group, passing work on to each one and keeping a joint box
 * that is null until computed. Operations that move vertices clear that box along with the
 * triangles' own caches.
 */
#include "core/TriangleList.h"

#include "core/Transform3D.h"

#include <algorithm>
#include <memory>

CTriangle3D* CTriangleList::AddNew()
{
    // The list keeps ownership; the returned pointer lasts only as long as the triangle stays in
    // it.
    push_back(std::make_unique<CTriangle3D>());
    return back().get();
}

CBox3D CTriangleList::GetBounds()
{
    if (m_bounds.IsNull())
        ComputeBounds();
    return m_bounds;
}

void CTriangleList::ComputeBounds()
{
    if (empty())
        return;
    // Starting from a real box keeps a default one from stretching the union.
    CBox3D box = PtrArrayGetAt(*this, 0)->GetBounds();
    for (const auto& t : *this) {
        CBox3D b = t->GetBounds();
        box.minX = std::min(box.minX, b.minX);
        box.maxX = std::max(box.maxX, b.maxX);
        box.minY = std::min(box.minY, b.minY);
        box.maxY = std::max(box.maxY, b.maxY);
        box.minZ = std::min(box.minZ, b.minZ);
        box.maxZ = std::max(box.maxZ, b.maxZ);
    }
    m_bounds = box;
}

void CTriangleList::InvalidateCaches()
{
    m_bounds.SetNull();
    for (const auto& t : *this)
        t->InvalidateCache();
}

int CTriangleList::CountNonDegenerate() const
{
    int count = 0;
    int k = 0;
    for (const auto& t : *this)
        if (t->GetLongestEdge(&k))
            ++count;
    return count;
}

void CTriangleList::Transform(const CTransform3D& t)
{
    m_bounds.SetNull();
    for (const auto& triangle : *this)
        triangle->Transform(t);
}
