// Reading many toolpaths: the toolpath list stream alone, and a .mk2 of one
// 100 x 100 region machined by N profiling toolpaths, opened as the program
// opens it (the records, their machinability, their ids, the curves they
// keep). Arguments: N = 1,000, 10,000, 100,000.
#include "core/MioMemFile.h"
#include "fixtures/BenchPath.h"
#include "fixtures/SquareProfile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

namespace {

void BM_ReadToolpathList(benchmark::State& state)
{
    CCamDrawing d;
    FillWithSquareProfiles(d, state.range(0));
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
    const std::string path = BenchPath("_toolpaths.mk2");
    {
        CCamDrawing d;
        FillWithSquareProfiles(d, state.range(0));
        d.m_tFixedSaveTime = 1;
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
