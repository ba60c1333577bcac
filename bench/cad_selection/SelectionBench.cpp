// Selecting in a CAD view showing a drawing of 100,000 mixed elements
// (lines, arcs, circles, polylines of 12 vertices, one in ten dashed) fitted
// to 1920 x 1080: a pick at a point (on an element, and on empty space), a
// window inside only and a crossing window over a quarter of the drawing,
// and the hover test of a slow mouse move.
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCad.h"
#include "cad/gui/dialogs/SelectObjectDlg.h"
#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "fixtures/MixedDrawing.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

namespace {

struct View {
    View() : view(&document)
    {
        document.OnNewDocument();
        FillMixedDrawing(*document.GetDrawing()->GetCurves(), 100000, 4000.0, 2250.0);
        view.resize(1920, 1080);
        view.show();
        QApplication::sendPostedEvents();
        view.OnInitialUpdate();
        view.OnZoomExtents();
        // Whatever lies under several elements takes the first.
        view.m_dialogRunner = [](QDialog& dialog) {
            static_cast<CSelectObjectDlg&>(dialog).chosen = 0;
            return int(IDOK);
        };
        // One paint: the elements learn they are in view.
        QImage window(view.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&window);
        view.PaintWindow(painter);
        CElement* e = curves()->GetAt(1000);
        e->GetEndPoint(0, &onElement.x, &onElement.y);
    }
    CDDKCurves* curves() { return document.GetDrawing()->GetCurves(); }

    CDocCad document;
    CViewCad view;
    CPointListPoint onElement;
};

// Made by the first benchmark that runs; main ends it while the
// application still exists (a static would outlive it and crash at exit).
std::unique_ptr<View> g_view;

View& TheView()
{
    if (!g_view)
        g_view = std::make_unique<View>();
    return *g_view;
}

void BM_PickOnElement(benchmark::State& state)
{
    View& v = TheView();
    int picked = 0;
    for (auto _ : state)
        picked = v.view.SelezionaEx(v.onElement, true, 1);
    state.counters["result"] = picked;
    state.counters["elements"] = v.curves()->GetCount();
}
BENCHMARK(BM_PickOnElement)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PickOnEmptySpace(benchmark::State& state)
{
    View& v = TheView();
    int picked = 0;
    for (auto _ : state)
        picked = v.view.SelezionaEx(CPointListPoint(-500, -500, 1), false, 1);
    state.counters["result"] = picked;
}
BENCHMARK(BM_PickOnEmptySpace)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A quarter of the drawing: right (inside only) or left (crossing).
void BM_WindowSelection(benchmark::State& state)
{
    View& v = TheView();
    const bool crossing = state.range(0) != 0;
    const CPointListPoint a(1000, 600, 1), b(3000, 1700, 1);
    int selected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v.curves()->SelectAll(false, 0);
        state.ResumeTiming();
        v.view.Seleziona(crossing ? b : a, crossing ? a : b, false, 1);
        state.PauseTiming();
        selected = v.curves()->CountSelected();
        state.ResumeTiming();
    }
    state.counters["selected"] = selected;
}
BENCHMARK(BM_WindowSelection)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("crossing")
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A slow move over an element (or empty space) looks for what to highlight.
void BM_HoverMove(benchmark::State& state)
{
    View& v = TheView();
    v.curves()->SelectAll(false, 0);
    const QPoint at = state.range(0) ? v.view.WorldToClient(v.onElement.x, v.onElement.y)
                                     : v.view.WorldToClient(-500, -500);
    int i = 0;
    for (auto _ : state)
        v.view.HandleMouseMove(0, at + QPoint(++i % 2, 0));
}
BENCHMARK(BM_HoverMove)->Arg(1)->Arg(0)->ArgName("onElement")->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_view.reset();
    benchmark::Shutdown();
    return 0;
}
