/*
 * Keeps picked vertices sorted by element and vertex index, so that one bisection search answers
 * both whether a pair is present and where it belongs. Insert takes its position from that search,
 * while InsertAt trusts the position it is given, so a wrong one breaks the order the search
 * depends on. Snapping scans the whole list, since the order says nothing about where the vertices
 * lie.
 */
#include "core/VertexSelection.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// -1, 0 or 1 as (elementId, vertexIndex) orders before, at or after node.
int compareKey(int elementId, int vertexIndex, const CVertexSelectionNode& node)
{
    if (elementId != node.elementId)
        return elementId < node.elementId ? -1 : 1;
    if (vertexIndex != node.vertexIndex)
        return vertexIndex < node.vertexIndex ? -1 : 1;
    return 0;
}

} // namespace

int CVertexSelection::Find(int elementId, int vertexIndex, bool* found) const
{
    *found = false;
    int lower = 0;
    int upper = int(size()) - 1;
    int mid = upper / 2;
    int last = 0;
    int d = -1;
    while (lower <= upper) {
        d = compareKey(elementId, vertexIndex, *PtrArrayGetAt(*this, mid));
        if (d == 0) {
            *found = true;
            return mid;
        }
        if (d > 0)
            lower = mid + 1;
        else
            upper = mid - 1;
        last = mid;
        mid = (lower + upper) / 2;
    }
    // The last probe is a neighbour of the gap: the new key goes behind it if larger, else in its
    // place. In an empty list the loop never runs and d stays -1, which gives 0.
    return d > 0 ? last + 1 : last;
}

int CVertexSelection::Insert(int elementId, int vertexIndex, CPointListPoint point)
{
    bool found = false;
    int position = Find(elementId, vertexIndex, &found);
    if (found)
        return -1;
    InsertAt(position, elementId, vertexIndex, point);
    return position;
}

void CVertexSelection::InsertAt(int position, int elementId, int vertexIndex, CPointListPoint point)
{
    auto node = std::make_unique<CVertexSelectionNode>();
    node->elementId = elementId;
    node->vertexIndex = vertexIndex;
    node->position = point;
    insert(begin() + position, std::move(node));
}

void CVertexSelection::RemoveEntity(int elementId)
{
    erase(std::remove_if(begin(), end(),
                         [elementId](const std::unique_ptr<CVertexSelectionNode>& node) {
                             return node->elementId == elementId;
                         }),
          end());
}

bool CVertexSelection::SnapPoint(CPointListPoint* point, double tolerance) const
{
    bool snapped = false;
    // The distance is taken from the point as replaced so far: with tolerance 1, a point at x = 0
    // and nodes at 0.9 and 1.8 ends at 1.8.
    for (const auto& node : *this)
        if (std::hypot(node->position.x - point->x, node->position.y - point->y) < tolerance) {
            *point = node->position;
            snapped = true;
        }
    return snapped;
}
