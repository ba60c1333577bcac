// Importing and drawing DXF drawings of blocks: nested blocks, each holding
// two inserts of the block below (the bottom one a line), 20, 30 and 60
// deep, whose work is bounded for the whole file; N plain inserts of a
// block of a line and a circle, and of a block of 40 lines, each built and
// drawn whole; inserts of a block of texts; and arrays of a block that holds
// an array, built whole; trees of the fuzz corpus. Peak memory: run one case
// under /usr/bin/time -v with --benchmark_filter.

#include "core/MessageService.h"
#include "core/ViewTransform.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "dxf/DxfDrawing.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

class Silent : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

std::string NestedDrawing(int depth)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tf_bench_nested_" + std::to_string(depth) + ".dxf"))
            .string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return {};
    std::fprintf(
        out, "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB0\n10\n0\n20\n0\n0\nLINE\n10\n0\n20\n0\n11\n1\n21\n1\n");
    std::fprintf(out, "0\nENDBLK\n");
    for (int k = 1; k <= depth; ++k) {
        std::fprintf(out, "0\nBLOCK\n2\nB%d\n10\n0\n20\n0\n", k);
        for (int x = 0; x < 2; ++x)
            std::fprintf(out, "0\nINSERT\n2\nB%d\n10\n%d\n20\n0\n", k - 1, x);
        std::fprintf(out, "0\nENDBLK\n");
    }
    std::fprintf(out, "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nB%d\n10\n0\n20\n0\n", depth);
    std::fprintf(out, "0\nENDSEC\n0\nEOF\n");
    std::fclose(out);
    return path;
}

// A drawing of count inserts of block B on a square grid of cells of the
// size given, the block's entities written by block; its path in the
// temporary folder under the name, empty when it cannot be written.
std::string InsertGrid(const std::string& name, int count, int cell,
                       const std::function<void(std::FILE*)>& block)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tf_bench_" + name + "_" + std::to_string(count) + ".dxf"))
            .string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return {};
    std::fprintf(out, "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n10\n0\n20\n0\n");
    block(out);
    std::fprintf(out, "0\nENDBLK\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n");
    int side = 1;
    while (side * side < count)
        ++side;
    for (int i = 0; i < count; ++i)
        std::fprintf(out, "0\nINSERT\n2\nB\n10\n%d\n20\n%d\n", cell * (i % side), cell * (i / side));
    std::fprintf(out, "0\nENDSEC\n0\nEOF\n");
    std::fclose(out);
    return path;
}

// N inserts of a block of a line and a circle.
std::string PlainInserts(int count)
{
    return InsertGrid("plain", count, 2, [](std::FILE* out) {
        std::fprintf(out, "0\nLINE\n10\n0\n20\n0\n11\n1\n21\n0\n0\nCIRCLE\n10\n0.5\n20\n0.5\n40\n0.4\n");
    });
}

// N inserts of a block of 40 lines: a star of 20 spokes and the sides of the
// polygon around it.
std::string Lines40Inserts(int count)
{
    return InsertGrid("lines40", count, 4, [](std::FILE* out) {
        const double pi = 3.14159265358979323846;
        for (int k = 0; k < 20; ++k) {
            const double x0 = 1.5 + 1.4 * std::cos(k * pi / 10), y0 = 1.5 + 1.4 * std::sin(k * pi / 10);
            const double x1 = 1.5 + 1.4 * std::cos((k + 1) * pi / 10),
                         y1 = 1.5 + 1.4 * std::sin((k + 1) * pi / 10);
            std::fprintf(out, "0\nLINE\n10\n1.5\n20\n1.5\n11\n%.12g\n21\n%.12g\n", x0, y0);
            std::fprintf(out, "0\nLINE\n10\n%.12g\n20\n%.12g\n11\n%.12g\n21\n%.12g\n", x0, y0, x1, y1);
        }
    });
}

// N inserts of a block of 10,000 one-line TEXTs ("t0" to "t9999", a row of
// 100 of them a line).
std::string TextBlockInserts(int count)
{
    return InsertGrid("textblock", count, 1000, [](std::FILE* out) {
        for (int k = 0; k < 10000; ++k)
            std::fprintf(out, "0\nTEXT\n10\n%d\n20\n%d\n40\n1\n1\nt%d\n", 8 * (k % 100), 2 * (k / 100), k);
    });
}

// An n x n array of a block holding a 64 x 64 array of a block of a
// circle: n * n * 4096 circles, all shown.
std::string NestedArrays(int n)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tf_bench_arrays_" + std::to_string(n) + ".dxf")).string();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return {};
    std::fprintf(out, "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nC\n10\n0\n20\n0\n");
    std::fprintf(out, "0\nCIRCLE\n10\n0\n20\n0\n40\n0.3\n0\nENDBLK\n0\nBLOCK\n2\nA\n10\n0\n20\n0\n");
    std::fprintf(out, "0\nINSERT\n2\nC\n10\n0\n20\n0\n70\n64\n71\n64\n44\n1\n45\n1\n0\nENDBLK\n0\nENDSEC\n");
    std::fprintf(out, "0\nSECTION\n2\nENTITIES\n0\nINSERT\n2\nA\n10\n0\n20\n0\n70\n%d\n71\n%d\n", n, n);
    std::fprintf(out, "44\n100\n45\n100\n0\nENDSEC\n0\nEOF\n");
    std::fclose(out);
    return path;
}

void Draw(CDDKCurves& list)
{
    QImage image(200, 200, QImage::Format_RGB32);
    QPainter painter(&image);
    CViewTransform view;
    view.scaleX = 1.0;
    view.scaleY = -1.0;
    view.offsetY = 200.0;
    const CDoubleRect visible(-1e9, 1e9, 1e9, -1e9);
    CDrawCanvas canvas;
    canvas.dc = &painter;
    canvas.view = &view;
    canvas.visibleRect = &visible;
    canvas.BeginDraw();
    list.Draw(canvas);
    canvas.EndDraw();
}

// Opened as a drawing and drawn once, as the program shows it.
void OpenAndDraw(benchmark::State& state, const std::string& path)
{
    Silent silent;
    IMessageService* previous = SetMessageService(&silent);
    DxfInstallDrawingReader();
    for (auto _ : state) {
        CCadDrawing drawing;
        drawing.Attach(std::string(), new CDDKCurves());
        std::string opened = path;
        if (!drawing.ImportDxf(opened, true) || !drawing.GetCurves())
            state.SkipWithError("not opened");
        else
            Draw(*drawing.GetCurves());
    }
    std::remove(path.c_str());
    SetMessageService(previous);
}

void BM_DxfNestedBlocksOpen(benchmark::State& state)
{
    OpenAndDraw(state, NestedDrawing(int(state.range(0))));
}

void BM_DxfPlainInsertsOpen(benchmark::State& state)
{
    OpenAndDraw(state, PlainInserts(int(state.range(0))));
}

void BM_DxfLines40InsertsOpen(benchmark::State& state)
{
    OpenAndDraw(state, Lines40Inserts(int(state.range(0))));
}

void BM_DxfTextBlockInsertsOpen(benchmark::State& state)
{
    OpenAndDraw(state, TextBlockInserts(int(state.range(0))));
}

void BM_DxfNestedArraysOpen(benchmark::State& state)
{
    OpenAndDraw(state, NestedArrays(int(state.range(0))));
}

// Trees of inserts 20 deep from the fuzz corpus, their bottom block a
// circle or a polyline of bulges the lowest inserts stretch, copied aside
// (the open removes what it opened).
const char* const kCorpusTrees[] = {"nested_binary_20_circle.dxf", "nested_binary_20_stretched_bulges.dxf"};

void BM_DxfCorpusTreeOpen(benchmark::State& state)
{
    const char* name = kCorpusTrees[state.range(0)];
    const std::filesystem::path copy =
        std::filesystem::temp_directory_path() / ("tf_bench_" + std::string(name));
    std::error_code error;
    std::filesystem::copy_file(std::filesystem::path(TF_BENCH_DXF_DIR) / "../../fuzz/corpus/dxf_drawing" /
                                   name,
                               copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        state.SkipWithError("no corpus file");
        return;
    }
    state.SetLabel(name);
    OpenAndDraw(state, copy.string());
}

// The file read and painted as the DXF preview paints it, the whole drawing
// in a 1000 x 1000 picture.
void BM_DxfPlainInsertsPaint(benchmark::State& state)
{
    const int count = int(state.range(0));
    const std::string path = PlainInserts(count);
    CDxfDrawing dxf;
    if (!dxf.Create() || !dxf.Load(path)) {
        state.SkipWithError("not read");
        return;
    }
    DxfView view;
    dxf.GetView(view);
    view.left = view.top = 0;
    view.right = view.bottom = 999;
    int side = 1;
    while (side * side < count)
        ++side;
    view.windowMinX = view.windowMinY = view.originX = view.originY = -1.0;
    view.windowMaxX = view.windowMaxY = 2.0 * side + 1.0;
    view.scale = 1000.0 / (2.0 * side + 2.0);
    view.zoom = 1.0;
    dxf.SetView(view);
    QImage image(1000, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        dxf.Paint(painter);
    }
    dxf.Close();
    std::remove(path.c_str());
}

} // namespace

BENCHMARK(BM_DxfNestedBlocksOpen)->Arg(20)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfPlainInsertsOpen)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLines40InsertsOpen)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfTextBlockInsertsOpen)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DxfCorpusTreeOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfNestedArraysOpen)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPlainInsertsPaint)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);
