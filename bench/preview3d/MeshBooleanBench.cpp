// The mesh boolean on two meshes of 20,000 triangles each: a 5000-sided prism
// with a thinner prism set into its top, so that the exact volume of the
// result is known.
#include "MeshFixtures.h"

#include "preview3d/LoftBuilder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int kSides = 5000; // 4 triangles per side: 20,000 per prism

double polygonArea(double r, int n)
{
    return 0.5 * n * r * r * std::sin(2 * std::numbers::pi / n);
}

void BM_DifferenceOfPrisms(benchmark::State& state)
{
    const double exact = polygonArea(10, kSides) * 20 - polygonArea(5, kSides) * 10;
    double volume = 0;
    size_t pieces = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CStlMesh a, b;
        AddCylinder(&a, 0, 0, 10, 0, 20, kSides);
        AddCylinder(&b, 0, 0, 5, 10, 30, kSides);
        CStlMeshList out;
        CLoftBuilder builder;
        state.ResumeTiming();
        builder.BuildBetween(&a, &b, &out, 1);
        state.PauseTiming();
        volume = TotalVolume(out);
        pieces = out.size();
        state.ResumeTiming();
    }
    state.counters["triangles_each"] = 4.0 * kSides;
    state.counters["meshes"] = double(pieces);
    state.counters["volume_rel_error"] = std::fabs(volume - exact) / exact;
}
BENCHMARK(BM_DifferenceOfPrisms)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
