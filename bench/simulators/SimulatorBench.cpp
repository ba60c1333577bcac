// The simulators' hot paths: the three-axis scene of a large stock and the
// work of one animation step.
#include "common/FourAxisScene.h"
#include "common/SimAnimation.h"
#include "common/SimJob.h"
#include "common/SimJob4.h"
#include "common/ThreeAxisScene.h"
#include "core/MemFile.h"
#include "core/MessageService.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>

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

// A 600 x 300 mm stock, 30 thick, at 0.1 mm: 6000 x 3000 cells with a
// rectangular pocket and a round one, and a zig-zag tool path over them.
const CSimJob& LargeJob()
{
    static CSimJob job = [] {
        CSimJob j;
        j.m_bLoaded = 1;
        j.m_fStockWidth = 600;
        j.m_fStockDepth = 300;
        j.m_fStockThickness = 30;
        j.m_fOffsetX = -300;
        j.m_fOffsetY = -150;
        j.m_grid.Setup(CDoubleRect(0, 300, 600, 0), 30.0, 10.0);
        CHeightGrid& g = j.m_grid;
        for (int r = 0; r < g.GetRows(); ++r) {
            for (int c = 0; c < g.GetCols(); ++c) {
                double x = g.ToWorldX(c), y = g.ToWorldY(r);
                if (x > 50 && x < 300 && y > 50 && y < 250)
                    g.SetCell(c, r, 18.0f);
                if (std::hypot(x - 450, y - 150) < 80)
                    g.SetCell(c, r, float(10 + std::hypot(x - 450, y - 150) / 8));
            }
        }
        for (int row = 0; row < 100; ++row)
            for (int k = 0; k <= 100; ++k)
                j.m_positions.AddXYZFlag(50 + 2.5 * (row % 2 ? 100 - k : k), 50 + 2 * row, 18, k == 0);
        for (uint32_t i = 0; i < j.m_positions.size(); i += 10)
            j.m_stepMarks.push_back(i);
        return j;
    }();
    return job;
}

void BM_ThreeAxisSceneLargeStock(benchmark::State& state)
{
    QuietMessages quiet;
    IMessageService* previous = SetMessageService(&quiet);
    const CSimJob& job = LargeJob();
    size_t triangles = 0;
    for (auto _ : state) {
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
    }
    state.counters["cells"] = double(job.m_grid.GetCols()) * job.m_grid.GetRows();
    state.counters["triangles"] = double(triangles);
    state.counters["peak_MB"] = PeakMegabytes();
    SetMessageService(previous);
}
BENCHMARK(BM_ThreeAxisSceneLargeStock)->Unit(benchmark::kMillisecond)->Iterations(3);

// One timer tick of Pevra: the index moves and the path runs of the new step are found.
void BM_ThreeAxisAnimationStep(benchmark::State& state)
{
    const CSimJob& job = LargeJob();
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
