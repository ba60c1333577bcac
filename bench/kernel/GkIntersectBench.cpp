// All pairwise intersections among random lines and arcs, and among random
// cubic B-splines, at the design program's tolerances.

#include "geomkit/Checks.h"
#include "kernel/GeomKernel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

using CurvePtr = GkCurvePtr;

using AppTolerances = GkToleranceScope;

// Lines and arcs of a few percent of a 1000 × 1000 field.
std::vector<CurvePtr> LinesAndArcs(int n, uint64_t seed)
{
    // A fixed seed repeats the same curves from run to run, which keeps timings comparable.
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> pos(0, 1000);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<CurvePtr> out;
    for (int i = 0; i < n; ++i) {
        const GkPoint a{pos(rng), pos(rng)};
        if (i % 2 == 0) {
            const double angle = 2 * std::numbers::pi * unit(rng);
            // Lengths run from 20 to 100. Only the first point is held to the field, so a line
            // near the edge may end outside it.
            const double length = 20 + 80 * unit(rng);
            const GkPoint b{a.x + length * std::cos(angle), a.y + length * std::sin(angle)};
            out.emplace_back(gk_line_new(&a, &b));
        } else {
            // Radii run from 10 to 50. The angle of 0.3 to 5.8 stays below a full turn of about
            // 6.28, so the arcs remain open, and the last argument takes either sign with even
            // chance.
            out.emplace_back(gk_arc_new(&a, 10 + 40 * unit(rng), 2 * std::numbers::pi * unit(rng),
                                        0.3 + 5.5 * unit(rng), unit(rng) < 0.5 ? 1 : -1));
        }
    }
    return out;
}

// Interpolated cubics through 6 points of a random walk in a 1000 × 1000 field.
std::vector<CurvePtr> Cubics(int n, uint64_t seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> pos(0, 1000);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<CurvePtr> out;
    // Counts the curves kept, not the tries: when the interpolation returns null, a new walk is
    // drawn, so exactly n curves come back.
    while (static_cast<int>(out.size()) < n) {
        GkPoint points[6] = {{pos(rng), pos(rng)}};
        double heading = 2 * std::numbers::pi * unit(rng);
        for (int k = 1; k < 6; ++k) {
            // Each step turns by at most 1 radian either way and is 30 to 90 long, so the walk
            // bends gradually and its five steps span less than 450.
            heading += 2 * (unit(rng) - 0.5);
            const double step = 30 + 60 * unit(rng);
            points[k] = {points[k - 1].x + step * std::cos(heading),
                         points[k - 1].y + step * std::sin(heading)};
        }
        if (GkCurve* c = gk_spline_new_interp(points, 6))
            out.emplace_back(c);
    }
    return out;
}

// Takes each unordered pair once and no curve with itself, since j starts after i. One list serves
// all pairs to spare an allocation for each.
int64_t AllPairs(const std::vector<CurvePtr>& curves)
{
    int64_t found = 0;
    GkList* list = gk_list_new();
    for (size_t i = 0; i < curves.size(); ++i) {
        for (size_t j = i + 1; j < curves.size(); ++j) {
            found += gk_curve_intersect(curves[i].get(), curves[j].get(), list);
            // The records are freed while the list still points to them; the clear then empties
            // it, so the next pair does not meet freed records.
            gk_list_for_each(list, gk_free);
            gk_list_clear(list);
        }
    }
    gk_list_free(list);
    return found;
}

// Pairs whose intersection records stray from either curve by more than the
// distance tolerance: counted once, outside the timing.
int64_t InvalidPairs(const std::vector<CurvePtr>& curves)
{
    int64_t invalid = 0;
    GkList* list = gk_list_new();
    for (size_t i = 0; i < curves.size(); ++i) {
        for (size_t j = i + 1; j < curves.size(); ++j) {
            gk_curve_intersect(curves[i].get(), curves[j].get(), list);
            const auto records = geomkit::IntersectionRecords(list);
            // The negated result adds 1 for a pair that fails the check, however many of its
            // records stray. The check comes before the records are freed.
            invalid += !geomkit::IntersectionsValid(curves[i].get(), curves[j].get(), records,
                                                    gk_get_distance_tolerance());
            gk_list_for_each(list, gk_free);
            gk_list_clear(list);
        }
    }
    gk_list_free(list);
    return invalid;
}

void BM_LinesAndArcsAllPairs(benchmark::State& state)
{
    // Lives to the end of the function, so the building of the curves, the timed loop and the
    // tolerance read in InvalidPairs all fall within its scope.
    AppTolerances tolerances;
    const auto curves = LinesAndArcs(static_cast<int>(state.range(0)), 7);
    int64_t found = 0;
    for (auto _ : state)
        found = AllPairs(curves);
    // n(n - 1) / 2 pairs: 1000 curves make 499,500.
    state.counters["pairs"] = static_cast<double>(curves.size() * (curves.size() - 1) / 2);
    state.counters["intersections"] = static_cast<double>(found);
    // Intersects every pair again, which is why it runs after the timed loop.
    state.counters["invalid_pairs"] = static_cast<double>(InvalidPairs(curves));
}
BENCHMARK(BM_LinesAndArcsAllPairs)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CubicSplinesAllPairs(benchmark::State& state)
{
    AppTolerances tolerances;
    const auto curves = Cubics(static_cast<int>(state.range(0)), 11);
    int64_t found = 0;
    for (auto _ : state)
        found = AllPairs(curves);
    // 200 splines make 19,900 pairs.
    state.counters["pairs"] = static_cast<double>(curves.size() * (curves.size() - 1) / 2);
    state.counters["intersections"] = static_cast<double>(found);
    state.counters["invalid_pairs"] = static_cast<double>(InvalidPairs(curves));
}
BENCHMARK(BM_CubicSplinesAllPairs)->Arg(200)->Unit(benchmark::kMillisecond);

// The raw carrier intersections of the closed forms, without boxes or trimming.
void BM_LineArcClosedForm(benchmark::State& state)
{
    AppTolerances tolerances;
    const auto curves = LinesAndArcs(200, 3);
    // Two places in each array are enough, as a line meets a circle in at most two points. Each
    // call reuses them, and only the returned counts are summed.
    double t1[2];
    double t2[2];
    GkPoint points[2];
    int32_t kinds[2];
    for (auto _ : state) {
        int64_t n = 0;
        // LinesAndArcs puts lines at even and arcs at odd places, so neighbours are a line and an
        // arc, in alternating order. 200 curves give 199 such pairs, the number of items counted
        // below.
        for (size_t i = 0; i + 1 < curves.size(); ++i)
            n += gk_curve_intersect_simple(curves[i].get(), curves[i + 1].get(), t1, t2, points, kinds,
                                           nullptr);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(curves.size() - 1));
}
BENCHMARK(BM_LineArcClosedForm);

} // namespace
