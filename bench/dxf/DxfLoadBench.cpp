// Reading and importing a large DXF drawing of mixed kinds, or of texts
// only: the DXF library's reader alone, its reader and the import into the
// entity model, and the kernel's R12 curve reader on the same file. The drawings are kept
// in the temporary folder when TF_DXF_BENCH_KEEP is set (for timing other
// readers on them).

#include "common/ListPicture.h"
#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/files/DocumentKind.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"
#include "kernel/GeomKernel.h"

#include "fixtures/PeakMemory.h"

#include <QImage>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

struct Drawing {
    std::string path;
    ~Drawing()
    {
        if (!path.empty() && !std::getenv("TF_DXF_BENCH_KEEP"))
            std::remove(path.c_str());
    }
};

void Group(std::FILE* out, int code, const char* value)
{
    std::fprintf(out, "%d\r\n%s\r\n", code, value);
}

void Real(std::FILE* out, int code, double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    Group(out, code, text);
}

// What a drawing holds: entities of eight kinds, the same far from the
// origin, texts only, or MTEXTs of three paragraphs only.
enum Content { kMixed, kFar, kTexts, kMTexts };

// Two text styles: one of a TrueType face, one of a shape font, which
// stands in another face.
void WriteTextStyles(std::FILE* out)
{
    Group(out, 0, "TABLE"), Group(out, 2, "STYLE");
    const char* const styles[][2] = {{"STANDARD", "arial.ttf"}, {"NOTES", "txt"}};
    for (const auto& style : styles) {
        Group(out, 0, "STYLE"), Group(out, 2, style[0]), Group(out, 70, "0"), Real(out, 40, 0.0);
        Real(out, 41, 1.0), Real(out, 50, 0.0), Group(out, 71, "0"), Real(out, 42, 2.5);
        Group(out, 3, style[1]), Group(out, 4, "");
    }
    Group(out, 0, "ENDTAB");
}

// A text of its own for every entity, as the labels, part numbers and
// coordinates of a drawing are: each one is measured. Some hold letters
// their face may join (ligatures). Every fourth is centred on its alignment
// point, and the texts turn a degree each.
void WriteText(std::FILE* out, int64_t i, double x, double y)
{
    const std::string n = std::to_string(i);
    const std::string texts[] = {"Part " + n, "Rib " + n + "/8", "X " + n + ".125", "Ref " + n,
                                 "Spar " + n, "%%c " + n,        "Former " + n,     "Wing " + n};
    Group(out, 0, "TEXT"), Group(out, 8, "NOTES"), Real(out, 10, x), Real(out, 20, y), Real(out, 40, 1.0);
    Group(out, 1, texts[i % 8].c_str()), Real(out, 50, double(i % 360)),
        Group(out, 7, i % 2 ? "NOTES" : "STANDARD");
    if (i % 4 == 0)
        Group(out, 72, "1"), Real(out, 11, x + 2), Real(out, 21, y);
}

// A note of three paragraphs, as a drawing's notes and title blocks hold
// them; every third is centred, and they turn a degree each.
void WriteMText(std::FILE* out, int64_t i, double x, double y)
{
    const std::string n = std::to_string(i);
    const std::string text = "Former " + n + "\\PBalsa 3 mm, grain up\\PCut " + n + " of 2";
    Group(out, 0, "MTEXT"), Group(out, 8, "NOTES"), Real(out, 10, x), Real(out, 20, y), Real(out, 40, 1.0);
    Real(out, 41, 30.0), Group(out, 71, i % 3 ? "1" : "2"), Group(out, 1, text.c_str());
    Group(out, 7, i % 2 ? "NOTES" : "STANDARD"), Real(out, 50, double(i % 360));
}

// Tables with three layers, a block, then entities of eight kinds in turn:
// LINE, CIRCLE, ARC, POLYLINE (six vertices, two bulged), TEXT, POINT,
// SOLID and INSERT, laid out on a grid; far away, the grid lies beyond
// half the coordinate limit. A drawing of texts has text styles too.
std::string WriteDrawing(int64_t entities, Content content)
{
    const char* suffix[] = {"", "_far", "_texts", "_mtexts"};
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tf_bench_dxf_" + std::to_string(entities) + suffix[content] + ".dxf"))
                                 .string();
    const double origin = content == kFar ? 6e11 : 0.0;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return {};
    Group(out, 0, "SECTION"), Group(out, 2, "TABLES"), Group(out, 0, "TABLE"), Group(out, 2, "LTYPE");
    Group(out, 0, "LTYPE"), Group(out, 2, "CONTINUOUS"), Group(out, 70, "0"), Group(out, 3, "Solid line");
    Group(out, 72, "65"), Group(out, 73, "0"), Real(out, 40, 0.0), Group(out, 0, "ENDTAB");
    Group(out, 0, "TABLE"), Group(out, 2, "LAYER");
    for (const char* layer : {"0", "WALLS", "NOTES"}) {
        Group(out, 0, "LAYER"), Group(out, 2, layer), Group(out, 70, "0"), Group(out, 62, "7");
        Group(out, 6, "CONTINUOUS");
    }
    Group(out, 0, "ENDTAB");
    if (content == kTexts || content == kMTexts)
        WriteTextStyles(out);
    Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION"), Group(out, 2, "BLOCKS"), Group(out, 0, "BLOCK"), Group(out, 8, "0");
    Group(out, 2, "MARK"), Group(out, 70, "0"), Real(out, 10, 0), Real(out, 20, 0), Group(out, 3, "MARK");
    Group(out, 0, "LINE"), Group(out, 8, "0"), Real(out, 10, -1), Real(out, 20, 0), Real(out, 11, 1);
    Real(out, 21, 0), Group(out, 0, "CIRCLE"), Group(out, 8, "0"), Real(out, 10, 0), Real(out, 20, 0);
    Real(out, 40, 0.5), Group(out, 0, "ENDBLK"), Group(out, 0, "ENDSEC");
    Group(out, 0, "SECTION"), Group(out, 2, "ENTITIES");
    for (int64_t i = 0; i < entities; ++i) {
        const double x = origin + double(i % 1000) * 4.0, y = origin + double(i / 1000) * 4.0;
        if (content == kTexts || content == kMTexts) {
            (content == kTexts ? WriteText : WriteMText)(out, i, x, y);
            continue;
        }
        switch (i % 8) {
        case 0:
            Group(out, 0, "LINE"), Group(out, 8, "WALLS"), Real(out, 10, x), Real(out, 20, y),
                Real(out, 30, 0);
            Real(out, 11, x + 3), Real(out, 21, y + 1), Real(out, 31, 0);
            break;
        case 1:
            Group(out, 0, "CIRCLE"), Group(out, 8, "0"), Real(out, 10, x + 1), Real(out, 20, y + 1);
            Real(out, 40, 1.0);
            break;
        case 2:
            Group(out, 0, "ARC"), Group(out, 8, "0"), Group(out, 62, "3"), Real(out, 10, x), Real(out, 20, y);
            Real(out, 40, 1.5), Real(out, 50, 15), Real(out, 51, 200);
            break;
        case 3:
            Group(out, 0, "POLYLINE"), Group(out, 8, "WALLS"), Group(out, 66, "1"), Group(out, 70, "1");
            for (int v = 0; v < 6; ++v) {
                Group(out, 0, "VERTEX"), Group(out, 8, "WALLS"), Real(out, 10, x + v * 0.5);
                Real(out, 20, y + (v % 2) * 0.7), Real(out, 42, v % 3 == 0 ? 0.4 : 0.0);
            }
            Group(out, 0, "SEQEND"), Group(out, 8, "WALLS");
            break;
        case 4:
            Group(out, 0, "TEXT"), Group(out, 8, "NOTES"), Real(out, 10, x), Real(out, 20, y),
                Real(out, 40, 1.0);
            Group(out, 1, "Part 42");
            break;
        case 5:
            Group(out, 0, "POINT"), Group(out, 8, "0"), Real(out, 10, x), Real(out, 20, y);
            break;
        case 6:
            Group(out, 0, "SOLID"), Group(out, 8, "0"), Real(out, 10, x), Real(out, 20, y),
                Real(out, 11, x + 1);
            Real(out, 21, y), Real(out, 12, x), Real(out, 22, y + 1), Real(out, 13, x + 1),
                Real(out, 23, y + 1);
            break;
        default:
            Group(out, 0, "INSERT"), Group(out, 8, "0"), Group(out, 2, "MARK"), Real(out, 10, x);
            Real(out, 20, y), Real(out, 50, 30);
            break;
        }
    }
    Group(out, 0, "ENDSEC"), Group(out, 0, "EOF");
    std::fclose(out);
    return path;
}

const std::string& DrawingOf(int64_t entities, int64_t content = kMixed)
{
    static std::map<std::pair<int64_t, int64_t>, Drawing> drawings;
    Drawing& d = drawings[{entities, content}];
    if (d.path.empty())
        d.path = WriteDrawing(entities, Content(content));
    return d.path;
}

// The second argument is the drawing's content: 0 mixed, 1 far from the
// origin, 2 texts, 3 MTEXTs of three paragraphs.
void BM_DxfRead(benchmark::State& state)
{
    const std::string& path = DrawingOf(state.range(0), state.range(1));
    for (auto _ : state) {
        CDxfDrawing dxf;
        dxf.Create();
        benchmark::DoNotOptimize(dxf.Load(path));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Each run takes its memory fresh from the system, as a program opening the
// file does. Counters: the megabytes the imported list holds, and the peak
// the reading and import added to the resident size.
void BM_DxfReadAndImport(benchmark::State& state)
{
    const std::string& path = DrawingOf(state.range(0), state.range(1));
    double heldMB = 0.0, peakMB = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory(true);
        const double resident = StatusMB("VmRSS:"), heap = HeapInUseMB();
        state.ResumeTiming();
        CDDKCurves list;
        benchmark::DoNotOptimize(DxfReadIntoList(path, list, {}));
        state.PauseTiming();
        heldMB = HeapInUseMB() - heap;
        peakMB = PeakMemoryMB() - resident;
        list.RemoveAll(); // freeing is not part of the reading
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["heldMB"] = heldMB;
    state.counters["peakMB"] = peakMB;
}

// A corner of the generated drawings close enough for texts to be written.
const CDoubleRect kCloseView(-4, 46, 76, -4);

// The file opened into drawing as the program opens a DXF file; its list,
// or null.
CDDKCurves* OpenDxf(CCadDrawing& drawing, const std::string& path)
{
    drawing.Attach(std::string(), new CDDKCurves());
    std::string opened = path;
    return drawing.ImportDxf(opened, true) ? drawing.GetCurves() : nullptr;
}

// Opened as the program opens a DXF file, then painted once at its extents
// into a window-sized image: the time from the command to the first paint.
// With TF_DXF_BENCH_PICTURES set to a folder, the picture is saved there,
// and one of a corner close enough for the texts to be written (to compare
// the paints of two builds).
void BM_DxfOpenAndPaint(benchmark::State& state)
{
    const std::string& path = DrawingOf(state.range(0), state.range(1));
    DxfInstallDrawingReader();
    QImage image(1600, 1000, QImage::Format_RGB32);
    for (auto _ : state) {
        CCadDrawing drawing;
        CDDKCurves* list = OpenDxf(drawing, path);
        if (!list) {
            state.SkipWithError("not opened");
            break;
        }
        PaintListPicture(image, *list, list->GetExtents(false));
        benchmark::DoNotOptimize(image.constBits());
        state.PauseTiming();
        if (const char* folder = std::getenv("TF_DXF_BENCH_PICTURES")) {
            const std::string name = std::string(folder) + "/" + std::filesystem::path(path).stem().string();
            image.save(QString::fromStdString(name + ".png"));
            QImage close(image.size(), image.format());
            PaintListPicture(close, *list, kCloseView);
            close.save(QString::fromStdString(name + "_close.png"));
        }
        drawing.Attach(std::string(), nullptr); // freeing is not part of the opening
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A drawing opened once, then painted again and again as a view redraws:
// at its extents (0), where every element is asked where it lies and
// drawn, or at a corner close enough for the texts to be written (1),
// where most are only asked and found outside.
void BM_DxfRepaint(benchmark::State& state)
{
    const std::string& path = DrawingOf(state.range(0), state.range(1));
    DxfInstallDrawingReader();
    QImage image(1600, 1000, QImage::Format_RGB32);
    CCadDrawing drawing;
    CDDKCurves* list = OpenDxf(drawing, path);
    if (!list) {
        state.SkipWithError("not opened");
        return;
    }
    const CDoubleRect shown = state.range(2) ? kCloseView : list->GetExtents(false);
    for (auto _ : state) {
        PaintListPicture(image, *list, shown);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// A file of 3 GiB of zeros (no line end) opened as the program opens a
// file: its kind looked at, then read as what its name says (0: ".dxf",
// 1: ".mk1"), each refusing it from its first bytes.
void BM_OpenALineOf3GiB(benchmark::State& state)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              (state.range(0) ? "tf_bench_3gib.mk1" : "tf_bench_3gib.dxf"))
                                 .string();
    if (std::FILE* file = std::fopen(path.c_str(), "wb"))
        std::fclose(file);
    std::filesystem::resize_file(path, uint64_t(3) << 30);
    DxfInstallDrawingReader();
    CCollectedMessages quiet;
    for (auto _ : state) {
        const CSniffOnce once;
        CCadDrawing drawing;
        std::string opened = path;
        const bool read = DocumentKindToOpen(path) == EDocumentKind::dxf ? drawing.ImportDxf(opened, false)
                                                                         : drawing.OpenFile(path, true, 0);
        if (read)
            state.SkipWithError("read");
    }
    std::remove(path.c_str());
}

void FreeCurve(void* curve)
{
    gk_curve_free(static_cast<GkCurve*>(curve));
}

void BM_KernelR12Read(benchmark::State& state)
{
    const std::string& path = DrawingOf(state.range(0));
    for (auto _ : state) {
        GkList* curves = gk_dxf_read_file_curves(path.c_str(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(curves);
        gk_list_free_with(curves, FreeCurve);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_DxfRead)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DxfReadAndImport)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({30000, 3})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_DxfOpenAndPaint)
    ->Args({100000, 0})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_DxfRepaint)->Args({100000, 2, 0})->Args({100000, 2, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenALineOf3GiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KernelR12Read)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
