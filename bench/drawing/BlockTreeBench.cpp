// Blocks nested 30 deep, each holding two inserts of the one below (the
// bottom one empty, holding a line, or a polyline of 150 arcs that the
// lowest inserts stretch into a spline, framed by its extremes): building
// the top insert's instance, which the work bound cuts short, and drawing
// it once built.
#include "core/MessageService.h"
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/InsertPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>
#include <string>
#include <vector>

namespace {

class Quiet : public IMessageService
{
public:
    int ShowMessage(const std::string&, unsigned type, int) override { return DefaultMessageAnswer(type); }
};

// The list and its top insert, built from the top down so that no insert
// made on the way is expanded over a full tree.
enum Leaf { kEmpty, kLine, kStretchedArcs };

std::unique_ptr<CDDKCurves> Tree(int leaf)
{
    auto list = std::make_unique<CDDKCurves>();
    std::vector<CBlockDefinition*> levels;
    for (int i = 0; i <= 30; ++i) {
        CBlockDefinition* d = list->GetNamedItems()->AddSorted(list.get(), "B" + std::to_string(100 + i));
        d->name = "B" + std::to_string(100 + i);
        levels.push_back(d);
    }
    for (int i = 30; i >= 1; --i)
        for (int k = 0; k < 2; ++k)
            levels[size_t(i)]->content->AddNew()->MakeBlockInsert(
                levels[size_t(i - 1)], list.get(), {double(k), 0}, 0, 0, 1,
                i == 1 && leaf == kStretchedArcs ? 0.5 : 1, 0);
    if (leaf == kStretchedArcs) {
        CElement* arcs = levels[0]->content->AddNew();
        arcs->MakePolyline(0, 0);
        for (int v = 1; v <= 150; ++v)
            arcs->AppendVertexBulge(v, v % 5, 0.5);
    }
    if (leaf == kLine) {
        CElement* line = levels[0]->content->AddNew();
        line->SetLine(0, 0, 1, 1);
        line->SetCurve(line->DetachCurve(), false, ELEM_LINE);
    }
    list->AddNew()->MakeBlockInsert(levels.back(), list.get(), {0, 0}, 0, 0, 1, 1, 0);
    return list;
}

void BM_ExpandBlockTree(benchmark::State& state)
{
    Quiet quiet;
    IMessageService* previous = SetMessageService(&quiet);
    std::unique_ptr<CDDKCurves> list = Tree(int(state.range(0)));
    CElement& top = *list->GetAt(list->GetCount() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ExpandBlockInsert(top, nullptr, 0, -1, -1, -1, nullptr, size_t(kMaxBlockExpansion)));
    state.counters["pieces"] = top.GetBlockInstanceList()->GetCount();
    SetMessageService(previous);
}
BENCHMARK(BM_ExpandBlockTree)->Arg(kEmpty)->Arg(kLine)->Arg(kStretchedArcs)->Unit(benchmark::kMillisecond);

void BM_DrawBuiltBlockTree(benchmark::State& state)
{
    Quiet quiet;
    IMessageService* previous = SetMessageService(&quiet);
    std::unique_ptr<CDDKCurves> list = Tree(int(state.range(0)));
    QImage image(800, 600, QImage::Format_RGB32);
    CViewTransform view;
    view.FitRect(RECT{0, 0, 800, 600}, CDoubleRect(-10, 10, 40, -10), true, 0);
    const CDoubleRect visible(-1e9, 1e9, 1e9, -1e9);
    for (auto _ : state) {
        QPainter painter(&image);
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.visibleRect = &visible;
        canvas.BeginDraw();
        list->Draw(canvas);
        canvas.EndDraw();
    }
    SetMessageService(previous);
}
BENCHMARK(BM_DrawBuiltBlockTree)->Arg(kEmpty)->Arg(kLine)->Unit(benchmark::kMillisecond);

} // namespace
