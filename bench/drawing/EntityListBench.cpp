// An entity list of 100,000 mixed elements (lines, arcs, polylines of 20
// vertices): building it, finding by id, extents, and the body written to
// and read from memory.
#include "core/MioMemFile.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kListElements = 100000;

// Fills an empty list with the same elements on each call. BM_Build times this function itself;
// the other benchmarks use its result through Shared.
void Build(CDDKCurves& list)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> at(-5000.0, 5000.0);
    for (int i = 0; i < kListElements; ++i) {
        CElement* e = list.AddNew();
        const double x = at(rng), y = at(rng);
        // The kinds take turns, so a third of the list are polylines, about 667,000 vertices in
        // all.
        switch (i % 3) {
        case 0:
            e->SetLine(x, y, x + 10, y + 5);
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            break;
        case 1:
            e->SetArcFromPoints(x + 8, y, x, y, x, y + 8, nullptr, nullptr, nullptr);
            break;
        default:
            // The wave runs to 19 * 0.3 = 5.7 radians, just under one full period.
            for (int v = 0; v < 20; ++v)
                e->AppendVertexFast(x + v, y + std::sin(v * 0.3) * 4);
            e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
            break;
        }
    }
}

CDDKCurves& Shared()
{
    // Built once on first use and then shared, so a benchmark that altered the elements would
    // change what the later ones measure.
    static std::unique_ptr<CDDKCurves> list = [] {
        auto l = std::make_unique<CDDKCurves>();
        Build(*l);
        return l;
    }();
    return *list;
}

void BM_Build(benchmark::State& state)
{
    for (auto _ : state) {
        // The list lives for one pass, so the time includes freeing the elements as well as adding
        // them.
        CDDKCurves list;
        Build(list);
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kListElements);
}
BENCHMARK(BM_Build)->Unit(benchmark::kMillisecond);

void BM_FindById(benchmark::State& state)
{
    CDDKCurves& list = Shared();
    std::mt19937 rng(3);
    // Both bounds are included. The range expects ids to run from 1 to the element count.
    std::uniform_int_distribution<int32_t> id(1, kListElements);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.FindById(id(rng)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindById);

void BM_Extents(benchmark::State& state)
{
    CDDKCurves& list = Shared();
    for (auto _ : state) {
        list.RecalcExtents(false);
        benchmark::DoNotOptimize(list.extents);
    }
    state.SetItemsProcessed(state.iterations() * kListElements);
}
BENCHMARK(BM_Extents)->Unit(benchmark::kMillisecond);

void BM_BodyWrite(benchmark::State& state)
{
    CDDKCurves& list = Shared();
    size_t bytes = 0;
    for (auto _ : state) {
        // Passes 200 bytes per element plus 100,000, which is 20,100,000.
        CMioMemFile file(uint32_t(kListElements) * 200 + 100000);
        // Set before writing; BM_BodyRead sets the same flag on both its files so that writing and
        // reading agree.
        file.m_bDiskImage = 1;
        list.Write(&file, false, false);
        bytes = file.GetLength();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_BodyWrite)->Unit(benchmark::kMillisecond);

void BM_BodyRead(benchmark::State& state)
{
    // The body is written once, outside the loop, and has to outlive it because each pass opens a
    // view of it.
    CMioMemFile written;
    written.m_bDiskImage = 1;
    Shared().Write(&written, false, false);
    for (auto _ : state) {
        CMioMemFile file(written.View());
        file.m_bDiskImage = 1;
        CDDKCurves list;
        // A failed read is reported as an error, so it cannot pass for a fast result.
        if (!list.Read(&file, false, true, false, 0))
            state.SkipWithError("body did not read");
        benchmark::DoNotOptimize(list.GetCount());
    }
    state.SetBytesProcessed(int64_t(state.iterations() * written.GetLength()));
}
BENCHMARK(BM_BodyRead)->Unit(benchmark::kMillisecond);

} // namespace
