#pragma once

// Regions as GEOS polygons (edges flattened within a chord tolerance), and
// the random shapes the cross-checks use.

#include "kernel/GeomKernel.h"

#include <geos_c.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace geoscheck {

constexpr double kPi = 3.14159265358979323846;

// The loop's points along its edges, the first point repeated at the end.
inline std::vector<double> FlattenLoop(const GkLoop* loop, double h)
{
    std::vector<double> xy;
    GkPoint points[256];
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkEdge* edge = static_cast<const GkEdge*>(node->item);
        const bool forwards = edge->direction >= 0;
        GkCurveParam position = forwards ? edge->curve->start : edge->curve->end;
        bool done = false;
        bool first_batch = true;
        while (!done) {
            int32_t count = 0;
            done =
                gk_curve_flatten(edge->curve, nullptr, &position, h, forwards, points, nullptr, 256, &count);
            // Each batch, and each edge, starts with the point the last one ended with.
            const int32_t skip = (first_batch && xy.empty()) ? 0 : 1;
            for (int32_t i = skip; i < count; ++i) {
                xy.push_back(points[i].x);
                xy.push_back(points[i].y);
            }
            first_batch = false;
            if (count < 2)
                break;
        }
    }
    // Close the ring; an end within 1e-9 of the start is the start.
    const size_t n = xy.size();
    if (n >= 4 && std::hypot(xy[n - 2] - xy[0], xy[n - 1] - xy[1]) <= 1e-9) {
        xy[n - 2] = xy[0];
        xy[n - 1] = xy[1];
    } else if (n >= 2) {
        xy.push_back(xy[0]);
        xy.push_back(xy[1]);
    }
    return xy;
}

inline GEOSGeometry* Ring(GEOSContextHandle_t geos, const std::vector<double>& xy)
{
    GEOSCoordSequence* seq =
        GEOSCoordSeq_copyFromBuffer_r(geos, xy.data(), static_cast<unsigned>(xy.size() / 2), 0, 0);
    return seq ? GEOSGeom_createLinearRing_r(geos, seq) : nullptr;
}

inline GEOSGeometry* ToGeos(GEOSContextHandle_t geos, const GkRegion* region, double h)
{
    std::vector<GEOSGeometry*> rings;
    for (GkNode* node = region->loops->head; node; node = node->next)
        rings.push_back(Ring(geos, FlattenLoop(static_cast<const GkLoop*>(node->item), h)));
    if (rings.empty())
        return GEOSGeom_createEmptyPolygon_r(geos);
    return GEOSGeom_createPolygon_r(geos, rings[0], rings.data() + 1,
                                    static_cast<unsigned>(rings.size() - 1));
}

inline GkLoop* PolygonLoop(const std::vector<GkPoint>& pts)
{
    GkList* edges = gk_list_new();
    for (size_t i = 0; i < pts.size(); ++i)
        gk_list_append(edges, gk_edge_new(nullptr, gk_line_new(&pts[i], &pts[(i + 1) % pts.size()]), 1));
    return gk_loop_new(nullptr, edges);
}

// A simple polygon of n vertices about c at increasing angles (each within
// its own n-th of the turn) and random radii between r_min and r_max;
// counter-clockwise. With n >= 12 its sides stay farther than 0.89·r_min from c.
inline std::vector<GkPoint> StarPoints(std::mt19937& random, GkPoint c, int n, double r_min, double r_max)
{
    std::uniform_real_distribution<double> jitter(0, 0.8);
    std::uniform_real_distribution<double> radius(r_min, r_max);
    std::vector<GkPoint> pts;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * kPi * (i + jitter(random)) / n;
        const double r = radius(random);
        pts.push_back(GkPoint{c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return pts;
}

inline GkRegion* RegionOfLoops(std::vector<GkLoop*> loops)
{
    GkList* list = gk_list_new();
    for (GkLoop* loop : loops)
        gk_list_append(list, loop);
    return gk_region_new(list);
}

} // namespace geoscheck
