// The machining code of N profiling toolpaths on one 100 x 100 region, as
// the output command writes it: every toolpath's stages computed on the one
// curve, then its moves generated and written through the shipped arc
// post-processor. One curve carries the stages of all N toolpaths.
// Arguments: N = 1,000 to 30,000. Counters: file bytes.
#include "cam/post/PostProcessor.h"
#include "cam/records/Toolpath.h"
#include "cam/window/ToolpathOutput.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

const std::string kPost = std::string(TF_PROGRAM_RESOURCES) + "/InstPostProcessor/gcode_arc_mm.con";

void FillDrawing(CCamDrawing& d, long n)
{
    d.Attach("", new CDDKCurves());
    CDDKCurves& list = *d.GetCurves();
    CElement outline;
    outline.MakePolyline(0, 0);
    for (auto [x, y] : {std::pair{100.0, 0.0}, {100.0, 100.0}, {0.0, 100.0}, {0.0, 0.0}})
        outline.AddVertex(x, y);
    CElement* region = list.AddNew();
    region->MakeRegion(&outline, true, false, nullptr);
    region->GetAttachment(true);
    d.m_dStockThickness = 20;
    CToolpath path;
    path.m_strName = "Bench";
    path.m_nKind = TOOLPATH_PROFILE;
    path.m_curveIds = {uint32_t(region->GetId())};
    path.m_tool.m_nType = TOOL_SLOT_DRILL;
    path.m_tool.m_dDiameter = 6;
    path.m_tool.m_dStepDown = 2;
    path.m_tool.m_dFeedRate = 20;
    path.m_tool.m_dPlungeRate = 5;
    path.m_dFinalDepth = 6;
    path.m_dTolerance = 0.01;
    path.m_dSafeZ = 25;
    path.m_dHomeZ = 30;
    // Ids as a file holds them; AddCopy would look for the highest each time.
    for (long i = 0; i < n; ++i) {
        auto toolpath = std::make_unique<CToolpath>(path);
        toolpath->m_nId = int32_t(i + 1);
        d.m_toolpaths.push_back(std::move(toolpath));
    }
}

void BM_CodeOfToolpathsOnOneRegion(benchmark::State& state)
{
    const std::string out =
        (std::filesystem::temp_directory_path() / ("tf_bench_" + std::to_string(getpid()) + "_many.nc"))
            .string();
    for (auto _ : state) {
        state.PauseTiming();
        auto d = std::make_unique<CCamDrawing>();
        FillDrawing(*d, state.range(0));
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
