// The full mould of the 30-former sample fuselage at the finest resolution
// the export offers (Around 500, Along 200), from the working formers.

#include "SampleFuselage.h"

#include "preview3d/StlMesh.h"

#include <benchmark/benchmark.h>

namespace {

void BM_FullMould(benchmark::State& state)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    RecomputeSample(project);
    CMouldSettings settings;
    settings.around = int(state.range(0));
    settings.along = int(state.range(1));
    for (auto _ : state) {
        CStlMesh mesh;
        if (!project.BuildMouldMesh(mesh, settings)) {
            state.SkipWithError("the mould failed");
            return;
        }
        benchmark::DoNotOptimize(mesh.triangles.size());
    }
}
BENCHMARK(BM_FullMould)->Args({500, 200})->Args({100, 10})->Unit(benchmark::kMillisecond);

} // namespace
