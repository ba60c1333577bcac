/*
 * Times point-list clean-up and sorting, contour extraction and mesh edge indexing on generated
 * geometry. The helper functions build the input from fixed seeds or plain formulas, so repeated
 * runs measure the same shapes. Benchmarks whose operation changes its input prepare a new one in
 * each pass with the clock paused, while the mesh is built once and only indexed in the loop.
 * DoNotOptimize takes a result from each pass so that the compiler cannot drop the work.
 */
#include "core/ContourSet.h"
#include "core/MeshEdgeIndex.h"
#include "core/PointList.h"
#include "core/TriangleList.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

// The seed fixes the sequence, so equal arguments give an equal list. Coordinates fall in the
// half-open range -1000 to 1000.
CPointList randomPoints(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
    CPointList list;
    for (int i = 0; i < n; ++i)
        list.AddPoint(coordinate(rng), coordinate(rng), 1);
    return list;
}

// A polyline along a spiral with steps of random length, most of them short.
CPointList spiral(int n)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> step(0.0, 0.2);
    CPointList list;
    double t = 0;
    for (int i = 0; i < n; ++i) {
        // t grows by 0.1 on average, so 100,000 points end near t = 10000.
        t += step(rng);
        // The radius is t and the angle t / 50, so the distance covered per unit of t is sqrt(1 +
        // (t / 50)^2). A step of 0.1 moves about 0.1 at the centre but about 20 at t = 10000, so
        // close points gather at the inner end.
        list.AddPoint(std::cos(t / 50) * t, std::sin(t / 50) * t, 1);
    }
    return list;
}

void BM_RemoveClosePoints(benchmark::State& state)
{
    const CPointList source = spiral(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new copy, later passes would time a list that has already been thinned.
        CPointList list(source);
        state.ResumeTiming();
        list.RemoveClosePoints(0.5);
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RemoveClosePoints)->Arg(100000)->Unit(benchmark::kMillisecond);

// range(1): 0 random order, 1 already sorted, 2 reversed, 3 few distinct keys,
// 4 zig-zag (small and large x alternating, as hatch line ends are) on 2^17
// points, where the plain passes need n/2 rounds at gap 1.
void BM_SortByX(benchmark::State& state)
{
    // Pattern 3 maps x to floor(x / 200), which leaves ten keys, -5 to 4. Pattern 4 gives 0, 1e6,
    // 1, 1e6 + 1 and so on; the small half ends at 65535 for 131072 points, well below the large
    // half.
    CPointList source = randomPoints(int(state.range(0)), 11);
    if (state.range(1) == 1)
        source.SortByX(true);
    else if (state.range(1) == 2)
        source.SortByX(false);
    else if (state.range(1) == 3)
        for (auto& p : source)
            p->x = std::floor(p->x / 200);
    else if (state.range(1) == 4)
        for (size_t i = 0; i < source.size(); ++i)
            source[i]->x = i % 2 ? 1e6 + double(i / 2) : double(i / 2);
    for (auto _ : state) {
        state.PauseTiming();
        // The timed sort needs the prepared order each time; sorting one list again would turn
        // every pattern into the already sorted one.
        CPointList list(source);
        state.ResumeTiming();
        list.SortByX(true);
        benchmark::DoNotOptimize(list[0]->x);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Halving 131072 stays even down to 2, and a pass at an even gap compares only indexes of equal
// parity, whose keys in pattern 4 already ascend.
BENCHMARK(BM_SortByX)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({100000, 3})
    ->Args({131072, 4})
    ->Unit(benchmark::kMillisecond);

void BM_SortByDistance(benchmark::State& state)
{
    const CPointList source = randomPoints(int(state.range(0)), 13);
    for (auto _ : state) {
        state.PauseTiming();
        CPointList list(source);
        state.ResumeTiming();
        // The reference point lies inside the square of random points, so they surround it on all
        // sides.
        list.SortByDistance(CPointListPoint(100, -50), true);
        benchmark::DoNotOptimize(list[0]->x);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SortByDistance)->Arg(100000)->Unit(benchmark::kMillisecond);

// range(0) contours: a grid of 24-sided outlines, every other one holding a hole.
void buildContours(CContourSet& set, int count)
{
    const int sides = 24;
    // Two neighbouring cells yield three contours, hence 1.5 per cell. For 1000 contours this
    // gives ceil(25.8) = 26 columns.
    int cells = int(std::ceil(std::sqrt(count / 1.5)));
    int made = 0;
    for (int cell = 0; made < count; ++cell) {
        // With a pitch of 30 and a radius of 10, neighbouring outlines stay at least 10 apart.
        double cx = (cell % cells) * 30.0, cy = (cell / cells) * 30.0;
        for (double radius : {10.0, 4.0}) {
            // The count is tested here as well because it can be reached between an outline and
            // its hole.
            if (made == count || (radius < 5 && cell % 2))
                continue;
            CContour3D* c = set.AddNew();
            for (int i = 0; i < sides; ++i) {
                double a = 2 * M_PI * i / sides;
                c->AddXYZ(cx + radius * std::cos(a), cy + radius * std::sin(a), 0);
            }
            c->Close();
            ++made;
        }
    }
}

void BM_ExtractSimpleContours(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CContourSet set, out;
        buildContours(set, int(state.range(0)));
        state.ResumeTiming();
        set.ExtractSimpleContours(&out);
        benchmark::DoNotOptimize(out.size());
    }
}
BENCHMARK(BM_ExtractSimpleContours)->Arg(1000)->Unit(benchmark::kMillisecond);

// A closed grid surface (a torus) of range(0) triangles.
void buildTorus(CTriangleList& list, int triangles)
{
    // Two triangles per grid cell, rounded down: 200000 gives n = 316 and 199712 triangles, which
    // is why the item count uses list.size().
    int n = int(std::sqrt(triangles / 2.0));
    auto point = [n](int i, int j) {
        // The modulo makes index n produce exactly the same coordinates as index 0, so the seams
        // close without rounding gaps.
        double u = 2 * M_PI * (i % n) / n, v = 2 * M_PI * (j % n) / n;
        return CPoint3D((300 + 100 * std::cos(v)) * std::cos(u), (300 + 100 * std::cos(v)) * std::sin(u),
                        100 * std::sin(v));
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // Both triangles wind the same way, so their shared diagonal runs in opposite
            // directions in the two.
            list.AddNew()->SetVertices(point(i, j), point(i + 1, j), point(i + 1, j + 1));
            list.AddNew()->SetVertices(point(i, j), point(i + 1, j + 1), point(i, j + 1));
        }
}

void BM_MeshEdgeIndexBuild(benchmark::State& state)
{
    CTriangleList list;
    buildTorus(list, int(state.range(0)));
    for (auto _ : state) {
        // A new index per pass puts construction, Build and CheckClosed all in the measured time.
        CMeshEdgeIndex index;
        index.Build(&list, state.range(1) != 0);
        int open, same, over;
        benchmark::DoNotOptimize(index.CheckClosed(&open, &same, &over));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(list.size()));
}
BENCHMARK(BM_MeshEdgeIndexBuild)->Args({200000, 0})->Args({200000, 1})->Unit(benchmark::kMillisecond);

} // namespace
