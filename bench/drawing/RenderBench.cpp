// Drawing 100,000 mixed elements (lines, arcs, circles, polylines of 12
// vertices, one in ten with a dashed line type) into a 1920 x 1080 image:
// the whole drawing fitted to the image, and a view zoomed on 1% of its area
// so that the rest is culled by its rectangle.
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/LineType.h"
#include "drawing/styles/LineTypeTable.h"
#include "fixtures/MixedDrawing.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kRenderElements = 100000;
constexpr double kWidth = 4000.0, kHeight = 2250.0;

CDDKCurves& Drawing()
{
    static std::unique_ptr<CDDKCurves> list = [] {
        auto l = std::make_unique<CDDKCurves>();
        FillMixedDrawing(*l, kRenderElements, kWidth, kHeight);
        return l;
    }();
    return *list;
}

void Render(benchmark::State& state, const CDoubleRect& world)
{
    CDDKCurves& list = Drawing();
    QImage image(1920, 1080, QImage::Format_RGB32);
    CViewTransform view;
    view.FitRect(RECT{0, 0, 1920, 1080}, world, true, 0);
    const CDoubleRect visible = view.DeviceRectToWorld(RECT{0, 0, 1920, 1080});
    CColorTable palette;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.visibleRect = &visible;
        canvas.colorTable = &palette;
        canvas.lineTypes = list.GetLineTypeTable();
        canvas.BeginDraw();
        list.Draw(canvas);
        canvas.EndDraw();
    }
    int drawn = 0;
    for (CElement* e : list)
        drawn += e->IsVisibleFlag();
    state.counters["drawn"] = drawn;
    // FNV-1a of the pixels reduced to six digits (the counter's print):
    // equal from run to run and build to build as long as the pixels are.
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int i = 0; i < image.width() * 4; ++i)
            h = (h ^ row[i]) * 1099511628211ull;
    }
    state.counters["pixels"] = double(h % 999983);
}

void BM_RenderAll(benchmark::State& state)
{
    Render(state, CDoubleRect(0, kHeight, kWidth, 0));
}
BENCHMARK(BM_RenderAll)->Unit(benchmark::kMillisecond);

void BM_RenderOnePercent(benchmark::State& state)
{
    // A tenth of each side: a hundredth of the area.
    Render(state, CDoubleRect(1800, 1125 + kHeight / 20, 1800 + kWidth / 10, 1125 - kHeight / 20));
}
BENCHMARK(BM_RenderOnePercent)->Unit(benchmark::kMillisecond);

} // namespace
