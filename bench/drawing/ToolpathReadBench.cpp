// Reading many toolpaths: the toolpath list stream alone, and a .mk2 of one
// 100 x 100 region machined by N profiling toolpaths, opened as the program
// opens it (the records, their machinability, their ids, the curves they
// keep). Arguments: N = 1,000, 10,000, 100,000.
#include "cam/records/Toolpath.h"
#include "core/MioMemFile.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

// The region and N toolpaths on it, each with ids as a file holds them.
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
    CToolpath path;
    path.m_strName = "Bench";
    path.m_nKind = TOOLPATH_PROFILE;
    path.m_curveIds = {uint32_t(region->GetId())};
    path.m_tool.m_nType = TOOL_SLOT_DRILL;
    path.m_tool.m_dDiameter = 6;
    path.m_tool.m_dStepDown = 2;
    path.m_dFinalDepth = 6;
    path.m_dTolerance = 0.01;
    path.m_dSafeZ = 25;
    for (long i = 0; i < n; ++i) {
        auto toolpath = std::make_unique<CToolpath>(path);
        toolpath->m_nId = int32_t(i + 1);
        d.m_toolpaths.push_back(std::move(toolpath));
    }
    d.m_tFixedSaveTime = 1;
}

void BM_ReadToolpathList(benchmark::State& state)
{
    CCamDrawing d;
    FillDrawing(d, state.range(0));
    CMioMemFile stream;
    stream.m_bDiskImage = 1;
    d.m_toolpaths.Write(&stream);
    const std::string bytes(stream.View());
    for (auto _ : state) {
        CMioMemFile in{std::string_view(bytes)};
        in.m_bDiskImage = 1;
        CToolpathList read;
        if (!read.Read(&in) || long(read.size()) != state.range(0))
            state.SkipWithError("read failed");
    }
    state.counters["bytes"] = double(bytes.size());
    state.SetComplexityN(state.range(0));
}

void BM_OpenCamFileOfToolpaths(benchmark::State& state)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tf_bench_" + std::to_string(getpid()) + "_toolpaths.mk2"))
            .string();
    {
        CCamDrawing d;
        FillDrawing(d, state.range(0));
        if (!d.SaveFile(path, false))
            state.SkipWithError("save failed");
    }
    for (auto _ : state) {
        CCamDrawing d;
        // Beyond what stage ids tell apart, toolpaths are left out (told once).
        if (!d.OpenFile(path, true, 0) ||
            long(d.m_toolpaths.size()) != std::min<long>(state.range(0), CToolpath::kMaxId))
            state.SkipWithError("open failed");
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.SetComplexityN(state.range(0));
    std::filesystem::remove(path);
}

BENCHMARK(BM_ReadToolpathList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_OpenCamFileOfToolpaths)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace
