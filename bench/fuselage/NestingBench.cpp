// Nesting 150 parts (five copies of each former of a 30-former project) on
// 1000 x 500 mm sheets, per precision (0 Low ... 3 Very High).

#include "SampleFuselage.h"

#include "cam/export/ExportCamSettings.h"
#include "drawing/files/DrawingArray.h"
#include "fuselage/export/CamParts.h"
#include "fuselage/export/NestingEngine.h"
#include "fuselage/former/Ordinata.h"
#include "fuselage/former/OrdinataList.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

CProgetto& Project()
{
    static CProgetto* project = [] {
        auto* p = new CProgetto("");
        BuildSampleFuselage(*p, 0);
        RecomputeSample(*p);
        return p;
    }();
    return *project;
}

void BM_NestFormers(benchmark::State& state)
{
    COrdinataList& formers = *Project().GetWorkingFormers();
    int sheets = 0, parts = 0;
    for (auto _ : state) {
        CNestingEngine engine(3.0, 1000.0, 500.0);
        engine.precision = int(state.range(0));
        engine.rotate180 = 1;
        for (int i = 0; i < formers.GetCount(); ++i)
            engine.AddListPart(formers.GetAt(i)->Computed().m_Shape, 0.0, 5, "F" + std::to_string(i + 1));
        engine.Run();
        sheets = engine.GetSheetCount();
        parts = int(engine.GetParts().size());
        benchmark::DoNotOptimize(sheets);
    }
    state.counters["parts"] = parts;
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_NestFormers)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The milling export's whole preview: every former with its axes and entry
// lines, twice, the sides and spars, nested at Medium on 1000 x 500 mm and
// drawn as labelled sheets.
void BM_CamSheets(benchmark::State& state)
{
    CExportCamSettings s;
    s.width = 1000;
    s.height = 500;
    s.copies = 2;
    s.sides = 1;
    s.spars = 1;
    s.lastFormer = Project().GetWorkingFormers()->GetCount() - 1;
    size_t sheets = 0;
    for (auto _ : state) {
        CDrawingArray drawings;
        auto engine = BuildCamSheets(Project(), nullptr, s, drawings);
        sheets = drawings.size();
        benchmark::DoNotOptimize(sheets);
    }
    state.counters["sheets"] = double(sheets);
}
BENCHMARK(BM_CamSheets)->Unit(benchmark::kMillisecond);

} // namespace
