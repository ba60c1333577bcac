// A .mk1 drawing of 100,000 mixed elements (lines, arcs, circles, ellipses,
// polylines of 20 vertices) saved to and opened from disk, plain and
// compressed, and one of 100,000 texts opened; the counters give the file
// sizes and the CPU time of the first open, which, unlike the later ones,
// takes its memory fresh from the system.
#include "core/MessageService.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/styles/TextStyle.h"
#include "fixtures/BenchPath.h"
#include "fixtures/ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

namespace {

// Both drawings hold this many elements, so Open can check either one against it.
constexpr int kFileElements = 100000;

CCadDrawing& Drawing()
{
    // Built on the first call and kept for the rest of the process, so the save and open
    // benchmarks for mixed elements pay for it once, outside their loops.
    static CCadDrawing* drawing = [] {
        auto* d = new CCadDrawing();
        // The list must be attached first, since GetCurves is dereferenced on the next line.
        d->Attach("", new CDDKCurves());
        CDDKCurves& list = *d->GetCurves();
        // The fixed seed keeps the coordinates, and with them the file contents, comparable
        // between runs.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> at(-5000.0, 5000.0);
        for (int i = 0; i < kFileElements; ++i) {
            CElement* e = list.AddNew();
            const double x = at(rng), y = at(rng);
            // The five kinds take turns, giving 20,000 elements of each.
            switch (i % 5) {
            case 0:
                e->SetLine(x, y, x + 10, y + 5);
                e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
                break;
            case 1:
                e->SetArcFromPoints(x + 10, y, x, y, x, y + 10, nullptr, nullptr, nullptr);
                break;
            case 2:
                e->SetCircle(x, y, 3.5);
                break;
            case 3:
                e->SetEllipse(x, y, 6, 2, 0.4);
                break;
            default:
                // Vertices are one unit apart in x and switch between 0 and 3 in y, which makes a
                // zigzag with no two segments in a row collinear.
                for (int k = 0; k < 20; ++k)
                    e->AddVertex(x + k, y + (k % 2) * 3);
                e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
                break;
            }
        }
        d->m_tFixedSaveTime = 1;
        return d;
    }();
    return *drawing;
}

// Texts of their own (part numbers, coordinates) on a grid, turned a degree
// each, every fourth centred.
CCadDrawing& TextDrawing()
{
    static CCadDrawing* drawing = [] {
        auto* d = new CCadDrawing();
        d->Attach("", new CDDKCurves());
        CTextStyle style;
        style.face = "Arial";
        for (int i = 0; i < kFileElements; ++i) {
            CTextDescriptor t;
            // The running number makes each string different, so no text repeats an earlier one.
            t.text = (i % 2 ? "Rib " : "X ") + std::to_string(i);
            // 1000 texts to a row, 4 units apart both ways: text 2500 is number 500 in row 2, at
            // (2000, 8).
            t.insertion = {double(i % 1000) * 4.0, double(i / 1000) * 4.0};
            // Converts degrees to radians; the angle starts again from 0 after 359 degrees.
            t.angle = (i % 360) * 0.0174532925199;
            t.height = 1.0;
            t.alignment = i % 4 ? 2 : 4;
            t.style = &style;
            d->GetCurves()->AddNew()->MakeText(t);
        }
        d->m_tFixedSaveTime = 1;
        return d;
    }();
    return *drawing;
}

void Save(benchmark::State& state, bool compressed)
{
    // Fetching the drawing here keeps its construction out of the timed loop.
    CCadDrawing& d = Drawing();
    const std::string path = BenchPath(compressed ? "_packed.mk1" : "_plain.mk1");
    for (auto _ : state)
        benchmark::DoNotOptimize(d.SaveFile(path, compressed));
    // The size has to be read before the file is removed below.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.counters["elements"] = kFileElements;
    std::filesystem::remove(path);
}

// The default argument is evaluated only when a call leaves it out, so BM_OpenTexts does not build
// the mixed drawing.
void Open(benchmark::State& state, bool compressed, CCadDrawing& drawing = Drawing())
{
    // The plain mixed drawing and the texts use the same name. This works because each run saves
    // its own drawing first and removes the file afterwards.
    const std::string path = BenchPath(compressed ? "_packed_open.mk1" : "_plain_open.mk1");
    drawing.SaveFile(path, compressed);
    // Negative until the first pass has been timed, so later passes leave the value alone.
    double first = -1;
    for (auto _ : state) {
        const double start = ThreadCpuMs();
        {
            // The inner block destroys the drawing before the clock is read, so first_ms covers
            // opening and freeing it.
            CCadDrawing d;
            // Comparing the count catches a file that opens but comes back incomplete.
            if (!d.OpenFile(path, true, 0) || d.GetCurves()->GetCount() != kFileElements)
                state.SkipWithError("open failed");
        }
        if (first < 0)
            first = ThreadCpuMs() - start;
    }
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    state.counters["first_ms"] = first;
    std::filesystem::remove(path);
}

void BM_SavePlain(benchmark::State& state)
{
    Save(state, false);
}
void BM_SaveCompressed(benchmark::State& state)
{
    Save(state, true);
}
void BM_OpenPlain(benchmark::State& state)
{
    Open(state, false);
}
void BM_OpenCompressed(benchmark::State& state)
{
    Open(state, true);
}
// Text drawing, uncompressed; its bytes counter therefore gives the size of the text file.
void BM_OpenTexts(benchmark::State& state)
{
    Open(state, false, TextDrawing());
}

BENCHMARK(BM_SavePlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenTexts)->Unit(benchmark::kMillisecond);

} // namespace
