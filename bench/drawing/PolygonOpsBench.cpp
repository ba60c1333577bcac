// Union of overlapping closed polylines through the drawing model's two
// paths: GEOS (elements to polygons, the merging passes, results back to
// elements) and the curve kernel (loops of the polylines, the union list);
// GEOS's own cascaded union of the same polygons for reference; the same
// stars cut from a plate by the kernel's list subtraction and by GEOS. Then the
// offsets of a dense airfoil: the loop offset, the region offset with its
// area test, and the GEOS buffer. Run with --benchmark_filter=Union, =Subtract
// or =Airfoil.
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"
#include "drawing/element/RegionOffset.h"
#include "drawing/geos/GeosGeometryArray.h"
#include "drawing/list/DDKCurves.h"
#include "geomkit/Builders.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// The region kind as far as the results need it (the real payload lives
// with the region element): its loops as polylines.
class BenchRegion : public CElementPayload
{
public:
    std::unique_ptr<CElementPayload> Clone() const override
    {
        auto copy = std::make_unique<BenchRegion>();
        for (const GkCurvePtr& c : curves)
            copy->curves.emplace_back(gk_curve_copy(c.get()));
        return copy;
    }
    void Write(CFile*) const override {}
    bool Read(CFile*) override { return false; }
    bool AdoptRegion(CElement& element, const GkRegion* region) override
    {
        for (GkNode* node = region->loops->head; node; node = node->next) {
            CElement loop;
            if (CElement::SetFromLoop(static_cast<GkLoop*>(node->item), loop))
                curves.emplace_back(loop.DetachCurve());
        }
        element.SetCurve(curves.empty() ? nullptr : gk_curve_copy(curves[0].get()), false, ELEM_REGION);
        return !curves.empty();
    }
    std::vector<GkCurvePtr> curves;
};

void RegisterRegionKind()
{
    RegisterElementPayloadMaker(
        ELEM_REGION, [](int) -> std::unique_ptr<CElementPayload> { return std::make_unique<BenchRegion>(); });
}

// Stars of 24 vertices on a grid 14 mm apart, radii 6 to 11 mm: each
// overlaps its neighbours (on a grid 25 mm apart none touch).
std::vector<std::vector<GkPoint>> Stars(int n, double spacing = 14)
{
    std::mt19937 random(5);
    std::vector<std::vector<GkPoint>> out;
    const int columns = 40;
    for (int i = 0; i < n; ++i)
        out.push_back(geomkit::StarPoints(random, GkPoint{spacing * (i % columns), spacing * (i / columns)},
                                          24, 6, 11));
    return out;
}

void Fill(CDDKCurves& list, const std::vector<std::vector<GkPoint>>& shapes)
{
    for (const auto& points : shapes) {
        CElement* e = list.AddNew();
        e->MakePolyline(points[0].x, points[0].y);
        for (size_t k = 1; k < points.size(); ++k)
            e->AddVertex(points[k].x, points[k].y);
        e->AddVertex(points[0].x, points[0].y);
    }
}

// Each closed polyline as a GEOS polygon.
void Polygons(CDDKCurves& list, CGeosGeometryArray& array)
{
    array.RemoveAll();
    for (CElement* e : list) {
        GEOSGeometry* ring = e->ToGeosGeometry(false);
        GEOSGeometry* polygon = ring ? GEOSGeom_createPolygon_r(GeosHandle(), ring, nullptr, 0) : nullptr;
        if (!polygon && ring)
            GEOSGeom_destroy_r(GeosHandle(), ring);
        array.AddGeometry(polygon);
    }
}

// GEOS's own cascaded union of the closed polylines.
GeosGeometryPtr CascadedUnion(CDDKCurves& list)
{
    CGeosGeometryArray array;
    Polygons(list, array);
    std::vector<GEOSGeometry*> taken;
    for (int i = 0; i < array.GetCount(); ++i)
        taken.push_back(array.Release(i));
    GeosGeometryPtr all(
        GEOSGeom_createCollection_r(GeosHandle(), GEOS_MULTIPOLYGON, taken.data(), unsigned(taken.size())));
    return GeosGeometryPtr(GEOSUnaryUnion_r(GeosHandle(), all.get()));
}

double TotalArea(GkList* regions)
{
    double area = 0;
    for (GkRegion* r : geomkit::Regions(regions))
        area += geomkit::RegionArea(r);
    return area;
}

void BM_UnionGeosMerge(benchmark::State& state)
{
    RegisterRegionKind();
    CDDKCurves list;
    Fill(list, Stars(int(state.range(0))));
    int made = 0;
    for (auto _ : state) {
        CGeosGeometryArray array;
        Polygons(list, array);
        CDDKCurves result;
        result.MergeIntersecting(array);
        made = result.GetCount();
    }
    state.counters["regions"] = made;
}
BENCHMARK(BM_UnionGeosMerge)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_UnionGeosCascaded(benchmark::State& state)
{
    CDDKCurves list;
    Fill(list, Stars(int(state.range(0))));
    int parts = 0;
    double area = 0;
    for (auto _ : state) {
        GeosGeometryPtr u(CascadedUnion(list));
        parts = GEOSGetNumGeometries_r(GeosHandle(), u.get());
        GEOSArea_r(GeosHandle(), u.get(), &area);
    }
    state.counters["regions"] = parts;
    state.counters["area"] = area;
}
BENCHMARK(BM_UnionGeosCascaded)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_UnionKernel(benchmark::State& state)
{
    CDDKCurves list;
    Fill(list, Stars(int(state.range(0))));
    geomkit::AppTolerances tolerances;
    int made = 0;
    double area = 0;
    for (auto _ : state) {
        GkRegionListPtr others(gk_list_new());
        GkRegionPtr first;
        for (CElement* e : list) {
            GkLoop* loop = gk_loop_from_polyline(nullptr, e->GetCurve(1));
            GkList* loops = gk_list_new();
            gk_list_append(loops, loop);
            GkRegion* region = gk_region_new(loops);
            if (!first)
                first.reset(region);
            else
                gk_list_append(others.get(), region);
        }
        GkRegionListPtr result(gk_region_union_list(first.get(), others.get(), nullptr));
        made = result ? result->count : -1;
        area = TotalArea(result.get());
    }
    state.counters["regions"] = made;
    state.counters["area"] = area;
}
BENCHMARK(BM_UnionKernel)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A plate round the stars' grid, with a margin of 20 mm.
GkRegion* Plate(const std::vector<std::vector<GkPoint>>& shapes)
{
    GkBox box{shapes[0][0], shapes[0][0]};
    for (const auto& points : shapes)
        for (const GkPoint& p : points)
            gk_box_add_point(&box, &p);
    return geomkit::RegionOf({geomkit::Rect(box.min.x - 20, box.min.y - 20, box.max.x + 20, box.max.y + 20)});
}

// The plate minus the stars: the list subtraction of the kernel against
// GEOS's cascaded union of the stars subtracted from the plate. Arguments:
// the number of stars, their grid's spacing (14: overlapping, 25: apart).
void BM_SubtractKernel(benchmark::State& state)
{
    const std::vector<std::vector<GkPoint>> shapes = Stars(int(state.range(0)), double(state.range(1)));
    geomkit::AppTolerances tolerances;
    GkRegionPtr plate(Plate(shapes));
    int made = 0;
    double area = 0;
    for (auto _ : state) {
        GkRegionListPtr stars(gk_list_new());
        for (const auto& points : shapes)
            gk_list_append(stars.get(), geomkit::RegionOf({geomkit::Polygon(points)}));
        GkRegionListPtr result(gk_region_subtract_list(plate.get(), stars.get(), nullptr));
        made = result ? result->count : -1;
        area = TotalArea(result.get());
    }
    state.counters["regions"] = made;
    state.counters["area"] = area;
}
BENCHMARK(BM_SubtractKernel)
    ->ArgsProduct({{100, 1000}, {14, 25}})
    ->Args({10000, 25})
    ->Unit(benchmark::kMillisecond);

void BM_SubtractGeosCascaded(benchmark::State& state)
{
    const std::vector<std::vector<GkPoint>> shapes = Stars(int(state.range(0)), double(state.range(1)));
    CDDKCurves list;
    Fill(list, shapes);
    GkRegionPtr plate_region(Plate(shapes));
    const GkBox box = geomkit::Loops(plate_region.get())[0]->box;
    int parts = 0;
    double area = 0;
    for (auto _ : state) {
        GeosGeometryPtr u(CascadedUnion(list));
        GeosGeometryPtr plate(
            GEOSGeom_createRectangle_r(GeosHandle(), box.min.x, box.min.y, box.max.x, box.max.y));
        GeosGeometryPtr d(GEOSDifference_r(GeosHandle(), plate.get(), u.get()));
        parts = GEOSGetNumGeometries_r(GeosHandle(), d.get());
        GEOSArea_r(GeosHandle(), d.get(), &area);
    }
    state.counters["regions"] = parts;
    state.counters["area"] = area;
}
BENCHMARK(BM_SubtractGeosCascaded)->ArgsProduct({{100, 1000}, {14, 25}})->Unit(benchmark::kMillisecond);

CElement& Airfoil()
{
    static CElement airfoil;
    if (!airfoil.GetCurve(1)) {
        std::vector<GkPoint> p = geomkit::DenseAirfoil();
        airfoil.MakePolyline(p[0].x, p[0].y);
        for (size_t k = 1; k < p.size(); ++k)
            airfoil.AddVertex(p[k].x, p[k].y);
        airfoil.AddVertex(p[0].x, p[0].y);
    }
    return airfoil;
}

void BM_AirfoilLoopOffset(benchmark::State& state)
{
    geomkit::AppTolerances tolerances;
    CDDKCurves out;
    for (auto _ : state)
        benchmark::DoNotOptimize(Airfoil().Offset(&out, state.range(0) / 10.0, true));
}
BENCHMARK(BM_AirfoilLoopOffset)->Arg(5)->Arg(-5)->Unit(benchmark::kMillisecond);

void BM_AirfoilRegionOffset(benchmark::State& state)
{
    geomkit::AppTolerances tolerances;
    for (auto _ : state) {
        GkRegionListPtr result(gk_list_new());
        benchmark::DoNotOptimize(
            OffsetRegionCurves({Airfoil().GetCurve(1)}, state.range(0) / 10.0, 0, result.get()));
    }
}
BENCHMARK(BM_AirfoilRegionOffset)->Arg(5)->Arg(-5)->Unit(benchmark::kMillisecond);

void BM_AirfoilGeosBuffer(benchmark::State& state)
{
    GeosGeometryPtr ring(Airfoil().ToGeosGeometry(false));
    GeosGeometryPtr polygon(GEOSGeom_createPolygon_r(GeosHandle(), ring.release(), nullptr, 0));
    for (auto _ : state) {
        GeosGeometryPtr buffer(GEOSBuffer_r(GeosHandle(), polygon.get(), state.range(0) / 10.0, 8));
        benchmark::DoNotOptimize(buffer.get());
    }
}
BENCHMARK(BM_AirfoilGeosBuffer)->Arg(5)->Arg(-5)->Unit(benchmark::kMillisecond);

} // namespace
