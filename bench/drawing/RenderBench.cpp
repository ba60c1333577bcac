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

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <random>

namespace {

constexpr int kElements = 100000;
constexpr double kWidth = 4000.0, kHeight = 2250.0;

CDDKCurves& Drawing()
{
    static std::unique_ptr<CDDKCurves> list = [] {
        auto l = std::make_unique<CDDKCurves>();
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
