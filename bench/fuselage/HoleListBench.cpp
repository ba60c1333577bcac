// A former's stored list of custom holes read: every hole read builds its
// outline, so the most a list keeps sets what opening a project may cost.

#include "core/SettingsFile.h"
#include "fuselage/parts/LighteningHole.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Arguments: how many holes, and their kind: 0 ellipses, 1 free shapes cut
// by both diagonals and both midpoint webs and mirrored both ways (the
// dearest outline there is).
void BM_LoadHoleList(benchmark::State& state)
{
    const int count = int(state.range(0));
    CLighteningHole model;
    if (state.range(1) == 0) {
        model.SetElliptical(CPointListPoint(20, 10), 30, 16, 0.3);
    } else {
        model.AlsoXMirrored = model.AlsoYMirrored = 1;
        model.Build({5, 5}, {45, 5}, {45, 30}, {5, 30}, 4, 7);
    }
    CSettingsFile settings(std::string(), 1);
    CLighteningHoleList holes;
    for (int i = 0; i < count; ++i)
        holes.AddNew()->CopyFrom(model);
    holes.Save(settings, "Ordinata_#0", "CustomAlleggs");
    for (auto _ : state) {
        holes.Load(settings, "Ordinata_#0", "CustomAlleggs");
        benchmark::DoNotOptimize(holes.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(BM_LoadHoleList)
    ->Args({64, 0})
    ->Args({64, 1})
    ->Args({CLighteningHoleList::kMostStored, 0})
    ->Args({CLighteningHoleList::kMostStored, 1})
    ->Unit(benchmark::kMillisecond);
