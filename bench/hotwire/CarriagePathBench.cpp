// One block of the sample fuselage (dense outlines) recomputed into its two
// carriage paths as the wizard's page 3 does: the cut paths assembled, the
// faces paired and extended to the carriages. Argument: the path tolerance
// in thousandths of a millimetre (smaller: more points), then the block
// (7 and 17 have lightening holes).

#include "SampleFuselage.h"

#include "hotwire/cut/CutBlockSheet.h"
#include "hotwire/cut/CutBlocksSheet.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace {

// What page 3 runs: the cut paths assembled, paired and extended.
template <typename Sheet> void RecomputeCarriagePaths(benchmark::State& state, Sheet& sheet)
{
    for (auto _ : state) {
        sheet.AssembleCutPaths();
        if (!sheet.SyncPaths() || !sheet.ExtendToCarriages()) {
            state.SkipWithError("no carriage paths");
            return;
        }
        benchmark::DoNotOptimize(sheet.m_CarriagePathLeft.size());
    }
    state.counters["points per side"] = double(sheet.m_CarriagePathLeft.size());
}

void BM_BlockCarriagePaths(benchmark::State& state)
{
    CProgetto project("");
    BuildSampleFuselage(project, 6000);
    RecomputeSample(project);
    CCutBlocksSheet sheet(&project);
    sheet.m_Blocks = {int(state.range(1))};
    sheet.m_dMaterialHeight = 300;
    sheet.m_Settings.m_dBlockYDistance_MM = 150;
    sheet.m_Settings.m_dToll_MM = double(state.range(0)) / 1000.0;
    sheet.SelectBlockSections();
    sheet.CheckBlockPlacement();
    sheet.ComputeKerfs();
    if (!sheet.BuildBlockCurves()) {
        state.SkipWithError("the block failed");
        return;
    }
    sheet.m_dL = sheet.m_dR = (sheet.m_Settings.m_dDistanzaCarrelli_MM - sheet.m_dBlockWidth) / 2;
    RecomputeCarriagePaths(state, sheet);
}
BENCHMARK(BM_BlockCarriagePaths)
    ->Args({200, 12})
    ->Args({10, 12})
    ->Args({10, 7})
    ->Args({10, 17})
    ->Unit(benchmark::kMillisecond);

// A dense hand-made block: each face one closed polyline of n vertices
// (an ellipse, the rear one narrower and lower), as a block of dense
// outlines gives it, through the same three steps.
void BM_DenseBlockCarriagePaths(benchmark::State& state)
{
    const int n = int(state.range(0));
    CCutBlockSheet sheet(nullptr);
    CElement faces[2];
    for (int face = 0; face < 2; ++face) {
        const double a = face ? 60 : 80, b = face ? 45 : 55, cy = face ? 55 : 60;
        for (int i = 0; i <= n; ++i) {
            const double t = 2 * M_PI * i / n;
            const double x = a * std::sin(t), y = cy + b * std::cos(t);
            if (i == 0)
                faces[face].MakePolyline(x, y);
            else
                faces[face].AddVertex(x, y);
        }
    }
    sheet.m_Record.leftPath.AddCopy(faces[0], -998);
    sheet.m_Record.rightPath.AddCopy(faces[1], -998);
    sheet.m_dMaterialHeight = 150;
    sheet.m_dBlockWidth = 60;
    sheet.m_dL = sheet.m_dR = 70;
    sheet.m_Settings.m_dToll_MM = 0.01;
    RecomputeCarriagePaths(state, sheet);
}
BENCHMARK(BM_DenseBlockCarriagePaths)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
