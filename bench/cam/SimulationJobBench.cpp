// The simulation job of the CAM output over a 600 x 300 stock at "Medium"
// (about 250,000 cells) with a profiling toolpath around the 10,000-edge
// benchmark part: the job built and written as the hand-over bytes.
// Counters: tool positions, job bytes.
#include "cam/window/ToolpathOutput.h"
#include "common/SimJob.h"
#include "core/MioMemFile.h"
#include "drawing/files/CamDrawing.h"
#include "fixtures/CamPart.h"
#include "fixtures/SquareProfile.h"

#include <benchmark/benchmark.h>

namespace {

struct SimulationDrawing {
    CCamDrawing drawing;
    SimulationDrawing()
    {
        drawing.Attach({}, nullptr);
        CDDKCurves& list = *drawing.GetCurves();
        CElement* stock = list.AddNew();
        stock->MakePolyline(-300, -150);
        for (auto [x, y] : {std::pair{300.0, -150.0}, {300.0, 150.0}, {-300.0, 150.0}, {-300.0, -150.0}})
            stock->AddVertex(x, y);
        CElement* part = BuildBenchCamPart(list);
        drawing.m_dStockThickness = 20;
        CToolpath path = BenchProfile(*part);
        path.m_nId = 1;
        path.m_tool.m_dDiameter = 3;
        path.m_tool.m_dStepOver = 1.5;
        drawing.m_toolpaths.AddCopy(path);
        drawing.RecomputeToolpaths(0);
    }
};

void BM_SimulationJobMedium(benchmark::State& state)
{
    static SimulationDrawing bench;
    CDoubleRect stock;
    bench.drawing.GetElement1Extents(stock);
    size_t positions = 0, bytes = 0;
    for (auto _ : state) {
        CSimJob job;
        if (!BuildSimulationJob(bench.drawing, {0, 0}, -1, stock, 1, job))
            state.SkipWithError("no job");
        CMioMemFile memory(1 << 20);
        job.Write(&memory);
        positions = job.m_positions.size();
        bytes = size_t(memory.GetLength());
    }
    state.counters["positions"] = double(positions);
    state.counters["bytes"] = double(bytes);
}

} // namespace

BENCHMARK(BM_SimulationJobMedium)->Unit(benchmark::kMillisecond);
