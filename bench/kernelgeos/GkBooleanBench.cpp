// Union and difference of two regions, ours against GEOS on the same shapes
// (outlines of bulged segments are given to GEOS flattened at the kernel's
// distance tolerance). Run with --benchmark_filter=Boolean; compare the
// …Ours/n/t and …Geos/n/t lines. Our timing includes the copies of the
// arguments (the operation snaps them) and the freeing of the result; each
// line also gives the peak heap of one run and, for ours, whether area and
// region count agree with GEOS. Ours also gives op_peak_MB: the peak of the
// operation alone, its argument copies not counted (GEOS's arguments are not
// counted either).

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkFlatten.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkMeasure.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/regions/GkBoolean.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegion.h"

#include "GkPeakHeap.h"
#include "geomkit/Builders.h"
#include "geomkit/Geos.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// A spiky outline: random radii 60..100 mm at every vertex. Two of them cross
// about as often as they have vertices; a stress case for both libraries.
std::vector<GkVertex> Spikes(std::mt19937& random, GkPoint c, int n)
{
    std::vector<GkVertex> v;
    for (const GkPoint& p : geomkit::StarPoints(random, c, n, 60, 100))
        v.push_back(GkVertex{p.x, p.y, 0.0});
    return v;
}

GkRegion* RegionOf(const std::vector<GkVertex>& v)
{
    return geomkit::RegionOf({geomkit::BulgedLoop(v)});
}

struct Shapes {
    GkRegion* a;
    GkRegion* b;
};

// bulge < 0: the spiky outlines.
Shapes MakeShapes(int n, double bulge)
{
    std::mt19937 random(42);
    if (bulge < 0)
        return Shapes{RegionOf(Spikes(random, {0, 0}, n)), RegionOf(Spikes(random, {25, 15}, n))};
    return Shapes{RegionOf(geomkit::WavyOutline(random, {0, 0}, n, bulge)),
                  RegionOf(geomkit::WavyOutline(random, {25, 15}, n, bulge))};
}

double RegionsArea(const GkList* regions)
{
    double area = 0;
    for (GkNode* rn = regions ? regions->head : nullptr; rn; rn = rn->next)
        for (GkNode* ln = static_cast<GkRegion*>(rn->item)->loops->head; ln; ln = ln->next)
            area += gk_loop_area(static_cast<GkLoop*>(ln->item));
    return area;
}

double OuterLength(const GkRegion* region)
{
    return gk_loop_length_between(static_cast<const GkLoop*>(region->loops->head->item), nullptr, nullptr);
}

// The tolerance of the second argument: 0 the design program's (factor
// 10000), 1 the kernel's own (factor 10).
double FactorOf(int64_t code)
{
    return code == 0 ? 10000 : 10;
}

void FreeRegions(GkList* regions)
{
    gk_list_free_with(regions, [](void* r) { gk_region_free(static_cast<GkRegion*>(r)); });
}

GkList* Operate(const Shapes& shapes, bool is_union)
{
    // The operation snaps its arguments: each run works on copies.
    GkRegion* a = gk_region_copy(shapes.a);
    GkRegion* b = gk_region_copy(shapes.b);
    GkList* result = is_union ? gk_region_union(a, b, nullptr) : gk_region_difference(a, b, nullptr);
    gk_region_free(a);
    gk_region_free(b);
    return result;
}

GEOSGeometry* GeosOperate(GEOSContextHandle_t geos, const GEOSGeometry* a, const GEOSGeometry* b,
                          bool is_union)
{
    return is_union ? GEOSUnion_r(geos, a, b) : GEOSDifference_r(geos, a, b);
}

// Timed: the copies of the arguments, the operation and the freeing of the result.
void Ours(benchmark::State& state, bool is_union, double bulge)
{
    const GkToleranceScope tolerances(1e-6, FactorOf(state.range(1)));
    const Shapes shapes = MakeShapes(static_cast<int>(state.range(0)), bulge);
    int64_t regions = 0;
    double area = 0;
    // Each measurement starts with no empty slabs kept by the kernel's pools,
    // so that the memory the operation takes is counted when it takes it.
    gk_mem_release_cached();
    const double peak = peakheap::peak_mb([&] {
        GkList* result = Operate(shapes, is_union);
        regions = result ? result->count : -1;
        area = RegionsArea(result);
        FreeRegions(result);
    });
    // The operation alone, its arguments made before and freed after, as GEOS's peak is measured.
    GkRegion* a = gk_region_copy(shapes.a);
    GkRegion* b = gk_region_copy(shapes.b);
    gk_mem_release_cached();
    const double op_peak = peakheap::peak_mb([&] {
        FreeRegions(is_union ? gk_region_union(a, b, nullptr) : gk_region_difference(a, b, nullptr));
    });
    gk_region_free(a);
    gk_region_free(b);
    // GEOS on the same outlines flattened within δ.
    const double delta = gk_get_distance_tolerance();
    GEOSContextHandle_t geos = GEOS_init_r();
    GEOSGeometry* ga = geomkit::ToGeos(geos, shapes.a, delta);
    GEOSGeometry* gb = geomkit::ToGeos(geos, shapes.b, delta);
    GEOSGeometry* theirs = GeosOperate(geos, ga, gb, is_union);
    double their_area = 0;
    GEOSArea_r(geos, theirs, &their_area);
    const bool agrees =
        std::fabs(area - their_area) <= (OuterLength(shapes.a) + OuterLength(shapes.b)) * delta &&
        regions == GEOSGetNumGeometries_r(geos, theirs);
    GEOSGeom_destroy_r(geos, theirs);
    GEOSGeom_destroy_r(geos, ga);
    GEOSGeom_destroy_r(geos, gb);
    GEOS_finish_r(geos);
    for (auto _ : state)
        FreeRegions(Operate(shapes, is_union));
    state.counters["regions"] = static_cast<double>(regions);
    state.counters["area"] = area;
    state.counters["agrees"] = agrees ? 1 : 0;
    state.counters["peak_MB"] = peak;
    state.counters["op_peak_MB"] = op_peak;
    gk_region_free(shapes.a);
    gk_region_free(shapes.b);
}

// Timed: the operation and the freeing of the result (GEOS leaves its arguments alone).
void Geos(benchmark::State& state, bool is_union, double bulge)
{
    const GkToleranceScope tolerances(1e-6, FactorOf(state.range(1)));
    const Shapes shapes = MakeShapes(static_cast<int>(state.range(0)), bulge);
    GEOSContextHandle_t geos = GEOS_init_r();
    GEOSGeometry* a = geomkit::ToGeos(geos, shapes.a, gk_get_distance_tolerance());
    GEOSGeometry* b = geomkit::ToGeos(geos, shapes.b, gk_get_distance_tolerance());
    int64_t regions = 0;
    double area = 0;
    const double peak = peakheap::peak_mb([&] {
        GEOSGeometry* result = GeosOperate(geos, a, b, is_union);
        regions = GEOSGetNumGeometries_r(geos, result);
        GEOSArea_r(geos, result, &area);
        GEOSGeom_destroy_r(geos, result);
    });
    for (auto _ : state)
        GEOSGeom_destroy_r(geos, GeosOperate(geos, a, b, is_union));
    state.counters["regions"] = static_cast<double>(regions);
    state.counters["area"] = area;
    state.counters["peak_MB"] = peak;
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

// Arguments: segments per outline, tolerance (0: factor 10000, 1: factor 10).
BENCHMARK(BooleanUnionOurs)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanUnionGeos)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanDifferenceOurs)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanDifferenceGeos)->ArgsProduct({{1000, 10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanArcUnionOurs)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanArcUnionGeos)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanSpikyUnionOurs)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BooleanSpikyUnionGeos)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMillisecond);
