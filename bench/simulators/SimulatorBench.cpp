// The simulators' hot paths: the three-axis scene of a large stock and the
// work of one animation step.
#include "common/FourAxisScene.h"
#include "common/SimAnimation.h"
#include "common/SimJob.h"
#include "common/SimJob4.h"
#include "common/ThreeAxisScene.h"
#include "core/MemFile.h"
#include "core/MessageService.h"

#include "GkPeakHeap.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <memory>

namespace {

class QuietMessages : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A 600 x 300 mm stock, 30 thick, at 1 / density mm: 6000 x 3000 cells at
// 0.1 mm, with a rectangular pocket and a round one, and a zig-zag tool path
// over them. One job at a time is kept: at 0.02 mm the grid alone is 0.9 GB.
const CSimJob& LargeJob(int density)
{
    static std::unique_ptr<CSimJob> job;
    static int made = 0;
    if (job && made == density)
        return *job;
    job.reset();
    auto j = std::make_unique<CSimJob>();
    j->m_bLoaded = 1;
    j->m_fStockWidth = 600;
    j->m_fStockDepth = 300;
    j->m_fStockThickness = 30;
    j->m_fOffsetX = -300;
    j->m_fOffsetY = -150;
    j->m_grid.Setup(CDoubleRect(0, 300, 600, 0), 30.0, density);
    CHeightGrid& g = j->m_grid;
    // Only the pockets' cells are visited: the rest stays at the top.
    const auto cells = [&](double x0, double x1, double y0, double y1, auto&& set) {
        for (int r = int(y0 * density); r <= int(y1 * density) && r < g.GetRows(); ++r)
            for (int c = int(x0 * density); c <= int(x1 * density) && c < g.GetCols(); ++c)
                set(c, r, g.ToWorldX(c), g.ToWorldY(r));
    };
    cells(50, 300, 50, 250, [&](int c, int r, double x, double y) {
        if (x > 50 && x < 300 && y > 50 && y < 250)
            g.SetCell(c, r, 18.0f);
    });
    cells(370, 530, 70, 230, [&](int c, int r, double x, double y) {
        if (std::hypot(x - 450, y - 150) < 80)
            g.SetCell(c, r, float(10 + std::hypot(x - 450, y - 150) / 8));
    });
    for (int row = 0; row < 100; ++row)
        for (int k = 0; k <= 100; ++k)
            j->m_positions.AddXYZFlag(50 + 2.5 * (row % 2 ? 100 - k : k), 50 + 2 * row, 18, k == 0);
    for (uint32_t i = 0; i < j->m_positions.size(); i += 10)
        j->m_stepMarks.push_back(i);
    job = std::move(j);
    made = density;
    return *job;
}

// Argument: cells per mm (10: 0.1 mm, 20: 0.05 mm, 50: 0.02 mm). The scene's
// own peak heap is counted apart from the process's, which holds the grid.
void BM_ThreeAxisSceneLargeStock(benchmark::State& state)
{
    QuietMessages quiet;
    IMessageService* previous = SetMessageService(&quiet);
    const CSimJob& job = LargeJob(int(state.range(0)));
    size_t triangles = 0;
    const auto build = [&job, &triangles, &state] {
        ThreeAxisMapping map = MakeThreeAxisMapping(job);
        auto axes = BuildAxes3(job, map);
        auto path = BuildToolPath(job, map);
        auto box = BuildStockBox(job, map, 0xFFFF00);
        auto stock = BuildStockWireframe(job, map);
        auto machined = BuildMachinedWireframe(job, map);
        MachinedSurface surface = BuildMachinedSurface(job, map);
        triangles = size_t(surface.triangles);
        state.counters["decimation_cols"] = surface.stepCols;
        state.counters["decimation_rows"] = surface.stepRows;
        benchmark::DoNotOptimize(surface.vertices.data());
    };
    for (auto _ : state)
        build();
    state.counters["scene_MB"] = peakheap::peak_mb(build);
    state.counters["cells"] = double(job.m_grid.GetCols()) * job.m_grid.GetRows();
    state.counters["triangles"] = double(triangles);
    state.counters["peak_MB"] = PeakMegabytes();
    SetMessageService(previous);
}
BENCHMARK(BM_ThreeAxisSceneLargeStock)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One timer tick of Pevra: the index moves and the path runs of the new step are found.
void BM_ThreeAxisAnimationStep(benchmark::State& state)
{
    const CSimJob& job = LargeJob(10);
    struct NoTimer : ISimTimer {
        int StartTimer(int) override { return 1; }
        void KillTimer() override {}
    } timer;
    CSimAnimation animation(&timer);
    animation.m_nStep = job.GetLastStep() - 1;
    for (auto _ : state) {
        animation.OnTimer(job.GetLastStep());
        auto runs = ToolPathRuns(job, animation.m_nStep);
        benchmark::DoNotOptimize(runs.data());
        animation.m_nStep = job.GetLastStep() - 1;
    }
}
BENCHMARK(BM_ThreeAxisAnimationStep);

// One timer tick of TavroSim4 on a long cut: path runs and the wire at the step.
void BM_FourAxisAnimationStep(benchmark::State& state)
{
    static CSimJob4 job = [] {
        CSimJob4 j;
        CMemFile f;
        j.SetHeaderFloat(CSimJob4::slotW, 300);
        j.SetHeaderFloat(CSimJob4::slotLe, 1000);
        j.SetHeaderFloat(CSimJob4::slotH, 100);
        j.SetHeaderFloat(CSimJob4::slotL, 100);
        j.SetHeaderFloat(CSimJob4::slotR, 100);
        j.SetHeaderFloat(CSimJob4::slotStep, 5);
        j.SetHeaderInt(CSimJob4::slotSubdivide, 1);
        for (int i = 0; i < 2000; ++i) {
            j.m_leftPath.Add(i * 0.5, 50 + 20 * std::sin(i * 0.01), i == 0);
            j.m_rightPath.Add(i * 0.4, 50 + 15 * std::sin(i * 0.01), i == 0);
        }
        j.Write(&f);
        f.SeekToBegin();
        CSimJob4 read;
        read.Read(&f);
        return read;
    }();
    FourAxisMapping map = MakeFourAxisMapping(job);
    int last = job.GetLastStep();
    for (auto _ : state) {
        auto runs = PathRuns4(job, last);
        auto wire = WireAt(job, map, last);
        benchmark::DoNotOptimize(runs.data());
        benchmark::DoNotOptimize(wire);
    }
}
BENCHMARK(BM_FourAxisAnimationStep);

} // namespace
