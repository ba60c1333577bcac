// Opening large DXF drawings of block inserts, against LibreCAD on the same
// files in the same run: each is opened by a fresh process (ours opens and
// paints it once, tf_dxf_open_child; LibreCAD's dxf2pdf reads it and prints
// it), and the system's account of that process gives its CPU time (user and
// system) and its peak memory. Both run in turn in every iteration, so that
// the machine's load weighs on both alike. Then a tree of nested blocks beside
// a large honest drawing, against the same drawing without it, and the paint
// of an opened drawing of inserts in this process.
//
// The drawings are written by bench/dxf/insert_drawings.py (ezdxf) into the
// temporary folder the first time and kept there for later runs
// (tf_bench_inserts_*.dxf): 200,000 inserts take ezdxf half a minute.

#include "common/ListPicture.h"
#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "dxf/DxfDrawing.h"

#include <QImage>

#include <benchmark/benchmark.h>

#include "fixtures/ChildProcess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kKinds[] = {"plain", "lines40"};

// The drawing of count inserts of the kind's block (with a tree of blocks
// depth deep beside them when depth > 0), written once.
std::string DrawingFile(const char* kind, int count, int depth = 0)
{
    std::string name = std::string("tf_bench_inserts_") + kind + "_" + std::to_string(count);
    if (depth > 0)
        name += "_t" + std::to_string(depth);
    const fs::path path = fs::temp_directory_path() / (name + ".dxf");
    if (fs::exists(path))
        return path.string();
    const fs::path part = fs::temp_directory_path() / (name + "." + std::to_string(getpid()) + ".part");
    const std::string script = fs::path(TF_BENCH_DXF_DIR) / "insert_drawings.py";
    const std::string command = "/usr/bin/python3 " + script + " " + kind + " " + std::to_string(count) +
                                " " + part.string() + " " + std::to_string(depth);
    if (std::system(command.c_str()) != 0)
        return {};
    std::error_code error;
    fs::rename(part, path, error);
    return error ? std::string() : path.string();
}

using Run = ChildRun;

std::string OurChild()
{
    return (fs::read_symlink("/proc/self/exe").parent_path() / "tf_dxf_open_child").string();
}

Run Ours(const std::string& path)
{
    return RunChild({OurChild(), path});
}

// dxf2pdf writes the PDF under the drawing's name into the folder given.
Run LibreCad(const std::string& path)
{
    const fs::path folder = fs::temp_directory_path() / ("tf_bench_" + std::to_string(getpid()) + "_pdf");
    fs::create_directories(folder);
    Run run = RunChild({"/usr/bin/librecad", "dxf2pdf", "-t", folder.string(), path});
    std::error_code error;
    fs::remove_all(folder, error);
    return run;
}

// Args: block kind (0 plain, 1 forty lines), insert count.
void BM_InsertsOpenAgainstLibreCAD(benchmark::State& state)
{
    const std::string path = DrawingFile(kKinds[state.range(0)], int(state.range(1)));
    if (path.empty() || !fs::exists("/usr/bin/librecad")) {
        state.SkipWithError("no drawing or no LibreCAD");
        return;
    }
    Run ours, peer;
    for (auto _ : state) {
        const Run a = Ours(path), b = LibreCad(path);
        if (!a.ok || !b.ok) {
            state.SkipWithError(a.ok ? "LibreCAD failed" : "not opened");
            return;
        }
        ours.cpuSeconds += a.cpuSeconds, peer.cpuSeconds += b.cpuSeconds;
        ours.peakMB = std::max(ours.peakMB, a.peakMB), peer.peakMB = std::max(peer.peakMB, b.peakMB);
        state.SetIterationTime(a.cpuSeconds);
    }
    const double n = double(state.iterations());
    state.counters["ours_cpu_s"] = ours.cpuSeconds / n;
    state.counters["lc_cpu_s"] = peer.cpuSeconds / n;
    state.counters["cpu_ratio"] = ours.cpuSeconds / peer.cpuSeconds;
    state.counters["ours_MB"] = ours.peakMB;
    state.counters["lc_MB"] = peer.peakMB;
    state.counters["mem_ratio"] = ours.peakMB / peer.peakMB;
}

// Args: block kind, insert count, depth of the tree beside them: the
// drawing with the tree (2^depth lines, a few kilobytes of file) against the
// drawing alone.
void BM_NestedTreeBesideInserts(benchmark::State& state)
{
    const char* kind = kKinds[state.range(0)];
    const std::string alone = DrawingFile(kind, int(state.range(1)));
    const std::string beside = DrawingFile(kind, int(state.range(1)), int(state.range(2)));
    if (alone.empty() || beside.empty()) {
        state.SkipWithError("no drawing");
        return;
    }
    Run a, b;
    for (auto _ : state) {
        const Run withTree = Ours(beside), without = Ours(alone);
        if (!withTree.ok || !without.ok) {
            state.SkipWithError("not opened");
            return;
        }
        b.cpuSeconds += withTree.cpuSeconds, a.cpuSeconds += without.cpuSeconds;
        b.peakMB = std::max(b.peakMB, withTree.peakMB), a.peakMB = std::max(a.peakMB, without.peakMB);
        state.SetIterationTime(withTree.cpuSeconds);
    }
    const double n = double(state.iterations());
    state.counters["alone_cpu_s"] = a.cpuSeconds / n;
    state.counters["tree_cpu_s"] = b.cpuSeconds / n;
    state.counters["cpu_ratio"] = b.cpuSeconds / a.cpuSeconds;
    state.counters["alone_MB"] = a.peakMB;
    state.counters["tree_MB"] = b.peakMB;
    state.counters["mem_ratio"] = b.peakMB / a.peakMB;
}

class Silent : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

// Args: block kind, insert count, zoom: the opened drawing painted into a
// window-sized picture, as a view paints it: whole (zoom 1), where each
// insert is a few pixels, or its middle zoomed in.
void BM_InsertsPaint(benchmark::State& state)
{
    const std::string path = DrawingFile(kKinds[state.range(0)], int(state.range(1)));
    Silent silent;
    IMessageService* previous = SetMessageService(&silent);
    DxfInstallDrawingReader();
    CCadDrawing drawing;
    drawing.Attach(std::string(), new CDDKCurves());
    std::string opened = path;
    CDDKCurves* list = !path.empty() && drawing.ImportDxf(opened, true) ? drawing.GetCurves() : nullptr;
    SetMessageService(previous);
    if (!list) {
        state.SkipWithError("not opened");
        return;
    }
    QImage image(1600, 1000, QImage::Format_RGB32);
    CDoubleRect shown = list->GetExtents(false);
    const double zoom = double(state.range(2));
    const double cx = (shown.left + shown.right) / 2, cy = (shown.top + shown.bottom) / 2;
    const double halfWidth = shown.Width() / (2 * zoom), halfHeight = shown.Height() / (2 * zoom);
    shown = CDoubleRect(cx - halfWidth, cy + halfHeight, cx + halfWidth, cy - halfHeight);
    for (auto _ : state) {
        PaintListPicture(image, *list, shown);
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

// Three turns each: the ratios are those of the sums, so that a moment of
// load on the machine weighs on one turn only.
BENCHMARK(BM_InsertsOpenAgainstLibreCAD)
    ->Args({1, 50000})
    ->Args({0, 200000})
    ->Args({0, 50000})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_NestedTreeBesideInserts)
    ->Args({1, 50000, 30})
    ->Args({0, 200000, 30})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_InsertsPaint)
    ->Args({1, 50000, 1})
    ->Args({1, 50000, 8})
    ->Args({0, 200000, 1})
    ->Args({0, 200000, 8})
    ->Unit(benchmark::kMillisecond);
