// CAM data: a .mk2 file of 100,000 elements, each with a CAM attachment,
// and 100 toolpaths, saved and opened; the three stages of a profiling and
// a clearing toolpath over a part of 10,000 edges with two holes. The
// counters give file sizes, item counts, the memory the process holds and
// the CPU time of the first open, which takes its memory fresh.
#include "cam/records/Toolpath.h"
#include "core/MessageService.h"
#include "core/ProgramContext.h"
#include "drawing/cam/ElementAttachment.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fixtures/BenchPath.h"
#include "fixtures/CamPart.h"
#include "fixtures/ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

// BM_Mk2Open compares the opened drawing with these two counts, so they serve as a check as well
// as a size.
constexpr int kCamElements = 100000;
constexpr int kToolpaths = 100;

// The process's resident memory now, in megabytes.
double ResidentMb()
{
    // The first two fields of statm are total and resident size in pages: 25600 resident pages of
    // 4096 bytes make 100 MB. If the file cannot be read, resident stays 0 and so does the result.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One set of tool and depth values for both the file and the stage benchmarks. The latter pass no
// curves, because Stages fills in the id.
CToolpath Toolpath(int32_t kind, std::vector<uint32_t> curves)
{
    CToolpath path;
    path.m_strName = "Bench";
    path.m_nKind = kind;
    path.m_curveIds = std::move(curves);
    path.m_tool.m_nType = TOOL_SLOT_DRILL;
    path.m_tool.m_dDiameter = 3;
    path.m_tool.m_dStepOver = 1.5;
    path.m_dFinalDepth = 5;
    path.m_dTolerance = 0.01;
    path.m_bPreDrill = 1;
    return path;
}

// The drawing together with the growth in resident memory, in megabytes, measured while it was
// built.
struct CamFile {
    CCamDrawing drawing;
    double builtMb = 0;
};

CamFile& File()
{
    // Built on the first call and kept until the process ends, so the save and open benchmarks
    // share one drawing whichever runs first.
    static CamFile* file = [] {
        auto* f = new CamFile();
        const double before = ResidentMb();
        CCamDrawing& d = f->drawing;
        d.Attach("", new CDDKCurves());
        CDDKCurves& list = *d.GetCurves();
        std::mt19937 rng(5);
        std::uniform_real_distribution<double> at(0.0, 1000.0);
        for (int i = 0; i < kCamElements; ++i) {
            CElement* e = list.AddNew();
            const double x = at(rng), y = at(rng);
            // Odd elements are lines, even ones zigzag polylines of 8 vertices.
            if (i % 2) {
                e->SetLine(x, y, x + 10, y + 5);
                e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            } else {
                for (int k = 0; k < 8; ++k)
                    e->AddVertex(x + k, y + (k % 2) * 3);
                e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
            }
            // This has to come before the bridge is added, as the attachment is used below without
            // a null check. Multiples of 10 are even, so the 10,000 bridges all sit on polylines.
            e->PrepareForMachining();
            if (i % 10 == 0)
                e->GetAttachment()->bridges.AddNew(CPointListPoint(x, y, 1), 4, 1.5, -1);
        }
        for (int t = 0; t < kToolpaths; ++t) {
            std::vector<uint32_t> ids;
            // Toolpath t takes every seventh id from 1 + 1000 * t: for t = 2 these are 2001, 2008
            // and on to 2694. A span of 694 is below 1000, so no two toolpaths share a curve, and
            // the largest id, 99694, stays within the element count.
            for (int k = 0; k < 100; ++k)
                ids.push_back(uint32_t(1 + (t * 1000 + k * 7) % kCamElements));
            d.m_toolpaths.AddCopy(Toolpath(1 + t % 4, std::move(ids)));
        }
        d.m_tFixedSaveTime = 1;
        f->builtMb = ResidentMb() - before;
        return f;
    }();
    return *file;
}

void BM_Mk2Save(benchmark::State& state)
{
    // Fetched before the loop so that building the drawing is not timed.
    CamFile& f = File();
    const std::string path = BenchPath("_save.mk2");
    for (auto _ : state)
        benchmark::DoNotOptimize(f.drawing.SaveFile(path, false));
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.counters["drawing_MB"] = f.builtMb;
    std::filesystem::remove(path);
}

void BM_Mk2Open(benchmark::State& state)
{
    const std::string path = BenchPath("_open.mk2");
    // Writes its own file, so this benchmark also works when run without BM_Mk2Save.
    File().drawing.SaveFile(path, false);
    // -1 marks that no open has been timed yet; opened keeps the value of the last pass.
    double opened = 0, first = -1;
    for (auto _ : state) {
        const double before = ResidentMb(), start = ThreadCpuMs();
        auto d = std::make_unique<CCamDrawing>();
        // A failed open ends the condition at its first term, so the counts are read only after a
        // successful one.
        if (!d->OpenFile(path, true, 0) || d->GetCurves()->GetCount() != kCamElements ||
            int(d->m_toolpaths.size()) != kToolpaths)
            state.SkipWithError("open failed");
        // Read while the drawing is still alive; it is destroyed only at the end of the pass, so
        // first leaves out its destruction too.
        opened = ResidentMb() - before;
        if (first < 0)
            first = ThreadCpuMs() - start;
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.counters["opened_MB"] = opened;
    state.counters["first_ms"] = first;
    std::filesystem::remove(path);
}

// The path is taken by value, so setting its curve and computing its stages does not touch the
// caller's object. The part, by contrast, is shared, and the stage items are read back from its
// region's attachment after the loop.
void Stages(benchmark::State& state, CToolpath path)
{
    BenchCamPart& p = TheBenchCamPart();
    path.m_curveIds = {uint32_t(p.region->GetId())};
    for (auto _ : state) {
        path.ComputeStage1(&p.list, true);
        path.ComputeStage2(&p.list, true);
        path.ComputeStage3(&p.list, true);
    }
    const CElementAttachment* a = p.region->GetAttachment();
    for (int stage = 1; stage <= 3; ++stage)
        state.counters["stage" + std::to_string(stage)] =
            a->GetItems(stage) ? a->GetItems(stage)->GetCount() : 0;
    // A fixed number, not read from the part, so it has to follow changes to the fixture.
    state.counters["edges"] = 9900 + 100;
}

void BM_ProfileStages(benchmark::State& state)
{
    Stages(state, Toolpath(TOOLPATH_PROFILE, {}));
}

void BM_ClearingStages(benchmark::State& state)
{
    CToolpath path = Toolpath(TOOLPATH_CLEARING, {});
    // The two registered arguments, 0 and 1, select the strategy, so each gets its own result
    // line.
    path.m_nClearStrategy = int32_t(state.range(0));
    Stages(state, path);
}

BENCHMARK(BM_Mk2Save)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mk2Open)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileStages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearingStages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
