// The per-former computations of a recomputation over a project's formers:
// section, shape, sheeting and half outline of 30 formers on the default
// outlines, per shape type and sheeting; and the record of a project of 30
// formers written and read.

#include "core/SettingsFile.h"
#include "fuselage/former/FormerHost.h"
#include "fuselage/former/OrdinataList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

class BenchHost : public CFormerHost
{
public:
    BenchHost() { TakeDefaultOutlines(); }
    void AddFormerMessage(const std::string&, int) override {}
    void AddFormerMessageId(int, int) override {}
};

constexpr int kFormers = 30;

void Fill(COrdinataList& list, int shapeType)
{
    for (int i = 0; i < kFormers; ++i) {
        COrdinata* f = list.AddNew();
        f->PosPerc = 0.05 + 0.9 * i / (kFormers - 1);
        f->TipoOrdinata = shapeType;
        f->m_RaggioPerc[0] = f->m_RaggioPerc[2] = 0.5;
        f->m_RaggioPerc[1] = f->m_RaggioPerc[3] = 0.25;
        f->OffsetYPuntoRaccordoPerc = 0.1;
        f->TipoCoperturaParte[0] = f->TipoCoperturaParte[1] = 2;
        f->TipoCoperturaParte[2] = 1;
        f->m_CustomAlleggs.AddNew()->Build({-20, -10}, {20, -10}, {20, 10}, {-20, 10}, 4, 5);
    }
}

// Arguments: shape type (0 rounded, 1 elliptical), sheeting type (0, 1, 2).
void BM_ComputeFormers(benchmark::State& state)
{
    BenchHost host;
    host.TipoCopertura = int(state.range(1));
    COrdinataList list;
    list.m_pOwner = &host;
    Fill(list, int(state.range(0)));
    for (auto _ : state) {
        for (int i = 0; i < list.GetCount(); ++i) {
            COrdinata& f = *list.GetAt(i);
            f.CheckParameters(host, i);
            f.ComputeSection(host, i);
            f.BuildSectionGeometry(host);
            for (int k = 0; k < 4; ++k)
                f.FilletFromFraction(k);
            f.CheckSize(host, i);
            f.CreateShape();
            f.ApplySheeting(host);
            f.BuildHalfOutline();
        }
        benchmark::DoNotOptimize(list.GetAt(kFormers - 1)->Computed().m_InnerContour.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * kFormers);
}
BENCHMARK(BM_ComputeFormers)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

// Argument: 0 the sorted in-memory form, 2 the document form keeping the key order.
void BM_SaveAndLoadFormers(benchmark::State& state)
{
    BenchHost host;
    COrdinataList list;
    list.m_pOwner = &host;
    Fill(list, 0);
    const std::string path = "/tmp/tf_former_bench_" + std::to_string(state.range(0)) + ".ini";
    for (auto _ : state) {
        std::remove(path.c_str());
        {
            CSettingsFile out(path, int(state.range(0)));
            list.Save(out);
            out.Save();
        }
        CSettingsFile in(path, 1);
        in.Load();
        COrdinataList back;
        back.Load(in);
        benchmark::DoNotOptimize(back.GetCount());
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_SaveAndLoadFormers)->Arg(1)->Arg(CSettingsFile::kDocumentMode)->Unit(benchmark::kMillisecond);

} // namespace
