/*
 * Turns a region into a GEOS polygon in three steps: loops become closed coordinate lists, these
 * become rings, and the rings become shell and holes in list order. The geometry returned belongs
 * to the caller, who frees it with the same GEOS context.
 */
#include "geomkit/Geos.h"

#include "geomkit/Checks.h"

#include <cmath>

namespace geomkit {

std::vector<double> FlattenLoop(const GkLoop* loop, double h)
{
    std::vector<double> xy;
    for (const GkPoint& p : LoopPoints(loop, h)) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    // Close the ring; an end within 1e-9 of the start is the start.
    const size_t n = xy.size();
    // GEOS accepts a ring only if its last point equals the first exactly, so a near miss is
    // overwritten rather than followed by a tiny extra edge.
    if (n >= 4 && std::hypot(xy[n - 2] - xy[0], xy[n - 1] - xy[1]) <= 1e-9) {
        xy[n - 2] = xy[0];
        xy[n - 1] = xy[1];
    } else if (n >= 2) {
        xy.push_back(xy[0]);
        xy.push_back(xy[1]);
    }
    return xy;
}

GEOSGeometry* Ring(GEOSContextHandle_t geos, const std::vector<double>& xy)
{
    GEOSCoordSequence* seq =
        GEOSCoordSeq_copyFromBuffer_r(geos, xy.data(), static_cast<unsigned>(xy.size() / 2), 0, 0);
    // The ring takes over the sequence, so it is not freed here.
    return seq ? GEOSGeom_createLinearRing_r(geos, seq) : nullptr;
}

GEOSGeometry* ToGeos(GEOSContextHandle_t geos, const GkRegion* region, double h)
{
    std::vector<GEOSGeometry*> rings;
    for (GkNode* node = region->loops->head; node; node = node->next)
        rings.push_back(Ring(geos, FlattenLoop(static_cast<const GkLoop*>(node->item), h)));
    if (rings.empty())
        return GEOSGeom_createEmptyPolygon_r(geos);
    // The polygon takes over the rings, but not the array that lists them, which the vector frees.
    return GEOSGeom_createPolygon_r(geos, rings[0], rings.data() + 1,
                                    static_cast<unsigned>(rings.size() - 1));
}

} // namespace geomkit
