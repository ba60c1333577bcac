// Hatch fill of a 200 x 200 mm region with 50 round holes, lines 1 mm apart
// at 45 degrees: laying the clipped lines, and drawing them as well.
#include "core/ViewTransform.h"
#include "drawing/element/Element.h"
#include "drawing/element/RegionPayload.h"
#include "drawing/render/DashPath.h"
#include "drawing/render/DrawCanvas.h"
#include "drawing/styles/ColorTable.h"
#include "drawing/styles/HatchStyleLibrary.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>

namespace {

// Sets up a hatched region once per benchmark run, outside the timed loop, for two routes to the
// same hatch. One benchmark calls DrawRegionHatch on a canvas without a painter and counts the
// pieces left in the region's cache; the other goes through the payload's Draw onto an image. The
// region refers to its hatch by index, so each canvas must point at this fixture's style library.
struct HatchedRegion {
    CElement region;
    CHatchStyleLibrary styles;
    CColorTable palette;

    HatchedRegion()
    {
        CElement outline;
        outline.MakePolyline(0, 0);
        outline.AddVertex(200, 0);
        outline.AddVertex(200, 200);
        outline.AddVertex(0, 200);
        outline.AddVertex(0, 0);
        region.MakeRegion(&outline, true, false, nullptr);
        for (int i = 0; i < 50; ++i) {
            CElement hole;
            // Ten columns 18 apart, five rows 38 apart: i = 49 is column 9, row 4, centre (182,
            // 172). With radius 6 no circle touches another or the outline.
            hole.SetCircle(20 + (i % 10) * 18.0, 20 + (i / 10) * 38.0, 6);
            region.AddRegionBoundary(&hole, false, false, nullptr);
        }
        CHatchStyle style;
        CHatchLine& family = style.lines.AddNew();
        family.spacing = 1.0;
        family.angle = std::acos(-1.0) / 4;
        styles.Add(style);
        region.SetRegionHatch(0);
    }
};

void BM_HatchLinesOfRegionWith50Holes(benchmark::State& state)
{
    HatchedRegion h;
    CDrawCanvas canvas;
    canvas.hatchStyles = &h.styles;
    canvas.colorTable = &h.palette;
    size_t pieces = 0;
    for (auto _ : state) {
        // Dropped in each pass, so that pieces cached by the pass before cannot stand in for
        // laying the lines again.
        h.region.FreeCachedGeometry();
        h.region.DrawRegionHatch(canvas);
        pieces = h.region.GetRegionData()->hatchCache->pieces.size();
        benchmark::DoNotOptimize(pieces);
    }
    state.counters["pieces"] = double(pieces);
}
BENCHMARK(BM_HatchLinesOfRegionWith50Holes)->Unit(benchmark::kMillisecond);

void BM_HatchFillDrawnAt4PixelsPerMm(benchmark::State& state)
{
    HatchedRegion h;
    QImage image(800, 800, QImage::Format_RGB32);
    CViewTransform view;
    // 200 mm at 4 pixels fill the 800 pixel image; the negative scale turns y upwards.
    view.scaleX = 4;
    view.scaleY = -4;
    view.offsetY = 200;
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        CDrawCanvas canvas;
        canvas.dc = &painter;
        canvas.view = &view;
        canvas.hatchStyles = &h.styles;
        canvas.colorTable = &h.palette;
        canvas.BeginDraw();
        h.region.FreeCachedGeometry();
        h.region.GetPayload()->Draw(canvas, h.region);
        canvas.EndDraw();
    }
}
BENCHMARK(BM_HatchFillDrawnAt4PixelsPerMm)->Unit(benchmark::kMillisecond);

} // namespace
