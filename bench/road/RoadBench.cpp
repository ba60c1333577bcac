// The shipped sample fuselage (20 formers, sheeting, two spars, a wing and
// a canopy slot, lightening holes), unpacked from its archive: every page
// recomputed, the carriage paths of all its blocks as the single-block
// wizard makes them, and the nesting of its milling parts.

#include "BlockCut.h"

#include "app/DataFolders.h"
#include "cam/export/ExportCamSettings.h"
#include "core/ProgramGlobals.h"
#include "drawing/files/DrawingArray.h"
#include "fuselage/export/CamParts.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/former/OrdinataList.h"
#include "fuselage/project/Progetto.h"
#include "hotwire/cut/CutBlockSheet.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// The sample unpacked into its own folders, loaded and prepared once.
CProgetto* Sample()
{
    // Both statics outlive the call, so the first benchmark to ask pays for unpacking and loading,
    // outside its timed loop, and the later ones get the same project. The project is declared
    // after the folders and so is destroyed before they are removed.
    static QTemporaryDir folders;
    static std::unique_ptr<CProgetto> project;
    if (!project) {
        const std::string root = folders.path().toStdString() + "/";
        std::filesystem::create_directories(root + "projects");
        std::filesystem::create_directories(root + "working");
        g_strProgramFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
        g_strProjectsFolder = root + "projects/";
        g_strTempProjectFolder = root + "working/";
        InstallSampleProjects();
        project = std::make_unique<CProgetto>("SampleFuselage");
        if (project->m_Ordinate.GetCount() == 0 || !project->PrepareForOutput())
            return nullptr;
    }
    return project.get();
}

// Times marking the pages and PrepareForOutput together, on the project that all three benchmarks
// share.
void BM_SampleRecompute(benchmark::State& state)
{
    CProgetto* project = Sample();
    if (!project) {
        state.SkipWithError("the sample did not load");
        return;
    }
    for (auto _ : state) {
        // Sample() has already prepared the project, so the marks are set again in each pass;
        // without them a pass would not ask for the pages to be recomputed.
        for (auto& page : project->m_Pages)
            page.recompute = 1;
        if (!project->PrepareForOutput()) {
            state.SkipWithError("the sample did not compute");
            return;
        }
    }
    // Items are working formers: 20 of them over 50 iterations count as 1000.
    state.SetItemsProcessed(state.iterations() * project->m_OrdinateWork.GetCount());
}
BENCHMARK(BM_SampleRecompute)->Unit(benchmark::kMillisecond);

void BM_SampleBlockPaths(benchmark::State& state)
{
    CProgetto* project = Sample();
    if (!project) {
        state.SkipWithError("the sample did not load");
        return;
    }
    // A block lies between two neighbouring formers, so 20 working formers give blocks 0 to 18.
    const int blocks = project->m_OrdinateWork.GetCount() - 1;
    for (auto _ : state) {
        size_t points = 0;
        for (int block = 0; block < blocks; ++block) {
            // Each block gets a new sheet, whose construction and destruction are timed along with
            // the cut.
            CCutBlockSheet sheet(project);
            if (!CutBlock(sheet, block)) {
                state.SkipWithError("a block did not cut");
                return;
            }
            points += sheet.m_CarriagePathLeft.size();
        }
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(state.iterations() * blocks);
}
BENCHMARK(BM_SampleBlockPaths)->Unit(benchmark::kMillisecond);

// Argument: the nesting precision (0 Low ... 3 Very High).
void BM_SampleNesting(benchmark::State& state)
{
    CProgetto* project = Sample();
    if (!project) {
        state.SkipWithError("the sample did not load");
        return;
    }
    CExportCamSettings s;
    // An index, not a count: 20 working formers give 19.
    s.lastFormer = project->GetWorkingFormers()->GetCount() - 1;
    s.sides = project->m_SidePanels.GetCount() > 0;
    s.spars = 1;
    s.width = 600;
    s.height = 400;
    s.precision = int(state.range(0));
    double w = 0, h = 0, minWidth = 0, minHeight = 0;
    LargestCamItem(*project, nullptr, s, w, h);
    s.MinimumMaterial(w, h, minWidth, minHeight);
    // The 600 × 400 sheet grows only where the largest part needs more: minimums of 650 and 300
    // give 650 × 400. This is settled before the timing starts.
    s.width = std::max(s.width, minWidth);
    s.height = std::max(s.height, minHeight);
    int sheets = 0;
    for (auto _ : state) {
        CDrawingArray drawings;
        const auto engine = BuildCamSheets(*project, nullptr, s, drawings);
        // A nesting that drops parts does less work, so its time is not reported as a result.
        if (!engine->GetUnplacedNames().empty()) {
            state.SkipWithError("a part was left out");
            return;
        }
        sheets = engine->GetSheetCount();
        benchmark::DoNotOptimize(drawings.size());
    }
    // The count from the last pass, not a sum over the iterations.
    state.counters["sheets"] = sheets;
}
// Only precisions 1 and 2 of the range 0 to 3 are run.
BENCHMARK(BM_SampleNesting)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
