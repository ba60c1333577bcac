// Picking, window selection and object snap on a drawing of 100,000 mixed
// elements (lines, arcs, circles, polylines of 20 vertices), all in view.
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/SnapPointList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kPickElements = 100000;

CDDKCurves& Drawing()
{
    // Filled on the first call and returned as it is from then on. Each benchmark calls this
    // before its loop, so the construction is not timed.
    static std::unique_ptr<CDDKCurves> list;
    if (list)
        return *list;
    list = std::make_unique<CDDKCurves>();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(-5000.0, 5000.0);
    for (int i = 0; i < kPickElements; ++i) {
        CElement* e = list->AddNew();
        const double x = at(rng), y = at(rng);
        // Four kinds in turn, 25,000 of each. The last index, 99999, leaves remainder 3, so the
        // last element is a polyline.
        switch (i % 4) {
        case 0:
            e->SetLine(x, y, x + 10, y + 5);
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            break;
        case 1:
            e->SetArcFromPoints(x + 8, y, x, y, x, y + 8, nullptr, nullptr, nullptr);
            break;
        case 2:
            e->SetCircle(x, y, 6);
            break;
        default:
            for (int v = 0; v < 20; ++v)
                e->AppendVertexFast(x + v, y + std::sin(v * 0.3) * 4);
            e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
            e->UpdateCurveBox();
            break;
        }
        // Set on each element, whatever its kind, so the whole list counts as visible.
        e->SetVisibleFlag(true);
    }
    return *list;
}

// A point on the last element: the pick walks the whole list.
void LastPoint(double& x, double& y)
{
    CDDKCurves& list = Drawing();
    list.GetAt(list.GetCount() - 1)->GetEndPoint(1, &x, &y);
}

void BM_PickFirstMiss(benchmark::State& state)
{
    // The point (9000, 9000) is far beyond the elements, which start below 5000 and reach at most
    // 19 units further, so nothing lies within 0.5 of it.
    CDDKCurves& list = Drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(list.PickFirst(9000, 9000, 0.5, false, nullptr, nullptr));
}
BENCHMARK(BM_PickFirstMiss)->Unit(benchmark::kMillisecond);

void BM_PickFirstLastElement(benchmark::State& state)
{
    CDDKCurves& list = Drawing();
    double x, y;
    // The pick below is offset by 0.1 in y, which is still inside its tolerance of 0.5.
    LastPoint(x, y);
    int segment;
    double t;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.PickFirst(x, y + 0.1, 0.5, false, &segment, &t));
}
BENCHMARK(BM_PickFirstLastElement)->Unit(benchmark::kMillisecond);

void BM_PickAll(benchmark::State& state)
{
    CDDKCurves& list = Drawing();
    double x, y;
    LastPoint(x, y);
    // One vector serves all passes.
    std::vector<uint32_t> ids;
    for (auto _ : state)
        benchmark::DoNotOptimize(list.PickAll(x, y, 0.5, ids, nullptr, nullptr, nullptr, false));
}
BENCHMARK(BM_PickAll)->Unit(benchmark::kMillisecond);

void BM_WindowSelection(benchmark::State& state)
{
    CDDKCurves& list = Drawing();
    // The window is 1000 by 1000 in the middle of a 10000 by 10000 field, so it covers a hundredth
    // of the area, or roughly 1,000 elements. The argument sets the flag reported under the name
    // "window".
    CSelectionRect window{-500, 500, 500, -500, state.range(0) != 0, false, 0};
    for (auto _ : state) {
        list.SelectByRectangle(window);
        // Selection is cleared off the clock, so each pass starts with nothing selected.
        state.PauseTiming();
        list.SelectAll(false, 0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowSelection)->Arg(1)->Arg(0)->ArgNames({"window"})->Unit(benchmark::kMillisecond);

// One slice of the snap search (500 elements), as the views' timer calls it.
void BM_SnapSlice(benchmark::State& state)
{
    CDDKCurves& list = Drawing();
    double x, y;
    LastPoint(x, y);
    // The options are shared state and keep this value after the benchmark. Both snap benchmarks
    // set it, so either can run alone.
    ObjectSnapOptions().lifetime = 5;
    const uint32_t mask =
        SNAP_END | SNAP_MID | SNAP_CENTER | SNAP_QUADRANT | SNAP_INTERSECTION | SNAP_NEAREST;
    // The search state is not reset between passes here, so a call goes on from what the previous
    // one left.
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FindSnapPoints(x, y, 0.5, mask, 0, 0, nullptr, 0, nullptr));
}
BENCHMARK(BM_SnapSlice)->Unit(benchmark::kMicrosecond);

// The nearest snap over the whole drawing: as many slices as cover it.
void BM_NearestSnapWholeDrawing(benchmark::State& state)
{
    CDDKCurves& list = Drawing();
    double x, y;
    LastPoint(x, y);
    ObjectSnapOptions().lifetime = 5;
    for (auto _ : state) {
        // Starts the search afresh, so that each pass does the whole work again.
        ResetObjectSnapState();
        // 100000 / 500 gives 200 calls. The 500 must match the number of elements FindSnapPoints
        // handles per call, or the passes would cover too little or too much.
        for (int i = 0; i < kPickElements / 500; ++i)
            list.FindSnapPoints(x, y, 0.5, SNAP_NEAREST | SNAP_END, 0, 0, nullptr, 0, nullptr);
        benchmark::DoNotOptimize(list.GetSnapPoints()->size());
    }
}
BENCHMARK(BM_NearestSnapWholeDrawing)->Unit(benchmark::kMillisecond);

} // namespace
