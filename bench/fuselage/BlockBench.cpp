// The foam blocks of the 30-former sample fuselage: both faces of every
// block, their wire positions, and the closed ruled mesh of every block, as
// the 3D preview builds them (argument 1: with the sheeting taken off and the
// centre-line spar notches).

#include "SampleFuselage.h"

#include "core/PointList.h"
#include "drawing/list/DDKCurves.h"
#include "fuselage/blocks/BlockMesh.h"
#include "fuselage/blocks/BlockSections.h"
#include "fuselage/blocks/RuledPaths.h"
#include "preview3d/StlMesh.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BlockFacesAndWirePaths(benchmark::State& state)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    RecomputeSample(project);
    const int blocks = project.m_OrdinateWork.GetCount() - 1;
    for (auto _ : state) {
        size_t points = 0;
        for (int n = 0; n < blocks; ++n) {
            CDDKCurves front, rear;
            CPointList fp, rp;
            if (!BuildBlockPathsBySections(project, n, front, rear, 2.0, 0.6, 0.4, 0, 1, 0, 0.0) ||
                !BuildRuledPaths(front, rear, fp, rp, 0.1, 0)) {
                state.SkipWithError("a block failed");
                return;
            }
            points += fp.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(state.iterations() * blocks);
}
BENCHMARK(BM_BlockFacesAndWirePaths)->Unit(benchmark::kMillisecond);

void BM_BlockMeshes(benchmark::State& state)
{
    CProgetto project("");
    BuildSampleFuselage(project, 0);
    RecomputeSample(project);
    const int blocks = project.m_OrdinateWork.GetCount() - 1;
    const int spars = int(state.range(0));
    for (auto _ : state) {
        size_t triangles = 0;
        for (int n = 0; n < blocks; ++n) {
            CStlMesh mesh;
            if (!BuildRuledBlockMesh(project, n, mesh, spars ? project.SpessoreCoperturaUniformeMM : 0.0,
                                     spars)) {
                state.SkipWithError("a block mesh failed");
                return;
            }
            triangles += mesh.triangles.size();
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.SetItemsProcessed(state.iterations() * blocks);
}
BENCHMARK(BM_BlockMeshes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
