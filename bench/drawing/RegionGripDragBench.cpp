// One pointer move of a region grip drag as the views do it: the element
// copied afresh, then its outline vertex (or a hole's segment) dragged and
// the region checked. A wavy outline of n vertices with 8 holes of 90.
#include "core/ProgramContext.h"
#include "drawing/element/Element.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

namespace {

void Ring(CElement& e, int n, double r, double wave, double cx, double cy)
{
    for (int i = 0; i <= n; ++i) {
        const double t = 2 * std::numbers::pi * (i % n) / n;
        const double rr = r + wave * std::sin(9 * t);
        const double x = cx + rr * std::cos(t), y = cy + rr * std::sin(t);
        if (i == 0)
            e.MakePolyline(x, y);
        else
            e.AddVertex(x, y);
    }
}

bool DenseRegion(CElement& region, int n)
{
    CElement outline;
    Ring(outline, n, 100, 8, 0, 0);
    if (!region.MakeRegion(&outline, true, false, nullptr))
        return false;
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * std::numbers::pi * k / 8;
        CElement hole;
        Ring(hole, 90, 8, 1, 50 * std::cos(a), 50 * std::sin(a));
        if (!region.AddRegionBoundary(&hole, true, false, nullptr))
            return false;
    }
    return true;
}

void BM_RegionGripDrag(benchmark::State& state)
{
    ProgramContext().GeometricTolerance = 0.02;
    const int n = int(state.range(0));
    const bool segment = state.range(1) != 0;
    CElement region, copy;
    if (!DenseRegion(region, n)) {
        state.SkipWithError("region refused");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        copy.Copy(region);
        const double wobble = 0.5 * (step++ % 7);
        if (segment)
            copy.MoveGrip(57 + 0.2 * wobble, 6, -1, n + 10, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr);
        else
            copy.MoveGrip(110 + wobble, 5, 1, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(copy.GetCurve(1));
    }
}
BENCHMARK(BM_RegionGripDrag)->ArgsProduct({{720, 5000}, {0, 1}})->Unit(benchmark::kMicrosecond);

} // namespace
