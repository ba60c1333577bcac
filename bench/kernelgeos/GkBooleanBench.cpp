// Union and difference of two regions, ours against GEOS on the same shapes
// (outlines of bulged segments are given to GEOS flattened at the kernel's
// distance tolerance). Run with --benchmark_filter=Boolean; compare the
// …Ours/n and …Geos/n lines. Our timing includes nothing but the operation
// (copies of the arguments are made outside it, as the operation snaps them).

#include "kernel/GkArc.h"
#include "kernel/GkBoolean.h"
#include "kernel/GkCurve.h"
#include "kernel/GkFlatten.h"
#include "kernel/GkList.h"
#include "kernel/GkLoop.h"
#include "kernel/GkRegion.h"
#include "kernel/GkToleranceScope.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The design program's tolerances: epsilon = 1e-6, delta = 0.01 mm.
using DesignTolerances = GkToleranceScope;

struct Vertex
{
    GkPoint p;
    double bulge;
};

// A wavy closed outline of n vertices about c, radius about 80 mm: two such
// outlines about nearby centres cross a few dozen times. Bulges alternate ±bulge.
std::vector<Vertex> Outline(std::mt19937& random, GkPoint c, int n, double bulge)
{
    std::uniform_real_distribution<double> noise(-0.01, 0.01);
    std::vector<Vertex> v;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        const double r = 80 + 10 * std::sin(7 * a) + 3 * std::sin(40 * a + c.x) + noise(random);
        v.push_back(Vertex{{c.x + r * std::cos(a), c.y + r * std::sin(a)}, k % 2 ? bulge : -bulge});
    }
    return v;
}

// A spiky outline: random radii 60..100 mm at every vertex. Two of them cross
// about as often as they have vertices; a stress case for both libraries.
std::vector<Vertex> Spikes(std::mt19937& random, GkPoint c, int n)
{
    std::uniform_real_distribution<double> jitter(0, 0.8);
    std::uniform_real_distribution<double> radius(60, 100);
    std::vector<Vertex> v;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * (k + jitter(random)) / n;
        const double r = radius(random);
        v.push_back(Vertex{{c.x + r * std::cos(a), c.y + r * std::sin(a)}, 0.0});
    }
    return v;
}

GkRegion* RegionOf(const std::vector<Vertex>& v)
{
    GkList* edges = gk_list_new();
    for (size_t k = 0; k < v.size(); ++k) {
        const GkPoint& a = v[k].p;
        const GkPoint& b = v[(k + 1) % v.size()].p;
        GkCurve* c = v[k].bulge == 0 ? gk_line_new(&a, &b) : gk_arc_new_bulge(&a, &b, v[k].bulge);
        gk_list_append(edges, gk_edge_new(nullptr, c, 1));
    }
    GkList* loops = gk_list_new();
    gk_list_append(loops, gk_loop_new(nullptr, edges));
    return gk_region_new(loops);
}

// The region's outer loop as a GEOS polygon, edges flattened within h.
GEOSGeometry* ToGeos(GEOSContextHandle_t geos, const GkRegion* region, double h)
{
    std::vector<double> xy;
    GkPoint points[512];
    const GkLoop* loop = static_cast<const GkLoop*>(region->loops->head->item);
    for (GkNode* node = loop->edges->head; node; node = node->next) {
        const GkEdge* edge = static_cast<const GkEdge*>(node->item);
        GkCurveParam position = edge->curve->start;
        bool done = false;
        while (!done) {
            int32_t count = 0;
            done = gk_curve_flatten(edge->curve, nullptr, &position, h, true, points, nullptr, 512, &count);
            for (int32_t i = 0; i + 1 < count; ++i) {
                xy.push_back(points[i].x);
                xy.push_back(points[i].y);
            }
            if (count < 2)
                break;
        }
    }
    xy.push_back(xy[0]);
    xy.push_back(xy[1]);
    GEOSCoordSequence* seq =
        GEOSCoordSeq_copyFromBuffer_r(geos, xy.data(), static_cast<unsigned>(xy.size() / 2), 0, 0);
    return GEOSGeom_createPolygon_r(geos, GEOSGeom_createLinearRing_r(geos, seq), nullptr, 0);
}

struct Shapes
{
    GkRegion* a;
    GkRegion* b;
};

// bulge < 0: the spiky outlines.
Shapes MakeShapes(int n, double bulge)
{
    std::mt19937 random(42);
    if (bulge < 0)
        return Shapes{RegionOf(Spikes(random, {0, 0}, n)), RegionOf(Spikes(random, {25, 15}, n))};
    return Shapes{RegionOf(Outline(random, {0, 0}, n, bulge)), RegionOf(Outline(random, {25, 15}, n, bulge))};
}

void Ours(benchmark::State& state, bool is_union, double bulge)
{
    DesignTolerances tolerances;
    const Shapes shapes = MakeShapes(static_cast<int>(state.range(0)), bulge);
    int64_t regions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GkRegion* a = gk_region_copy(shapes.a);
        GkRegion* b = gk_region_copy(shapes.b);
        state.ResumeTiming();
        GkList* result = is_union ? gk_region_union(a, b, nullptr) : gk_region_difference(a, b, nullptr);
        state.PauseTiming();
        regions = result->count;
        gk_list_free_with(result, [](void* r) { gk_region_free(static_cast<GkRegion*>(r)); });
        gk_region_free(a);
        gk_region_free(b);
        state.ResumeTiming();
    }
    state.counters["regions"] = static_cast<double>(regions);
    gk_region_free(shapes.a);
    gk_region_free(shapes.b);
}

void Geos(benchmark::State& state, bool is_union, double bulge)
{
    DesignTolerances tolerances;
    const Shapes shapes = MakeShapes(static_cast<int>(state.range(0)), bulge);
    GEOSContextHandle_t geos = GEOS_init_r();
    GEOSGeometry* a = ToGeos(geos, shapes.a, gk_get_distance_tolerance());
    GEOSGeometry* b = ToGeos(geos, shapes.b, gk_get_distance_tolerance());
    int64_t regions = 0;
    for (auto _ : state) {
        GEOSGeometry* result = is_union ? GEOSUnion_r(geos, a, b) : GEOSDifference_r(geos, a, b);
        regions = GEOSGetNumGeometries_r(geos, result);
        GEOSGeom_destroy_r(geos, result);
    }
    state.counters["regions"] = static_cast<double>(regions);
    state.counters["vertices"] = static_cast<double>(GEOSGetNumCoordinates_r(geos, a));
    GEOSGeom_destroy_r(geos, a);
    GEOSGeom_destroy_r(geos, b);
    GEOS_finish_r(geos);
    gk_region_free(shapes.a);
    gk_region_free(shapes.b);
}

void BooleanUnionOurs(benchmark::State& state)
{
    Ours(state, true, 0.0);
}
void BooleanUnionGeos(benchmark::State& state)
{
    Geos(state, true, 0.0);
}
void BooleanDifferenceOurs(benchmark::State& state)
{
    Ours(state, false, 0.0);
}
void BooleanDifferenceGeos(benchmark::State& state)
{
    Geos(state, false, 0.0);
}
// Outlines of bulged segments: ours keeps the arcs, GEOS gets their chords.
void BooleanArcUnionOurs(benchmark::State& state)
{
    Ours(state, true, 0.02);
}
void BooleanArcUnionGeos(benchmark::State& state)
{
    Geos(state, true, 0.02);
}
void BooleanSpikyUnionOurs(benchmark::State& state)
{
    Ours(state, true, -1);
}
void BooleanSpikyUnionGeos(benchmark::State& state)
{
    Geos(state, true, -1);
}

} // namespace

BENCHMARK(BooleanUnionOurs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanUnionGeos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanDifferenceOurs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanDifferenceGeos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanArcUnionOurs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanArcUnionGeos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanSpikyUnionOurs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanSpikyUnionGeos)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
