#pragma once

// Small builders of loops and regions for the region tests, and the design
// program's tolerances (ε = 1e-6, δ = 0.01) for a test's lifetime.

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkOwned.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

namespace regiontest {

constexpr double kPi = 3.14159265358979323846;

// The design program's tolerances for a test's lifetime.
using DesignTolerances = GkToleranceScope;

using RegionPtr = GkRegionPtr;

using LoopPtr = GkLoopPtr;

using CurvePtr = GkCurvePtr;

using RegionListPtr = GkRegionListPtr;

using CurveListPtr = GkCurveListPtr;

inline GkCurve* Line(GkPoint a, GkPoint b)
{
    return gk_line_new(&a, &b);
}

inline GkCurve* Bulge(GkPoint a, GkPoint b, double bulge)
{
    return gk_arc_new_bulge(&a, &b, bulge);
}

// One edge (direction +1) per curve, in order.
inline GkLoop* LoopOf(std::initializer_list<GkCurve*> curves)
{
    GkList* edges = gk_list_new();
    for (GkCurve* curve : curves)
        gk_list_append(edges, gk_edge_new(nullptr, curve, 1));
    return gk_loop_new(nullptr, edges);
}

// The polygon through the points, closed back to the first.
inline GkLoop* Polygon(const std::vector<GkPoint>& points)
{
    GkList* edges = gk_list_new();
    for (size_t i = 0; i < points.size(); ++i)
        gk_list_append(edges, gk_edge_new(nullptr, Line(points[i], points[(i + 1) % points.size()]), 1));
    return gk_loop_new(nullptr, edges);
}

// The axis-aligned rectangle, counter-clockwise from its lower left corner.
inline GkLoop* Rect(double x0, double y0, double x1, double y1)
{
    return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// A counter-clockwise circle as two half-circle arcs.
inline GkLoop* Circle(GkPoint c, double r)
{
    return LoopOf({Bulge({c.x + r, c.y}, {c.x - r, c.y}, 1.0), Bulge({c.x - r, c.y}, {c.x + r, c.y}, 1.0)});
}

inline GkRegion* RegionOf(std::initializer_list<GkLoop*> loops)
{
    GkList* list = gk_list_new();
    for (GkLoop* loop : loops)
        gk_list_append(list, loop);
    return gk_region_new(list);
}

inline std::vector<GkRegion*> Regions(const GkList* list)
{
    std::vector<GkRegion*> out;
    for (GkNode* node = list ? list->head : nullptr; node; node = node->next)
        out.push_back(static_cast<GkRegion*>(node->item));
    return out;
}

inline std::vector<GkLoop*> Loops(const GkRegion* region)
{
    std::vector<GkLoop*> out;
    for (GkNode* node = region->loops->head; node; node = node->next)
        out.push_back(static_cast<GkLoop*>(node->item));
    return out;
}

inline std::vector<GkEdge*> Edges(const GkLoop* loop)
{
    std::vector<GkEdge*> out;
    for (GkNode* node = loop->edges->head; node; node = node->next)
        out.push_back(static_cast<GkEdge*>(node->item));
    return out;
}

// Sum of the signed areas of a region's loops.
inline double RegionArea(const GkRegion* region)
{
    double area = 0.0;
    for (GkLoop* loop : Loops(region))
        area += gk_loop_area(loop);
    return area;
}

} // namespace regiontest
