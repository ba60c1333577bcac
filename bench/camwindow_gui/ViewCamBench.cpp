// The CAM view painting a project of 100,000 mixed elements (lines, arcs,
// circles, polylines of 12 vertices) with 100 toolpaths along 10 of its
// lines each, fitted to a window of 1920 x 1080: a full repaint into the
// back buffer, and a repaint that copies from it; a window selection and an
// object-snap query over the same elements.
#include "cad/gui/ViewCadSnaps.h"
#include "cam/gui/window/ChildFrameCam.h"
#include "cam/gui/window/DocCam.h"
#include "cam/gui/window/ViewCam.h"
#include "cam/window/NewCamProject.h"
#include "drawing/element/Element.h"
#include "drawing/files/CamDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "fixtures/MixedDrawing.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <memory>

namespace {

struct Window {
    Window()
    {
        frame.resize(1920 + 240, 1080 + 200);
        frame.show();
        SetMainWindow(&frame);
        QApplication::sendPostedEvents();
        CDocCam::SetNewProjectAsker(
            [](CNewCamProjectValues& values, double& factor, std::string& name, std::string& abbreviation) {
                values.width = 4000;
                values.height = 2250;
                factor = 1.0;
                name = "millimeter";
                abbreviation = "mm";
                return true;
            });
        OpenCamDocumentWindow(&frame, &cam, {});
        child = qobject_cast<CChildFrameCam*>(frame.GetMdiArea()->activeSubWindow());
        view = child->GetView();
        for (QTimer* timer : view->findChildren<QTimer*>())
            timer->stop();
        QApplication::sendPostedEvents();
        CCamDrawing* drawing = view->GetDrawing();
        CDDKCurves* curves = drawing->GetCurves();
        const int first = curves->GetCount();
        FillMixedDrawing(*curves, 100000, 4000.0, 2250.0);
        // Toolpath t machines the lines 40 t, 40 t + 4 ... (every fourth element is a line).
        for (int t = 0; t < 100; ++t) {
            CToolpath path;
            path.m_nKind = 3;
            path.m_nId = t + 1;
            path.m_strName = "T" + std::to_string(t + 1);
            path.m_tool.m_dDiameter = 6;
            path.m_tool.m_dStepDown = 2;
            path.m_dFinalDepth = 6;
            path.m_dSafeZ = 25;
            for (int k = 0; k < 10; ++k) {
                CElement* line = curves->GetAt(first + 4 * (10 * t + k));
                line->GetAttachment(true);
                path.m_curveIds.push_back(uint32_t(line->GetId()));
            }
            path.ComputeStage1(curves, true);
            drawing->m_toolpaths.AddCopy(path);
        }
        curves->RecalcExtents(false);
        view->m_bCursorSet = 1;
        view->m_zoom.extentsFitted = 0;
        view->OnZoomExtents();
        window = QImage(view->viewport()->size(), QImage::Format_RGB32);
    }
    ~Window() { SetMainWindow(nullptr); }
    void Paint()
    {
        QPainter painter(&window);
        view->PaintWindow(painter);
    }

    CNewMultiDocTemplate cam{469};
    CNewMDIFrameWnd frame;
    CChildFrameCam* child = nullptr;
    CViewCam* view = nullptr;
    QImage window;
};

// Made by the first benchmark that runs; main ends it while the
// application still exists (a static would outlive it and crash at exit).
std::unique_ptr<Window> g_window;

Window& TheWindow()
{
    if (!g_window)
        g_window = std::make_unique<Window>();
    return *g_window;
}

void BM_CamViewFullRepaint(benchmark::State& state)
{
    Window& w = TheWindow();
    for (auto _ : state) {
        w.view->m_bBufferValid = 0;
        w.Paint();
    }
    state.counters["buffer_px"] = double(w.view->GetBackBuffer().width()) * w.view->GetBackBuffer().height();
    state.counters["client_px"] = double(w.window.width()) * w.window.height();
    state.counters["toolpaths"] = double(w.view->GetDrawing()->m_toolpaths.size());
}
BENCHMARK(BM_CamViewFullRepaint)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CamViewRepaintFromBackBuffer(benchmark::State& state)
{
    Window& w = TheWindow();
    w.view->m_bBufferValid = 0;
    w.Paint();
    // The cross-hair over the copy.
    w.view->m_nPaintCount = 2;
    w.view->m_ptCursor = QPoint(900, 500);
    for (auto _ : state)
        w.Paint();
}
BENCHMARK(BM_CamViewRepaintFromBackBuffer)->Unit(benchmark::kMillisecond);

// A window of 1 % of the stock dragged left to right (inside only) or
// right to left (crossing) over the 100,000 elements.
void BM_CamViewWindowSelection(benchmark::State& state)
{
    Window& w = TheWindow();
    CDDKCurves* curves = w.view->Curves();
    const bool crossing = state.range(0) != 0;
    int selected = 0;
    double x = 0.0;
    for (auto _ : state) {
        curves->SelectAll(false, 0);
        x = std::fmod(x + 397.0, 3600.0);
        const double y = std::fmod(x * 0.37, 2000.0);
        if (crossing)
            w.view->Seleziona(x + 400.0, y, x, y + 225.0, false);
        else
            w.view->Seleziona(x, y, x + 400.0, y + 225.0, false);
        selected = curves->CountSelected();
    }
    curves->SelectAll(false, 0);
    state.counters["selected_last"] = selected;
}
BENCHMARK(BM_CamViewWindowSelection)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One object-snap query: the pointer rests at a new point of the drawing,
// the timer's search slices run until the candidates are complete, and the
// cursor point snaps.
void BM_CamViewObjectSnapQuery(benchmark::State& state)
{
    Window& w = TheWindow();
    CViewCam& view = *w.view;
    int64_t now = 0;
    CViewCadSnaps::SetClock([&] { return now; });
    view.m_snap.m_bObjectSnap = 1;
    view.m_snap.m_nObjectSnapKinds = 0x1 | 0x2 | 0x1000;
    view.InterpretaComandoUtente("DIST");
    // The screen canvas hands the drawn elements to the search.
    view.m_bBufferValid = 0;
    w.Paint();
    int found = 0;
    double x = 0.0;
    for (auto _ : state) {
        x = std::fmod(x + 397.0, 3600.0);
        view.m_cmd.pointer = CPointListPoint(x + 200.0, std::fmod(x * 0.37, 2000.0) + 100.0, 1);
        for (int slice = 0; slice < 4; ++slice, now += 100)
            view.SearchForOSnap();
        CPointListPoint p = view.m_cmd.pointer;
        view.ApplySnaps(p);
        found += view.m_cmd.osnap.CountCandidates() > 0;
    }
    view.InterpretaComandoUtente("ESC");
    CViewCadSnaps::SetClock({});
    state.counters["queries_with_candidates"] = found;
}
BENCHMARK(BM_CamViewObjectSnapQuery)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_window.reset();
    benchmark::Shutdown();
    return 0;
}
