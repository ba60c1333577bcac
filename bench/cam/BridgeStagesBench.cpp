// The bridge splitter and the plunge points of a profiling toolpath with
// many bridges: n bridges spread round a 100 x 100 square (a 6 mm tool, 2 mm
// bridges, so the tabs merge and no gap is left), and round the benchmarks'
// part of 9,900 edges (a 0.2 mm tool, 0.1 mm bridges, gaps between them up
// to a few thousand bridges). Counter: the gaps.
#include "cam/records/Toolpath.h"
#include "drawing/cam/ElementAttachment.h"
#include "fixtures/CamPart.h"
#include "fixtures/SquareProfile.h"

#include <benchmark/benchmark.h>

namespace {

CToolpath Profile(const CElement& region)
{
    CToolpath path = BenchProfile(region);
    path.m_nId = 1;
    path.m_preDrillTool = path.m_tool;
    path.m_bPreDrill = 1;
    path.m_bPreDrillBridges = 1;
    return path;
}

void Stages(benchmark::State& state, CDDKCurves& list, CElement& region, CToolpath& path)
{
    size_t gaps = 0;
    for (auto _ : state) {
        path.ComputeStage2(&list, true);
        path.ComputeStage3(&list, true);
        gaps = region.GetAttachment()->GetItems(2)->size();
    }
    state.counters["gaps"] = double(gaps);
    state.SetComplexityN(state.range(0));
}

void BM_BridgesRoundASquare(benchmark::State& state)
{
    CDDKCurves list;
    CElement* region = AddSquareRegion(list);
    CToolpath path = Profile(*region);
    path.ComputeStage1(&list, true);
    const long n = state.range(0);
    CBridgeList& bridges = region->GetAttachment()->bridges;
    for (long i = 0; i < n; ++i) {
        // On the tool-centre path, 3 outside the square.
        const double u = 400.0 * (double(i) + 0.5) / double(n);
        const double x = u < 100 ? u : u < 200 ? 103 : u < 300 ? 300 - u : -3;
        const double y = u < 100 ? -3 : u < 200 ? u - 100 : u < 300 ? 103 : 400 - u;
        bridges.AddNew(CPointListPoint(x, y, 1), 2, 1, region->GetId());
    }
    Stages(state, list, *region, path);
}

void BM_BridgesRoundThePart(benchmark::State& state)
{
    CDDKCurves list;
    CElement* region = BuildBenchCamPart(list);
    CToolpath path = Profile(*region);
    path.m_tool.m_dDiameter = 0.2;
    path.ComputeStage1(&list, true);
    CDDKCurves* pieces = region->GetAttachment()->GetItems(1);
    CElement* outer = pieces->GetAt(pieces->GetCount() - 1);
    const double length = outer->GetLength();
    const long n = state.range(0);
    CBridgeList& bridges = region->GetAttachment()->bridges;
    bridges.clear();
    for (long i = 0; i < n; ++i) {
        double x, y, angle;
        if (outer->PointAndTangentAtDistance(length * (double(i) + 0.5) / double(n), &x, &y, &angle))
            bridges.AddNew(CPointListPoint(x, y, 1), 0.1, 1, region->GetId());
    }
    Stages(state, list, *region, path);
}

BENCHMARK(BM_BridgesRoundASquare)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BridgesRoundThePart)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond);

} // namespace
