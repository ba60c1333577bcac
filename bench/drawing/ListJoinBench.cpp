// Joining and sorting loose segments of many closed outlines, the way the
// fuselage builders hand in their pieces.
#include "drawing/element/Element.h"
#include "drawing/element/PolylineBuild.h"
#include "drawing/list/DDKCurves.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

// One segment from a to b. The bulge of a shapes the segment; that of b is left at 0.
struct Piece {
    GkVertex a, b;
};

// 100 wavy closed outlines of 100 segments each, shuffled, a third of them reversed.
std::vector<Piece> MessyPieces()
{
    std::vector<Piece> pieces;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> noise(-0.3, 0.3);
    for (int o = 0; o < 100; ++o) {
        const double cx = (o % 10) * 300.0, cy = (o / 10) * 300.0;
        std::vector<GkVertex> v;
        for (int i = 0; i < 100; ++i) {
            const double a = 2 * std::numbers::pi * i / 100;
            // Seven waves of 5% plus noise of 0.3 keep the radius below 105.3, so outlines 300
            // apart cannot touch and must not be joined together.
            const double r = 100 * (1 + 0.05 * std::sin(7 * a)) + noise(random);
            v.push_back({cx + r * std::cos(a), cy + r * std::sin(a), i % 5 == 0 ? 0.05 : 0.0});
        }
        // Repeating the first vertex lets the loop below make the closing segment too: 101
        // vertices give 100 pieces, ending exactly where the first began.
        v.push_back(v.front());
        for (size_t i = 0; i + 1 < v.size(); ++i)
            pieces.push_back({v[i], {v[i + 1].x, v[i + 1].y, 0.0}});
    }
    std::shuffle(pieces.begin(), pieces.end(), random);
    // Reversing a piece swaps its ends and negates the bulge, because the sign tells to which side
    // the arc bends: 0.05 becomes -0.05. Without that the arc would be mirrored.
    for (size_t i = 0; i < pieces.size(); i += 3)
        pieces[i] = {{pieces[i].b.x, pieces[i].b.y, -pieces[i].a.bulge}, {pieces[i].a.x, pieces[i].a.y, 0.0}};
    return pieces;
}

void BM_JoinAndSortShuffledOutlines(benchmark::State& state)
{
    const std::vector<Piece> pieces = MessyPieces();
    for (auto _ : state) {
        // Joining uses up the loose pieces, so they are put in again for each pass with the clock
        // stopped.
        state.PauseTiming();
        CDDKCurves list;
        for (const Piece& p : pieces) {
            CElement* e = list.AddNew();
            e->SetPolylineCurve(PolylineFromVertices({p.a, p.b}), true);
        }
        state.ResumeTiming();
        list.JoinTouchingCurves(1e-7);
        list.SortClosedByArea(0);
        // 10,000 pieces must come back as exactly one element per outline.
        if (list.GetCount() != 100)
            state.SkipWithError("outlines not rebuilt");
        benchmark::DoNotOptimize(list.GetCount());
    }
}
BENCHMARK(BM_JoinAndSortShuffledOutlines)->Unit(benchmark::kMillisecond);

void BM_CleanUpDenseOutline(benchmark::State& state)
{
    std::vector<GkVertex> ring;
    // Neighbouring points are about 0.031 apart. Every seventh is pushed out by 0.004, below the
    // 0.02 tolerance used later, and every fiftieth gets a double 1e-8 away.
    for (int i = 0; i <= 20000; ++i) {
        const double a = 2 * std::numbers::pi * (i % 20000) / 20000;
        // Near-coincident doubles and tiny zigzags on a wavy ring.
        const double r = 100 * (1 + 0.05 * std::sin(7 * a)) + (i % 7 == 0 ? 0.004 : 0.0);
        ring.push_back({r * std::cos(a), r * std::sin(a), 0.0});
        if (i % 50 == 0)
            ring.push_back({r * std::cos(a) + 1e-8, r * std::sin(a), 0.0});
    }
    for (auto _ : state) {
        // The clean-up steps edit the element in place, so each pass starts again from the
        // untouched ring; building the curve is part of the time.
        CElement e;
        e.SetPolylineCurve(PolylineFromVertices(ring), true);
        e.RemoveDuplicateVertices();
        e.SimplifyCollinear(0.02);
        e.RemoveShortZigzags(0.02);
        benchmark::DoNotOptimize(e.GetSegmentCount());
    }
}
BENCHMARK(BM_CleanUpDenseOutline)->Unit(benchmark::kMillisecond);

} // namespace
