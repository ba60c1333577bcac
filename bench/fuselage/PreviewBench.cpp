// The project's 3D preview from cold caches: the six per-block steps of the
// 30-former sample fuselage and the scene objects of the last one.
#include "SampleFuselage.h"

#include "preview3d/Scene3D.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PreviewAllSteps(benchmark::State& state)
{
    CProgetto project("");
    BuildSampleFuselage(project, int(state.range(0)));
    RecomputeSample(project);
    for (auto _ : state) {
        project.InvalidateFormerSteps(0);
        project.ClearPreviewStepsFrom(0);
        if (!project.Build3DUpToStep(5)) {
            state.SkipWithError("a preview step failed");
            return;
        }
        project.m_OrdinateWork.AddStepObjectsToScene(project.m_Scene3D, 5, -1);
        project.m_Scene3D.ComputeBounds();
    }
    state.SetItemsProcessed(state.iterations() * (project.m_OrdinateWork.GetCount() - 1));
}
BENCHMARK(BM_PreviewAllSteps)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// One step alone, the earlier ones built untimed.
void BM_PreviewStep(benchmark::State& state)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    RecomputeSample(project);
    const int step = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        project.InvalidateFormerSteps(0);
        project.Build3DUpToStep(step - 1);
        project.InvalidateFormerSteps(step);
        state.ResumeTiming();
        benchmark::DoNotOptimize(project.Build3DUpToStep(step));
    }
}
BENCHMARK(BM_PreviewStep)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
