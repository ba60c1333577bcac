// Curve kernel hot paths: evaluation per type, flattening and length of a
// long bulged polyline and of a long B-spline, nearest points on the polyline.

#include "kernel/GeomKernel.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

using CurvePtr = GkCurvePtr;

// A wave of n segments, every other one bulged.
CurvePtr BulgedPolyline(int segments)
{
    const GkPoint first{0, 0};
    // The first point and one append for each segment make segments + 1 vertices, the number
    // passed here.
    CurvePtr curve(gk_polyline_new(&first, segments + 1));
    for (int i = 1; i <= segments; ++i) {
        // Steps of 10 in x with y switching between 4 and 0: i = 1 gives (10, 4), i = 2 gives (20,
        // 0).
        const GkPoint p{10.0 * i, (i % 2) * 4.0};
        gk_polyline_append_point(curve.get(), &p);
    }
    auto* data = static_cast<GkPolylineData*>(curve->data);
    // A segment's bulge sits on the vertex it starts from, so the loop stops short of the last
    // vertex, which starts no segment. With 1000 segments, 500 are bulged.
    for (int i = 0; i < segments; i += 2)
        data->vertices[i].bulge = 0.6;
    // The bulges went straight into the vertex array after the appends, so the box has to be
    // brought up to date last: an arc can reach outside the box of its end points.
    gk_curve_update_box(curve.get());
    return curve;
}

// The interpolating cubic through spans + 1 points of a wave.
CurvePtr LongSpline(int spans)
{
    std::vector<GkPoint> points;
    // The bound is inclusive because n spans need n + 1 points: 100 spans take 101 points, with x
    // from 0 to 1000.
    for (int i = 0; i <= spans; ++i)
        points.push_back(GkPoint{10.0 * i, 8 * std::sin(i * 0.7)});
    return CurvePtr(gk_spline_new_interp(points.data(), spans + 1));
}

// The arc case is a full circle, and a type without a case of its own falls to the default and
// gets a spline of 100 spans.
CurvePtr CurveOfType(int type)
{
    const GkPoint c{3, 4};
    switch (type) {
    case GK_TYPE_LINE: {
        const GkPoint e{50, -20};
        return CurvePtr(gk_line_new(&c, &e));
    }
    case GK_TYPE_ARC:
        return CurvePtr(gk_circle_new(&c, 25));
    case GK_TYPE_POLYLINE:
        return BulgedPolyline(1000);
    case GK_TYPE_CONIC:
        return CurvePtr(gk_conic_new(&c, 30, 12, 0.4));
    default:
        return LongSpline(100);
    }
}

void BM_Evaluate1MPositions(benchmark::State& state)
{
    CurvePtr curve = CurveOfType(static_cast<int>(state.range(0)));
    const double t0 = curve->start.t;
    // A millionth of the parameter range, so the walk begins at the start and ends one step before
    // the end. A range of 0 to 1000 would give steps of 0.001 and a last position of 999.999.
    const double step = (curve->end.t - t0) / 1000000;
    for (auto _ : state) {
        // Made once per pass with the curve's start index; the loop below rewrites only t.
        GkCurveParam p{t0, curve->start.index};
        double sum = 0;
        for (int i = 0; i < 1000000; ++i) {
            p.t = t0 + i * step;
            GkPoint out;
            gk_curve_eval_point(curve.get(), &p, &out);
            sum += out.x;
        }
        // Using the sum keeps the optimizer from dropping the evaluations that feed it.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_Evaluate1MPositions)
    ->ArgName("type")
    ->Arg(GK_TYPE_LINE)
    ->Arg(GK_TYPE_ARC)
    ->Arg(GK_TYPE_POLYLINE)
    ->Arg(GK_TYPE_CONIC)
    ->Arg(GK_TYPE_SPLINE)
    ->Unit(benchmark::kMillisecond);

// The drawing model's pattern: batches of 10 points until the walk ends.
int FlattenAll(const GkCurve* curve, double h)
{
    // A copy of the curve's start, handed to each call by address so that a batch goes on where
    // the one before it stopped.
    GkCurveParam position = curve->start;
    GkPoint points[10];
    int32_t count = 0;
    int total = 0;
    // The call that ends the walk returns true and skips the loop body, so its points are added in
    // the return below. A walk of 25 points adds 10 and 10 here and the last 5 there.
    while (!gk_curve_flatten(curve, nullptr, &position, h, true, points, nullptr, 10, &count))
        total += count;
    return total + count;
}

void BM_FlattenBulgedPolyline10000(benchmark::State& state)
{
    CurvePtr curve = BulgedPolyline(10000);
    int points = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(points = FlattenAll(curve.get(), 0.01));
    // The count from the last pass, which shows how finely the tolerance of 0.01 divided the
    // curve.
    state.counters["points"] = points;
}
BENCHMARK(BM_FlattenBulgedPolyline10000)->Unit(benchmark::kMillisecond);

void BM_FlattenSpline1000Spans(benchmark::State& state)
{
    CurvePtr curve = LongSpline(1000);
    int points = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(points = FlattenAll(curve.get(), 0.01));
    state.counters["points"] = points;
}
BENCHMARK(BM_FlattenSpline1000Spans)->Unit(benchmark::kMillisecond);

void BM_LengthBulgedPolyline10000(benchmark::State& state)
{
    CurvePtr curve = BulgedPolyline(10000);
    for (auto _ : state)
        benchmark::DoNotOptimize(gk_curve_length(curve.get()));
}
BENCHMARK(BM_LengthBulgedPolyline10000)->Unit(benchmark::kMillisecond);

void BM_LengthSpline1000Spans(benchmark::State& state)
{
    CurvePtr curve = LongSpline(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(gk_curve_length(curve.get()));
}
BENCHMARK(BM_LengthSpline1000Spans)->Unit(benchmark::kMillisecond);

// Nearest points of 10,000 scattered points on a 10,000-vertex bulged polyline.
void BM_Project10000PointsOnPolyline10000(benchmark::State& state)
{
    // 9,999 segments give the 10,000 vertices, with x from 0 to 99,990 and y of 0 or 4.
    CurvePtr curve = BulgedPolyline(9999);
    std::mt19937 random(11);
    // The ranges reach 50 past either end of the polyline and, in y, 30 below and above its
    // vertices, so points fall on both sides and beyond the ends.
    std::uniform_real_distribution<double> x(-50, 100040);
    std::uniform_real_distribution<double> y(-30, 34);
    std::vector<GkPoint> points(10000);
    for (GkPoint& p : points)
        p = GkPoint{x(random), y(random)};
    for (auto _ : state) {
        double sum = 0;
        for (const GkPoint& q : points) {
            GkCurveParam p;
            GkPoint foot;
            gk_curve_project_point(curve.get(), &q, &p, &foot);
            sum += p.t;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(points.size()));
}
BENCHMARK(BM_Project10000PointsOnPolyline10000)->Unit(benchmark::kMillisecond);

} // namespace
