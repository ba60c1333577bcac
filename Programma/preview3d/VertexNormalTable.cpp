/*
 * Keeps vertex positions unique and sorted: Find bisects for a position, and AddUnique inserts at
 * the index it returns, which preserves the order the bisection depends on.
 */
#include "preview3d/VertexNormalTable.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kAxisTolerance = 1e-5;

int compareAxis(double d)
{
    if (std::fabs(d) > kAxisTolerance)
        return d < 0 ? -1 : 1;
    return 0;
}

} // namespace

int CompareVertexPositions(const CPoint3D& a, const CPoint3D& b)
{
    if (int r = compareAxis(a.x - b.x))
        return r;
    if (int r = compareAxis(a.y - b.y))
        return r;
    return compareAxis(a.z - b.z);
}

int CVertexNormalTable::Find(const CPoint3D& p, bool* found) const
{
    *found = false;
    int lo = 0;
    int hi = int(size()) - 1;
    int mid = hi / 2;
    int r = -1;
    int last = 0;
    while (hi >= lo) {
        r = CompareVertexPositions(p, PtrArrayGetAt(*this, mid)->position);
        last = mid;
        if (r == 0) {
            *found = true;
            return mid;
        }
        if (r < 0)
            hi = mid - 1;
        else
            lo = mid + 1;
        mid = (lo + hi) / 2;
    }
    // The last probe decides the side. Among x = 0, 1, 2, searching 1.5 probes 1, then 2, and
    // returns 2, the slot before x = 2. An empty table returns 0.
    return r > 0 ? last + 1 : last;
}

void CVertexNormalTable::AddUnique(const CVertexNormalEntry& record)
{
    bool found = false;
    int at = Find(record.position, &found);
    if (found)
        return;
    // Only position and normal are taken over; the record's neighbours are not.
    auto entry = std::make_unique<CVertexNormalEntry>();
    entry->position = record.position;
    entry->normal = record.normal;
    insert(begin() + at, std::move(entry));
}
