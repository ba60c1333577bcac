// The machining code of N profiling toolpaths on one 100 x 100 region, as
// the output command writes it: every toolpath's stages computed on the one
// curve, then its moves generated and written through the shipped arc
// post-processor. One curve carries the stages of all N toolpaths.
// Arguments: N = 1,000 to 30,000. Counters: file bytes.
#include "cam/post/templates/PostProcessor.h"
#include "cam/window/ToolpathOutput.h"
#include "fixtures/BenchPath.h"
#include "fixtures/SquareProfile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

const std::string kPost = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con";

void BM_CodeOfToolpathsOnOneRegion(benchmark::State& state)
{
    const std::string out = BenchPath("_many.nc");
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<CCamDrawing>();
        FillWithSquareProfiles(*d, state.range(0));
        d->m_dStockThickness = 20;
        CPostProcessor post(0);
        if (!post.Load(kPost))
            state.SkipWithError("no post-processor");
        state.ResumeTiming();
        if (WriteToolpathsMachiningCode(*d, post, {0, 0}, -1, out) != EOutputResult::written)
            state.SkipWithError("not written");
        state.PauseTiming();
        d.reset();
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(std::filesystem::file_size(out));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(out);
}

BENCHMARK(BM_CodeOfToolpathsOnOneRegion)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
