// The CAD view painting a drawing of 100,000 mixed elements (lines, arcs,
// circles, polylines of 12 vertices, one in ten dashed) fitted to a window
// of 1920 x 1080: a full redraw against the drawing painter alone drawing
// the same elements into an image as large as the view's back buffer, and a
// repaint that copies from the back buffer.
#include "cad/gui/ChildFrameCad.h"
#include "cad/gui/DocCad.h"
#include "cad/gui/ViewCad.h"
#include "drawing/element/Element.h"
#include "drawing/files/CadDrawing.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawingPainter.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "ui/MainWindow.h"
#include "ui/menu/NewFrame.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QPainter>
#include <QTimer>

#include <cmath>
#include <random>

namespace {

constexpr int kElements = 100000;
constexpr double kWidth = 4000.0, kHeight = 2250.0;

void Fill(CCadDrawing& drawing)
{
    CDDKCurves* l = drawing.GetCurves();
    CLineType dashed("Dashed");
    dashed.solid = 0;
    dashed.steps.AddPoint(4, 0, 1);
    dashed.steps.AddPoint(2, 0, 0);
    dashed.UpdatePatternLength();
    const int16_t dashedIndex = int16_t(l->GetLineTypeTable()->Add(dashed));
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0.0, kWidth), y(0.0, kHeight), size(5.0, 40.0);
    for (int i = 0; i < kElements; ++i) {
        CElement* e = l->AddNew();
        const double px = x(rng), py = y(rng), s = size(rng);
        switch (i % 4) {
        case 0:
            e->SetLine(px, py, px + s, py + s * 0.5);
            break;
        case 1:
            e->SetArcFromPoints(px + s, py, px, py, px, py + s, nullptr, nullptr, nullptr);
            break;
        case 2:
            e->SetCircle(px, py, s * 0.5);
            break;
        default:
            for (int v = 0; v < 12; ++v)
                e->AddVertex(px + v * s / 12, py + std::sin(v * 0.6) * s * 0.2);
            e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
            break;
        }
        e->SetColor(int16_t(1 + i % 7));
        if (i % 10 == 0)
            e->SetLineType(dashedIndex);
    }
    l->RecalcExtents(false);
}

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
        Fill(*view->GetDrawing());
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

Window& TheWindow()
{
    static Window w;
    return w;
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
