// Area offsets of a dense wavy ring, ours against GEOS's buffer of the same
// outline flattened within the distance tolerance, at the design program's
// tolerances and at the kernel's own; with the peak heap of one call (ours
// with and without the copy of the input it is given) and a check that both
// give the same area (within perimeter × δ).

#include "kernel/curves/GkArc.h"
#include "kernel/curves/GkCurve.h"
#include "kernel/curves/GkList.h"
#include "kernel/curves/GkPolyline.h"
#include "kernel/curves/GkToleranceScope.h"
#include "kernel/offset/GkOffset.h"
#include "kernel/regions/GkLoop.h"
#include "kernel/regions/GkRegion.h"

#include "GkPeakHeap.h"
#include "geomkit/Builders.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kDistance = 1.0;

// The design program's tolerance factor (δ = 0.01 mm) or the kernel's own (δ = 1e-5 mm).
double FactorOf(int64_t code)
{
    return code == 0 ? 10000 : 10;
}

// A wavy ring r = 100·(1 + 0.05·sin 7a) of n segments: lines, or arcs of
// bulges alternating ±0.05.
std::vector<GkVertex> Outline(int n, bool arcs)
{
    std::vector<GkVertex> v;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * std::numbers::pi * k / n;
        const double r = 100 * (1 + 0.05 * std::sin(7 * a));
        v.push_back(GkVertex{r * std::cos(a), r * std::sin(a), arcs ? (k % 2 ? 0.05 : -0.05) : 0.0});
    }
    return v;
}

// Chords within h of every arc.
std::vector<GkPoint> Flatten(const std::vector<GkVertex>& v, double h)
{
    std::vector<GkPoint> out;
    const size_t n = v.size();
    for (size_t k = 0; k < n; ++k) {
        const GkArcData record{{v[k].x, v[k].y}, v[k].bulge, {v[(k + 1) % n].x, v[(k + 1) % n].y}, 0};
        int pieces = 1;
        if (v[k].bulge != 0) {
            const double r = gk_arc_record_radius(&record);
            const double sweep = std::fabs(4 * std::atan(v[k].bulge));
            if (r > h)
                pieces = std::max(1, static_cast<int>(std::ceil(sweep / (2 * std::acos(1 - h / r)))));
        }
        for (int i = 0; i < pieces; ++i) {
            GkPoint p;
            gk_arc_record_eval(&record, static_cast<double>(i) / pieces, 0, &p);
            out.push_back(p);
        }
    }
    out.push_back(out.front());
    return out;
}

double Perimeter(const std::vector<GkPoint>& ring)
{
    double length = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        length += std::hypot(ring[i + 1].x - ring[i].x, ring[i + 1].y - ring[i].y);
    return length;
}

void FreeLoops(GkList* loops)
{
    gk_list_free_with(loops, [](void* l) { gk_loop_free(static_cast<GkLoop*>(l)); });
}

// GEOS's round buffer of the outline flattened within δ, its joins drawn within δ.
struct GeosRing {
    GEOSContextHandle_t h;
    GEOSGeometry* polygon;
    int quadrant;
    double perimeter;

    GeosRing(const std::vector<GkVertex>& v, double delta) : h(GEOS_init_r())
    {
        const std::vector<GkPoint> flat = Flatten(v, delta);
        perimeter = Perimeter(flat);
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(flat.size()), 2);
        for (size_t i = 0; i < flat.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), flat[i].x, flat[i].y);
        polygon = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
        quadrant =
            static_cast<int>(std::ceil((std::numbers::pi / 2) / (2 * std::acos(1 - delta / kDistance))));
    }
    ~GeosRing()
    {
        GEOSGeom_destroy_r(h, polygon);
        GEOS_finish_r(h);
    }
    GEOSGeometry* buffer(double d) const { return GEOSBuffer_r(h, polygon, d, quadrant); }
    double area(double d) const
    {
        GEOSGeometry* b = buffer(d);
        double a = 0;
        GEOSArea_r(h, b, &a);
        GEOSGeom_destroy_r(h, b);
        return a;
    }
};

// The signed distance of a run: outward (+) or inward (-) of the counter-clockwise ring.
double DistanceOf(int64_t inward)
{
    return inward ? -kDistance : kDistance;
}

// Arguments: segments, tolerance (0: factor 10000, 1: factor 10), 1 arcs / 0
// lines, 0 outward / 1 inward.
// Each run offsets a fresh copy of the ring, as the offset cleans its source
// up in place. The offset, that clean-up included, and freeing its results
// are timed; making and freeing the copy are not, as GEOS's buffer is given
// its input ready made and leaves it alone.
void BM_OffsetOurs(benchmark::State& state)
{
    const GkToleranceScope tolerances(1e-6, FactorOf(state.range(1)));
    const double delta = gk_get_distance_tolerance();
    const double d = DistanceOf(state.range(3));
    const std::vector<GkVertex> outline = Outline(static_cast<int>(state.range(0)), state.range(2) != 0);
    GkLoop* loop = geomkit::BulgedLoop(outline);
    double area = 0;
    // Each measurement starts with no empty slabs kept by the kernel's pools,
    // so that the memory an offset takes is counted when it takes it.
    gk_mem_release_cached();
    const double peak = peakheap::peak_mb([&] {
        GkLoop* copy = gk_loop_copy_range(loop, nullptr, nullptr);
        GkList* out = gk_loop_offset(copy, d, nullptr, nullptr);
        for (GkNode* n = out ? out->head : nullptr; n; n = n->next)
            area += gk_loop_area(static_cast<GkLoop*>(n->item));
        FreeLoops(out);
        gk_loop_free(copy);
    });
    const GeosRing geos(outline, delta);
    const double theirs = geos.area(d);
    for (auto _ : state) {
        state.PauseTiming();
        GkLoop* copy = gk_loop_copy_range(loop, nullptr, nullptr);
        state.ResumeTiming();
        FreeLoops(gk_loop_offset(copy, d, nullptr, nullptr));
        state.PauseTiming();
        gk_loop_free(copy);
        state.ResumeTiming();
    }
    // Measured after the timing, which it would disturb (the heap it leaves).
    // The offset alone, as GEOS's peak is of its buffer alone: the copy it
    // works on is its input, made before the measure and freed after it.
    // Blocks of the input that the offset frees count as returned.
    GkLoop* input = gk_loop_copy_range(loop, nullptr, nullptr);
    gk_mem_release_cached();
    const double offset_peak =
        peakheap::peak_mb([&] { FreeLoops(gk_loop_offset(input, d, nullptr, nullptr)); });
    gk_loop_free(input);
    state.counters["peak_MB"] = peak;
    state.counters["offset_MB"] = offset_peak;
    state.counters["area"] = area;
    state.counters["agrees"] = std::fabs(area - theirs) <= geos.perimeter * delta ? 1 : 0;
    gk_loop_free(loop);
}

void BM_OffsetGeos(benchmark::State& state)
{
    const double delta = 1e-6 * FactorOf(state.range(1));
    const double d = DistanceOf(state.range(3));
    const GeosRing geos(Outline(static_cast<int>(state.range(0)), state.range(2) != 0), delta);
    const double peak = peakheap::peak_mb([&] { GEOSGeom_destroy_r(geos.h, geos.buffer(d)); });
    for (auto _ : state) {
        GEOSGeometry* buffer = geos.buffer(d);
        benchmark::DoNotOptimize(buffer);
        GEOSGeom_destroy_r(geos.h, buffer);
    }
    state.counters["peak_MB"] = peak;
    state.counters["area"] = geos.area(d);
    state.counters["points"] = static_cast<double>(GEOSGetNumCoordinates_r(geos.h, geos.polygon));
}

// A square of side 3n + 1 with an n × n grid of square holes of side 2, one apart.
std::vector<std::vector<GkPoint>> GridRings(int n)
{
    std::vector<std::vector<GkPoint>> rings;
    const double s = 3.0 * n + 1;
    rings.push_back({{0, 0}, {s, 0}, {s, s}, {0, s}, {0, 0}});
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = 1 + 3.0 * i;
            const double y = 1 + 3.0 * j;
            rings.push_back({{x, y}, {x, y + 2}, {x + 2, y + 2}, {x + 2, y}, {x, y}});
        }
    return rings;
}

void BM_RegionOffsetOurs(benchmark::State& state)
{
    const GkToleranceScope tolerances(1e-6, 10);
    const int n = static_cast<int>(state.range(0));
    const double d = state.range(1) ? 0.2 : -0.2;
    GkList* loops = gk_list_new();
    for (const std::vector<GkPoint>& ring : GridRings(n)) {
        GkList* edges = gk_list_new();
        for (size_t k = 0; k + 1 < ring.size(); ++k)
            gk_list_append(edges, gk_edge_new(nullptr, gk_line_new(&ring[k], &ring[k + 1]), 1));
        gk_list_append(loops, gk_loop_new(nullptr, edges));
    }
    GkRegion* region = gk_region_new(loops);
    size_t regions = 0;
    for (auto _ : state) {
        GkList* out = gk_regions_offset(region, d, nullptr, nullptr);
        regions = out ? static_cast<size_t>(out->count) : 0;
        gk_list_free_with(out, [](void* r) { gk_region_free(static_cast<GkRegion*>(r)); });
    }
    state.counters["regions"] = static_cast<double>(regions);
    gk_region_free(region);
}

void BM_RegionOffsetGeos(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double d = state.range(1) ? 0.2 : -0.2;
    GEOSContextHandle_t h = GEOS_init_r();
    std::vector<GEOSGeometry*> rings;
    for (const std::vector<GkPoint>& ring : GridRings(n)) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(ring.size()), 2);
        for (size_t i = 0; i < ring.size(); ++i)
            GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), ring[i].x, ring[i].y);
        rings.push_back(GEOSGeom_createLinearRing_r(h, seq));
    }
    GEOSGeometry* polygon =
        GEOSGeom_createPolygon_r(h, rings[0], rings.data() + 1, static_cast<unsigned>(rings.size() - 1));
    const int quadrant =
        static_cast<int>(std::ceil((std::numbers::pi / 2) / (2 * std::acos(1 - 0.01 / 0.2))));
    for (auto _ : state) {
        GEOSGeometry* buffer = GEOSBuffer_r(h, polygon, d, quadrant);
        benchmark::DoNotOptimize(buffer);
        GEOSGeom_destroy_r(h, buffer);
    }
    GEOSGeom_destroy_r(h, polygon);
    GEOS_finish_r(h);
}

// A comb of n teeth 1 wide and 3 high, gaps of 1, on a base 2 high, counter-clockwise.
std::vector<GkPoint> CombOutline(int n)
{
    const double right = 2.0 * n - 1;
    std::vector<GkPoint> points = {{0, 0}, {right, 0}};
    for (int i = n - 1; i >= 0; --i) {
        const double x = 2.0 * i;
        if (i < n - 1)
            points.push_back({x + 1, 2});
        points.push_back({x + 1, 5});
        points.push_back({x, 5});
        points.push_back({x, 2});
    }
    points.push_back({0, 0});
    return points;
}

// The comb shrunk until its teeth vanish, held as one polyline edge or as line edges.
void BM_CombShrunkOurs(benchmark::State& state)
{
    const GkToleranceScope tolerances(1e-6, 10);
    const std::vector<GkPoint> points = CombOutline(static_cast<int>(state.range(0)));
    GkList* edges = gk_list_new();
    if (state.range(1)) {
        gk_list_append(
            edges,
            gk_edge_new(nullptr,
                        gk_polyline_new_from_points(points.data(), static_cast<int32_t>(points.size())), 1));
    } else {
        for (size_t k = 0; k + 1 < points.size(); ++k)
            gk_list_append(edges, gk_edge_new(nullptr, gk_line_new(&points[k], &points[k + 1]), 1));
    }
    GkLoop* loop = gk_loop_new(nullptr, edges);
    size_t loops = 0;
    for (auto _ : state) {
        GkList* out = gk_loop_offset(loop, -0.6, nullptr, nullptr);
        loops = out ? static_cast<size_t>(out->count) : 0;
        gk_list_free_with(out, [](void* l) { gk_loop_free(static_cast<GkLoop*>(l)); });
    }
    state.counters["loops"] = static_cast<double>(loops);
    gk_loop_free(loop);
}

// Each row of ours is followed by GEOS's, so that both see the same load.
const bool kOffsetRows = [] {
    for (int64_t arcs : {0, 1})
        for (int64_t tolerance : {0, 1})
            for (int64_t inward : {0, 1})
                for (int64_t n : {1000, 10000, 100000, 1000000}) {
                    benchmark::RegisterBenchmark("BM_OffsetOurs", BM_OffsetOurs)
                        ->Args({n, tolerance, arcs, inward})
                        ->Unit(benchmark::kMillisecond);
                    benchmark::RegisterBenchmark("BM_OffsetGeos", BM_OffsetGeos)
                        ->Args({n, tolerance, arcs, inward})
                        ->Unit(benchmark::kMillisecond);
                }
    return true;
}();
// Arguments: holes per side, 1 grown / 0 shrunk (holes grown).
BENCHMARK(BM_RegionOffsetOurs)->ArgsProduct({{10, 30}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionOffsetGeos)->ArgsProduct({{10, 30}, {1, 0}})->Unit(benchmark::kMillisecond);
// Arguments: teeth, 1 one polyline edge / 0 line edges.
BENCHMARK(BM_CombShrunkOurs)->ArgsProduct({{200, 2000}, {1, 0}})->Unit(benchmark::kMillisecond);

} // namespace
