// Exporting a large drawing of mixed kinds as DXF: lines (some dashed),
// arcs, circles, polylines with bulges, ellipses, points, texts, regions
// with a hole, inserts of a symbol and linear dimensions, laid out on a
// grid. The file size is reported with the time; TF_DXF_BENCH_KEEP keeps
// the file in the temporary folder (for timing other readers on it).

#include "core/ProgramGlobals.h"
#include "drawing/element/Element.h"
#include "drawing/element/TextPayload.h"
#include "drawing/list/BlockDefinition.h"
#include "drawing/list/DDKCurves.h"
#include "drawing/list/LayerTable.h"
#include "drawing/list/NamedItemArray.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/DimStyle.h"
#include "drawing/styles/LineTypeTable.h"
#include "drawing/styles/TextStyleTable.h"
#include "dxf/DxfDrawing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Fills a curve list with twelve repeating cases of elements and times writing that list to a DXF
// file. The layers, the line type, the symbol and the text style are set up before the elements,
// which refer to them by index or pointer. The list is built once ahead of the timed loop, and
// each pass exports it again to the same path, so the size reported is that of the last export.
// Polygon appends its corners to the element it is given, which must therefore start empty.
void Polygon(CElement& e, double x, double y, double side)
{
    e.AddVertex(x, y);
    e.AddVertex(x + side, y);
    e.AddVertex(x + side, y + side);
    e.AddVertex(x, y + side);
    e.AddVertex(x, y);
    // The element gives up its curve and takes the same one back, this time with its kind stated
    // as polyline.
    e.SetCurve(e.DetachCurve(), false, ELEM_POLYLINE);
}

std::unique_ptr<CDDKCurves> MixedDrawing(int64_t count)
{
    auto list = std::make_unique<CDDKCurves>();
    list->GetLayerTable()->Add(CLayer("0"), false);
    CLayer walls("Walls");
    walls.color = 1;
    list->GetLayerTable()->Add(walls, false);
    CLineType dashed("Dashed");
    dashed.solid = 0;
    dashed.steps.AddPoint(0, 0, 1);
    dashed.steps.AddPoint(1, 0, 1);
    dashed.steps.AddPoint(0.5, 0, 0);
    dashed.UpdatePatternLength();
    list->GetLineTypeTable()->Add(dashed);
    // One definition in the list's own table serves all the inserts, which are handed this pointer
    // in case 9.
    CBlockDefinition* mark = list->GetNamedItems()->AddSorted(list.get(), "Mark");
    mark->name = "Mark";
    mark->content->AddNew()->SetCircle(0, 0, 0.5);
    const CTextStyle* standard = list->GetTextStyleTable()->Find("Standard");
    CDimStyle style;
    style.name = "Standard";
    const int32_t reserved[4] = {0, 0, 0, 0};

    for (int64_t i = 0; i < count; ++i) {
        // Cells of 4 in rows of 1000: i = 1234 is column 234, row 1, so x = 936 and y = 4.
        const double x = double(i % 1000) * 4.0, y = double(i / 1000) * 4.0;
        CElement* e = list->AddNew();
        // Twelve is even, so a case keeps its layer index throughout: even cases get 0, odd ones
        // 1, and the dashed lines of case 1 are all on index 1.
        e->SetLayer(int16_t(i % 2));
        switch (i % 12) {
        case 0:
        case 1:
            e->SetLine(x, y, x + 3, y + 1);
            e->SetCurve(e->DetachCurve(), false, ELEM_LINE);
            if (i % 12 == 1)
                e->SetLineType(0);
            break;
        case 2:
            e->SetArcFromPoints(x + 1, y, x, y, x, y + 1, nullptr, nullptr, nullptr);
            break;
        case 3:
            e->SetCircle(x + 1, y + 1, 1.0);
            break;
        case 4:
            e->AddVertex(x, y);
            e->AddVertex(x + 1, y);
            // The arc starts at the vertex just added and ends 1 above it by way of a point 0.5 to
            // the right: a half circle of radius 0.5, which is a bulge of 1 in DXF terms.
            e->AppendArc3(x + 1, y, x + 1.5, y + 0.5, x + 1, y + 1);
            e->AddVertex(x, y + 1);
            e->AddVertex(x, y + 2);
            e->SetCurve(e->DetachCurve(), false, ELEM_POLYLINE);
            break;
        case 5:
            e->SetEllipse(x + 1.5, y + 1, 1.5, 0.75, 0.3);
            break;
        case 6:
            e->SetPoint(x, y, 0, 0, 5.0, "", 0.0);
            break;
        case 7: {
            CTextDescriptor d;
            d.text = "Part " + std::to_string(i);
            d.insertion = {x, y, 1};
            d.height = 1.0;
            d.alignment = 2;
            d.style = standard;
            e->MakeText(d);
            break;
        }
        case 8: {
            CElement outline, hole;
            // The hole of side 1 sits in the middle of the outline of side 3, with a margin of 1
            // all round.
            Polygon(outline, x, y, 3);
            Polygon(hole, x + 1, y + 1, 1);
            e->MakeRegion(&outline, true, false, nullptr);
            e->AddRegionBoundary(&hole, true, false, nullptr);
            break;
        }
        case 9:
            e->MakeBlockInsert(mark, list.get(), {x + 1, y + 1, 1}, 0, 0, 1, 1, 0.5);
            break;
        case 10:
            e->MakeLinearDimension({x, y, 1}, {x + 3, y, 1}, {x + 1.5, y + 1, 1}, 0.0, 1, 0.0, 0, "", &style,
                                   reserved);
            break;
        default:
            Polygon(*e, x, y, 2.5);
            break;
        }
    }
    return list;
}

void BM_DxfExport(benchmark::State& state)
{
    // "DimArrows.dxf" is beside the benchmark, as beside the program.
    g_strProgramFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/";
    const auto list = MixedDrawing(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tf_bench_dxf_export_" + std::to_string(state.range(0)) + ".dxf"))
                                 .string();
    // A fresh canvas for each pass, so no canvas state carries over from one export to the next.
    for (auto _ : state) {
        CDrawCanvas canvas;
        benchmark::DoNotOptimize(list->ExportDxf(path, &canvas));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["MB"] = double(std::filesystem::file_size(path)) / 1e6;
    // Only the variable's presence counts: set to an empty value, it still keeps the file.
    if (!std::getenv("TF_DXF_BENCH_KEEP"))
        std::remove(path.c_str());
}

} // namespace

// 100,000 elements make a grid of 1000 columns by 100 rows; the pass count is fixed at three
// instead of being left to the library's timing.
BENCHMARK(BM_DxfExport)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
