// Area offsets of a closed outline of bulged segments, ours against GEOS's
// buffer of the same outline flattened at the same chord tolerance.

#include "kernel/GkArc.h"
#include "kernel/GkCurve.h"
#include "kernel/GkList.h"
#include "kernel/GkLoop.h"
#include "kernel/GkOffset.h"
#include "kernel/GkPolyline.h"
#include "kernel/GkRegion.h"
#include "kernel/GkToleranceScope.h"

#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kChordTolerance = 0.01; // mm
constexpr double kDistance = 1.0;

// A wavy ring of radius about 100 mm: n vertices, bulges alternating ±0.05.
std::vector<GkVertex> Outline(int n)
{
    std::vector<GkVertex> v;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * kPi * k / n;
        const double r = 100 * (1 + 0.05 * std::sin(7 * a));
        v.push_back(GkVertex{r * std::cos(a), r * std::sin(a), k % 2 ? 0.05 : -0.05});
    }
    return v;
}

GkLoop* LoopOf(const std::vector<GkVertex>& v)
{
    GkList* edges = gk_list_new();
    const size_t n = v.size();
    for (size_t k = 0; k < n; ++k) {
        const GkPoint a{v[k].x, v[k].y};
        const GkPoint b{v[(k + 1) % n].x, v[(k + 1) % n].y};
        gk_list_append(edges, gk_edge_new(nullptr, gk_arc_new_bulge(&a, &b, v[k].bulge), 1));
    }
    return gk_loop_new(nullptr, edges);
}

// Chords within the tolerance of every arc.
std::vector<GkPoint> Flatten(const std::vector<GkVertex>& v)
{
    std::vector<GkPoint> out;
    const size_t n = v.size();
    for (size_t k = 0; k < n; ++k) {
        const GkArcData record{{v[k].x, v[k].y}, v[k].bulge, {v[(k + 1) % n].x, v[(k + 1) % n].y}, 0};
        const double r = gk_arc_record_radius(&record);
        const double sweep = std::fabs(4 * std::atan(v[k].bulge));
        int pieces = 1;
        if (r > kChordTolerance)
            pieces =
                std::max(1, static_cast<int>(std::ceil(sweep / (2 * std::acos(1 - kChordTolerance / r)))));
        for (int i = 0; i < pieces; ++i) {
            GkPoint p;
            gk_arc_record_eval(&record, static_cast<double>(i) / pieces, 0, &p);
            out.push_back(p);
        }
    }
    out.push_back(out.front());
    return out;
}


void BM_OffsetOurs(benchmark::State& state)
{
    const GkToleranceScope tolerances(1e-6, 10);
    const int n = static_cast<int>(state.range(0));
    const double d = state.range(1) ? kDistance : -kDistance;
    GkLoop* loop = LoopOf(Outline(n));
    size_t loops = 0;
    for (auto _ : state) {
        GkList* out = gk_loop_offset(loop, d, nullptr, nullptr);
        loops = out ? static_cast<size_t>(out->count) : 0;
        gk_list_free_with(out, [](void* l) { gk_loop_free(static_cast<GkLoop*>(l)); });
    }
    state.counters["loops"] = static_cast<double>(loops);
    gk_loop_free(loop);
}

void BM_OffsetGeos(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const double d = state.range(1) ? kDistance : -kDistance;
    const std::vector<GkPoint> flat = Flatten(Outline(n));
    GEOSContextHandle_t h = GEOS_init_r();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h, static_cast<unsigned>(flat.size()), 2);
    for (size_t i = 0; i < flat.size(); ++i)
        GEOSCoordSeq_setXY_r(h, seq, static_cast<unsigned>(i), flat[i].x, flat[i].y);
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(h, GEOSGeom_createLinearRing_r(h, seq), nullptr, 0);
    // Round joins drawn within the same chord tolerance.
    const int quadrant =
        static_cast<int>(std::ceil((kPi / 2) / (2 * std::acos(1 - kChordTolerance / kDistance))));
    for (auto _ : state) {
        GEOSGeometry* buffer = GEOSBuffer_r(h, polygon, d, quadrant);
        benchmark::DoNotOptimize(buffer);
        GEOSGeom_destroy_r(h, buffer);
    }
    state.counters["points"] = static_cast<double>(flat.size());
    GEOSGeom_destroy_r(h, polygon);
    GEOS_finish_r(h);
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
    const int quadrant = static_cast<int>(std::ceil((kPi / 2) / (2 * std::acos(1 - kChordTolerance / 0.2))));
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

// Arguments: bulged segments, 1 outward / 0 inward.
BENCHMARK(BM_OffsetOurs)->ArgsProduct({{1000, 10000}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OffsetGeos)->ArgsProduct({{1000, 10000}, {1, 0}})->Unit(benchmark::kMillisecond);
// Arguments: holes per side, 1 grown / 0 shrunk (holes grown).
BENCHMARK(BM_RegionOffsetOurs)->ArgsProduct({{10, 30}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionOffsetGeos)->ArgsProduct({{10, 30}, {1, 0}})->Unit(benchmark::kMillisecond);
// Arguments: teeth, 1 one polyline edge / 0 line edges.
BENCHMARK(BM_CombShrunkOurs)->ArgsProduct({{200, 2000}, {1, 0}})->Unit(benchmark::kMillisecond);

} // namespace
