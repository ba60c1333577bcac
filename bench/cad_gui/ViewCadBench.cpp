// The CAD view painting a drawing of 100,000 mixed elements (lines, arcs,
// circles, polylines of 12 vertices, one in ten dashed) fitted to a window
// of 1920 x 1080: a full redraw against the drawing painter alone drawing
// the same elements into an image as large as the view's back buffer, a
// repaint that copies from the back buffer, and one frame of dragging one
// selected line (the move and the repaint of what it changed).
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCad.h"
#include "core/MessageService.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawingPainter.h"
#include "fixtures/MixedDrawing.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QTimer>

#include <memory>

namespace {

// One CAD window of the program showing the drawing fitted.
struct Window {
    Window()
    {
        frame.resize(1920 + 40, 1080 + 160);
        frame.show();
        SetMainWindow(&frame);
        QApplication::sendPostedEvents();
        OpenCadDocumentWindow(&frame, &cad, {});
        child = qobject_cast<CChildFrameCad*>(frame.GetMdiArea()->activeSubWindow());
        view = child->GetView();
        for (QTimer* timer : view->findChildren<QTimer*>())
            timer->stop();
        QApplication::sendPostedEvents();
        FillMixedDrawing(*view->GetDrawing()->GetCurves(), 100000, 4000.0, 2250.0);
        view->OnZoomExtents();
        window = QImage(view->viewport()->size(), QImage::Format_RGB32);
    }
    void Paint()
    {
        QPainter painter(&window);
        view->PaintWindow(painter);
    }

    CNewMultiDocTemplate cad{278};
    CNewMDIFrameWnd frame;
    CChildFrameCad* child = nullptr;
    CViewCad* view = nullptr;
    QImage window;
};

// The window lives until main closes it, before the application goes:
// widgets outliving QApplication crash on exit.
std::unique_ptr<Window>& WindowSlot()
{
    static std::unique_ptr<Window> w;
    return w;
}

Window& TheWindow()
{
    std::unique_ptr<Window>& w = WindowSlot();
    if (!w)
        w = std::make_unique<Window>();
    return *w;
}

void BM_ViewFullRedraw(benchmark::State& state)
{
    Window& w = TheWindow();
    for (auto _ : state) {
        w.view->m_bBufferValid = 0;
        w.Paint();
    }
    state.counters["buffer_px"] = double(w.view->GetBackBuffer().width()) * w.view->GetBackBuffer().height();
    state.counters["client_px"] = double(w.window.width()) * w.window.height();
}
BENCHMARK(BM_ViewFullRedraw)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_DrawingPainterAlone(benchmark::State& state)
{
    Window& w = TheWindow();
    w.view->m_bBufferValid = 0;
    w.Paint();
    // The same elements into an image as large as the view's back buffer.
    QImage image(w.view->GetBackBuffer().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintDrawingFitted(w.view->GetDrawing(), painter, image.rect());
    }
}
BENCHMARK(BM_DrawingPainterAlone)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ViewRepaintFromBackBuffer(benchmark::State& state)
{
    Window& w = TheWindow();
    w.view->m_bBufferValid = 0;
    w.Paint();
    // The cross-hair and a rubber band over the copy, as while a command runs.
    w.view->m_bActiveView = 1;
    w.view->m_nPaintCounter = 2;
    const QPoint cursor(900, 500);
    w.view->SimulateMouseMove(&cursor);
    for (auto _ : state)
        w.Paint();
}
BENCHMARK(BM_ViewRepaintFromBackBuffer)->Unit(benchmark::kMillisecond);

void BM_DragFrame(benchmark::State& state)
{
    Window& w = TheWindow();
    CDDKCurves* curves = w.view->GetDrawing()->GetCurves();
    curves->SelectAll(false, 0);
    // One line for every run: the benchmark runs this function several times.
    static CElement* line = [curves] {
        CElement* e = curves->AddNew();
        e->SetLine(1000, 1000, 1400, 1000);
        e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
        return e;
    }();
    line->SetSelected(true, 1);
    // Each press a second after the last: the run's press is never the
    // second click of a double click (which opens the properties dialog).
    static int64_t clock = 0;
    w.view->m_clockMs = [] { return clock += 1000; };
    w.view->m_dialogRunner = [](QDialog&) { return int(IDCANCEL); };
    w.view->m_bBufferValid = 0;
    w.Paint();
    w.view->m_bActiveView = 1;
    w.view->m_nPaintCounter = 2;
    // Pressed a quarter along the line, away from its grips.
    const QPoint press = w.view->WorldToClient(1100, 1000);
    w.view->HandleMouseMove(0, press);
    w.view->OnLButtonDown(MK_LBUTTON, press);
    int step = 0;
    double painted = 0;
    for (auto _ : state) {
        const QRegion before = w.view->m_cmd.overlayRegion;
        step = (step + 7) % 300;
        w.view->HandleMouseMove(MK_LBUTTON, press + QPoint(step, step / 3));
        const QRegion dirty = before.united(w.view->m_cmd.overlayRegion);
        QPainter painter(&w.window);
        painter.setClipRegion(dirty);
        w.view->PaintWindow(painter);
        // The region's own area: the cross-hair's thin lines span the view,
        // so its bounding rectangle would be the whole client area.
        for (const QRect& r : dirty)
            painted += r.width() * double(r.height());
    }
    w.view->OnLButtonUp(0, press);
    state.counters["dirty_px"] = painted / double(std::max<int64_t>(1, state.iterations()));
    state.counters["client_px"] = double(w.window.width()) * w.window.height();
}
BENCHMARK(BM_DragFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WindowSlot().reset();
    return 0;
}
