// The full recomputation of a fuselage of 30 formers: sections, shapes,
// sheeting, spars, lightening holes, splitting, wing-slot cut-outs, sheeting
// strips and the canopy slot, from the working formers restored afresh.

#include "SampleFuselage.h"

#include <benchmark/benchmark.h>

namespace {

// Argument: points of each outline spline (0 the default outlines as they are).
void BM_RecomputeFuselage(benchmark::State& state)
{
    CProgetto project("");
    BuildSampleFuselage(project, int(state.range(0)));
    for (auto _ : state) {
        project.RestoreFormersForEditing(0);
        const CRecomputation r = RecomputeSample(project);
        if (!r.AllTrue()) {
            state.SkipWithError("a step failed");
            break;
        }
        benchmark::DoNotOptimize(
            project.m_OrdinateWork.back()->Computed().m_Outline.GetRegionBoundaryCount());
    }
    state.SetItemsProcessed(state.iterations() * project.m_OrdinateWork.GetCount());
}
BENCHMARK(BM_RecomputeFuselage)->Arg(0)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
